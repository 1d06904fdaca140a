/*
 * Tests CQ4470SampleData, a stereo 16-bit sample in a buffer of fixed capacity, together with its
 * playback parameters and its exchange with a native format. The recorded length, SampleFrames, is
 * kept apart from the buffer's frame count, and in tempo mode the play length comes from tempo and
 * beats instead. Native export and import use a 16-byte parameter block plus big-endian PCM. Later
 * tests convert 44.1 kHz audio to 48 kHz, watch the progress display through a log, and check the
 * set of four banks.
 */
#include "device/data/Q4470SampleData.h"
#include "device/data/Q4470SampleSet.h"
#include "device/progress/Q4470HeadlessProgress.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Block = std::array<uint8_t, CQ4470SampleData::kNativeParameterSize>;

// Reset has to follow construction, because a newly constructed sample has no audio block; Reset
// allocates the full capacity and sets the defaults the tests rely on.
std::unique_ptr<CQ4470SampleData> NewSample()
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    return sample;
}

// Builds the parameter block as SetNativeData expects it: length in bytes 4 to 7 and tempo in
// bytes 8 and 9, both with the high byte first. The tempo is in tenths of a BPM, so 1405 is stored
// as 0x05 0x7D and means 140.5. Bytes 0 to 3 stay zero.
Block NativeBlock(uint32_t length, int16_t tempoTenths, uint8_t trigger, uint8_t slices, uint8_t beatIndex,
                  uint8_t loop, uint8_t level)
{
    Block block{};
    block[4] = static_cast<uint8_t>(length >> 24);
    block[5] = static_cast<uint8_t>(length >> 16);
    block[6] = static_cast<uint8_t>(length >> 8);
    block[7] = static_cast<uint8_t>(length);
    block[8] = static_cast<uint8_t>(static_cast<uint16_t>(tempoTenths) >> 8);
    block[9] = static_cast<uint8_t>(tempoTenths);
    block[10] = trigger;
    block[11] = slices;
    block[12] = beatIndex;
    block[13] = loop;
    block[14] = 0xFF;
    block[15] = level;
    return block;
}

TEST(Q4470SampleData, ResetGivesTheFullCapacityAt48kHz)
{
    auto sample = NewSample();
    EXPECT_EQ(sample->GetFrameCount(), CQ4470SampleData::kCapacity);
    // At 4 bytes per frame this is 671,744 frames, about 14 seconds at 48 kHz.
    EXPECT_EQ(sample->GetByteCount(), 2686976u);
    EXPECT_EQ(sample->GetSampleRate(), 48000);
    EXPECT_EQ(sample->GetSampleFrames(), 0);
    EXPECT_EQ(sample->GetTempo(), 120.0);
    EXPECT_EQ(sample->GetBeats(), 16);
    EXPECT_EQ(sample->GetTempoMode(), 1);
    EXPECT_EQ(sample->GetLevel(), 127);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(sample->IsSliceEnabled(i), 1);
    EXPECT_EQ(sample->GetTypeTag(), 0x5A543553u);  // "ZT5S"

    CQ4470SampleData unreset;
    EXPECT_FALSE(unreset.HasData());
}

TEST(Q4470SampleData, TempoIsClampedAndBadValuesIgnored)
{
    auto sample = NewSample();
    // A finite positive tempo is accepted and moved into the range 20 to 300, so true does not
    // mean that the value was stored unchanged. Zero, negative, infinite and NaN values return
    // false and keep the old tempo.
    EXPECT_TRUE(sample->SetTempo(10));
    EXPECT_EQ(sample->GetTempo(), 20.0);
    EXPECT_TRUE(sample->SetTempo(500));
    EXPECT_EQ(sample->GetTempo(), 300.0);
    for (double bad : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(sample->SetTempo(bad));
        EXPECT_EQ(sample->GetTempo(), 300.0);
    }
}

TEST(Q4470SampleData, SlowTempoLimitsTheBeats)
{
    struct Case {
        double tempo;
        int32_t beatIndex;
    };
    // A beat index i stands for 2^i beats. At 73 BPM, 16 beats take 48000 x 60 / 73 x 16, about
    // 631,233 frames, which fits the buffer. At 72.9 they would still fit, with about 632,099, so
    // the limits are fixed tempo steps and not the exact point where the buffer is full.
    for (const Case c : {Case{73.0, 4}, Case{72.9, 3}, Case{39.0, 3}, Case{38.9, 2}, Case{22.0, 2}, Case{21.9, 1}}) {
        auto sample = NewSample();
        sample->SetTempo(c.tempo);
        EXPECT_EQ(sample->GetBeatIndex(), c.beatIndex) << c.tempo;
    }
    auto sample = NewSample();
    sample->SetTempo(30);
    // Index 4 is valid in itself, so the call succeeds, but at 30 BPM it is lowered to 2. Callers
    // must read the index back to learn what is in force.
    EXPECT_TRUE(sample->SetBeatIndex(4));
    EXPECT_EQ(sample->GetBeatIndex(), 2);
}

