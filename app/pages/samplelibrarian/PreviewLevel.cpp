#include "app/pages/samplelibrarian/PreviewLevel.h"

#include <cmath>
#include <limits>

namespace samplelibrarian {

float PeakToDecibels(int32_t peak, int32_t fullScale)
{
    if (fullScale <= 0 || peak <= 0) return -std::numeric_limits<float>::infinity();
    const float ratio = static_cast<float>(peak) / static_cast<float>(fullScale);
    return 10.0f * std::log10(ratio * ratio);
}

}  // namespace samplelibrarian
