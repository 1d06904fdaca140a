/*
 * Checks reading and writing of RIFF/WAVE files with byte images built in memory. The read tests
 * assemble chunks with the fixture helpers, read the bytes into a sample, and compare the result
 * code and the decoded frames. The write tests go the other way and compare the bytes produced.
 * Accepted input ends as 16-bit stereo in a buffer of fixed capacity, whatever the file held.
 * Refused input must leave a prefilled sample unchanged. Many sizes rest on two numbers: the sound
 * starts at byte 44 after a plain header, and a 16-bit stereo frame takes 4 bytes.
 */
#include "device/audiofiles/Q4470WaveFileIO.h"

#include "AudioFixtures.h"
#include "device/exceptions/Q4470FileException.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using namespace fixtures;

// GoogleTest builds a new fixture object for each TEST_F, so no state carries over from one test
// to the next.
class WaveFileIOTest : public FileIOHarness<CQ4470WaveFileIO> {
protected:
    WaveFileIOTest() : FileIOHarness(".wav") {}

    // With the 16-byte fmt payload the sound starts at 12 + 24 + 8 = 44, which the tests that cut
    // files rely on. When expected is given, it receives the 16-bit values that a correct read
    // delivers; for stereo these are two entries per frame, so it can be shortened to a number of
    // frames by resizing to twice that number.
    static Bytes SimpleWave(int channels, uint32_t rate, int bits, size_t frames, std::vector<int16_t>* expected = nullptr)
    {
        return Riff({FmtChunk(1, channels, rate, bits), Chunk("data", TestPcm(frames, channels, bits, false, expected), false)});
    }
};

// Runs twelve combinations: three bit depths, two channel counts and two rates. The depth and
// channel count are converted, while the rate stays that of the file.
TEST_F(WaveFileIOTest, ReadsEveryAcceptedFormatAs16BitStereo)
{
    for (const int bits : {8, 16, 24}) {
        for (const int channels : {1, 2}) {
            for (const uint32_t rate : {44100u, 48000u}) {
                const std::string label = std::to_string(bits) + " bit, " + std::to_string(channels) + " ch, " + std::to_string(rate);
                // The frame count 1001 is odd, so the mono files with 8 bits (1001 bytes) and 24
                // bits (3003 bytes) also have a data chunk of odd size.
                std::vector<int16_t> expected;
                CQ4470SampleData sample;
                ASSERT_EQ(Read(SimpleWave(channels, rate, bits, 1001, &expected), sample), kOk) << label;
                EXPECT_EQ(sample.GetSampleRate(), static_cast<int32_t>(rate)) << label;
                EXPECT_EQ(sample.GetChannels(), 2) << label;
                EXPECT_EQ(sample.GetBitsPerSample(), 16) << label;
                // The frame count is the size of the buffer and is the same at both rates; the
                // frames that came from the file are counted separately by GetSampleFrames.
                EXPECT_EQ(sample.GetFrameCount(), CQ4470SampleData::kCapacity) << label;
                EXPECT_EQ(sample.GetSampleFrames(), 1001) << label;
                ExpectFrames(sample, expected, label);
                // The rest of the buffer is silent.
                EXPECT_EQ(sample.GetSample(1001, 0), 0) << label;
                // The last frame of the buffer, in the other channel, so that the silence is
                // probed at both of its ends.
                EXPECT_EQ(sample.GetSample(CQ4470SampleData::kCapacity - 1, 1), 0) << label;
            }
        }
    }
}