TEST(Q4470SampleData, IndicesAndCountsOutsideTheirRangeAreRefused)
{
    auto sample = NewSample();
    EXPECT_FALSE(sample->SetBeatIndex(5));
    EXPECT_FALSE(sample->SetBeatIndex(-1));
    EXPECT_FALSE(sample->SetBeats(3));
    EXPECT_FALSE(sample->SetBeats(0));
    EXPECT_FALSE(sample->SetTempoMode(2));
    EXPECT_FALSE(sample->SetTempoMode(-1));
    EXPECT_FALSE(sample->SetSampleFrames(CQ4470SampleData::kCapacity + 1));
    EXPECT_FALSE(sample->SetSampleFrames(-1));
    EXPECT_FALSE(sample->SetSliceEnabled(8, 0));
    EXPECT_FALSE(sample->SetSliceEnabled(-1, 0));
    // A slice outside 0 to 7 reads as enabled, although setting it is refused.
    EXPECT_EQ(sample->IsSliceEnabled(-1), 1);
    EXPECT_EQ(sample->IsSliceEnabled(8), 1);
    EXPECT_EQ(sample->GetBeatIndex(), 4);
    EXPECT_EQ(sample->GetTempoMode(), 1);
    EXPECT_EQ(sample->GetSampleFrames(), 0);
    // The level is clamped to 0 to 127, whereas the beat index, tempo mode and frame count refuse
    // values out of range and keep the old one.
    sample->SetLevel(-3);
    EXPECT_EQ(sample->GetLevel(), 0);
    sample->SetLevel(200);
    EXPECT_EQ(sample->GetLevel(), 127);
    EXPECT_TRUE(sample->SetBeats(8));
    EXPECT_EQ(sample->GetBeatIndex(), 3);
}

TEST(Q4470SampleData, OneShotModeClearsTheResetTrigger)
{
    auto sample = NewSample();
    sample->SetFlagA(1);
    sample->SetFlagB(1);
    EXPECT_TRUE(sample->SetTempoMode(0));
    EXPECT_EQ(sample->GetFlagA(), 0);
    EXPECT_EQ(sample->GetFlagB(), 1);
}

TEST(Q4470SampleData, PlayLengthFollowsModeTempoAndBeats)
{
    auto sample = NewSample();
    // One recorded frame is enough to make the sample non-empty; from then on the length in tempo
    // mode depends on tempo and beats alone.
    ASSERT_TRUE(sample->SetSampleFrames(1));
    EXPECT_EQ(sample->GetPlayLength(), 384000);  // 48000 x 16 / 120 x 60
    // One beat at 120 BPM is 48000 x 60 / 120 = 24000 frames. The native length covers 17 beats,
    // one more than the play length, and counts in units of 1/1024 frame.
    EXPECT_EQ(sample->GetNativeLength(), 17u * 24000u * 1024u);
    sample->SetTempoMode(0);
    sample->SetSampleFrames(1000);
    EXPECT_EQ(sample->GetPlayLength(), 1000);
    EXPECT_EQ(sample->GetEndFrame(), 1000);
    // In one-shot mode the native length is the position of the last frame, not the number of
    // frames, hence 999 for 1000 frames.
    EXPECT_EQ(sample->GetNativeLength(), 999u * 1024u);
    EXPECT_EQ(sample->GetNativePcmSize(), 4000u);

    // The end never passes the buffer: 16 beats at 20 BPM would need 2,304,000 frames.
    sample->SetTempoMode(1);
    sample->SetTempo(20);
    // The tempo of 20 already allows no more than index 1, which is two beats: 2 x 48000 x 60 / 20
    // = 288,000 frames.
    sample->SetBeatIndex(1);
    EXPECT_EQ(sample->GetPlayLength(), 288000);
}

