// The sample bank's conversion: 16-bit interleaved stereo at 44.1 kHz to 48 kHz, with its lengths,
// progress, cancelling, rounding and limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "device/resampler/SampleRateConversion.h"

namespace {

// Repeatable interleaved stereo noise, two samples to a frame. The range of +-20,000 stays about
// 4.3 dB below full scale.
std::vector<int16_t> NoiseFrames(uint64_t frames, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> uniform(-20000, 20000);
    std::vector<int16_t> samples(2 * frames);
    for (int16_t& sample : samples)
        sample = static_cast<int16_t>(uniform(generator));
    return samples;
}

// `written` counts frames while `output` holds two samples for each. The buffer keeps its full
// size after a cancelled run, so only the first `written` frames then hold a result.
struct Converted {
    FsConversionResult result;
    uint64_t written;
    std::vector<int16_t> output;
};

// Gives the conversion exactly the room it needs and not a frame more, so these tests also show
// that the computed length is sufficient.
Converted Convert(const std::vector<int16_t>& input, const FsProgressCallback& progress = {},
                  FsKernel kernel = FsKernel::kAuto)
{
    const uint64_t frames = input.size() / 2;
    Converted converted{FsConversionResult::kInvalidArgument, 0, std::vector<int16_t>(2 * FsConvertedFrameCount(frames))};
    converted.result = FsConvert44100To48000(input.data(), frames, converted.output.data(),
                                             FsConvertedFrameCount(frames), &converted.written,
                                             progress, kernel);
    return converted;
}

struct LengthCase {
    uint64_t input;
    uint64_t output;
};

class ConvertedLengthTest : public ::testing::TestWithParam<LengthCase> {};

// The bank's buffer length is the rounded-down ratio plus one. It equals the ceiling except where
// the ratio comes out whole: 1 frame gives 1 + 1 = 2 for 2 outputs, but 147 frames give 161 for
// 160.
TEST_P(ConvertedLengthTest, IsTheCeilingOfTheRatioWithinTheBankBuffer)
{
    const LengthCase& c = GetParam();
    EXPECT_EQ(FsConvertedFrameCount(c.input), c.output);
    EXPECT_GE(FsConversionBufferFrames(c.input), c.output);
    EXPECT_EQ(FsConversionBufferFrames(c.input), c.input * 48000 / 44100 + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ConvertedLengthTest,
    ::testing::Values(LengthCase{0, 0}, LengthCase{1, 2}, LengthCase{146, 159}, LengthCase{147, 160},
                      LengthCase{148, 162}, LengthCase{32768, 35666}, LengthCase{65536, 71332},
                      LengthCase{617164, 671744},
                      // 64-bit arithmetic: far beyond what 32 bits could multiply by 160.
                      LengthCase{147ull * 100000000000ull, 160ull * 100000000000ull}));

TEST(SampleRateConversionTest, WritesExactlyTheConvertedLength)
{
    // The small counts lie around 48 frames, half the filter's length of 7,680 / 160; the large
    // ones lie around 32,768, where the number of progress steps changes.
    for (uint64_t frames : {0ull, 1ull, 2ull, 47ull, 48ull, 49ull, 32767ull, 32768ull, 32769ull, 70000ull}) {
        const Converted converted = Convert(NoiseFrames(frames, 1));
        EXPECT_EQ(converted.result, FsConversionResult::kDone) << frames;
        EXPECT_EQ(converted.written, FsConvertedFrameCount(frames)) << frames;
    }
}

TEST(SampleRateConversionTest, LargestBankFillsTheCapacityExactly)
{
    // The largest input that fits: 617,164 * 160 / 147 = 671,743.1, which rounds up to 671,744,
    // while one more frame would need 671,745.
    constexpr uint64_t kLargest = 617164;
    constexpr uint64_t kCapacity = 671744;
    const std::vector<int16_t> input = NoiseFrames(kLargest, 2);
    std::vector<int16_t> output(2 * kCapacity);
    uint64_t written = 0;
    EXPECT_EQ(FsConvert44100To48000(input.data(), kLargest, output.data(), kCapacity, &written, {}),
              FsConversionResult::kDone);
    EXPECT_EQ(written, kCapacity);
    // The last input frame, 617,163 = 147 * 4198 + 57, lies between the last two outputs; both
    // carry audio rather than the silence of an unflushed filter.
    EXPECT_NE(output[2 * (kCapacity - 1)], 0);
    // The right channel of the output before the last; the check above took the left channel of
    // the last. Noise could hold a zero by chance, so both checks depend on the fixed seed.
    EXPECT_NE(output[2 * (kCapacity - 2) + 1], 0);
}

TEST(SampleRateConversionTest, TooSmallOutputIsRefusedUntouched)
{
    // 1,000 frames need ceil(160,000 / 147) = 1,089 outputs, and the call is offered 1,088. The
    // fill pattern, the 99 in `written` and the call counter show that the refusal comes before
    // any sample or progress report, yet still sets the count to 0.
    const std::vector<int16_t> input = NoiseFrames(1000, 3);
    const uint64_t needed = FsConvertedFrameCount(1000);
    std::vector<int16_t> output(2 * needed, 0x5A5A);
    uint64_t written = 99;
    int calls = 0;
    EXPECT_EQ(FsConvert44100To48000(input.data(), 1000, output.data(), needed - 1, &written,
                                    [&](uint64_t, uint64_t) { return ++calls > 0; }),
              FsConversionResult::kOutputTooSmall);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(std::all_of(output.begin(), output.end(), [](int16_t v) { return v == 0x5A5A; }));
}

TEST(SampleRateConversionTest, MissingBuffersAreInvalid)
{
    int16_t frame[2] = {0, 0};
    uint64_t written = 0;
    EXPECT_EQ(FsConvert44100To48000(nullptr, 10, frame, 100, &written, {}),
              FsConversionResult::kInvalidArgument);
    EXPECT_EQ(FsConvert44100To48000(frame, 1, nullptr, 100, &written, {}),
              FsConversionResult::kInvalidArgument);
    // About 1.8e17 frames times 160 exceeds 64 bits. The count must be refused before anything is
    // read, as the buffer holds a single frame.
    EXPECT_EQ(FsConvert44100To48000(frame, ~0ull / 100, frame, ~0ull, &written, {}),
              FsConversionResult::kInvalidArgument);
    // Nothing to convert needs no buffers.
    EXPECT_EQ(FsConvert44100To48000(nullptr, 0, nullptr, 0, &written, {}), FsConversionResult::kDone);
    EXPECT_EQ(written, 0u);
}

// The expected steps are frames / 32,768, rounded down, plus one: 32,767 frames take 1 step,
// 32,768 take 2 and 100,000 take 3 + 1 = 4.
struct StepsCase {
    uint64_t frames;
    uint64_t steps;
};

class ConversionProgressTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(ConversionProgressTest, ReportsEveryStepOnceUpToTheTotal)
{
    const StepsCase& c = GetParam();
    EXPECT_EQ(FsConversionProgressSteps(c.frames), c.steps);
    std::vector<std::pair<uint64_t, uint64_t>> calls;
    // Returning true lets the conversion go on; false cancels it.
    const Converted converted = Convert(NoiseFrames(c.frames, 4), [&](uint64_t done, uint64_t total) {
        calls.emplace_back(done, total);
        return true;
    });
    EXPECT_EQ(converted.result, FsConversionResult::kDone);
    ASSERT_EQ(calls.size(), c.steps);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, i + 1);
        EXPECT_EQ(calls[i].second, c.steps);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ConversionProgressTest,
                         ::testing::Values(StepsCase{0, 1}, StepsCase{100, 1}, StepsCase{32767, 1},
                                           StepsCase{32768, 2}, StepsCase{65537, 3},
                                           StepsCase{100000, 4}));

TEST(ConversionProgressTest, CancelStopsAtTheStepThatAsked)
{
    // 100,000 frames take four steps, so the list covers the first, a middle and the final report.
    for (uint64_t cancelAt : {1ull, 2ull, 4ull}) {
        int calls = 0;
        const Converted converted = Convert(NoiseFrames(100000, 5), [&](uint64_t done, uint64_t) {
            ++calls;
            return done < cancelAt;
        });
        EXPECT_EQ(converted.result, FsConversionResult::kCancelled) << cancelAt;
        // Equality shows that no report follows the one that returned false.
        EXPECT_EQ(calls, static_cast<int>(cancelAt));
        // Cancelling at the last report still gives kCancelled, but the output may be complete by
        // then, so its length is not checked.
        if (cancelAt < 4) {
            EXPECT_LT(converted.written, FsConvertedFrameCount(100000));
        }
    }
}

TEST(SampleRateConversionTest, FramesThatCoincideKeepTheirExactValue)
{
    // Input frame 147 q and output frame 160 q lie at the same instant: the converter passes
    // them through unchanged, which rounding to nearest (not truncation) preserves.
    const std::vector<int16_t> input = NoiseFrames(20000, 6);
    const Converted converted = Convert(input);
    // q runs to 136, as 147 * 136 = 19,992 is the last such frame below 20,000. For q = 1, output
    // frame 160 starts at sample 320 and input frame 147 at sample 294.
    for (uint64_t q = 0; 147 * q < 20000; ++q) {
        ASSERT_EQ(converted.output[2 * 160 * q], input[2 * 147 * q]) << q;
        ASSERT_EQ(converted.output[2 * 160 * q + 1], input[2 * 147 * q + 1]) << q;
    }
}

TEST(SampleRateConversionTest, ConstantInputKeepsItsLevelAndChannelsStaySeparate)
{
    std::vector<int16_t> input(2 * 10000);
    for (size_t i = 0; i < 10000; ++i) {
        input[2 * i] = 16384;
        input[2 * i + 1] = 0;
    }
    const Converted converted = Convert(input);
    // Away from the ends, where the filter reaches into the silence around the sample.
    for (uint64_t o = 60; o + 60 < converted.written; ++o) {
        ASSERT_EQ(converted.output[2 * o], 16384) << o;
        ASSERT_EQ(converted.output[2 * o + 1], 0) << o;
    }
}

TEST(SampleRateConversionTest, OvershootIsLimitedToPlusMinus32767)
{
    // A full-scale square wave, 40 frames to each half, on both channels: the filter rings at
    // every jump and would pass the 16-bit range without a limit.
    std::vector<int16_t> input(2 * 5000);
    for (size_t i = 0; i < 5000; ++i)
        input[2 * i] = input[2 * i + 1] = (i / 40) % 2 ? 32767 : -32768;
    const Converted converted = Convert(input);
    const auto [low, high] = std::minmax_element(converted.output.begin(), converted.output.end());
    // The limit is symmetric, so even an input of -32,768 comes out as -32,767.
    EXPECT_EQ(*low, -32767);
    EXPECT_EQ(*high, 32767);
}

// Kernels sum in different orders, so their results can fall on either side of a rounding
// boundary: 100.4999 and 100.5001 become 100 and 101. Where the portable kernel is also the best
// available, the comparison is of equal runs.
TEST(SampleRateConversionTest, KernelsAgreeWithinOneStep)
{
    const std::vector<int16_t> input = NoiseFrames(40000, 7);
    const Converted portable = Convert(input, {}, FsKernel::kPortable);
    const Converted best = Convert(input);
    ASSERT_EQ(portable.written, best.written);
    for (size_t i = 0; i < best.output.size(); ++i)
        ASSERT_LE(std::abs(best.output[i] - portable.output[i]), 1) << i;
}

}  // namespace
