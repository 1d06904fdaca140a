/*
 * Pins down how CYmAudioData ties an audio format to one block of interleaved samples. Most cases
 * start from a default object (stereo, 44100 Hz, 16 bits), change the format, and then call
 * SetFrameCount to get a zeroed block. That order matters, because a later format change drops the
 * block again. Samples then go through SetSample and GetSample, while GetData and GetByteCount
 * show the stored bytes behind them.
 */
#include "device/data/YmAudioData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

TEST(YmAudioData, DefaultsAndReset)
{
    CYmAudioData audio;
    ASSERT_TRUE(audio.SetChannels(1, false));
    ASSERT_TRUE(audio.SetSampleRate(48000, false));
    ASSERT_TRUE(audio.SetFrameCount(10, true));
    audio.Reset();
    EXPECT_EQ(audio.GetChannels(), 2);
    EXPECT_EQ(audio.GetSampleRate(), 44100);
    EXPECT_EQ(audio.GetBitsPerSample(), 16);
    EXPECT_EQ(audio.GetFrameSize(), 4);
    EXPECT_EQ(audio.GetFrameCount(), 0);
    EXPECT_FALSE(audio.HasData());
    EXPECT_EQ(audio.GetByteCount(), 0u);
}

TEST(YmAudioData, FormatSettersRefuseWhatTheyCannotHold)
{
    CYmAudioData audio;
    EXPECT_FALSE(audio.SetChannels(3, false));
    EXPECT_FALSE(audio.SetChannels(0, false));
    EXPECT_FALSE(audio.SetChannels(-1, false));
    EXPECT_EQ(audio.GetChannels(), 2);
    // The sample size must be one the coder supports: 12 and 0 are refused and the 16 bits stay,
    // while 24 is accepted below and gives 2 channels x 3 bytes = 6 bytes per frame.
    EXPECT_FALSE(audio.SetBitsPerSample(12, false));
    EXPECT_FALSE(audio.SetBitsPerSample(-8, false));
    EXPECT_FALSE(audio.SetBitsPerSample(0, false));
    EXPECT_EQ(audio.GetBitsPerSample(), 16);
    EXPECT_FALSE(audio.SetFrameCount(-1, true));
    EXPECT_EQ(audio.GetFrameCount(), 0);
    ASSERT_TRUE(audio.SetBitsPerSample(24, false));
    EXPECT_EQ(audio.GetFrameSize(), 6);
}

TEST(YmAudioData, EveryFormatChangeDiscardsTheContent)
{
    CYmAudioData audio;
    ASSERT_TRUE(audio.SetFrameCount(4, true));
    audio.SetSample(0, 0, 1234);
    // A new rate leaves the frame size at 4 bytes, yet the block is still dropped, so callers must
    // set the rate before they fill in samples.
    EXPECT_TRUE(audio.SetSampleRate(48000, false));
    EXPECT_FALSE(audio.HasData());
    ASSERT_TRUE(audio.SetFrameCount(4, true));
    EXPECT_EQ(audio.GetByteCount(), 16u);
    EXPECT_EQ(audio.GetSample(0, 0), 0);  // a fresh block is zero
}

// bits, value written, value read back, first stored byte
class SampleCodingTest : public ::testing::TestWithParam<std::tuple<int, int32_t, int32_t, uint8_t>> {};

TEST_P(SampleCodingTest, WritesAndReadsLittleEndian)
{
    const auto [bits, written, read, firstByte] = GetParam();
    CYmAudioData audio;
    ASSERT_TRUE(audio.SetBitsPerSample(bits, false));
    ASSERT_TRUE(audio.SetFrameCount(2, true));
    // Frame 1, channel 1 is the last sample of the two-frame block. Its first byte lies one frame
    // plus one sample in: for 16 bits that is 4 + 2 = offset 6.
    audio.SetSample(1, 1, written);
    EXPECT_EQ(audio.GetSample(1, 1), read);
    EXPECT_EQ(audio.GetData()[audio.GetFrameSize() + bits / 8], firstByte);
    EXPECT_EQ(audio.GetSample(0, 0), bits == 8 ? -128 : 0);  // a zeroed 8-bit block reads as -128
}