TEST(Q4470SampleData, NativeParametersOfAOneShotSample)
{
    auto sample = NewSample();
    sample->SetTempoMode(0);
    sample->SetSampleFrames(1000);
    Block block{};
    sample->GetNativeParameters(block.data());
    // Bytes 4 to 7 are 999 x 1024 = 0x000F9C00 and bytes 8 and 9 are 1200 = 0x04B0, the default
    // 120 BPM in tenths. Byte 13 is 0 for one-shot mode.
    const Block expected{0x00, 0x00, 0x00, 0x00, 0x00, 0x0F, 0x9C, 0x00,
                         0x04, 0xB0, 0x00, 0xFF, 0x04, 0x00, 0xFF, 0x7F};
    EXPECT_EQ(block, expected);
}

TEST(Q4470SampleData, NativeParametersOfAnEmptySample)
{
    auto sample = NewSample();
    sample->SetFlagA(1);
    Block block;
    // The fill pattern proves that all 16 bytes are written. For an empty sample even the tempo,
    // the slices and the flag set above come out as zero, and only the last two bytes keep their
    // values.
    block.fill(0xAA);
    sample->GetNativeParameters(block.data());
    Block expected{};
    expected[14] = 0xFF;
    expected[15] = 0x7F;
    EXPECT_EQ(block, expected);
    EXPECT_EQ(sample->GetNativePcmSize(), 0u);
}

TEST(Q4470SampleData, NativeParametersCarryTriggersSlicesAndLevel)
{
    auto sample = NewSample();
    // Without recorded frames the block would take its empty form and hide the fields checked
    // here.
    sample->SetSampleFrames(10);
    sample->SetFlagA(1);
    sample->SetFlagB(1);
    sample->SetSliceEnabled(1, 0);
    sample->SetSliceEnabled(7, 5);  // only exactly 1 counts as on
    sample->SetLevel(100);
    sample->SetTempo(97.3);
    Block block{};
    sample->GetNativeParameters(block.data());
    EXPECT_EQ(block[8] << 8 | block[9], 973);
    // SetFlagA supplies bit 1 and SetFlagB bit 0, so both together give 3. Slices 1 and 7 are off,
    // which clears bits 1 and 7 of 0xFF and leaves 0x7D.
    EXPECT_EQ(block[10], 3);
    EXPECT_EQ(block[11], 0x7D);
    EXPECT_EQ(block[13], 1);
    EXPECT_EQ(block[15], 100);
}

TEST(Q4470SampleData, NativePcmIsBigEndianAndRefusesSmallBuffers)
{
    auto sample = NewSample();
    sample->SetTempoMode(0);
    sample->SetSampleFrames(2);
    sample->SetSample(0, 0, 0x1234);
    sample->SetSample(0, 1, -2);
    sample->SetSample(1, 0, -32768);
    std::vector<uint8_t> pcm(8, 0xAA);
    // Two frames need 2 x 4 = 8 bytes. The size is checked before anything is copied, so a refused
    // call leaves the buffer as it was.
    EXPECT_FALSE(sample->GetNativePcm(pcm.data(), 7));
    EXPECT_FALSE(sample->GetNativePcm(nullptr, 8));
    EXPECT_EQ(pcm[0], 0xAA);
    ASSERT_TRUE(sample->GetNativePcm(pcm.data(), pcm.size()));
    EXPECT_EQ(pcm, (std::vector<uint8_t>{0x12, 0x34, 0xFF, 0xFE, 0x80, 0x00, 0x00, 0x00}));
}

TEST(Q4470SampleData, SetNativeDataTakesFramesAndParameters)
{
    struct Case {
        uint32_t length;
        size_t pcmBytes;
        int32_t frames;
    };
    // L = 1024 means two frames; fewer PCM bytes give fewer frames.
    for (const Case c : {Case{1024, 8, 2}, Case{1024, 4, 1}, Case{1024, 7, 1}, Case{1024, 100, 2}, Case{0, 8, 0}}) {
        auto sample = NewSample();
        const Block block = NativeBlock(c.length, 1000, 0, 0xFF, 4, 1, 127);
        const std::vector<uint8_t> pcm(c.pcmBytes, 0x01);
        ASSERT_TRUE(sample->SetNativeData(block.data(), pcm.data(), pcm.size()));
        EXPECT_EQ(sample->GetSampleFrames(), c.frames) << c.length << " " << c.pcmBytes;
        // The first frame after the recorded ones must be silent. With 100 PCM bytes it would read
        // 0x0101 if the surplus had been copied too.
        EXPECT_EQ(sample->GetSample(c.frames, 0), 0);
        if (c.frames > 0) {
            EXPECT_EQ(sample->GetSample(c.frames - 1, 1), 0x0101);
        }
    }
}

