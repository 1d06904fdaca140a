/*
 * Checks the import of compressed audio by encoding sine tones to MP3 and M4A in a temporary
 * folder, reading them back and measuring the sample bank that results. Because the codecs are
 * lossy, those tests compare level, length and peak within tolerances. Exact values are checked
 * only where decoded floats go straight into StoreDecodedAudio, with no codec involved. Failure
 * tests fill two banks alike, read into one and compare it with the other. The fixture skips its
 * tests where compressed audio is not available; the plain tests run regardless.
 */
#include "device/audiofiles/Q4470QuickTimeFileIO.h"

#include "AudioFixtures.h"
#include "device/exceptions/Q4470FileException.h"
#include "native/media/AudioDecoder.h"
#include "support/TempDir.h"
#include "support/media/AudioEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>

namespace {

using namespace fixtures;
using mediatest::EncodedFormat;

// Full scale is 1.0. The length is cut to whole frames, so 1.5 seconds at 44100 Hz gives 66150
// values.
std::vector<float> Sine(int rate, double seconds, double frequency, double amplitude)
{
    std::vector<float> values(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    }
    return values;
}

// Root mean square over the middle half, away from the codecs' delay and edges.
double MiddleRms(const CQ4470SampleData& sample, int channel)
{
    const int32_t frames = sample.GetSampleFrames();
    double sum = 0.0;
    for (int32_t f = frames / 4; f < frames - frames / 4; ++f) sum += std::pow(sample.GetSample(f, channel), 2.0);
    // The divisor is the exact number of frames summed, also when the length is not a multiple of
    // four: 10 frames sum over 2 to 7, which is 10 - 2 * 2 = 6.
    return std::sqrt(sum / (frames - 2 * (frames / 4)));
}

// Highest absolute value on one channel, or 0 for a sample without frames.
int32_t PeakOf(const CQ4470SampleData& sample, int channel)
{
    int32_t peak = 0;
    for (int32_t f = 0; f < sample.GetSampleFrames(); ++f) peak = std::max(peak, std::abs(sample.GetSample(f, channel)));
    return peak;
}

// Sets an environment variable for the life of the object and then puts back the former state, so
// that later tests in the same process are not affected. The name is kept as a pointer and must
// outlive the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        // A variable that was set but empty is restored as empty; only one that did not exist is
        // removed.
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The code of the exception a read throws, or -1 after success.
int Read(CQ4470SampleData& sample, const std::string& path)
{
    // A read that returns false without throwing is recorded as a failure here, although the
    // caller still gets -1. Exceptions of other types pass through to the test.
    CQ4470QuickTimeFileIO io;
    try {
        EXPECT_TRUE(io.Read(&sample, path.c_str()));
    } catch (const CQ4470FileException& e) {
        return e.GetCode();
    }
    return -1;
}

class QuickTimeFileIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CQ4470QuickTimeFileIO::IsAvailable()) GTEST_SKIP() << "compressed audio is not available";
        ASSERT_FALSE(m_dir.Path().empty());
    }

    // A failed encoding is recorded but does not stop the test, since ASSERT cannot be used in a
    // function that returns a value. The path is returned either way.
    std::string Encode(const std::string& name, EncodedFormat format, int rate, const std::vector<std::vector<float>>& channels)
    {
        const std::string path = m_dir.File(name);
        EXPECT_TRUE(mediatest::EncodeAudioFile(path, format, rate, channels)) << name;
        return path;
    }

    TempDir m_dir;
};

