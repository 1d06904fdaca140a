#include "device/data/Q4470ProgramCategories.h"

#include <array>
#include <cstddef>

namespace {

// Filter, EQ, Modulation, LFO, Delay, Reverb, Grain Shifter, Looper, Sampler, Cross Fade, Drum,
// Synth, Vocoder.
constexpr std::array<int32_t, kQ4470CategoryCount> kCategorySizes{20, 2, 18, 27, 17, 8, 6, 20, 7, 4, 6, 10, 5};
// The first programs of Filter, Modulation, LFO, Delay, Reverb, Grain Shifter, Looper, Vocoder.
constexpr std::array<int32_t, kQ4470ProgramMemoryCount> kDefaultPrograms{0, 22, 40, 67, 84, 92, 98, 145};

}  // namespace

int32_t GetCategorySize(int32_t category)
{
    if (category < 0 || category >= kQ4470CategoryCount) return 0;
    return kCategorySizes[static_cast<size_t>(category)];
}

int32_t GetCategoryFirstProgram(int32_t category)
{
    if (category < 0 || category >= kQ4470CategoryCount) return 0;
    int32_t first = 0;
    for (int32_t c = 0; c < category; ++c) first += kCategorySizes[static_cast<size_t>(c)];
    return first;
}

int32_t GetProgramCategory(int32_t program)
{
    if (program < 0) return 0;
    int32_t end = 0;
    for (int32_t c = 0; c < kQ4470CategoryCount; ++c) {
        end += kCategorySizes[static_cast<size_t>(c)];
        if (end > program) return c;
    }
    return kQ4470CategoryCount;
}

int32_t GetProgramIndexInCategory(int32_t program)
{
    if (program < 0 || program >= kQ4470ProgramCount) return 0;
    return program - GetCategoryFirstProgram(GetProgramCategory(program));
}

int32_t GetDefaultProgram(int32_t memory)
{
    if (memory < 0 || memory >= kQ4470ProgramMemoryCount) return 0;
    return kDefaultPrograms[static_cast<size_t>(memory)];
}