TEST(Q4470SampleData, SetNativeDataReadsTheBlockFields)
{
    auto sample = NewSample();
    // Trigger value 3 asks for both flags, but the loop byte 0 selects one-shot mode, which drops
    // flag A. The level 0xFF is clamped to 127, and bit i of 0xA5 belongs to slice i.
    const Block block = NativeBlock(1024, 1405, 3, 0xA5, 2, 0, 0xFF);
    const std::array<uint8_t, 8> pcm{0x80, 0x00, 0x7F, 0xFF, 0x00, 0x01, 0xFF, 0xFF};
    ASSERT_TRUE(sample->SetNativeData(block.data(), pcm.data(), pcm.size()));
    EXPECT_DOUBLE_EQ(sample->GetTempo(), 140.5);
    EXPECT_EQ(sample->GetBeatIndex(), 2);
    EXPECT_EQ(sample->GetTempoMode(), 0);
    EXPECT_EQ(sample->GetFlagB(), 1);
    EXPECT_EQ(sample->GetFlagA(), 0);  // one-shot mode has no reset trigger
    EXPECT_EQ(sample->GetLevel(), 127);
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(sample->IsSliceEnabled(i), (0xA5 >> i) & 1) << i;
    EXPECT_EQ(sample->GetSample(0, 0), -32768);
    EXPECT_EQ(sample->GetSample(0, 1), 32767);
    EXPECT_EQ(sample->GetSample(1, 0), 1);
    EXPECT_EQ(sample->GetSample(1, 1), -1);
    EXPECT_EQ(sample->GetSampleRate(), 48000);
}

TEST(Q4470SampleData, SetNativeDataWithAZeroTempoKeeps120)
{
    auto sample = NewSample();
    // Trigger value 2 is flag A alone, and it survives here because the loop byte 1 selects tempo
    // mode.
    const Block block = NativeBlock(1024, 0, 2, 0xFF, 9, 1, 50);
    const std::array<uint8_t, 8> pcm{};
    ASSERT_TRUE(sample->SetNativeData(block.data(), pcm.data(), pcm.size()));
    EXPECT_EQ(sample->GetTempo(), 120.0);
    EXPECT_EQ(sample->GetBeatIndex(), 4);  // 9 is no beat index
    EXPECT_EQ(sample->GetFlagA(), 1);
}

TEST(Q4470SampleData, SetNativeDataRefusesWhatTheSampleCannotHold)
{
    auto sample = NewSample();
    sample->SetSampleFrames(5);
    sample->SetSample(0, 0, 77);
    EXPECT_FALSE(sample->SetNativeData(nullptr, nullptr, 0));
    // More frames than the capacity: refused instead of an empty success.
    const Block block = NativeBlock(0x7FFFFC00, 1200, 0, 0xFF, 4, 1, 127);
    const std::vector<uint8_t> pcm((CQ4470SampleData::kCapacity + 1) * 4, 0x11);
    EXPECT_FALSE(sample->SetNativeData(block.data(), pcm.data(), pcm.size()));
    // The old frames and audio are still there, so the capacity check has to come before the
    // buffer is cleared.
    EXPECT_EQ(sample->GetSampleFrames(), 5);
    EXPECT_EQ(sample->GetSample(0, 0), 77);
    // Exactly the capacity is taken.
    EXPECT_TRUE(sample->SetNativeData(block.data(), pcm.data(), pcm.size() - 4));
    EXPECT_EQ(sample->GetSampleFrames(), CQ4470SampleData::kCapacity);
}

TEST(Q4470SampleData, SetNativeDataClearsTheOldAudio)
{
    auto sample = NewSample();
    sample->SetSampleFrames(100);
    for (int32_t frame = 0; frame < 100; ++frame) sample->SetSample(frame, 0, 999);
    const Block block = NativeBlock(1024, 1200, 0, 0xFF, 4, 1, 127);
    const std::array<uint8_t, 8> pcm{0, 1, 0, 1, 0, 1, 0, 1};
    ASSERT_TRUE(sample->SetNativeData(block.data(), pcm.data(), pcm.size()));
    // The new data has two frames. The rest of the old recording must be wiped, because in tempo
    // mode the play length can reach past the recorded frames and would play it.
    for (int32_t frame = 2; frame < 100; ++frame) ASSERT_EQ(sample->GetSample(frame, 0), 0) << frame;
}

