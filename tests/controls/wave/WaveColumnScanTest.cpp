/*
 * Checks the scan that reduces audio frames to one maximum and minimum per column and channel. The
 * main test runs the direct scan and the sample-by-sample scan over the same random data and
 * expects equal results. The others pin down where the columns end, how silence counts and which
 * requests yield no columns.
 */
#include "controls/wave/WaveColumnScan.h"

#include "device/data/YmAudioData.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// The fixed seed repeats the same samples on each run. The range runs from one below the negated
// full scale up to full scale, so 16-bit data can hold -32768 as well as 32767.
void Fill(CYmAudioData& data, int channels, int bits, int frames, uint32_t seed)
{
    ASSERT_TRUE(data.SetChannels(channels, false));
    ASSERT_TRUE(data.SetBitsPerSample(bits, false));
    ASSERT_TRUE(data.SetFrameCount(frames, true));
    std::mt19937 random(seed);
    const int32_t full = data.GetFullScale();
    std::uniform_int_distribution<int32_t> sample(-full - 1, full);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) data.SetSample(f, c, sample(random));
}

TEST(WaveColumnScan, DirectReadingMatchesTheSampleByFormatsAndPositions)
{
    const struct {
        int channels, bits, frames, start, end, perColumn, columns;
    } cases[] = {
        {2, 16, 5000, 0, 5000, 1913, 3},   // the bank view's columns, the last one short
        {2, 16, 5000, 3, 4000, 7, 400},     // odd column lengths, unaligned start, early end
        {1, 16, 999, 0, 999, 128, 20},
        {1, 16, 999, 5, 999, 3, 400},
        {2, 16, 5000, 1, 5000, 13, 300},    // 26 samples a column: 16 lanes, then 8, then 2 alone
        {1, 16, 999, 2, 999, 24, 40},       // 16 lanes, then 8
        {2, 8, 1000, 0, 1000, 17, 80},      // other formats take the sample path
        {2, 24, 1000, 10, 900, 33, 40},
        {2, 16, 100, 0, 100000, 10, 30},    // an end beyond the buffer stops at its frames
        {2, 16, 100, 0, 100, 0, 5},         // no frames per column: silence everywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << "ch " << c.bits << "bit start " << c.start << " per "
                                        << c.perColumn);
        CYmAudioData data;
        Fill(data, c.channels, c.bits, c.frames, static_cast<uint32_t>(c.frames + c.start));
        // Both arrays start at 99, so an entry that one scan fills and the other skips shows up as
        // a difference.
        std::vector<WaveExtent> direct(static_cast<size_t>(c.columns * c.channels), WaveExtent{99, 99});
        std::vector<WaveExtent> bySample(direct);
        const int n = ScanWaveColumns(data, c.channels, c.start, c.end, c.perColumn, c.columns, direct);
        const int m = ScanWaveColumnsBySample(data, c.channels, c.start, c.end, c.perColumn, c.columns, bySample);
        // This must stop the test on a mismatch, because the loop below uses the count for both
        // results.
        ASSERT_EQ(n, m);
        for (int i = 0; i < n * c.channels; ++i) {
            EXPECT_EQ(direct[i].max, bySample[i].max) << i;
            EXPECT_EQ(direct[i].min, bySample[i].min) << i;
        }
    }
}

TEST(WaveColumnScan, ColumnsStopAtTheLastFrame)
{
    CYmAudioData data;
    Fill(data, 1, 16, 1000, 7);
    std::vector<WaveExtent> extents(20);
    EXPECT_EQ(ScanWaveColumns(data, 1, 0, 1000, 128, 20, extents), 8);  // the eighth holds 104 frames
    // A start equal to the end leaves no frame for even a first column.
    EXPECT_EQ(ScanWaveColumns(data, 1, 1000, 1000, 128, 20, extents), 0);
    EXPECT_EQ(ScanWaveColumns(data, 1, 0, 1000, 0, 20, extents), 20);  // silence, never the end
}

TEST(WaveColumnScan, ExtremesIncludeTheCentreAndTheEvenAndOddChannels)
{
    CYmAudioData data;
    ASSERT_TRUE(data.SetFrameCount(16, true));  // 16-bit stereo
    for (int f = 0; f < 16; ++f) {
        data.SetSample(f, 0, 100 + f);      // left only positive
        data.SetSample(f, 1, -32768 + f);   // right only negative
    }
    std::vector<WaveExtent> extents(2);
    // One column takes all 16 frames. The left samples run from 100 to 115 and the right ones from
    // -32768 to -32753, so the zeros expected below come from the centre, not from a sample.
    ASSERT_EQ(ScanWaveColumns(data, 2, 0, 16, 16, 1, extents), 1);
    EXPECT_EQ(extents[0].max, 115);
    EXPECT_EQ(extents[0].min, 0);
    EXPECT_EQ(extents[1].max, 0);
    EXPECT_EQ(extents[1].min, -32768);
}

TEST(WaveColumnScan, RefusesWhatDoesNotFit)
{
    CYmAudioData data;
    Fill(data, 2, 16, 100, 1);
    std::vector<WaveExtent> small(3);
    EXPECT_EQ(ScanWaveColumns(data, 2, 0, 100, 10, 2, small), 0);  // 2 columns of 2 channels need 4
    // Three entries would be enough for one column of three channels; the refusal comes from the
    // buffer having only two.
    EXPECT_EQ(ScanWaveColumns(data, 3, 0, 100, 10, 1, small), 0);
    CYmAudioData empty;
    EXPECT_EQ(ScanWaveColumns(empty, 2, 0, 100, 10, 1, small), 0);
}

}  // namespace
