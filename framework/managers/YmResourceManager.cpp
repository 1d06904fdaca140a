#include "framework/managers/YmResourceManager.h"

#include "platform/graphics/VokBmp.h"

#include <cstring>
#include <system_error>

YmSharedSlot& YmResourceManagerSlot()
{
    static YmSharedSlot slot;
    return slot;
}

CYmResourceManager* GetYmResourceManager()
{
    return static_cast<CYmResourceManager*>(YmResourceManagerSlot().instance);
}

CVokBmp* GetYmBitmap(const char* name)
{
    CYmResourceManager* manager = GetYmResourceManager();
    return manager != nullptr ? manager->GetBitmapByName(name) : nullptr;
}

CVokBmp* GetYmBitmapByIndex(int32_t index)
{
    CYmResourceManager* manager = GetYmResourceManager();
    return manager != nullptr ? manager->GetBitmap(index) : nullptr;
}

CYmResourceManager::CYmResourceManager()
{
    SetName("ResourceManager");
}

CYmResourceManager::~CYmResourceManager()
{
    UnloadAll();
}

const char* CYmResourceManager::GetBitmapTable(int32_t& count, int32_t& rowLength)
{
    count = 0;
    rowLength = 0;
    return nullptr;
}

const char* CYmResourceManager::GetSecondTable(int32_t& count, int32_t& rowLength)
{
    count = 0;
    rowLength = 0;
    return nullptr;
}

bool CYmResourceManager::LoadTable()
{
    UnloadAll();
    int32_t count = 0;
    int32_t rowLength = 0;
    const char* table = GetBitmapTable(count, rowLength);
    if (table == nullptr || count <= 0 || rowLength <= 0) return true;
    m_count = count;
    m_loaded.assign(static_cast<size_t>(count), false);
    m_bitmaps.resize(static_cast<size_t>(count));
    m_rowNames.resize(static_cast<size_t>(count));
    for (int32_t row = 0; row < count; ++row) {
        const char* entry = table + static_cast<size_t>(row) * static_cast<size_t>(rowLength);
        // A row is read only up to its own length, terminator or not.
        m_rowNames[row].assign(entry, strnlen(entry, static_cast<size_t>(rowLength)));
        m_bitmaps[row] = std::make_unique<CVokBmp>();
        m_names.emplace(m_rowNames[row], row);
    }
    return true;
}

void CYmResourceManager::UnloadAll()
{
    TakePreloaded();
    for (auto it = m_bitmaps.rbegin(); it != m_bitmaps.rend(); ++it) {
        if (*it != nullptr) (*it)->Release();
    }
    m_bitmaps.clear();
    m_loaded.clear();
    m_rowNames.clear();
    m_names.clear();
    m_count = 0;
}

bool CYmResourceManager::IsLoaded(int32_t row) const
{
    return row >= 0 && row < m_count && m_loaded[row];
}

void CYmResourceManager::PreloadInBackground(const std::vector<std::string>& names)
{
    TakePreloaded();
    std::vector<Preloaded> work;
    m_preloading.assign(static_cast<size_t>(m_count), false);
    for (const std::string& name : names) {
        const int32_t row = FindRow(name.c_str());
        if (row < 0 || m_loaded[row] || m_preloading[row]) continue;
        m_preloading[row] = true;
        work.push_back(Preloaded{row, std::make_unique<CVokBmp>()});
    }
    if (work.empty()) return;
    std::vector<std::string> rowNames;
    for (const Preloaded& item : work) rowNames.push_back(m_rowNames[item.row]);
    // The worker owns its bitmaps until they are taken; the decoder keeps no shared state.
    try {
        m_preload = std::async(std::launch::async, [work = std::move(work), rowNames = std::move(rowNames)]() mutable {
            for (size_t i = 0; i < work.size(); ++i) {
                work[i].decoded = work[i].bitmap->LoadPngResource(rowNames[i].c_str());
            }
            return std::move(work);
        });
    } catch (const std::system_error&) {
        m_preloading.clear();  // no thread to be had: each bitmap decodes on first use instead
    }
}

void CYmResourceManager::TakePreloaded()
{
    m_preloading.clear();
    if (!m_preload.valid()) return;
    std::vector<Preloaded> done = m_preload.get();
    for (Preloaded& item : done) {
        if (!item.decoded) item.bitmap->Release();
        m_bitmaps[item.row] = std::move(item.bitmap);
        m_loaded[item.row] = true;
        ++m_decodes;
    }
}

CVokBmp* CYmResourceManager::GetBitmap(int32_t row)
{
    if (row < 0 || row >= m_count) return nullptr;
    if (static_cast<size_t>(row) < m_preloading.size() && m_preloading[row]) TakePreloaded();
    CVokBmp* bitmap = m_bitmaps[row].get();
    if (!m_loaded[row]) {
        m_loaded[row] = true;
        ++m_decodes;
        if (!bitmap->LoadPngResource(m_rowNames[row].c_str())) bitmap->Release();
    }
    return bitmap;
}

int32_t CYmResourceManager::FindRow(const char* name) const
{
    if (name == nullptr) return -1;
    const auto found = m_names.find(std::string_view(name));
    return found != m_names.end() ? found->second : -1;
}

CVokBmp* CYmResourceManager::GetBitmapByName(const char* name)
{
    const int32_t row = FindRow(name);
    return row >= 0 ? GetBitmap(row) : nullptr;
}
