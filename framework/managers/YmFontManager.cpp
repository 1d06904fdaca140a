/*
 * Stores copies of font records in a vector and finds them by key, through a map of positions, or
 * by index. The free functions ask the manager in the shared slot and give null when there is
 * none.
 */
#include "framework/managers/YmFontManager.h"

YmSharedSlot& YmFontManagerSlot()
{
    static YmSharedSlot slot;
    return slot;
}

CYmFontManager* GetYmFontManager()
{
    return static_cast<CYmFontManager*>(YmFontManagerSlot().instance);
}

const CVokBmpFontInfo* GetYmFont(const char* key)
{
    CYmFontManager* manager = GetYmFontManager();
    return manager != nullptr ? manager->FindFont(key) : nullptr;
}

const CVokBmpFontInfo* GetYmFontByIndex(int32_t index)
{
    CYmFontManager* manager = GetYmFontManager();
    return manager != nullptr ? manager->GetFont(index) : nullptr;
}

CYmFontManager::CYmFontManager()
{
    SetName("FontManager");
}

CYmFontManager::~CYmFontManager() = default;

void CYmFontManager::Clear()
{
    m_records.clear();
    m_keys.clear();
}

bool CYmFontManager::AddFont(const CVokBmpFontInfo& record, const char* key)
{
    if (key == nullptr) return false;
    // FindFont and GetFont return pointers into this vector. Growing it can move the records and
    // Clear destroys them, so such pointers should be fetched after the last AddFont.
    m_records.push_back(record);
    // With a repeated key the first record stays the one found by key; the new one is reachable
    // only by index.
    m_keys.emplace(key, static_cast<int32_t>(m_records.size() - 1));
    return true;
}

const CVokBmpFontInfo* CYmFontManager::FindFont(const char* key) const
{
    if (key == nullptr) return nullptr;
    const auto found = m_keys.find(std::string_view(key));
    return found != m_keys.end() ? &m_records[static_cast<size_t>(found->second)] : nullptr;
}

const CVokBmpFontInfo* CYmFontManager::GetFont(int32_t index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return &m_records[static_cast<size_t>(index)];
}