TEST_F(WaveFileIOTest, EightBitSamplesAreUnsignedAroundMiddle)
{
    // A byte b becomes (b - 128) * 256: 0x00 gives -32768, 0x80 gives 0 and 0xFF gives 127 * 256 =
    // 32512. The positive end therefore stays below 32767.
    const Bytes wave = Riff({FmtChunk(1, 1, 48000, 8), Chunk("data", Bytes{0x00, 0x80, 0xFF}, false)});
    CQ4470SampleData sample;
    ASSERT_EQ(Read(wave, sample), kOk);
    const int16_t expected[] = {-32768, 0, 32512};
    for (int f = 0; f < 3; ++f) {
        // The file is mono, so its one value must arrive in both channels.
        EXPECT_EQ(sample.GetSample(f, 0), expected[f]);
        EXPECT_EQ(sample.GetSample(f, 1), expected[f]);
    }
}

// Odd-sized chunks carry a pad byte; a reader that ignores it loses every chunk after them.
TEST_F(WaveFileIOTest, StepsOverOddSizedChunksAndTheirPadBytes)
{
    std::vector<int16_t> expected;
    const Bytes pcm = TestPcm(301, 1, 8, false, &expected);  // 301 bytes: odd
    // The first LIST chunk takes 8 + 3 + 1 = 12 bytes, so fmt starts at offset 12 + 12 = 24;
    // without the pad byte the reader would look for it at 23. The data chunk of 301 bytes is
    // itself odd, which puts the acid chunk at risk in the same way.
    const Bytes wave = Riff({Chunk("LIST", Bytes{1, 2, 3}, false), FmtChunk(1, 1, 48000, 8), Chunk("junk", Bytes(7, 0xFF), false),
                             Chunk("data", pcm, false), Chunk("LIST", Bytes{9}, false), AcidChunk(8)});
    CQ4470SampleData sample;
    ASSERT_EQ(Read(wave, sample), kOk);
    EXPECT_EQ(sample.GetSampleFrames(), 301);
    ExpectFrames(sample, expected, "odd chunks");
    // The "acid" chunk behind them was found: its 8 beats count.
    EXPECT_EQ(sample.GetBeats(), 8);
}

// The buffer limits how many frames are stored, but the tempo guess must use the length the file
// announces. The 13.99 seconds kept would give about 68.6 BPM over 16 beats, not 96.
TEST_F(WaveFileIOTest, KeepsAtMostFourteenSecondsButGuessesFromTheWholeLength)
{
    struct Case {
        uint32_t rate;
        int32_t kept;
    };
    // At 48 kHz the limit is the full buffer of 671,744 frames. At 44.1 kHz it is the same time
    // span: 671,744 * 44,100 / 48,000 = 617,164.8, cut to 617,164.
    for (const Case c : {Case{48000, 671744}, Case{44100, 617164}}) {
        CQ4470SampleData sample;
        std::vector<int16_t> expected;
        ASSERT_EQ(Read(SimpleWave(2, c.rate, 16, c.rate * 20, &expected), sample), kOk);
        EXPECT_EQ(sample.GetSampleFrames(), c.kept) << c.rate;
        // Two values per stereo frame; what lies beyond the limit must not be compared.
        expected.resize(static_cast<size_t>(c.kept) * 2);
        ExpectFrames(sample, expected, std::to_string(c.rate));
        // 20 seconds: 48 BPM over 16 beats, too slow; half the length gives 96 BPM.
        EXPECT_FLOAT_EQ(static_cast<float>(sample.GetTempo()), 96.0f) << c.rate;
        EXPECT_EQ(sample.GetBeats(), 16) << c.rate;
    }
}

