#pragma once

#include "framework/core/YmObject.h"
#include "framework/core/YmSemaphore.h"
#include "framework/core/YmSingleton.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CVokBmp;

// The skin bitmaps by name. The application class supplies the table of PNG resource names;
// each bitmap is decoded the first time somebody asks for it, and a bitmap that is missing or
// cannot be decoded stays empty and is not tried again.
class CYmResourceManager : public CYmObject {
public:
    CYmResourceManager();
    ~CYmResourceManager() override;

    // The first row of the name table, its row count and the length of each row (names
    // terminated and padded with zeros). The base has no table.
    virtual const char* GetBitmapTable(int32_t& count, int32_t& rowLength);
    virtual const char* GetSecondTable(int32_t& count, int32_t& rowLength);

    // Reads the table into the name map; every bitmap unloaded. True.
    bool LoadTable();
    // Releases every bitmap and forgets the table.
    void UnloadAll();

    // The bitmap of that row, decoded on the first call; null for a row outside the table.
    CVokBmp* GetBitmap(int32_t row);
    // Exact-case lookup; null for a name not in the table.
    CVokBmp* GetBitmapByName(const char* name);
    // The row of a name, -1 when absent.
    int32_t FindRow(const char* name) const;
    int32_t GetCount() const { return m_count; }
    // Whether a load of that row has been attempted (tests and diagnostics).
    bool IsLoaded(int32_t row) const;
    // Decodes attempted so far.
    int32_t GetDecodeCount() const { return m_decodes; }

    // Starts decoding the named bitmaps on a worker thread, so that they are ready when first
    // asked for; asking for one of them waits for the worker and takes everything it decoded.
    // Names not in the table, bitmaps already decoded and repeats are skipped; a preload still
    // running is finished first. Each bitmap still counts one decode.
    void PreloadInBackground(const std::vector<std::string>& names);

    // Held by every layer while it paints its background: the skin bitmaps are shared.
    CYmSemaphore& GetLock() { return m_lock; }

private:
    struct Preloaded {
        int32_t row = -1;
        std::unique_ptr<CVokBmp> bitmap;
        bool decoded = false;
    };
    // Waits for the worker and puts what it decoded into the table.
    void TakePreloaded();

    int32_t m_count = 0;
    std::vector<bool> m_loaded;
    std::vector<std::unique_ptr<CVokBmp>> m_bitmaps;
    std::vector<std::string> m_rowNames;
    std::map<std::string, int32_t, std::less<>> m_names;
    int32_t m_decodes = 0;
    // The rows the worker decodes, and its result; both touched by the user-interface thread only.
    std::vector<bool> m_preloading;
    std::future<std::vector<Preloaded>> m_preload;
    CYmSemaphore m_lock{0, 1, "ResourceManager"};
};

YmSharedSlot& YmResourceManagerSlot();

// The shared resource manager of class T (derived from this class).
template <typename T>
class CYmResourceManagerSingleton : public CYmResourceManager {
public:
    static bool Acquire()
    {
        return YmAcquireShared<T>(
            YmResourceManagerSlot(), [](T& manager) { return manager.LoadTable(); },
            [](T& manager) { manager.UnloadAll(); });
    }
    static void Release()
    {
        YmReleaseShared<T>(YmResourceManagerSlot(), [](T& manager) { manager.UnloadAll(); });
    }
};

// The current resource manager, or null.
CYmResourceManager* GetYmResourceManager();
// The skin bitmap of that name through the current manager; null without a manager or for a
// name that is not in the table. A bitmap that could not be decoded is returned empty.
CVokBmp* GetYmBitmap(const char* name);
// The bitmap of that table row; null without a manager or outside the table.
CVokBmp* GetYmBitmapByIndex(int32_t index);