TEST_F(QuickTimeFileIOTest, ImportsAs48kStereoWith120BpmOver16Beats)
{
    struct Case {
        EncodedFormat format;
        int rate;
        int channels;
        const char* name;
    };
    const Case cases[] = {
        {EncodedFormat::kMp3, 44100, 1, "a.mp3"}, {EncodedFormat::kMp3, 48000, 2, "b.mp3"},
        {EncodedFormat::kM4a, 44100, 2, "c.m4a"}, {EncodedFormat::kM4a, 48000, 1, "d.m4a"},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<float>> channels{Sine(c.rate, 1.5, 440.0, 0.5)};
        if (c.channels == 2) channels.push_back(Sine(c.rate, 1.5, 660.0, 0.25));
        const std::string path = Encode(c.name, c.format, c.rate, channels);
        CQ4470SampleData sample;
        // Tempo 97.5, 2 beats, level 33 and slice 3 switched off all differ from what is expected
        // below, so the checks show that the import replaces them.
        FillDistinctive(sample);
        ASSERT_EQ(Read(sample, path), -1) << c.name;
        EXPECT_EQ(sample.GetSampleRate(), 48000) << c.name;
        EXPECT_EQ(sample.GetChannels(), 2) << c.name;
        EXPECT_EQ(sample.GetBitsPerSample(), 16) << c.name;
        EXPECT_EQ(sample.GetFrameCount(), CQ4470SampleData::kCapacity) << c.name;
        // 1.5 seconds at 48 kHz are 72000 frames, whatever the source rate. The margin of 2500,
        // about 52 ms, leaves room for frames the codecs add or drop.
        EXPECT_NEAR(sample.GetSampleFrames(), 72000, 2500) << c.name;
        EXPECT_EQ(sample.GetTempo(), 120.0) << c.name;
        EXPECT_EQ(sample.GetBeats(), 16) << c.name;
        EXPECT_EQ(sample.GetLevel(), 127) << c.name;
        EXPECT_EQ(sample.IsSliceEnabled(3), 1) << c.name;
        // Not scaled: the level stays that of a sine at half of full scale.
        EXPECT_NEAR(MiddleRms(sample, 0), 0.5 * 32767 / std::sqrt(2.0), 400) << c.name;
        // Mono must reach both sides identically. Differences are counted so that a fault gives
        // one message instead of thousands.
        if (c.channels == 1) {
            int differences = 0;
            for (int32_t f = 0; f < sample.GetSampleFrames(); ++f) differences += sample.GetSample(f, 0) != sample.GetSample(f, 1);
            EXPECT_EQ(differences, 0) << c.name;
        } else {
            // The right tone has half the left's amplitude, about 5792 RMS against 11585, so
            // swapped or mixed channels would fail.
            EXPECT_NEAR(MiddleRms(sample, 1), 0.25 * 32767 / std::sqrt(2.0), 200) << c.name;
        }
    }
}

TEST_F(QuickTimeFileIOTest, LongFileFillsTheCapacityAndNoMore)
{
    // 20 seconds come to 960000 frames at 48 kHz, and the import has to stop at the capacity
    // without throwing.
    const std::string path = Encode("long.mp3", EncodedFormat::kMp3, 44100,
                                    {Sine(44100, 20.0, 440.0, 0.5), Sine(44100, 20.0, 550.0, 0.5)});
    CQ4470SampleData sample;
    ASSERT_EQ(Read(sample, path), -1);
    EXPECT_EQ(sample.GetSampleFrames(), CQ4470SampleData::kCapacity);
    // The right channel must carry sound too; an amplitude of 0.5 peaks near 16383.
    EXPECT_GT(PeakOf(sample, 1), 10000);
}

TEST_F(QuickTimeFileIOTest, FailuresLeaveTheSampleAsItWas)
{
    WriteFile(m_dir.File("noise.mp3"), Bytes(10000, 0x42));
    WriteFile(m_dir.File("empty.m4a"), Bytes{});
    // A well-formed PCM WAVE under an MP3 name is to be refused as well. The list below also
    // includes a missing file and the folder itself.
    WriteFile(m_dir.File("wave.mp3"), Riff({FmtChunk(1, 1, 48000, 16), Chunk("data", Bytes(100, 0), false)}));
    for (const std::string& path : {m_dir.File("missing.mp3"), m_dir.File("noise.mp3"), m_dir.File("empty.m4a"),
                                    m_dir.File("wave.mp3"), m_dir.Path().string()}) {
        CQ4470SampleData sample;
        FillDistinctive(sample);
        // FillDistinctive is deterministic, so a second call gives the reference for the
        // comparison.
        CQ4470SampleData before;
        FillDistinctive(before);
        EXPECT_EQ(Read(sample, path), CQ4470FileException::kDecodeFailed) << path;
        ExpectSameSample(sample, before, path);
    }
    CQ4470QuickTimeFileIO io;
    CQ4470SampleData sample;
    EXPECT_THROW(io.Read(&sample, nullptr), CQ4470FileException);
    EXPECT_THROW(io.Read(nullptr, m_dir.File("missing.mp3").c_str()), CQ4470FileException);
}