// The tempo is beats * 60 / seconds. A usable acid chunk supplies the beats; otherwise both beats
// and tempo are guessed from the length.
TEST_F(WaveFileIOTest, TempoFromAcidBeatCountOrFromTheGuess)
{
    struct Case {
        const char* label;
        double seconds;
        std::optional<Bytes> acid;
        double tempo;
        int32_t beats;
    };
    // The guess takes a beat count that brings the tempo into range: 2 s with 4 beats is 120 BPM,
    // and 0.25 s with 1 beat is 240. At 0.1 s even a single beat would need 600 BPM, so 120 BPM
    // and 16 beats are expected instead. A beat count of 3 falls back to the guess, and so does an
    // acid chunk of 20 bytes: had that one been used, 4 s would give 240 BPM and 16 beats rather
    // than 120 and 8.
    const Case cases[] = {
        {"no acid, 2 s", 2.0, std::nullopt, 120.0, 4},
        {"no acid, 1 s", 1.0, std::nullopt, 120.0, 2},
        {"no acid, 0.25 s: the faster window", 0.25, std::nullopt, 240.0, 1},
        {"no acid, 0.1 s: no tempo", 0.1, std::nullopt, 120.0, 16},
        {"acid 16 beats, 4 s", 4.0, AcidChunk(16), 240.0, 16},
        {"acid 8 beats, 4 s", 4.0, AcidChunk(8), 120.0, 8},
        {"acid 3 beats: guessed", 4.0, AcidChunk(3), 120.0, 8},
        {"acid of 20 bytes: ignored", 4.0, AcidChunk(16, 20), 120.0, 8},
        {"acid 1 beat, 4 s: 15 BPM held at 20", 4.0, AcidChunk(1), 20.0, 1},
        {"acid 8 beats without frames", 0.0, AcidChunk(8), 120.0, 8},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> chunks{FmtChunk(1, 2, 48000, 16)};
        // Here the acid chunk stands before the sound, while the test of odd-sized chunks has it
        // behind; it must count in either place.
        if (c.acid) chunks.push_back(*c.acid);
        // Zero seconds gives an empty data chunk, which is still a valid file, and the tempo must
        // then not be computed by dividing by its length.
        chunks.push_back(Chunk("data", TestPcm(static_cast<size_t>(48000 * c.seconds), 2, 16, false), false));
        CQ4470SampleData sample;
        ASSERT_EQ(Read(Riff(chunks), sample), kOk) << c.label;
        EXPECT_NEAR(sample.GetTempo(), c.tempo, 1e-3) << c.label;
        EXPECT_EQ(sample.GetBeats(), c.beats) << c.label;
    }
}

