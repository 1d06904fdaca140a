/*
 * Checks audio decoding by a round trip: Sine makes a tone, Encode writes it to a file in a
 * temporary folder, and DecodeAudioFile turns it back into 48 kHz channel data. Encoding loses
 * detail, so levels are compared through MiddleRms and not sample by sample. The fixture skips its
 * tests when the decoders are unavailable, while the availability test stands outside it and runs
 * in either case.
 */
#include "native/media/AudioDecoder.h"
#include "support/media/AudioEncoder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using native::DecodedAudio;
using native::DecodeStatus;
using mediatest::EncodedFormat;

// Counted in frames: at 48 kHz this is just under 14 seconds.
constexpr size_t kCapacity = 671744;

std::vector<float> Sine(int rate, double seconds, double frequency, double amplitude)
{
    std::vector<float> values(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    }
    return values;
}

// Root mean square over the middle of a channel, away from encoder delay and fade.
double MiddleRms(const std::vector<float>& values, size_t frames)
{
    // Keeps the middle half: of 48000 frames, those from 12000 up to 36000. With no frames the
    // result is 0 / 0, a NaN that fails the level checks.
    const size_t begin = frames / 4;
    const size_t end = frames - frames / 4;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(values[i]) * values[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // Keeps the pointer and not a copy, so the name must outlive the object.
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        // Copied at once, because the setenv below may replace the storage that getenv points to.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A copy would restore the variable a second time, possibly over a newer value.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // Empty optional means the variable was not set, which differs from set to an empty string:
    // the destructor removes it in one case and writes it back in the other.
    std::optional<std::string> m_old;
};

class AudioDecoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!native::IsCompressedAudioAvailable()) GTEST_SKIP() << "built without the MP3 and AAC decoders";
        ASSERT_FALSE(m_dir.Path().empty());
    }

    std::string Encode(const std::string& name, EncodedFormat format, int rate,
                       const std::vector<std::vector<float>>& channels, const mediatest::EncodeOptions& options = {})
    {
        const std::string path = m_dir.File(name);
        // An empty path tells the caller that this format has no encoder here. A failed encoding
        // is reported but still returns the path.
        if (!mediatest::HasAudioEncoder(format)) return {};
        EXPECT_TRUE(mediatest::EncodeAudioFile(path, format, rate, channels, options)) << name;
        return path;
    }

    TempDir m_dir;
};

TEST(CompressedAudioAvailability, EnvironmentSwitchesItOff)
{
    struct Case {
        const char* value;
        bool switchedOff;
    };
    const Case cases[] = {{"1", true}, {"yes", true}, {"0", false}, {"", false}, {nullptr, false}};
    bool present = false;
    {
        ScopedEnvironment unset(native::kDisableCompressedAudioVariable, nullptr);
        // Measured with the variable removed, since the answer depends on the build. Without
        // decoders each case below expects false.
        present = native::IsCompressedAudioAvailable();
    }
    for (const Case& c : cases) {
        ScopedEnvironment environment(native::kDisableCompressedAudioVariable, c.value);
        EXPECT_EQ(native::IsCompressedAudioAvailable(), present && !c.switchedOff) << (c.value ? c.value : "(unset)");
    }
    ScopedEnvironment off(native::kDisableCompressedAudioVariable, "1");
    DecodedAudio audio;
    // The file does not exist, yet the result is not kOpenFailed: unavailability takes precedence
    // over the path.
    EXPECT_EQ(native::DecodeAudioFile("/nonexistent.mp3", kCapacity, audio), DecodeStatus::kUnavailable);
}