// The 8-bit rows show unsigned storage with an offset of 128: -128 is stored as 0, 0 as 128 and
// 127 as 255. Wider samples are signed with the low byte first, so 0x123456 starts with 0x56. A
// value that is too wide loses its high bits: 65536 + 5 reads back as 5 in 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Bits, SampleCodingTest,
    ::testing::Values(std::make_tuple(8, -128, -128, uint8_t{0}), std::make_tuple(8, 127, 127, uint8_t{255}),
                      std::make_tuple(8, 0, 0, uint8_t{128}), std::make_tuple(16, -2, -2, uint8_t{0xFE}),
                      std::make_tuple(16, 32767, 32767, uint8_t{0xFF}), std::make_tuple(16, 65536 + 5, 5, uint8_t{5}),
                      std::make_tuple(24, -8388608, -8388608, uint8_t{0}),
                      std::make_tuple(24, 0x123456, 0x123456, uint8_t{0x56}),
                      std::make_tuple(32, INT32_MIN, INT32_MIN, uint8_t{0}),
                      std::make_tuple(32, -1, -1, uint8_t{0xFF})));

TEST(YmAudioData, OutOfRangeAccessReadsZeroAndWritesNothing)
{
    CYmAudioData audio;
    EXPECT_EQ(audio.GetSample(0, 0), 0);
    audio.SetSample(0, 0, 5);  // no block
    ASSERT_TRUE(audio.SetFrameCount(3, true));
    // Frame and channel need separate checks. In this 12-byte block, channel 2 of frame 0 would
    // compute to offset 4, which is really frame 1, channel 0, so a check of the offset alone
    // would let it through. The byte scan after the loop catches such a misplaced write.
    for (const auto& [frame, channel] : {std::pair{3, 0}, {-1, 0}, {0, 2}, {0, -1}}) {
        audio.SetSample(frame, channel, 99);
        EXPECT_EQ(audio.GetSample(frame, channel), 0);
    }
    for (uint64_t i = 0; i < audio.GetByteCount(); ++i) EXPECT_EQ(audio.GetData()[i], 0) << i;
}

TEST(YmAudioData, ResizeKeepsTheContentAndZeroesWhatGrows)
{
    CYmAudioData audio;
    ASSERT_TRUE(audio.SetFrameCount(2, true));
    audio.SetSample(1, 1, -7);
    ASSERT_TRUE(audio.Resize(1000));
    EXPECT_EQ(audio.GetSample(1, 1), -7);
    for (int32_t frame = 2; frame < 1000; ++frame) ASSERT_EQ(audio.GetSample(frame, 0), 0);
    ASSERT_TRUE(audio.Resize(1));
    EXPECT_EQ(audio.GetByteCount(), 4u);
    // Zero and negative sizes both succeed and leave an empty object, unlike SetFrameCount, which
    // refuses -1.
    EXPECT_TRUE(audio.Resize(0));
    EXPECT_FALSE(audio.HasData());
    EXPECT_EQ(audio.GetFrameCount(), 0);
    EXPECT_TRUE(audio.Resize(-5));
    EXPECT_EQ(audio.GetFrameCount(), 0);
}

TEST(YmAudioData, CopyFromTakesFormatAndContent)
{
    CYmAudioData source;
    ASSERT_TRUE(source.SetChannels(1, false));
    ASSERT_TRUE(source.SetSampleRate(22050, false));
    ASSERT_TRUE(source.SetBitsPerSample(8, false));
    ASSERT_TRUE(source.SetFrameCount(3, true));
    source.SetSample(2, 0, 100);
    CYmAudioData copy;
    ASSERT_TRUE(copy.CopyFrom(&source));
    EXPECT_EQ(copy.GetChannels(), 1);
    EXPECT_EQ(copy.GetSampleRate(), 22050);
    EXPECT_EQ(copy.GetFrameSize(), 1);
    EXPECT_EQ(copy.GetSample(2, 0), 100);
    EXPECT_FALSE(copy.CopyFrom(nullptr));

    CYmAudioData empty;
    // Copying from an empty object counts as success and drops the target's own block; only a null
    // source returns false.
    ASSERT_TRUE(copy.CopyFrom(&empty));
    EXPECT_FALSE(copy.HasData());
}

// Full scale is the largest positive sample, 2^(bits - 1) - 1, so it follows the sample size: 127
// for 8 bits and 32767 for 16.
TEST(YmAudioData, FullScale)
{
    CYmAudioData audio;
    EXPECT_EQ(audio.GetFullScale(), 32767);
    ASSERT_TRUE(audio.SetBitsPerSample(8, false));
    EXPECT_EQ(audio.GetFullScale(), 127);
    ASSERT_TRUE(audio.SetBitsPerSample(32, false));
    EXPECT_EQ(audio.GetFullScale(), INT32_MAX);
}

}  // namespace
