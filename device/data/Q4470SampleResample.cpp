#include "device/data/Q4470SampleData.h"

bool CQ4470SampleData::Resample(bool)
{
    return GetSampleRate() != kImportSampleRate;
}
