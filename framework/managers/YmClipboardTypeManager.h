#pragma once

#include "framework/core/YmObject.h"
#include "framework/core/YmSingleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The editor's private clipboard formats by key. The application class registers them in
// Initialize; a format's id stays the same for the whole run.
class CYmClipboardTypeManager : public CYmObject {
public:
    CYmClipboardTypeManager();
    ~CYmClipboardTypeManager() override;

    virtual bool Initialize() { return false; }
    virtual void Clear();

    // Registers the format name with the clipboard and enters the key. False for a null name
    // or key, or when the name cannot be registered.
    bool AddClipboardType(const char* formatName, const char* key);
    // The registered id of the key; 0 for an unknown key.
    int32_t FindType(const char* key) const;
    int32_t GetCount() const { return static_cast<int32_t>(m_ids.size()); }

private:
    std::vector<int32_t> m_ids;
    std::map<std::string, int32_t, std::less<>> m_keys;
};

YmSharedSlot& YmClipboardTypeManagerSlot();

template <typename T>
class CYmClipboardTypeManagerSingleton : public CYmClipboardTypeManager {
public:
    static bool Acquire()
    {
        return YmAcquireShared<T>(
            YmClipboardTypeManagerSlot(), [](T& manager) { return manager.Initialize(); },
            [](T& manager) { manager.Clear(); });
    }
    static void Release()
    {
        YmReleaseShared<T>(YmClipboardTypeManagerSlot(), [](T& manager) { manager.Clear(); });
    }
};

CYmClipboardTypeManager* GetYmClipboardTypeManager();
// The registered id of the key: 0 for a key that is not registered, -1 without a manager.
int32_t GetYmClipboardType(const char* key);