// Left and right carry different tones at different levels, so that a swap or a lost channel
// shows; the decoded level tells whether the conversion to 48 kHz kept the amplitude.
TEST_F(AudioDecoderTest, DecodesEachFormatRateAndChannelCountAt48k)
{
    struct Case {
        EncodedFormat format;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {EncodedFormat::kMp3, 44100, 2}, {EncodedFormat::kMp3, 48000, 1},
        {EncodedFormat::kM4a, 44100, 1}, {EncodedFormat::kM4a, 48000, 2},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.format == EncodedFormat::kMp3 ? "mp3 " : "m4a ") +
                                  std::to_string(c.rate) + " " + std::to_string(c.channels);
        std::vector<std::vector<float>> channels{Sine(c.rate, 1.0, 440.0, 0.5)};
        if (c.channels == 2) channels.push_back(Sine(c.rate, 1.0, 1000.0, 0.25));
        // The distance from the start of the array is the case's index, which gives each file its
        // own name.
        const std::string path = Encode("tone" + std::to_string(&c - cases) + (c.format == EncodedFormat::kMp3 ? ".mp3" : ".m4a"),
                                        c.format, c.rate, channels);
        if (path.empty()) {
            // Records the missing encoder as a failure but goes on, so the other formats are still
            // checked.
            ADD_FAILURE() << "no encoder for " << label;
            continue;
        }
        DecodedAudio audio;
        ASSERT_EQ(native::DecodeAudioFile(path, kCapacity, audio), DecodeStatus::kOk) << label;
        EXPECT_EQ(audio.channels, c.channels) << label;
        // One second, give or take the encoders' delay and padding.
        EXPECT_NEAR(static_cast<double>(audio.frames), 48000.0, 2500.0) << label;
        ASSERT_EQ(audio.channelData[0].size(), audio.frames) << label;
        // A sine's RMS is its amplitude divided by √2: 0.354 on the left and 0.177 on the right.
        // The gap is far wider than the tolerance of 0.02, so swapped channels fail.
        EXPECT_NEAR(MiddleRms(audio.channelData[0], audio.frames), 0.5 / std::sqrt(2.0), 0.02) << label;
        if (c.channels == 2) {
            ASSERT_EQ(audio.channelData[1].size(), audio.frames) << label;
            EXPECT_NEAR(MiddleRms(audio.channelData[1], audio.frames), 0.25 / std::sqrt(2.0), 0.02) << label;
        } else {
            // Mono leaves the second channel empty; it is not a copy of the first.
            EXPECT_TRUE(audio.channelData[1].empty()) << label;
        }
    }
}

TEST_F(AudioDecoderTest, StopsAtTheCapacity)
{
    // 16 seconds become about 768000 frames at 48 kHz, more than the 671744 of the largest
    // capacity tried.
    const std::string path = Encode("long.mp3", EncodedFormat::kMp3, 44100, {Sine(44100, 16.0, 440.0, 0.5)});
    ASSERT_FALSE(path.empty());
    for (const size_t capacity : {kCapacity, size_t{1000}, size_t{1}}) {
        DecodedAudio audio;
        // Filling the capacity counts as success, not as an error; the rest of the file is
        // dropped.
        ASSERT_EQ(native::DecodeAudioFile(path, capacity, audio), DecodeStatus::kOk);
        EXPECT_EQ(audio.frames, capacity);
        EXPECT_EQ(audio.channelData[0].size(), capacity);
    }
}

TEST_F(AudioDecoderTest, MixesSixChannelsDownToTwo)
{
    std::vector<std::vector<float>> channels(6, Sine(48000, 1.0, 440.0, 0.3));
    const std::string path = Encode("surround.m4a", EncodedFormat::kM4a, 48000, channels, {.bitRate = 384000});
    ASSERT_FALSE(path.empty());
    DecodedAudio audio;
    ASSERT_EQ(native::DecodeAudioFile(path, kCapacity, audio), DecodeStatus::kOk);
    EXPECT_EQ(audio.channels, 2);
    // The input level is 0.3 / √2 = 0.212. The bound is loose because it should show sound in both
    // outputs without fixing the weights of the mix.
    EXPECT_GT(MiddleRms(audio.channelData[0], audio.frames), 0.1);
    EXPECT_GT(MiddleRms(audio.channelData[1], audio.frames), 0.1);
}

TEST_F(AudioDecoderTest, TakesTheAudioStreamBehindCoverArt)
{
    // The picture comes before the audio in the file, so a decoder that simply took the first
    // stream would fail.
    const std::string path = Encode("cover.mp3", EncodedFormat::kMp3, 48000, {Sine(48000, 1.0, 440.0, 0.5)},
                                    {.coverArtFirst = true});
    ASSERT_FALSE(path.empty());
    DecodedAudio audio;
    ASSERT_EQ(native::DecodeAudioFile(path, kCapacity, audio), DecodeStatus::kOk);
    EXPECT_EQ(audio.channels, 1);
    EXPECT_NEAR(MiddleRms(audio.channelData[0], audio.frames), 0.5 / std::sqrt(2.0), 0.02);
}

