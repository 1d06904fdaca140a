/*
 * Keeps data objects in order and owns them through unique pointers. Both ways of adding get their
 * object from the virtual NewElement, so a derived set decides the kind. CopyFrom and Assign carry
 * over the set's own attributes and leave the elements of both sets alone.
 */
#include "device/model/YmDataSet.h"

#include <utility>

bool CYmDataSet::CopyFrom(const CYmDataSet* other)
{
    if (other == nullptr) return false;
    m_userValueA = other->m_userValueA;
    m_userValueB = other->m_userValueB;
    m_userValueC = other->m_userValueC;
    m_userFlag = other->m_userFlag;
    return true;
}

CYmData* CYmDataSet::AddNew()
{
    m_elements.push_back(NewElement());
    return m_elements.back().get();
}

CYmData* CYmDataSet::InsertNew(int index)
{
    if (index < 0) return nullptr;
    // Only an index below the count reaches the insert: with 3 elements, 3 or 10 appends.
    if (index >= GetCount()) return AddNew();
    auto inserted = m_elements.insert(m_elements.begin() + index, NewElement());
    return inserted->get();
}

bool CYmDataSet::Remove(int index)
{
    if (index < 0 || index >= GetCount()) return false;
    m_elements.erase(m_elements.begin() + index);
    return true;
}

void CYmDataSet::Swap(int first, int second)
{
    if (first < 0 || first >= GetCount() || second < 0 || second >= GetCount()) return;
    // Only the owning pointers change places, so a pointer from Get still leads to the same
    // object.
    std::swap(m_elements[static_cast<size_t>(first)], m_elements[static_cast<size_t>(second)]);
}

CYmData* CYmDataSet::Get(int index) const
{
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_elements[static_cast<size_t>(index)].get();
}

CYmDataSet* CYmDataSet::Assign(const CYmDataSet* other)
{
    CopyFrom(other);
    return this;
}

std::unique_ptr<CYmData> CYmDataSet::NewElement()
{
    return std::make_unique<CYmData>();
}
