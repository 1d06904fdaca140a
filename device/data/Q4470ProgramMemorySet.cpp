/*
 * Holds the program memories as elements of the general data set and gives them back under their
 * own type. NewElement is the hook that decides the element type, and the casts in AddNew,
 * InsertNew and Get rely on it.
 */
#include "device/data/Q4470ProgramMemorySet.h"

#include "device/data/Q4470ProgramCategories.h"

CQ4470ProgramMemorySet::CQ4470ProgramMemorySet()
{
    for (int32_t i = 0; i < kMemoryCount; ++i) AddNew();
    // Runs after the elements exist, since each memory's default program depends on its index.
    CQ4470ProgramMemorySet::Initialize();
}

CQ4470ProgramMemorySet::~CQ4470ProgramMemorySet()
{
    Clear();
}

void CQ4470ProgramMemorySet::Initialize()
{
    // The second bound matters after Clear, when fewer than eight memories may be present; missing
    // ones are not created here.
    for (int32_t i = 0; i < kMemoryCount && i < GetCount(); ++i) Get(i)->ResetToDefault(i);
}

bool CQ4470ProgramMemorySet::Copy(const CQ4470ProgramMemorySet* other)
{
    if (other == nullptr) return false;
    if (other == this) return true;
    // Memories are copied in place when the counts agree, so pointers to them stay valid.
    if (GetCount() != other->GetCount()) {
        Clear();
        for (int32_t i = 0; i < other->GetCount(); ++i) AddNew();
    }
    for (int32_t i = 0; i < other->GetCount(); ++i) Get(i)->Copy(other->Get(i));
    return true;
}

CQ4470ProgramMemoryData* CQ4470ProgramMemorySet::AddNew()
{
    return static_cast<CQ4470ProgramMemoryData*>(CYmDataSet::AddNew());
}

CQ4470ProgramMemoryData* CQ4470ProgramMemorySet::InsertNew(int index)
{
    return static_cast<CQ4470ProgramMemoryData*>(CYmDataSet::InsertNew(index));
}

CQ4470ProgramMemoryData* CQ4470ProgramMemorySet::Get(int index) const
{
    return static_cast<CQ4470ProgramMemoryData*>(CYmDataSet::Get(index));
}

std::unique_ptr<CYmData> CQ4470ProgramMemorySet::NewElement()
{
    return std::make_unique<CQ4470ProgramMemoryData>();
}
