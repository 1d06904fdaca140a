#pragma once

#include <cstdint>

#include "device/resampler/DecimationFilterCoeffs.h"

// The low-pass of an L-fold up-sampler: the windowed sinc times L, so that each of the L polyphase
// branches has unity gain.
class COversamplingFilterCoeffs : public CDecimationFilterCoeffs {
public:
    double GetCoefficient(int32_t index) const override;
    // The gain multiplier becomes the up-sampling factor.
    virtual void SetGain(int32_t factor);

    double GetGainMultiplier() const { return m_multiplier; }

private:
    double m_multiplier = 1.0;
};
