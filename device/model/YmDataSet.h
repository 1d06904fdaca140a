#pragma once

#include "device/model/YmData.h"
#include "framework/core/YmObject.h"

#include <cstdint>
#include <memory>
#include <vector>

// An ordered set that owns its data objects: removing or clearing deletes them. It carries the
// same four user attributes as a data object.
class CYmDataSet : public CYmObject {
public:
    CYmDataSet() = default;
    ~CYmDataSet() override = default;

    // Deletes every element.
    virtual void Clear() { m_elements.clear(); }
    virtual void Initialize() {}
    // Copies the attributes when other is not null.
    virtual bool CopyFrom(const CYmDataSet* other);

    virtual int32_t GetUserValueA() const { return m_userValueA; }
    virtual void SetUserValueA(int32_t value) { m_userValueA = value; }
    virtual int32_t GetUserValueB() const { return m_userValueB; }
    virtual void SetUserValueB(int32_t value) { m_userValueB = value; }
    virtual int32_t GetUserValueC() const { return m_userValueC; }
    virtual void SetUserValueC(int32_t value) { m_userValueC = value; }
    virtual void SetUserFlag(uint8_t flag) { m_userFlag = flag; }
    virtual uint8_t GetUserFlag() const { return m_userFlag; }

    // Creates an element of the set's kind and appends it.
    CYmData* AddNew();
    // Creates an element and inserts it before index, or appends it when index is not below the
    // count; null (and nothing created) for a negative index.
    CYmData* InsertNew(int index);
    // Deletes the element and closes the gap; false for an index outside 0..count-1.
    bool Remove(int index);
    // Exchanges the two elements; nothing happens when either index is out of range.
    void Swap(int first, int second);
    // The element, or null outside 0..count-1.
    CYmData* Get(int index) const;
    int GetCount() const { return static_cast<int>(m_elements.size()); }

    virtual CYmDataSet* Assign(const CYmDataSet* other);

protected:
    // A new element of the set's kind (a plain data object here).
    virtual std::unique_ptr<CYmData> NewElement();

private:
    int32_t m_userValueA = 0;
    int32_t m_userValueB = 0;
    int32_t m_userValueC = 0;
    uint8_t m_userFlag = 0;
    std::vector<std::unique_ptr<CYmData>> m_elements;
};