// The path is a local file name and nothing else: no other protocol, no other container, no
// playlist that leads elsewhere.
TEST_F(AudioDecoderTest, OpensOnlyLocalMp3AndMp4Files)
{
    const std::string mp3 = Encode("real.mp3", EncodedFormat::kMp3, 48000, {Sine(48000, 0.5, 440.0, 0.5)});
    ASSERT_FALSE(mp3.empty());

    // A WAVE file: a format FFmpeg reads, but not one of the two allowed.
    const auto little = [](uint32_t value, int size) {
        std::string bytes;
        // Lowest byte first: little(44, 4) gives 2C 00 00 00.
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
        return bytes;
    };
    // The sizes agree, so the refusal comes from the format and not from damage: 44 is 36 bytes of
    // headers after the size field plus 8 of data, and 96000 is 48000 samples of 2 bytes.
    const std::string wave = "RIFF" + little(44, 4) + "WAVEfmt " + little(16, 4) + little(1, 2) + little(1, 2) +
                             little(48000, 4) + little(96000, 4) + little(2, 2) + little(16, 2) + "data" + little(8, 4) +
                             std::string(8, '\x10');
    WriteBytes(m_dir.File("wave.mp3"), wave);
    // A playlist named like an MP3 that points at the real one.
    WriteBytes(m_dir.File("list.mp3"), "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n" + mp3 + "\n#EXT-X-ENDLIST\n");
    WriteBytes(m_dir.File("list.m3u"), mp3 + "\n");
    WriteBytes(m_dir.File("garbage.m4a"), std::string(4096, '\x5A'));
    WriteBytes(m_dir.File("empty.mp3"), "");
    // A pipe without a writer: opening it would block for ever.
    ASSERT_EQ(mkfifo(m_dir.File("pipe.mp3").c_str(), 0600), 0);

    // The "concat:" and "subfile" entries use FFmpeg's protocol syntax around a playable file, so
    // they would decode if the path were taken as a URL. /dev/zero opens but has no end.
    const std::string refused[] = {
        m_dir.File("wave.mp3"), m_dir.File("list.mp3"), m_dir.File("list.m3u"),
        m_dir.File("garbage.m4a"), m_dir.File("empty.mp3"), m_dir.File("missing.mp3"),
        "concat:" + mp3 + "|" + mp3, "subfile,,start,0,end,0,,:" + mp3, m_dir.Path().string(), "/dev/zero", m_dir.File("pipe.mp3"),
    };
    for (const std::string& path : refused) {
        DecodedAudio audio;
        const DecodeStatus status = native::DecodeAudioFile(path, kCapacity, audio);
        // The kind of failure is left open here; what counts is that nothing decodes and the
        // output stays empty.
        EXPECT_NE(status, DecodeStatus::kOk) << path;
        EXPECT_EQ(audio.frames, 0u) << path;
        EXPECT_EQ(audio.channels, 0) << path;
    }

    // A name that looks like a protocol is still a file name.
    const std::string odd = m_dir.File("concat:a|b.mp3");
    std::ifstream source(mp3, std::ios::binary);
    // Copies the bytes of the file encoded above, so the name is all that differs from an ordinary
    // MP3.
    std::ofstream(odd, std::ios::binary) << source.rdbuf();
    DecodedAudio audio;
    EXPECT_EQ(native::DecodeAudioFile(odd, kCapacity, audio), DecodeStatus::kOk);
    EXPECT_EQ(audio.channels, 1);
}

TEST_F(AudioDecoderTest, MissingFileIsAnOpenFailure)
{
    DecodedAudio audio;
    // Filled with stale values, so the zeros checked below must come from the decoder clearing its
    // output on failure.
    audio.channels = 2;
    audio.frames = 5;
    EXPECT_EQ(native::DecodeAudioFile(m_dir.File("none.m4a"), kCapacity, audio), DecodeStatus::kOpenFailed);
    EXPECT_EQ(audio.channels, 0);
    EXPECT_EQ(audio.frames, 0u);
}

}  // namespace
