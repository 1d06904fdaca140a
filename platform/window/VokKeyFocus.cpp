/*
 * Passes a window's focus changes, keys and characters to the one listener that holds its key
 * focus, and gives that listener the keyboard focus. SetListener stores the listener and parent,
 * then moves the focus through VokSetFocus, which reports back through OnSetFocus and OnKillFocus;
 * those keep m_hasFocus in step. In the teardown methods, the moment m_listener is cleared decides
 * whether the holder is told.
 */
#include "platform/window/VokKeyFocus.h"

#include "native/window/InputTranslator.h"
#include "platform/window/VokFocus.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokWindow.h"

CVokKeyFocus::~CVokKeyFocus()
{
    DestroyEdit();
}

uint32_t CVokKeyFocus::MapKeyCode(uint32_t virtualKey)
{
    switch (virtualKey) {
    case native::vk::kLeft: return 28;
    case native::vk::kRight: return 29;
    case native::vk::kUp: return 30;
    case native::vk::kDown: return 31;
    case native::vk::kDelete: return 127;
    default: return virtualKey;
    }
}

intptr_t CVokKeyFocus::OnSetFocus(uint32_t, uintptr_t, intptr_t)
{
    m_hasFocus = true;
    if (m_listener != nullptr) m_listener->OnKeyFocusGained(this);
    return 0;
}

intptr_t CVokKeyFocus::OnKillFocus(uint32_t, uintptr_t, intptr_t)
{
    m_hasFocus = false;
    if (m_listener != nullptr) m_listener->OnKeyFocusLost(this);
    return 0;
}

intptr_t CVokKeyFocus::OnKeyDown(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    if (m_listener == nullptr) return -1;
    const uint32_t code = MapKeyCode(static_cast<uint32_t>(wParam));
    const uint32_t modifiers = native::GetKeyboardState().Modifiers();
    // An lParam of 0x40000001 has bit 30 set and goes to OnKeyRepeat; a plain 1 goes to OnKeyDown.
    const bool repeat = (lParam & vokmsg::kKeyWasDown) != 0;
    const bool handled = repeat ? m_listener->OnKeyRepeat(this, code, 0, modifiers)
                                : m_listener->OnKeyDown(this, code, 0, modifiers);
    return handled ? 0 : -1;
}

intptr_t CVokKeyFocus::OnKeyUp(uint32_t, uintptr_t wParam, intptr_t)
{
    if (m_listener == nullptr) return -1;
    const uint32_t code = MapKeyCode(static_cast<uint32_t>(wParam));
    return m_listener->OnKeyUp(this, code, 0, native::GetKeyboardState().Modifiers()) ? 0 : -1;
}

intptr_t CVokKeyFocus::OnChar(uint32_t, uintptr_t wParam, intptr_t)
{
    // Printable characters only: 127 is the Delete key's code, never a character.
    if (m_listener == nullptr || wParam < 32 || wParam > 126) return -1;
    return m_listener->OnChar(this, static_cast<uint32_t>(wParam)) ? 0 : -1;
}

bool CVokKeyFocus::CreateEdit(CVokWindow* parent)
{
    if (m_parent != nullptr || parent == nullptr || parent->GetNativeWindow() == nullptr) return false;
    m_parent = parent;
    return true;
}

void CVokKeyFocus::DestroyEdit()
{
    if (m_parent == nullptr) return;
    const VokFocus focus = VokGetFocus();
    // A listener still set at this point hears the loss through OnKillFocus, which is why Abandon
    // clears m_listener only after this method. Focus on another window, or on the parent window
    // itself, is left alone.
    if (focus.window == m_parent && focus.keyFocus) VokSetFocus(nullptr, false);
    m_parent = nullptr;
    m_hasFocus = false;
}

void CVokKeyFocus::Abandon()
{
    DestroyEdit();
    m_listener = nullptr;
}

bool CVokKeyFocus::SetListener(CVokKeyFocusListener* listener, CVokWindow* parent)
{
    if (listener == nullptr || parent == nullptr) return false;
    if (listener == m_listener && m_parent != nullptr) {
        // The same holder asking again keeps its edit and at most gets the focus back, without
        // hearing a loss first.
        if (!m_hasFocus) VokSetFocus(m_parent, true);
        return true;
    }
    // Taking the focus away first lets the old holder hear that it lost it.
    VokSetFocus(nullptr, false);
    // Cleared before DestroyEdit so that the old holder, already told above, is not told again if
    // it took the focus back meanwhile.
    m_listener = nullptr;
    DestroyEdit();
    m_listener = listener;
    if (!CreateEdit(parent)) return false;
    VokSetFocus(m_parent, true);
    return true;
}

void CVokKeyFocus::Release()
{
    if (m_listener == nullptr) return;
    CVokKeyFocusListener* listener = m_listener;
    // Cleared first, so the focus change in DestroyEdit finds no listener to tell a second time.
    // The direct call below reaches the holder even when it did not have the focus.
    m_listener = nullptr;
    listener->OnKeyFocusLost(this);
    DestroyEdit();
}
