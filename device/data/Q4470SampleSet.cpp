/*
 * Builds, resets and copies a set of sample banks on top of the element storage of CYmDataSet. The
 * typed accessors only cast what the base class returns, which holds because NewElement creates
 * each element as a CQ4470SampleData. Copying goes bank by bank through the banks' own Copy.
 */
#include "device/data/Q4470SampleSet.h"

CQ4470SampleSet::CQ4470SampleSet(bool resetBanks)
{
    for (int32_t i = 0; i < kBankCount; ++i) {
        CQ4470SampleData* bank = AddNew();
        if (resetBanks) bank->Reset();
    }
}

CQ4470SampleSet::~CQ4470SampleSet()
{
    Clear();
}

void CQ4470SampleSet::Initialize()
{
    for (int32_t i = 0; i < GetCount(); ++i) Get(i)->Initialize();
}

bool CQ4470SampleSet::Copy(const CQ4470SampleSet* other)
{
    if (other == nullptr) return false;
    if (other == this) return true;
    // Banks are copied in place when the counts agree, so pointers to them stay valid.
    if (GetCount() != other->GetCount()) {
        Clear();
        for (int32_t i = 0; i < other->GetCount(); ++i) AddNew();
    }
    bool copied = true;
    // Copy stands before the && so that it still runs after an earlier bank failed; one failure
    // makes the whole result false.
    for (int32_t i = 0; i < other->GetCount(); ++i) copied = Get(i)->Copy(other->Get(i)) && copied;
    return copied;
}

CQ4470SampleData* CQ4470SampleSet::AddNew()
{
    return static_cast<CQ4470SampleData*>(CYmDataSet::AddNew());
}

CQ4470SampleData* CQ4470SampleSet::InsertNew(int index)
{
    return static_cast<CQ4470SampleData*>(CYmDataSet::InsertNew(index));
}

CQ4470SampleData* CQ4470SampleSet::Get(int index) const
{
    return static_cast<CQ4470SampleData*>(CYmDataSet::Get(index));
}

std::unique_ptr<CYmData> CQ4470SampleSet::NewElement()
{
    return std::make_unique<CQ4470SampleData>();
}
