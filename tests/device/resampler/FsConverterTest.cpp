// The streaming converter: its phase arithmetic, the delay compensation and the flushed tail,
// block independence, and the vector kernels against the scalar reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

#include "ResamplerTestSupport.h"
#include "device/resampler/FsConverter.h"

using namespace resampler_test;

namespace {

// Silence with a single full-scale sample, so that the output traces the filter itself, shifted to
// where that sample lands. `at` must be below `frames`; it is not checked.
std::vector<float> Impulse(size_t frames, size_t at)
{
    std::vector<float> samples(frames, 0.0f);
    samples[at] = 1.0f;
    return samples;
}

// Repeatable noise in [-1, 1): the same seed gives the same stream again, and different seeds for
// the channels make a mix-up between them show.
std::vector<float> Noise(size_t frames, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(frames);
    for (float& sample : samples)
        sample = uniform(generator);
    return samples;
}

// Position of the sample largest in magnitude, whatever its sign. The first of several equal peaks
// wins, and an empty vector gives 0.
size_t PeakIndex(const std::vector<float>& samples)
{
    return static_cast<size_t>(std::max_element(samples.begin(), samples.end(),
                                                [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
                               samples.begin());
}

// Positions count steps of the 160-fold up-sampled rate: a block of n frames spans 160 n steps and
// outputs lie 147 apart. From phase 0, 32,768 frames span 5,242,880 steps, which takes
// ceil(5,242,880 / 147) = 35,666 outputs. The next one would lie at 35,666 * 147 = 5,242,902,
// which is 22 steps into the following block.
TEST(ConverterPhaseTest, UncompensatedBlocksCarryThePhaseOn)
{
    CFsConverter converter(1, CFsConverter::kModeSimd);
    converter.SetDelayCompensation(false);
    SetUpBankConverter(converter);
    ASSERT_EQ(converter.GetPhase(), 0u);
    std::vector<float> input(32768, 0.25f), output(36000);
    const float* in[1] = {input.data()};
    float* out[1] = {output.data()};
    // The count is asked for before Process, which moves the phase that the count depends on.
    EXPECT_EQ(converter.GetOutputCount(32768), 35666u);
    EXPECT_EQ(converter.Process(in, out, 32768), 35666u);
    EXPECT_EQ(converter.GetPhase(), 22u);
    // Starting 22 steps in, the second block again yields 35,666 outputs and moves the phase on by
    // another 22. Dropping the phase between blocks would shift the timing at every seam.
    EXPECT_EQ(converter.Process(in, out, 32768), 35666u);
    EXPECT_EQ(converter.GetPhase(), 44u);
    // Nothing waits at the end of an uncompensated stream.
    EXPECT_EQ(converter.GetFlushCount(), 0u);
}

TEST(ConverterPhaseTest, UncompensatedImpulseLagsByHalfTheFilter)
{
    CFsConverter converter(1, CFsConverter::kModeScalar);
    converter.SetDelayCompensation(false);
    SetUpBankConverter(converter);
    // Output 52 reads the filter at 52 * 147 = 7,644, 36 steps short of its centre; output 53
    // reads it at 7,791, 111 steps past. The nearer one holds the peak.
    const std::vector<std::vector<float>> output = ConvertStream(converter, {Impulse(200, 0)}, 200);
    EXPECT_EQ(PeakIndex(output[0]), 52u);  // 7,680 / 147
}

// The parameter is the converter mode. The fixture keeps no state, so each test builds and sets up
// its own converter.
class ConverterModeTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(ConverterModeTest, ImpulseAtInputZeroLandsAtOutputZero)
{
    CFsConverter converter(1, GetParam());
    SetUpBankConverter(converter);
    // With compensation left on, the stream starts at the filter's centre instead of its
    // beginning, which takes the delay of 7,680 steps out of the output.
    ASSERT_EQ(converter.GetPhase(), static_cast<uint64_t>(kCenter));
    const std::vector<std::vector<float>> output = ConvertStream(converter, {Impulse(300, 0)}, 300);
    ASSERT_EQ(output[0].size(), 327u);  // ceil(300 * 160 / 147)
    EXPECT_EQ(output[0][0], 1.0f);
    EXPECT_EQ(PeakIndex(output[0]), 0u);
    // Output o reads the filter at o * 147 from its centre, up to its end (52 outputs on).
    const COversamplingFilterCoeffs& filter = converter.GetCoefficients();
    // Output 52 reads coefficient 7,680 + 7,644 = 15,324, still inside the 15,361. Output 53 would
    // read 15,471, so from there on the lookup past the end and the converter must agree as well.
    for (size_t o = 1; o < 60; ++o)
        EXPECT_NEAR(output[0][o], filter.GetCoefficient(static_cast<int32_t>(kCenter + 147 * o)), 1e-7) << o;
}

TEST_P(ConverterModeTest, InputFramesLandAtTheirOwnPositions)
{
    // Frame 147 m is output 160 m; the last frame of the stream is among them, so its whole
    // contribution must appear in the flushed tail.
    const size_t frames = 147 * 7 + 1;
    // Multiples of 147 fall exactly on an output: frame 441 lands on output 480, and the last
    // frame, 1,029, on output 1,120 of 1,122.
    for (size_t at : {size_t{147}, size_t{147 * 3}, frames - 1}) {
        CFsConverter converter(1, GetParam());
        SetUpBankConverter(converter);
        const std::vector<std::vector<float>> output = ConvertStream(converter, {Impulse(frames, at)}, 500);
        ASSERT_EQ(output[0].size(), (frames * 160 + 146) / 147);
        EXPECT_EQ(output[0][at / 147 * 160], 1.0f) << at;
        EXPECT_EQ(PeakIndex(output[0]), at / 147 * 160) << at;
    }
}

TEST_P(ConverterModeTest, BlockSizesDoNotChangeTheResult)
{
    // The comparison below is for identical samples, not close ones: neither the history carried
    // between calls nor the rounding of a sum may depend on where a block ends.
    const std::vector<std::vector<float>> input = {Noise(65536, 1), Noise(65536, 2)};
    CFsConverter whole(2, GetParam());
    SetUpBankConverter(whole);
    const std::vector<std::vector<float>> expected = ConvertStream(whole, input, 65536);
    ASSERT_EQ(expected[0].size(), 71332u);
    // Blocks of one and seven frames are far shorter than the filter, so its history spans many
    // calls; 7 and 4,099 do not divide 65,536, which leaves a short last block. 32,768 comes first
    // because the scalar mode stops after one split.
    for (size_t block : {size_t{32768}, size_t{1}, size_t{7}, size_t{4099}}) {
        CFsConverter split(2, GetParam());
        SetUpBankConverter(split);
        const std::vector<std::vector<float>> actual = ConvertStream(split, input, block);
        EXPECT_EQ(actual, expected) << "blocks of " << block;
        if (GetParam() == CFsConverter::kModeScalar)
            break;  // the reference is slow; one split shows it
    }
}

TEST_P(ConverterModeTest, ResetStartsTheSameStreamAgain)
{
    const std::vector<std::vector<float>> input = {Noise(5000, 3)};
    CFsConverter converter(1, GetParam());
    SetUpBankConverter(converter);
    const std::vector<std::vector<float>> first = ConvertStream(converter, input, 1000);
    // ConvertStream has already flushed the converter, so nothing is waiting. Reset must then
    // restore the starting phase and clear the history, or the head of the second run would
    // differ.
    EXPECT_EQ(converter.GetFlushCount(), 0u);
    converter.Reset();
    EXPECT_EQ(ConvertStream(converter, input, 1000), first);
}

TEST_P(ConverterModeTest, OutputCountsAddUpToTheConvertedLength)
{
    // The compensated delay of 7,680 steps is 48 input frames, so 47, 48 and 49 lie around it,
    // while 146 and 147 lie around one whole period of the ratio. A single frame gives ceil(160 /
    // 147) = 2 outputs.
    for (size_t frames : {size_t{1}, size_t{2}, size_t{47}, size_t{48}, size_t{49}, size_t{146}, size_t{147},
                          size_t{1000}}) {
        CFsConverter converter(2, GetParam());
        SetUpBankConverter(converter);
        const std::vector<std::vector<float>> output =
            ConvertStream(converter, {Noise(frames, 4), Noise(frames, 5)}, 16);
        EXPECT_EQ(output[0].size(), (frames * 160 + 146) / 147) << frames;
        EXPECT_EQ(output[1].size(), output[0].size());
        EXPECT_EQ(converter.GetFlushCount(), 0u);
    }
}

TEST_P(ConverterModeTest, RefusesMissingBuffers)
{
    CFsConverter converter(1, GetParam());
    SetUpBankConverter(converter);
    std::vector<float> input(100, 0.5f), output(200);
    const float* in[1] = {input.data()};
    float* out[1] = {output.data()};
    // A refused call returns 0, whether the array of pointers is null or, further down, a
    // channel's pointer inside it. A block of no frames gives 0 too.
    EXPECT_EQ(converter.Process(nullptr, out, 100), 0u);
    EXPECT_EQ(converter.Process(in, nullptr, 100), 0u);
    EXPECT_EQ(converter.Process(in, out, 0), 0u);
    const float* missingInput[1] = {nullptr};
    float* missingOutput[1] = {nullptr};
    EXPECT_EQ(converter.Process(missingInput, out, 100), 0u);
    EXPECT_EQ(converter.Process(in, missingOutput, 100), 0u);
    // The refused calls must not have counted any input, or a tail would now be waiting.
    EXPECT_EQ(converter.GetFlushCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConverterModeTest,
                         ::testing::Values(CFsConverter::kModeScalar, CFsConverter::kModeSimd,
                                           CFsConverter::kModeSimdDenormalsAreZero));

// Each vector kernel sums in its own order; against the reference's single running sum they agree
// within 3e-6 of full scale (-110 dB, a tenth of a 16-bit step). The differences seen are up to
// 1.5e-6: a dozen single-precision steps of outputs near 1, after a hundred additions.
constexpr float kKernelTolerance = 3e-6f;

struct KernelCase {
    FsKernel kernel;
    size_t channels;
};

class ConverterKernelTest : public ::testing::TestWithParam<KernelCase> {};

TEST_P(ConverterKernelTest, AgreesWithTheReference)
{
    const KernelCase& c = GetParam();
    // A missing instruction set is a property of the machine, so the test ends as skipped instead
    // of failed.
    if (!CFsConverter::IsKernelAvailable(c.kernel))
        GTEST_SKIP() << "the processor lacks this kernel's instruction set";
    std::vector<std::vector<float>> input;
    for (size_t channel = 0; channel < c.channels; ++channel)
        input.push_back(Noise(3000, static_cast<uint32_t>(10 + channel)));

    CFsConverter reference(static_cast<int32_t>(c.channels), CFsConverter::kModeScalar);
    SetUpBankConverter(reference);
    const std::vector<std::vector<float>> expected = ConvertStream(reference, input, 1000);

    CFsConverter vector(static_cast<int32_t>(c.channels), CFsConverter::kModeSimd);
    // The mode alone would pick the best kernel, so the one under test has to be forced.
    ASSERT_TRUE(vector.SetSimdKernel(c.kernel));
    SetUpBankConverter(vector);
    const std::vector<std::vector<float>> actual = ConvertStream(vector, input, 1000);

    ASSERT_EQ(actual.size(), expected.size());
    for (size_t channel = 0; channel < c.channels; ++channel) {
        ASSERT_EQ(actual[channel].size(), expected[channel].size());
        // Gathering the largest error first makes a failure report one figure for the channel
        // instead of a line for each sample.
        float worst = 0.0f;
        for (size_t o = 0; o < expected[channel].size(); ++o)
            worst = std::max(worst, std::fabs(actual[channel][o] - expected[channel][o]));
        EXPECT_LE(worst, kKernelTolerance) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, ConverterKernelTest,
    ::testing::Values(KernelCase{FsKernel::kPortable, 1}, KernelCase{FsKernel::kPortable, 2},
                      KernelCase{FsKernel::kSse2, 1}, KernelCase{FsKernel::kSse2, 2},
                      KernelCase{FsKernel::kSse2, 3}, KernelCase{FsKernel::kAvx2Fma, 1},
                      KernelCase{FsKernel::kAvx2Fma, 2}, KernelCase{FsKernel::kAvx2Fma, 3},
                      KernelCase{FsKernel::kAvx2Fma, 8}));

// A ratio up / down, and the filter length in taps for each step of the larger of the two: 3 / 2
// with 24 gives 24 * 3 + 1 = 73 taps.
struct RatioCase {
    int32_t up, down;
    int32_t tapsPerPhase;
};

class ConverterRatioTest : public ::testing::TestWithParam<RatioCase> {};

// Other ratios walk other paths through the kernels: periods of other lengths, down-sampling,
// groups whose outputs share inputs or skip them, and (511 / 512 with 200 taps a phase) a filter
// too large for the eight-output groups, which the AVX2 kernel then runs without.
TEST_P(ConverterRatioTest, EveryKernelAgreesWithTheReference)
{
    const RatioCase& ratio = GetParam();
    // Scaling by the larger factor lengthens the filter for down-sampling, where the cut-off is
    // lower: 1 / 5 gets 24 * 5 + 1 = 121 taps. The added tap makes each length here odd, so the
    // filter has a centre tap.
    const int32_t taps = ratio.tapsPerPhase * std::max(ratio.up, ratio.down) + 1;
    // Nine tenths of half the lower of the two rates, in whole hertz: 2 / 3 gives 22,050 * 2 / 3 =
    // 14,700, then 13,230. Multiplying before dividing keeps the ratio from truncating to zero,
    // and the largest product, 22,050 * 511, fits 32 bits.
    const int32_t cutoff = 22050 * std::min(ratio.up, ratio.down) / ratio.down * 9 / 10;
    std::vector<std::vector<float>> input = {Noise(2500, 20), Noise(2500, 21), Noise(2500, 22)};
    CFsConverter reference(3, CFsConverter::kModeScalar);
    ASSERT_TRUE(reference.Setup(taps, 44100, cutoff, ratio.up, ratio.down));
    const std::vector<std::vector<float>> expected = ConvertStream(reference, input, 700);
    ASSERT_EQ(expected[0].size(), (2500 * static_cast<size_t>(ratio.up) + ratio.down - 1) / ratio.down);
    for (FsKernel kernel : {FsKernel::kPortable, FsKernel::kSse2, FsKernel::kAvx2Fma}) {
        // Passing over a missing kernel, instead of skipping the test, lets the remaining ones
        // still run.
        if (!CFsConverter::IsKernelAvailable(kernel))
            continue;
        CFsConverter vector(3, CFsConverter::kModeSimd);
        ASSERT_TRUE(vector.SetSimdKernel(kernel));
        ASSERT_TRUE(vector.Setup(taps, 44100, cutoff, ratio.up, ratio.down));
        const std::vector<std::vector<float>> actual = ConvertStream(vector, input, 700);
        for (size_t channel = 0; channel < 3; ++channel) {
            ASSERT_EQ(actual[channel].size(), expected[channel].size());
            for (size_t o = 0; o < expected[channel].size(); ++o)
                ASSERT_NEAR(actual[channel][o], expected[channel][o], kKernelTolerance)
                    << "kernel " << static_cast<int>(kernel) << ", channel " << channel << ", output " << o;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ConverterRatioTest,
                         ::testing::Values(RatioCase{1, 1, 24}, RatioCase{3, 2, 24}, RatioCase{2, 3, 24},
                                           RatioCase{147, 160, 24}, RatioCase{7, 1, 24},
                                           RatioCase{1, 5, 24}, RatioCase{511, 512, 200}));

TEST(ConverterKernelTest, UnavailableKernelIsRefused)
{
    CFsConverter converter(2, CFsConverter::kModeSimd);
    const FsKernel before = converter.GetSimdKernel();
    EXPECT_EQ(before, CFsConverter::GetBestKernel());
    for (FsKernel kernel : {FsKernel::kSse2, FsKernel::kAvx2Fma}) {
        if (!CFsConverter::IsKernelAvailable(kernel)) {
            // The refusal must show in the return value. Where both instruction sets are present,
            // this loop has nothing to check.
            EXPECT_FALSE(converter.SetSimdKernel(kernel));
        }
    }
    EXPECT_TRUE(converter.SetSimdKernel(FsKernel::kPortable));
    EXPECT_EQ(converter.GetSimdKernel(), FsKernel::kPortable);
    // kAuto must lead back to the kernel that the converter chose when it was built.
    EXPECT_TRUE(converter.SetSimdKernel(FsKernel::kAuto));
    EXPECT_EQ(converter.GetSimdKernel(), before);
}

TEST(ConverterKernelTest, EightChannelsOfTenAreConverted)
{
    // Ten channels are asked for but the stream has eight, so ConvertStream passes pointer arrays
    // of eight entries and the converter must not read a ninth.
    CFsConverter converter(10, CFsConverter::kModeSimd);
    SetUpBankConverter(converter);
    std::vector<std::vector<float>> input;
    // Each channel's impulse sits one period after the previous channel's, so a swap would move a
    // peak: the last is at 147 * 8 = 1,176 and lands on 1,280.
    for (size_t channel = 0; channel < 8; ++channel)
        input.push_back(Impulse(1400, 147 * (channel + 1)));
    const std::vector<std::vector<float>> output = ConvertStream(converter, input, 1400);
    ASSERT_EQ(output.size(), 8u);
    for (size_t channel = 0; channel < 8; ++channel) {
        EXPECT_EQ(PeakIndex(output[channel]), 160 * (channel + 1)) << channel;
        EXPECT_EQ(output[channel][160 * (channel + 1)], 1.0f) << channel;
    }
}

#if defined(__x86_64__) || defined(__i386__)
TEST(ConverterKernelTest, RestoresTheCallersFloatingPointControl)
{
    CFsConverter converter(2, CFsConverter::kModeSimdDenormalsAreZero);
    SetUpBankConverter(converter);
    // Read after the set-up, whose own arithmetic can raise the register's sticky exception flags.
    // The comparison covers those flags along with the denormal and rounding bits.
    const unsigned before = _mm_getcsr();
    std::vector<float> left(1000, 0.1f), right(1000, -0.1f), outLeft(1100), outRight(1100);
    const float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    converter.Process(in, out, 1000);
    // The tail overwrites the start of the same buffers, which is harmless here because the
    // samples are not examined.
    converter.Flush(out);
    EXPECT_EQ(_mm_getcsr(), before);
}
#endif

}  // namespace