// Does not use the fixture, whose SetUp would skip the test where compressed audio is unavailable.
TEST(QuickTimeFileIO, SwitchedOffByTheEnvironment)
{
    TempDir dir;
    const std::string path = dir.File("tone.mp3");
    // Encoding comes before the switch is set. If it fails, a missing file is read instead, and
    // the expected code is the same.
    const bool encoded = mediatest::EncodeAudioFile(path, EncodedFormat::kMp3, 48000, {Sine(48000, 0.5, 440.0, 0.5)});
    ScopedEnvironment off(native::kDisableCompressedAudioVariable, "1");
    // The fixture may already have asked in this process, so the answer has to follow the variable
    // as it is now.
    EXPECT_FALSE(CQ4470QuickTimeFileIO::IsAvailable());
    CQ4470SampleData sample;
    FillDistinctive(sample);
    CQ4470SampleData before;
    FillDistinctive(before);
    EXPECT_EQ(Read(sample, encoded ? path : dir.File("missing.mp3")), CQ4470FileException::kDecodeFailed);
    ExpectSameSample(sample, before, "switched off");
}

// The peak rule on exact values: above full scale everything is scaled so that the peak
// becomes 32767; within it nothing is scaled; conversion truncates.
TEST(QuickTimeFileIO, ScalesDownOnlyWhenThePeakExceedsFullScale)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        std::vector<float> left;
        std::vector<float> right;  // empty: mono
        std::vector<int16_t> expectedLeft;
        std::vector<int16_t> expectedRight;
    };
    // One factor serves both channels: a peak of 1.25 gives 32767 / 1.25 = 26213.6, so 0.625
    // becomes 16383 and a right-hand peak also brings 0.5 on the left down to 13106. Infinity must
    // stay out of the peak search, or the 0.5 beside it would not remain 16383.
    const Case cases[] = {
        {"peak 1.25", {1.25f, 0.625f, -0.5f}, {}, {32767, 16383, -13106}, {32767, 16383, -13106}},
        {"peak -1.25 on the right", {0.5f, 0.0f}, {-1.25f, 0.25f}, {13106, 0}, {-32767, 6553}},
        {"within full scale", {1.0f, -1.0f, 0.5f, -0.00002f}, {}, {32767, -32767, 16383, 0}, {32767, -32767, 16383, 0}},
        {"not numbers are silence", {nan, 0.5f, infinity}, {}, {0, 16383, 0}, {0, 16383, 0}},
        {"silence", {0.0f, 0.0f}, {0.0f, 0.0f}, {0, 0}, {0, 0}},
    };
    // A channel count beyond the two buffers takes the two that are there.
    {
        // The peak of 2.0 halves everything: 0.25 * 32767 / 2 = 4095.9, cut to 4095.
        native::DecodedAudio audio;
        audio.channels = 3;
        audio.frames = 2;
        audio.channelData[0] = {0.5f, -2.0f};
        audio.channelData[1] = {0.25f, 1.0f};
        CQ4470SampleData sample;
        CQ4470QuickTimeFileIO::StoreDecodedAudio(sample, audio);
        ASSERT_EQ(sample.GetSampleFrames(), 2);
        EXPECT_EQ(sample.GetSample(1, 0), -32767);
        EXPECT_EQ(sample.GetSample(0, 1), 4095);
    }
    for (const Case& c : cases) {
        native::DecodedAudio audio;
        audio.channels = c.right.empty() ? 1 : 2;
        audio.frames = c.left.size();
        audio.channelData[0] = c.left;
        audio.channelData[1] = c.right;
        CQ4470SampleData sample;
        CQ4470QuickTimeFileIO::StoreDecodedAudio(sample, audio);
        ASSERT_EQ(sample.GetSampleFrames(), static_cast<int32_t>(c.left.size())) << c.label;
        for (size_t f = 0; f < c.left.size(); ++f) {
            EXPECT_EQ(sample.GetSample(static_cast<int32_t>(f), 0), c.expectedLeft[f]) << c.label << " frame " << f;
            EXPECT_EQ(sample.GetSample(static_cast<int32_t>(f), 1), c.expectedRight[f]) << c.label << " frame " << f;
        }
        // The frame after the last one stored is still zero.
        EXPECT_EQ(sample.GetSample(static_cast<int32_t>(c.left.size()), 0), 0) << c.label;
    }
}

}  // namespace
