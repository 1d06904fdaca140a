#pragma once

#include "framework/core/YmObject.h"
#include "framework/core/YmSingleton.h"
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

// The bitmap fonts by key. The application class registers its fonts in Initialize.
class CYmFontManager : public CYmObject {
public:
    CYmFontManager();
    ~CYmFontManager() override;

    // The base has no fonts and fails.
    virtual bool Initialize() { return false; }
    virtual void Clear();

    // Copies the record in and enters the key (a key already present keeps its first font).
    bool AddFont(const CVokBmpFontInfo& record, const char* key);
    // Exact-case lookup; null for an unknown key. Records keep their place for the manager's life.
    const CVokBmpFontInfo* FindFont(const char* key) const;
    const CVokBmpFontInfo* GetFont(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_records.size()); }

private:
    // A deque: records handed out keep their address when more are added.
    std::deque<CVokBmpFontInfo> m_records;
    std::map<std::string, int32_t, std::less<>> m_keys;
};

YmSharedSlot& YmFontManagerSlot();

template <typename T>
class CYmFontManagerSingleton : public CYmFontManager {
public:
    static bool Acquire()
    {
        return YmAcquireShared<T>(
            YmFontManagerSlot(), [](T& manager) { return manager.Initialize(); }, [](T& manager) { manager.Clear(); });
    }
    static void Release()
    {
        YmReleaseShared<T>(YmFontManagerSlot(), [](T& manager) { manager.Clear(); });
    }
};

CYmFontManager* GetYmFontManager();
// The font of that key through the current manager; null without a manager or for an
// unregistered key.
const CVokBmpFontInfo* GetYmFont(const char* key);
const CVokBmpFontInfo* GetYmFontByIndex(int32_t index);
