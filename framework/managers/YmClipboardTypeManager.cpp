/*
 * Keeps registered clipboard format ids in a vector and maps each key to a position in it.
 * AddClipboardType fills both, and GetYmClipboardType looks keys up through whichever manager the
 * shared slot holds.
 */
#include "framework/managers/YmClipboardTypeManager.h"

#include "platform/VokClipboard.h"

YmSharedSlot& YmClipboardTypeManagerSlot()
{
    static YmSharedSlot slot;
    return slot;
}

CYmClipboardTypeManager* GetYmClipboardTypeManager()
{
    return static_cast<CYmClipboardTypeManager*>(YmClipboardTypeManagerSlot().instance);
}

int32_t GetYmClipboardType(const char* key)
{
    CYmClipboardTypeManager* manager = GetYmClipboardTypeManager();
    return manager != nullptr ? manager->FindType(key) : -1;
}

CYmClipboardTypeManager::CYmClipboardTypeManager()
{
    SetName("ClipboardTypeManager");
}

CYmClipboardTypeManager::~CYmClipboardTypeManager() = default;

void CYmClipboardTypeManager::Clear()
{
    m_ids.clear();
    m_keys.clear();
}

bool CYmClipboardTypeManager::AddClipboardType(const char* formatName, const char* key)
{
    if (formatName == nullptr || key == nullptr) return false;
    const uint32_t id = VokRegisterClipboardFormat(formatName);
    // Zero means the registration failed; as it is never stored, FindType can use it for an
    // unknown key.
    if (id == 0) return false;
    m_ids.push_back(static_cast<int32_t>(id));
    // emplace keeps an existing entry, so a repeated key still finds its first id, although
    // GetCount grows.
    m_keys.emplace(key, static_cast<int32_t>(m_ids.size() - 1));
    return true;
}

int32_t CYmClipboardTypeManager::FindType(const char* key) const
{
    if (key == nullptr) return 0;
    const auto found = m_keys.find(std::string_view(key));
    return found != m_keys.end() ? m_ids[static_cast<size_t>(found->second)] : 0;
}
