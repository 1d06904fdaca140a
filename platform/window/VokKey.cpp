/*
 * Holds the one CVokKey behind a reference count and passes its keys on to a single listener,
 * answering 1 only when a listener is set and handled the key.
 */
#include "platform/window/VokKey.h"

#include "platform/window/VokFocus.h"

#include <memory>

namespace {

std::unique_ptr<CVokKey> g_key;
int g_keyReferences = 0;

}  // namespace

int CVokKey::OnKeyDown(uint32_t key, uint32_t data)
{
    return m_listener != nullptr && m_listener->OnKeyDown(this, key, data) ? 1 : 0;
}

int CVokKey::OnKeyUp(uint32_t key, uint32_t data)
{
    return m_listener != nullptr && m_listener->OnKeyUp(this, key, data) ? 1 : 0;
}

int CVokKey::OnKey(uint32_t key, uint32_t data)
{
    return m_listener != nullptr && m_listener->OnKey(this, key, data) ? 1 : 0;
}

void CVokKey::Release()
{
    CVokKeyListener* listener = m_listener;
    // Cleared before the listener is called, so one that sets a successor from
    // OnKeyListenerReleased does not have it wiped afterwards.
    m_listener = nullptr;
    m_state = 0;
    if (listener != nullptr) listener->OnKeyListenerReleased(this);
}

void CVokKey::ReleaseFocus()
{
    VokSetFocus(nullptr, false);
    m_listener = nullptr;
}

void CVokKey::SetListener(CVokKeyListener* listener)
{
    m_listener = listener;
    if (listener != nullptr) listener->OnKeyListenerSet(this);
}

bool VokKeyInit()
{
    if (g_key == nullptr) g_key = std::make_unique<CVokKey>();
    ++g_keyReferences;
    return g_key != nullptr;
}

bool VokKeyExit()
{
    if (g_keyReferences <= 0) return false;
    // Two inits need two exits: the count goes 2, 1, 0 and the object is destroyed at 0, which
    // leaves pointers obtained from VokGetKey dangling.
    if (--g_keyReferences == 0) g_key.reset();
    return true;
}

CVokKey* VokGetKey()
{
    return g_key.get();
}

int VokGetKeyRefCount()
{
    return g_keyReferences;
}
