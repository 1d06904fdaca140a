/*
 * Maps ids to the objects it owns. Issuing an id with NextId and creating an object under it with
 * CreateData are separate steps for the caller. A pointer handed out stays good until its object
 * is deleted or the map is emptied.
 */
#include "device/model/YmQ4470DataManager.h"

#include <limits>

CYmQ4470DataManager::~CYmQ4470DataManager()
{
    if (m_open) {
        m_objects.clear();
        m_open = false;
    }
}

void CYmQ4470DataManager::Open()
{
    if (m_open) return;
    m_nextId = 1;
    m_objects.clear();
    m_open = true;
}

void CYmQ4470DataManager::Close()
{
    if (!m_open) return;
    DeleteAll();
    m_open = false;
}

CYmData* CYmQ4470DataManager::CreateData(int32_t id)
{
    if (m_objects.contains(id)) return nullptr;
    auto& slot = m_objects[id];
    slot = NewData();
    return slot.get();
}

bool CYmQ4470DataManager::DeleteData(CYmData* data)
{
    for (auto entry = m_objects.begin(); entry != m_objects.end(); ++entry) {
        // The null test keeps a null argument from matching an entry that holds no object.
        if (entry->second.get() == data && data != nullptr) {
            m_objects.erase(entry);
            return true;
        }
    }
    return false;
}

bool CYmQ4470DataManager::DeleteData(int32_t id)
{
    return m_objects.erase(id) > 0;
}

void CYmQ4470DataManager::DeleteAll()
{
    m_objects.clear();
}

CYmData* CYmQ4470DataManager::GetData(int32_t id) const
{
    const auto entry = m_objects.find(id);
    return entry != m_objects.end() ? entry->second.get() : nullptr;
}

int32_t CYmQ4470DataManager::NextId()
{
    // This also covers a manager not yet opened, whose counter starts at 0.
    if (m_nextId >= -2 && m_nextId <= 0) m_nextId = 1;
    const int32_t id = m_nextId;
    // Adding 1 to the largest value would overflow, so 2147483647 is issued and 1 follows.
    m_nextId = id == std::numeric_limits<int32_t>::max() ? 1 : id + 1;
    return id;
}

std::unique_ptr<CYmData> CYmQ4470DataManager::NewData()
{
    return std::make_unique<CYmData>();
}
