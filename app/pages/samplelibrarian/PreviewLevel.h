#pragma once

#include <cstdint>

namespace samplelibrarian {

// A channel's peak as a meter level in dB against the sample's full scale, in single precision:
// 16384 of 32767 gives -6.02; a silent channel gives minus infinity, which does not raise a meter.
float PeakToDecibels(int32_t peak, int32_t fullScale);

}  // namespace samplelibrarian