// The header is checked in a fixed order: format tag, sample rate, channel count, bits. A file
// with several faults must report the first of them, so 6 channels at 96 kHz is a rate error and 0
// channels with 12 bits is a channel error.
TEST_F(WaveFileIOTest, RefusesWithTheCodeOfTheFirstFault)
{
    using E = CQ4470FileException;
    const Bytes pcm = TestPcm(10, 2, 16, false);
    // These are 12 + 24 = 36 bytes. Cutting 6 off leaves 10 of the 16 fmt bytes announced, which
    // is a failed read and not a wrong format.
    const Bytes fullHeader = Riff({FmtChunk(1, 2, 48000, 16)});
    struct Case {
        const char* label;
        Bytes file;
        int code;
    };
    // A file that ends inside a header or the fmt fields gives kReadFailed. A chunk of unknown
    // kind whose size reaches beyond the end merely hides what follows, so the search ends without
    // sound data and gives kWrongFormat.
    Case cases[] = {
        {"empty", Bytes{}, E::kReadFailed},
        {"seven bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0}, E::kReadFailed},
        {"no form type", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A'}, E::kReadFailed},
        {"not RIFF", Riff({}, "WAVE"), E::kWrongFormat},
        {"not WAVE", Riff({FmtChunk(1, 2, 48000, 16)}, "AVI "), E::kWrongFormat},
        {"float samples", Riff({FmtChunk(3, 2, 48000, 32), Chunk("data", pcm, false)}), E::kUnsupportedWaveFormat},
        {"extensible tag", Riff({FmtChunk(0xFFFE, 2, 48000, 16)}), E::kUnsupportedWaveFormat},
        {"22.05 kHz", Riff({FmtChunk(1, 2, 22050, 16)}), E::kUnsupportedSampleRate},
        {"rate before channels", Riff({FmtChunk(1, 6, 96000, 16)}), E::kUnsupportedSampleRate},
        {"six channels", Riff({FmtChunk(1, 6, 48000, 16)}), E::kUnsupportedChannelCount},
        {"channels before bits", Riff({FmtChunk(1, 0, 44100, 12)}), E::kUnsupportedChannelCount},
        {"12 bits", Riff({FmtChunk(1, 2, 44100, 12)}), E::kUnsupportedBitsPerSample},
        {"32-bit integers", Riff({FmtChunk(1, 1, 44100, 32)}), E::kUnsupportedBitsPerSample},
        {"fmt of 8 bytes: bits count as 0", Riff({Chunk("fmt ", Bytes{1, 0, 2, 0, 0x80, 0xBB, 0, 0}, false)}), E::kUnsupportedBitsPerSample},
        {"fmt cut short by the end", Bytes(fullHeader.begin(), fullHeader.end() - 6), E::kReadFailed},
        {"data before fmt", Riff({Chunk("data", pcm, false), FmtChunk(1, 2, 48000, 16)}), E::kWrongFormat},
        // No sound data: the bank must not be emptied.
        {"no data chunk", Riff({FmtChunk(1, 2, 48000, 16)}), E::kWrongFormat},
        {"nothing but the header", Riff({}), E::kWrongFormat},
        {"data without fmt", Riff({Chunk("LIST", Bytes(4, 0), false), Chunk("data", pcm, false)}), E::kWrongFormat},
        {"huge chunk before data", Riff({FmtChunk(1, 2, 48000, 16), Chunk("LIST", Bytes(4, 0), false, 0xFFFFFFF0), Chunk("data", pcm, false)}), E::kWrongFormat},
        {"first chunk claims the rest of 4 GB", Riff({Chunk("LIST", Bytes(4, 0), false, 0xFFFFFFF0), FmtChunk(1, 2, 48000, 16), Chunk("data", pcm, false)}), E::kWrongFormat},
    };
    // Index 3 is the "not RIFF" entry. Its tag becomes RIFX here, so the array cannot be const and
    // new entries must not be inserted ahead of it.
    Case& notRiff = cases[3];
    notRiff.file[3] = 'X';
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        // Both samples get the same filling, so comparing them after the refused read shows
        // whether it touched anything.
        FillDistinctive(sample);
        CQ4470SampleData before;
        FillDistinctive(before);
        EXPECT_EQ(Read(c.file, sample), c.code) << c.label;
        // A failed read leaves the bank as it was.
        ExpectSameSample(sample, before, c.label);
    }
}

// The extensible header as other programs write it for 24-bit and multichannel-ready files: the
// plain fields, then extension size, valid bits, channel mask and the sub-format's identifier.
Bytes ExtensibleFmt(int channels, uint32_t rate, int bits, int validBits, const Bytes& subFormat, int extensionSize = 22,
                    size_t keep = 40)
{
    // The fields add up to 40 bytes: 16 plain ones, 2 for the extension size, then 2 + 4 + 16 = 22
    // bytes of extension. That is why 22 and 40 are the defaults.
    Bytes payload;
    AppendLittle(payload, 0xFFFE, 2);
    AppendLittle(payload, static_cast<uint64_t>(channels), 2);
    AppendLittle(payload, rate, 4);
    // Bytes per second and bytes per frame are derived from the container bits, not from the valid
    // bits.
    AppendLittle(payload, rate * static_cast<uint32_t>(channels * bits / 8), 4);
    AppendLittle(payload, static_cast<uint64_t>(channels * bits / 8), 2);
    AppendLittle(payload, static_cast<uint64_t>(bits), 2);
    AppendLittle(payload, static_cast<uint64_t>(extensionSize), 2);
    AppendLittle(payload, static_cast<uint64_t>(validBits), 2);
    // The speaker mask is front centre for mono and front left plus front right for every other
    // channel count, even where that does not match the count.
    AppendLittle(payload, channels == 1 ? 0x4 : 0x3, 4);
    Append(payload, subFormat);
    // Cuts the payload without correcting the extension size written above, so a header can
    // announce 22 bytes and carry fewer: 30 stops inside the identifier, 18 right after the size
    // field.
    payload.resize(keep);
    return Chunk("fmt ", payload, false);
}

// The three identifiers differ in their first byte only.
const Bytes kPcmGuid{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const Bytes kFloatGuid{0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
const Bytes kALawGuid{0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

TEST_F(WaveFileIOTest, ExtensibleHeadersWithThePcmSubFormatReadAsPlainPcm)
{
    struct Case {
        int channels;
        uint32_t rate;
        int bits;
        int validBits;
    };
    // The valid-bit count may be smaller than the container or 0, but the conversion follows the
    // container: 20 valid bits in 24 are read as 24.
    const Case cases[] = {
        {1, 48000, 16, 16}, {2, 48000, 16, 16}, {1, 44100, 24, 24}, {2, 48000, 24, 24},
        {2, 44100, 24, 20},  // fewer valid bits than the container: read as the container
        {2, 48000, 8, 8},    // unsigned like plain 8-bit PCM
        {1, 48000, 24, 0},   // no valid-bit count given
    };
    for (const Case& c : cases) {
        const std::string label = std::to_string(c.channels) + " ch, " + std::to_string(c.bits) + "/" +
                                  std::to_string(c.validBits) + " bits, " + std::to_string(c.rate);
        std::vector<int16_t> expected;
        const Bytes pcm = TestPcm(777, c.channels, c.bits, false, &expected);
        // The extra chunk between fmt and data makes sure that the reader searches for the sound
        // instead of expecting it right behind the longer header.
        const Bytes file = Riff({ExtensibleFmt(c.channels, c.rate, c.bits, c.validBits, kPcmGuid),
                                 Chunk("LIST", Bytes(26, 'x'), false), Chunk("data", pcm, false)});
        CQ4470SampleData sample;
        ASSERT_EQ(Read(file, sample), kOk) << label;
        EXPECT_EQ(sample.GetSampleRate(), static_cast<int32_t>(c.rate)) << label;
        EXPECT_EQ(sample.GetSampleFrames(), 777) << label;
        ExpectFrames(sample, expected, label);
    }
}

TEST_F(WaveFileIOTest, ExtensibleHeadersOfOtherKindsAreRefusedWithTheirCodes)
{
    using E = CQ4470FileException;
    const Bytes pcm = TestPcm(10, 2, 16, false);
    Bytes unknown = kPcmGuid;
    // Changes the last byte, so a reader that looks at the leading bytes alone would wrongly take
    // this for PCM.
    unknown[15] = 0x72;
    struct Case {
        const char* label;
        Bytes fmt;
        int code;
    };
    // A fault in the extension itself is reported as an unsupported format. Once the sub-format is
    // accepted, rate, channels and bits are checked in the same order as for a plain header.
    const Case cases[] = {
        {"float sub-format", ExtensibleFmt(2, 48000, 32, 32, kFloatGuid), E::kUnsupportedWaveFormat},
        {"A-law sub-format", ExtensibleFmt(2, 48000, 8, 8, kALawGuid), E::kUnsupportedWaveFormat},
        {"unknown identifier", ExtensibleFmt(2, 48000, 16, 16, unknown), E::kUnsupportedWaveFormat},
        {"more valid bits than the container", ExtensibleFmt(2, 48000, 16, 24, kPcmGuid), E::kUnsupportedWaveFormat},
        {"extension size too small", ExtensibleFmt(2, 48000, 16, 16, kPcmGuid, 10), E::kUnsupportedWaveFormat},
        {"extension cut from the chunk", ExtensibleFmt(2, 48000, 16, 16, kPcmGuid, 22, 30), E::kUnsupportedWaveFormat},
        {"no extension at all", ExtensibleFmt(2, 48000, 16, 16, kPcmGuid, 22, 18), E::kUnsupportedWaveFormat},
        // Accepted as PCM, then checked as plain PCM is, with the same messages.
        {"PCM at 22.05 kHz", ExtensibleFmt(2, 22050, 16, 16, kPcmGuid), E::kUnsupportedSampleRate},
        {"four channels", ExtensibleFmt(4, 48000, 16, 16, kPcmGuid), E::kUnsupportedChannelCount},
        {"three channels", ExtensibleFmt(3, 48000, 16, 16, kPcmGuid), E::kUnsupportedChannelCount},
        {"no channels", ExtensibleFmt(0, 48000, 16, 16, kPcmGuid), E::kUnsupportedChannelCount},
        {"four channels at 22.05 kHz", ExtensibleFmt(4, 22050, 16, 16, kPcmGuid), E::kUnsupportedSampleRate},
        {"32-bit PCM", ExtensibleFmt(2, 48000, 32, 32, kPcmGuid), E::kUnsupportedBitsPerSample},
        {"12 bits", ExtensibleFmt(2, 48000, 12, 12, kPcmGuid), E::kUnsupportedBitsPerSample},
    };
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        FillDistinctive(sample);
        CQ4470SampleData before;
        FillDistinctive(before);
        // The sound is the same 16-bit stereo for every entry, even where the header says
        // otherwise, because the refusal has to come from the header.
        EXPECT_EQ(Read(Riff({c.fmt, Chunk("data", pcm, false)}), sample), c.code) << c.label;
        ExpectSameSample(sample, before, c.label);
    }
}

// Odd sizes of a whole file: nothing loops or reads past the end.
TEST_F(WaveFileIOTest, SizesThatAreNotWholeFramesOrChunks)
{
    std::vector<int16_t> expected;
    const Bytes pcm = TestPcm(1000, 2, 16, false, &expected);
    struct Case {
        const char* label;
        Bytes file;
        int32_t frames;
    };
    const Case cases[] = {
        {"data size not whole frames", Riff({FmtChunk(1, 2, 48000, 16), Chunk("data", Bytes(pcm.begin(), pcm.begin() + 4003), false)}), 1000},
        {"empty data chunk", Riff({FmtChunk(1, 2, 48000, 16), Chunk("data", Bytes{}, false)}), 0},
        {"trailing bytes shorter than a chunk header", [&] { Bytes b = SimpleWave(2, 48000, 16, 1000); b.push_back(1); b.push_back(2); return b; }(), 1000},
    };
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        ASSERT_EQ(Read(c.file, sample), kOk) << c.label;
        EXPECT_EQ(sample.GetSampleFrames(), c.frames) << c.label;
        EXPECT_EQ(sample.GetFrameCount(), CQ4470SampleData::kCapacity) << c.label;
        EXPECT_EQ(sample.GetBitsPerSample(), 16) << c.label;
        // Keeps two values for each frame expected; for the empty data chunk this is an empty
        // list.
        std::vector<int16_t> kept(expected.begin(), expected.begin() + c.frames * 2);
        ExpectFrames(sample, kept, c.label);
    }
}

// A file that holds fewer sound bytes than its data chunk announces is damaged: it is refused
// with the read failure, never imported short as if it were the whole sound.
TEST_F(WaveFileIOTest, AFileCutShortInsideItsSoundFailsToRead)
{
    struct Case {
        const char* label;
        int channels;
        int bits;
        size_t frames;  // 48 kHz
        // A value of 0 selects the other way of building the file below, so no case can use it to
        // mean an empty file.
        size_t keep;    // bytes of the file kept; 0: the data chunk announces 4 GiB - 1 instead
    };
    // Every length here is far below the 671,744 frames a bank holds, so each missing byte belongs
    // to a frame that would have been kept.
    const size_t twoSeconds = 96000;
    const size_t twoSecondsBytes = 44 + twoSeconds * 4;
    const Case cases[] = {
        {"2 s cut after 30,000 bytes", 2, 16, twoSeconds, 30000},
        {"2 s without its last byte", 2, 16, twoSeconds, twoSecondsBytes - 1},
        {"2 s without its last frame", 2, 16, twoSeconds, twoSecondsBytes - 4},
        {"2 s cut right after the data header", 2, 16, twoSeconds, 44},
        {"2 s with one byte of sound", 2, 16, twoSeconds, 45},
        {"8-bit mono cut in the middle", 1, 8, 20000, 44 + 10000},
        {"24-bit stereo cut in a frame", 2, 24, 20000, 44 + 6 * 17000 + 4},
        {"24-bit mono cut past the first conversion block", 1, 24, 40000, 44 + 3 * 30000},
        {"data chunk announcing 4 GiB - 1", 2, 16, 1000, 0},
    };
    for (const Case& c : cases) {
        Bytes file = SimpleWave(c.channels, 48000, c.bits, c.frames);
        if (c.keep > 0) {
            // Only the bytes are cut. The sizes in the RIFF and data headers still announce the
            // whole sound, and the reader must notice the difference.
            file.resize(c.keep);
        } else {
            file = Riff({FmtChunk(1, c.channels, 48000, c.bits),
                         Chunk("data", TestPcm(c.frames, c.channels, c.bits, false), false, 0xFFFFFFFF)});
        }
        CQ4470SampleData sample;
        FillDistinctive(sample);
        CQ4470SampleData before;
        FillDistinctive(before);
        EXPECT_EQ(Read(file, sample), CQ4470FileException::kReadFailed) << c.label;
        ExpectSameSample(sample, before, c.label);
    }
}

TEST_F(WaveFileIOTest, ACutBeyondTheFramesKeptStillReads)
{
    // 20 s announced, the file ends after 15 s: the 14 s a bank keeps are all there.
    std::vector<int16_t> expected;
    Bytes file = SimpleWave(2, 48000, 16, 48000 * 20, &expected);
    // This leaves 720,000 whole frames, more than the 671,744 that are needed, so the missing end
    // is never asked for.
    file.resize(44 + 48000 * 15 * 4);
    CQ4470SampleData sample;
    ASSERT_EQ(Read(file, sample), kOk);
    EXPECT_EQ(sample.GetSampleFrames(), CQ4470SampleData::kCapacity);
    expected.resize(static_cast<size_t>(CQ4470SampleData::kCapacity) * 2);
    ExpectFrames(sample, expected, "20 s cut after 15 s");
}

// Chunk offsets must be counted from where the file stood at the call. A reader that seeks to
// absolute positions would land in the 100 filler bytes.
TEST_F(WaveFileIOTest, ReadsFromTheFilesCurrentPosition)
{
    Bytes file(100, 0xAB);
    std::vector<int16_t> expected;
    Append(file, SimpleWave(1, 44100, 16, 50, &expected));
    const std::string path = m_dir.File("embedded.bin");
    WriteFile(path, file);
    CVokFile vok;
    ASSERT_TRUE(vok.Open(path.c_str(), CVokFile::kRead));
    ASSERT_TRUE(vok.Seek(100, CVokFile::kFromStart));
    CQ4470SampleData sample;
    CQ4470WaveFileIO io;
    ASSERT_TRUE(io.Read(&sample, &vok));
    EXPECT_EQ(sample.GetSampleFrames(), 50);
    ExpectFrames(sample, expected, "embedded");
}

// The number of frames written comes from the play length, so in loop mode the tempo and beats can
// make the file shorter than the recorded sound.
TEST_F(WaveFileIOTest, WritesThePlayLengthAsPlainPcm)
{
    CQ4470SampleData sample;
    sample.Reset();
    for (int32_t f = 0; f < 96000; ++f) {
        sample.SetSample(f, 0, TestValue(static_cast<size_t>(f), 0));
        sample.SetSample(f, 1, TestValue(static_cast<size_t>(f), 1));
    }
    sample.SetSampleFrames(96000);
    sample.SetTempo(120.0);
    sample.SetBeats(2);  // loop mode: 2 beats at 120 BPM are 48,000 frames
    ASSERT_EQ(sample.GetPlayLength(), 48000);

    const Bytes wave = Write(sample);
    ASSERT_EQ(wave.size(), 44u + 48000u * 4u);
    // The expected header is spelled out field by field rather than built by the fixture helpers.
    // The RIFF size is the 192,000 bytes of sound plus the 36 header bytes that follow that field.
    Bytes header;
    Append(header, "RIFF");
    AppendLittle(header, 48000 * 4 + 36, 4);
    Append(header, "WAVEfmt ");
    AppendLittle(header, 16, 4);
    AppendLittle(header, 1, 2);
    AppendLittle(header, 2, 2);
    AppendLittle(header, 48000, 4);
    AppendLittle(header, 192000, 4);
    AppendLittle(header, 4, 2);
    AppendLittle(header, 16, 2);
    Append(header, "data");
    AppendLittle(header, 48000 * 4, 4);
    EXPECT_EQ(Bytes(wave.begin(), wave.begin() + 44), header);
    EXPECT_TRUE(std::equal(wave.begin() + 44, wave.end(), sample.GetData()));
}

TEST_F(WaveFileIOTest, RoundTripIsByteExactFor16BitStereo)
{
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const uint32_t rate : {48000u, 44100u}) {
        // Two seconds: the guessed 120 BPM over 4 beats spans the whole file again.
        Bytes pcm(rate * 2 * 4);
        for (auto& byte : pcm) byte = static_cast<uint8_t>(random());
        const Bytes original = Riff({FmtChunk(1, 2, rate, 16), Chunk("data", pcm, false)});
        CQ4470SampleData sample;
        ASSERT_EQ(Read(original, sample), kOk);
        EXPECT_EQ(Write(sample), original) << rate;

        // Any length in one-shot mode.
        const Bytes odd = Riff({FmtChunk(1, 2, rate, 16), Chunk("data", Bytes(pcm.begin(), pcm.begin() + 12345 * 4), false)});
        ASSERT_EQ(Read(odd, sample), kOk);
        // Mode 0 takes the play length from the frame count instead of the beats, so 12,345 frames
        // come back exactly.
        sample.SetTempoMode(0);
        EXPECT_EQ(Write(sample), odd) << rate;
    }
}

// The two kinds of failure are reported differently: a write that runs out of room throws, while a
// null argument returns false.
TEST_F(WaveFileIOTest, ShortWriteAndMissingArguments)
{
    CQ4470SampleData sample;
    sample.Reset();
    sample.SetSampleFrames(1000);
    sample.SetTempoMode(0);
    CQ4470WaveFileIO io;
    // The room ends before the first byte, inside the first 12 bytes, just before the data size
    // field at offset 40, and one byte short of the 4,000 bytes of sound. Each write step has to
    // check its own result.
    for (const size_t budget : {size_t{0}, size_t{11}, size_t{40}, size_t{44 + 3999}}) {
        ShortWriteFile file(budget);
        try {
            io.Write(&file, &sample);
            ADD_FAILURE() << "no exception with " << budget << " bytes of room";
        } catch (const CQ4470FileException& e) {
            EXPECT_EQ(e.GetCode(), CQ4470FileException::kWriteFailed) << budget;
        }
    }
    // This file is never opened; the null argument alone must end the calls.
    CVokFile file;
    EXPECT_FALSE(io.Write(nullptr, &sample));
    EXPECT_FALSE(io.Write(&file, nullptr));
    EXPECT_FALSE(io.Read(&sample, nullptr));
    EXPECT_FALSE(io.Read(nullptr, &file));
}

}  // namespace
