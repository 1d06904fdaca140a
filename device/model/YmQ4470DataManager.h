#pragma once

#include "device/model/YmData.h"
#include "device/model/YmDataManager.h"

#include <cstdint>
#include <map>
#include <memory>

// Keeps data objects under integer ids issued from 1 upward, and owns them.
class CYmQ4470DataManager : public CYmDataManager {
public:
    CYmQ4470DataManager() = default;
    ~CYmQ4470DataManager() override;

    // Starts the ids at 1 and empties the map; does nothing when already open.
    virtual void Open();
    // Deletes every object and marks the manager closed.
    virtual void Close();
    // Creates a data object under the id and returns it. An id already present keeps its object
    // and nothing is created: the result is null.
    virtual CYmData* CreateData(int32_t id);
    // Deletes the object and removes its entry; false when the manager does not hold it.
    virtual bool DeleteData(CYmData* data);
    virtual bool DeleteData(int32_t id);
    virtual void DeleteAll();
    // The object, or null.
    virtual CYmData* GetData(int32_t id) const;

    // The next id, advancing the counter. Ids are always positive: after the largest id, and from
    // the values -2 to 0, the counter starts again at 1.
    int32_t NextId();
    bool IsOpen() const { return m_open; }

protected:
    // The object that CreateData enters (a plain data object here).
    virtual std::unique_ptr<CYmData> NewData();
    // For the owner that restores a counter.
    void SetNextId(int32_t next) { m_nextId = next; }

private:
    std::map<int32_t, std::unique_ptr<CYmData>> m_objects;
    int32_t m_nextId = 0;
    bool m_open = false;
};
