#include "device/audiofiles/PcmConversion.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The rule written out sample by sample: 8-bit values x 256 (WAVE's unsigned around 128), the
// upper two bytes of 24-bit values, mono on both sides.
int16_t Reference(const uint8_t* sample, const PcmLayout& layout)
{
    switch (layout.bitsPerSample) {
    case 8:
        return static_cast<int16_t>((layout.bigEndian ? static_cast<int8_t>(sample[0]) : sample[0] - 128) * 256);
    case 16:
        return static_cast<int16_t>(layout.bigEndian ? (sample[0] << 8) | sample[1] : (sample[1] << 8) | sample[0]);
    default:
        return static_cast<int16_t>(layout.bigEndian ? (sample[0] << 8) | sample[1] : (sample[2] << 8) | sample[1]);
    }
}

// Both the vectorised and the portable conversion against the reference, for every layout and
// for frame counts that leave every possible remainder after the vector loops.
TEST(PcmConversion, EveryLayoutMatchesTheRuleOnBothPaths)
{
    std::mt19937 random(3);
    for (const int bits : {8, 16, 24}) {
        for (const int channels : {1, 2}) {
            for (const bool bigEndian : {false, true}) {
                const PcmLayout layout{bits, channels, bigEndian};
                for (const size_t frames : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{31}, size_t{32}, size_t{33}, size_t{1001}}) {
                    std::vector<uint8_t> input(frames * static_cast<size_t>(layout.FrameSize()));
                    for (auto& byte : input) byte = static_cast<uint8_t>(random());
                    const std::string label = std::to_string(bits) + " bit " + std::to_string(channels) + " ch " +
                                              (bigEndian ? "big " : "little ") + std::to_string(frames);
                    for (const auto convert : {&ConvertToStereo16, &ConvertToStereo16Portable}) {
                        // One frame more than needed, to show that nothing is written past the end.
                        std::vector<uint8_t> output((frames + 1) * 4, 0xA5);
                        convert(input.data(), frames, layout, output.data());
                        for (size_t f = 0; f < frames; ++f) {
                            for (int side = 0; side < 2; ++side) {
                                const int channel = channels == 2 ? side : 0;
                                const uint8_t* sample = input.data() + f * static_cast<size_t>(layout.FrameSize()) +
                                                        static_cast<size_t>(channel * bits / 8);
                                const auto actual = static_cast<int16_t>(output[f * 4 + static_cast<size_t>(side) * 2] |
                                                                         (output[f * 4 + static_cast<size_t>(side) * 2 + 1] << 8));
                                ASSERT_EQ(actual, Reference(sample, layout)) << label << " frame " << f << " side " << side;
                            }
                        }
                        for (size_t i = frames * 4; i < output.size(); ++i) ASSERT_EQ(output[i], 0xA5) << label;
                    }
                }
            }
        }
    }
}

}  // namespace