TEST(Q4470SampleData, NormalizeBringsThePeakToFullScale)
{
    auto sample = NewSample();
    sample->SetSampleFrames(3);
    sample->SetSample(0, 0, 1000);
    sample->SetSample(1, 1, -2000);
    sample->SetSample(2, 0, 333);
    sample->SetSample(3, 0, 50);  // beyond the recorded frames: untouched
    // The peak is the largest magnitude over both channels, here 2000 from the negative sample, so
    // one factor serves both and keeps their balance. Results are cut toward zero, not rounded:
    // 333 x 16.3835 is about 5455.7 and becomes 5455.
    sample->Normalize();
    // The factor 32767 / 2000 in single precision is a little below 16.3835.
    EXPECT_EQ(sample->GetSample(1, 1), -32766);
    EXPECT_EQ(sample->GetSample(0, 0), 16383);
    EXPECT_EQ(sample->GetSample(2, 0), 5455);
    EXPECT_EQ(sample->GetSample(3, 0), 50);

    auto silent = NewSample();
    silent->SetSampleFrames(10);
    // A silent sample has a peak of 0, which must not be used as a divisor; the audio stays zero.
    silent->Normalize();
    EXPECT_EQ(silent->GetSample(0, 0), 0);
}

TEST(Q4470SampleData, CopyTakesAudioAndEveryParameter)
{
    auto source = NewSample();
    source->SetSampleFrames(7);
    source->SetSample(6, 1, -9);
    source->SetTempo(99.5);
    source->SetBeats(4);
    source->SetLevel(3);
    source->SetSliceEnabled(2, 0);
    source->SetFlagA(1);
    source->SetFlagB(1);
    auto copy = NewSample();
    ASSERT_TRUE(copy->Copy(source.get()));
    EXPECT_EQ(copy->GetSample(6, 1), -9);
    EXPECT_EQ(copy->GetSampleFrames(), 7);
    EXPECT_EQ(copy->GetTempo(), 99.5);
    EXPECT_EQ(copy->GetBeats(), 4);
    EXPECT_EQ(copy->GetLevel(), 3);
    EXPECT_EQ(copy->IsSliceEnabled(2), 0);
    EXPECT_EQ(copy->GetFlagA(), 1);
    EXPECT_EQ(copy->GetPlayLength(), source->GetPlayLength());
    EXPECT_FALSE(copy->Copy(nullptr));

    auto parametersOnly = NewSample();
    // CopyParameters takes over the settings but not the audio, so the sample stored at frame 6
    // still reads 0 here.
    ASSERT_TRUE(parametersOnly->CopyParameters(source.get()));
    EXPECT_EQ(parametersOnly->GetSample(6, 1), 0);
    EXPECT_EQ(parametersOnly->GetTempo(), 99.5);
}

TEST(Q4470SampleData, ResampleLeaves48kHzAlone)
{
    auto sample = NewSample();
    sample->SetSampleFrames(100);
    sample->SetSample(10, 0, 500);
    // Audio already at 48 kHz counts as success without any conversion, so callers need not check
    // the rate first.
    EXPECT_TRUE(sample->Resample(false));
    EXPECT_EQ(sample->GetSampleFrames(), 100);
    EXPECT_EQ(sample->GetSample(10, 0), 500);
}

// A 44.1 kHz sample as the audio file readers leave it.
std::unique_ptr<CQ4470SampleData> Sample441(int32_t frames)
{
    auto sample = NewSample();
    sample->SetSampleRate(44100, false);
    // The block is requested again after the rate, because a format change discards it. It gets
    // the full capacity, not just the recorded frames, so that the longer 48 kHz result has room.
    sample->SetFrameCount(CQ4470SampleData::kCapacity, true);
    sample->SetSampleFrames(frames);
    for (int32_t frame = 0; frame < frames; ++frame) {
        // Constant levels of opposite sign make the expected result independent of the
        // interpolation and reveal swapped or mixed channels.
        sample->SetSample(frame, 0, 10000);
        sample->SetSample(frame, 1, -10000);
    }
    return sample;
}

TEST(Q4470SampleData, ResampleConverts44100To48000)
{
    auto sample = Sample441(44100);
    // One-shot mode makes the play length follow the recorded frames; in tempo mode it would be
    // 384,000 whatever the conversion did.
    sample->SetTempoMode(0);
    ASSERT_TRUE(sample->Resample(false));
    EXPECT_EQ(sample->GetSampleRate(), 48000);
    EXPECT_EQ(sample->GetSampleFrames(), 48000);
    EXPECT_EQ(sample->GetFrameCount(), CQ4470SampleData::kCapacity);
    EXPECT_EQ(sample->GetPlayLength(), 48000);
    // The middle of the sample is far from the edges, where the filter would also take in silence,
    // and the tolerance of 2 allows for rounding.
    EXPECT_NEAR(sample->GetSample(24000, 0), 10000, 2);
    EXPECT_NEAR(sample->GetSample(24000, 1), -10000, 2);
    EXPECT_EQ(sample->GetSample(48000, 0), 0);
}

