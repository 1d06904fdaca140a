/*
 * Keeps the unit's state in three parts (samples, programs and global settings) and passes resets,
 * defaults, copies and conversions on to them. The two constructors build the same parts and
 * differ only in how the sample set is created. A document built for loading is filled first and
 * then given to TakeFrom, which moves its contents into the parts that already exist here, so
 * pointers handed out by the getters stay valid.
 */
#include "device/data/Q4470AllData.h"

CQ4470AllData::CQ4470AllData()
    : m_samples(YmRef<CQ4470SampleSet>::Adopt(new CQ4470SampleSet)),
      m_global(),
      m_programs(YmRef<CQ4470ProgramMemorySet>::Adopt(new CQ4470ProgramMemorySet))
{
    m_global = YmRef<CQ4470GlobalData>::Adopt(new CQ4470GlobalData);
}

CQ4470AllData::CQ4470AllData(ForLoading)
    : m_samples(YmRef<CQ4470SampleSet>::Adopt(new CQ4470SampleSet(false))),
      m_global(),
      m_programs(YmRef<CQ4470ProgramMemorySet>::Adopt(new CQ4470ProgramMemorySet))
{
    m_global = YmRef<CQ4470GlobalData>::Adopt(new CQ4470GlobalData);
}

void CQ4470AllData::TakeFrom(CQ4470AllData& loaded)
{
    // Banks are paired by index below, so sets of different size go through the full copy instead.
    if (m_samples->GetCount() != loaded.m_samples->GetCount()) {
        Copy(&loaded);
        return;
    }
    for (int32_t bank = 0; bank < m_samples->GetCount(); ++bank) m_samples->Get(bank)->TakeFrom(*loaded.m_samples->Get(bank));
    m_programs->Copy(loaded.m_programs.Get());
    m_global->Copy(loaded.m_global.Get());
}

CQ4470AllData::~CQ4470AllData()
{
    m_global.Reset();
    m_programs.Reset();
    m_samples.Reset();
}

void CQ4470AllData::Reset()
{
    m_samples->Clear();
    m_programs->Clear();
    m_global->Reset();
}

void CQ4470AllData::Initialize()
{
    m_samples->Initialize();
    m_programs->Initialize();
    m_global->Initialize();
}

bool CQ4470AllData::Copy(const CQ4470AllData* other)
{
    if (other == nullptr) return false;
    if (other == this) return true;
    // The first part that fails ends the copy, and the parts copied before it keep their new
    // contents.
    bool copied = m_samples->Copy(other->m_samples.Get());
    if (copied) copied = m_programs->Copy(other->m_programs.Get());
    if (copied) copied = m_global->Copy(other->m_global.Get());
    return copied;
}

void CQ4470AllData::SetParameter(ParameterAddress, int32_t) {}

int32_t CQ4470AllData::GetParameter(ParameterAddress)
{
    return 0;
}

CQ4470SampleData* CQ4470AllData::GetSampleData(int32_t bank) const
{
    if (bank < 0 || bank >= CQ4470SampleSet::kBankCount) return nullptr;
    return m_samples->Get(bank);
}

CQ4470ProgramMemoryData* CQ4470AllData::GetProgramMemory(int32_t memory) const
{
    if (memory < 0 || memory >= CQ4470ProgramMemorySet::kMemoryCount) return nullptr;
    return m_programs->Get(memory);
}

void CQ4470AllData::ResetProgramMemories()
{
    m_programs->Initialize();
}

bool CQ4470AllData::ResampleAll(bool showProgress)
{
    // The first bank that answers false ends the loop; banks handled before it are not rolled
    // back.
    for (int32_t bank = 0; bank < CQ4470SampleSet::kBankCount; ++bank) {
        CQ4470SampleData* sample = GetSampleData(bank);
        if (sample != nullptr && !sample->Resample(showProgress)) return false;
    }
    return true;
}
