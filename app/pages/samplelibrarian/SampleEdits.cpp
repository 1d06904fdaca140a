#include "app/pages/samplelibrarian/SampleEdits.h"

#include "app/pages/samplelibrarian/SampleTempoText.h"
#include "device/data/Q4470SampleData.h"

#include <optional>

namespace samplelibrarian {

int32_t CountSlicesOn(const CQ4470SampleData& sample)
{
    int32_t on = 0;
    for (int32_t slice = 0; slice < CQ4470SampleData::kSliceCount; ++slice) {
        if (sample.IsSliceEnabled(slice) == 1) ++on;
    }
    return on;
}

bool ToggleSlice(CQ4470SampleData& sample, int32_t slice)
{
    if (slice < 0 || slice >= CQ4470SampleData::kSliceCount) return false;
    const bool turnOn = sample.IsSliceEnabled(slice) != 1;
    if (!turnOn && CountSlicesOn(sample) < 2) return false;
    return sample.SetSliceEnabled(slice, turnOn ? 1 : 0);
}

bool EnterTempoText(CQ4470SampleData& sample, const char* text)
{
    const std::optional<double> tempo = ParseTempoText(text);
    if (!tempo) return false;
    if (static_cast<float>(*tempo) == static_cast<float>(sample.GetTempo())) return false;
    return sample.SetTempo(*tempo);
}

bool StepTempo(CQ4470SampleData& sample, double delta)
{
    return sample.SetTempo(sample.GetTempo() + delta);
}

bool SelectBeats(CQ4470SampleData& sample, int32_t index)
{
    if (index == sample.GetBeatIndex()) return false;
    return sample.SetBeatIndex(index);
}

}  // namespace samplelibrarian