TEST(Q4470SampleData, ResampleOfTheLargestBankFillsTheCapacity)
{
    // 617,164 x 48000 / 44100 is about 671,743.13, and the started frame counts as a whole one,
    // giving exactly the capacity of 671,744. One more source frame would come to about 671,744.22
    // and no longer fit.
    auto sample = Sample441(617164);
    ASSERT_TRUE(sample->Resample(false));
    EXPECT_EQ(sample->GetSampleFrames(), CQ4470SampleData::kCapacity);
}

// Replaces the global progress factory with one that records into a log instead of showing a
// window. TearDown must put back null, or later tests in the same process would keep using this
// log.
class ResampleProgressTest : public ::testing::Test {
protected:
    void SetUp() override { SetQ4470ProgressFactory(CQ4470HeadlessProgress::Factory(m_log)); }
    void TearDown() override { SetQ4470ProgressFactory(nullptr); }

    // The log is shared with the factory, and it is created with the fixture, so it exists before
    // SetUp passes it on.
    std::shared_ptr<CQ4470HeadlessProgress::Log> m_log = std::make_shared<CQ4470HeadlessProgress::Log>();
};

TEST_F(ResampleProgressTest, ShowsOneStepPerBlock)
{
    auto sample = Sample441(100000);
    ASSERT_TRUE(sample->Resample(true));
    ASSERT_EQ(m_log->records.size(), 1u);
    const CQ4470HeadlessProgress::Record& record = m_log->records[0];
    EXPECT_EQ(record.text, "Resampling...");
    // A partial last block counts as a step: 100000 / 32768 is 3 in whole numbers, and the
    // remaining 1,696 frames make the fourth.
    EXPECT_EQ(record.steps, 100000 / 32768 + 1);
    EXPECT_EQ(record.stepsDone, record.steps);
    EXPECT_TRUE(record.cancellable);
    EXPECT_GE(record.pumps, record.steps);
    EXPECT_TRUE(record.closed);

    auto hidden = Sample441(1000);
    // With false no progress object is created, so the log still holds just the record of the
    // first run.
    ASSERT_TRUE(hidden->Resample(false));
    EXPECT_EQ(m_log->records.size(), 1u);
}

TEST_F(ResampleProgressTest, CancelLeavesThe441kHzAudio)
{
    m_log->cancelAfterSteps = 1;
    auto sample = Sample441(100000);
    // Frame 5 belongs to the first block, which is already processed when the cancel takes effect.
    // Its unchanged value shows that the conversion does not write into the source audio before it
    // has finished.
    sample->SetSample(5, 0, 1234);
    EXPECT_FALSE(sample->Resample(true));
    EXPECT_EQ(sample->GetSampleRate(), 44100);
    EXPECT_EQ(sample->GetSampleFrames(), 100000);
    EXPECT_EQ(sample->GetSample(5, 0), 1234);
    EXPECT_TRUE(m_log->records.at(0).closed);
}

TEST(Q4470SampleSet, HoldsFourResetBanks)
{
    CQ4470SampleSet set;
    ASSERT_EQ(set.GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.Get(i)->GetByteCount(), 2686976u);
    EXPECT_EQ(set.Get(4), nullptr);
    EXPECT_EQ(set.Get(-1), nullptr);
    set.Get(2)->SetSampleFrames(9);
    CQ4470SampleSet copy;
    // The pointer is taken before Copy and Initialize to check that both change the existing banks
    // and do not replace them, so pointers held by callers stay valid.
    CQ4470SampleData* bankC = copy.Get(2);
    ASSERT_TRUE(copy.Copy(&set));
    EXPECT_EQ(copy.Get(2), bankC);  // copied in place
    EXPECT_EQ(bankC->GetSampleFrames(), 9);
    copy.Initialize();
    EXPECT_EQ(bankC->GetSampleFrames(), 0);
    // AddNew returns a sample that has not been reset, so it has no audio block until the caller
    // calls Reset.
    EXPECT_FALSE(copy.AddNew()->HasData());
}

}  // namespace
