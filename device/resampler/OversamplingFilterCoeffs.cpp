/*
 * Scales each decimation filter coefficient by the stored gain, 1 until SetGain changes it.
 */
#include "device/resampler/OversamplingFilterCoeffs.h"

double COversamplingFilterCoeffs::GetCoefficient(int32_t index) const
{
    return CDecimationFilterCoeffs::GetCoefficient(index) * m_multiplier;
}

void COversamplingFilterCoeffs::SetGain(int32_t factor)
{
    m_multiplier = factor;
}
