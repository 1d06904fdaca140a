/*
 * Builds AIFF files in memory, reads them into a sample through the file reader and writes samples
 * back out. The first test covers the 80-bit extended numbers that AIFF uses for its sample rate.
 * The reading tests check conversion to 16-bit stereo, chunk order, frame counts, the tempo guess
 * and the error codes, and that a refused file leaves the sample as it was. The writing tests
 * compare bytes with a header built by hand and with the file that was read.
 */
#include "device/audiofiles/Q4470AiffFileIO.h"

#include "AudioFixtures.h"
#include "device/audiofiles/AiffExtended.h"
#include "device/exceptions/Q4470FileException.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using namespace fixtures;

class AiffFileIOTest : public FileIOHarness<CQ4470AiffFileIO> {
protected:
    AiffFileIOTest() : FileIOHarness(".aif") {}
};

TEST(AiffExtended, ConvertsBothWays)
{
    struct Case {
        double value;
        uint8_t bytes[kExtendedSize];
    };
    // The exponent is offset by 16383 and the leading one bit is stored. 48000 is 0xBB80 with its
    // top bit worth 2 to the 15th, so the exponent is 16383 + 15 = 0x400E and the mantissa starts
    // with BB 80. For -2 the exponent is 0x4000, and the sign bit makes it C0 00. One third ends
    // in A8 00 because a double fills only 53 of the 64 mantissa bits.
    const Case cases[] = {
        {48000.0, {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}},
        {44100.0, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}},
        {1.0, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {-2.0, {0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0 / 3.0, {0x3F, 0xFD, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xA8, 0x00}},
    };
    for (const Case& c : cases) {
        uint8_t bytes[kExtendedSize];
        DoubleToExtended(c.value, bytes);
        EXPECT_TRUE(std::equal(bytes, bytes + kExtendedSize, c.bytes)) << c.value;
        // Exact comparison is right here, since the extended format has room for all the bits of a
        // double.
        EXPECT_EQ(ExtendedToDouble(c.bytes), c.value) << c.value;
    }
    uint8_t bytes[kExtendedSize];
    DoubleToExtended(std::numeric_limits<double>::infinity(), bytes);
    EXPECT_EQ(bytes[0], 0x7F);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_TRUE(std::isinf(ExtendedToDouble(bytes)));
    // 1e-300 is no sample rate; it checks that a very small exponent survives both conversions.
    for (const double value : {8000.0, 22050.0, 96000.0, 192000.0, 1e-300, 123456.789}) {
        DoubleToExtended(value, bytes);
        EXPECT_EQ(ExtendedToDouble(bytes), value) << value;
    }
}

TEST_F(AiffFileIOTest, ReadsEveryAcceptedFormatAs16BitStereo)
{
    for (const int bits : {8, 16, 24}) {
        for (const int channels : {1, 2}) {
            for (const double rate : {44100.0, 48000.0}) {
                const std::string label = std::to_string(bits) + " bit, " + std::to_string(channels) + " ch, " + std::to_string(rate);
                std::vector<int16_t> expected;
                const Bytes aiff = Form({CommChunk(channels, 777, bits, rate), SsndChunk(TestPcm(777, channels, bits, true, &expected), 5)});
                CQ4470SampleData sample;
                ASSERT_EQ(Read(aiff, sample), kOk) << label;
                EXPECT_EQ(sample.GetSampleRate(), static_cast<int32_t>(rate)) << label;
                EXPECT_EQ(sample.GetChannels(), 2) << label;
                EXPECT_EQ(sample.GetBitsPerSample(), 16) << label;
                // The buffer keeps its full capacity whatever the file holds; the length of the
                // recording is in the sample frames.
                EXPECT_EQ(sample.GetFrameCount(), CQ4470SampleData::kCapacity) << label;
                EXPECT_EQ(sample.GetSampleFrames(), 777) << label;
                ExpectFrames(sample, expected, label);
            }
        }
    }
}

TEST_F(AiffFileIOTest, EightBitSamplesAreSigned)
{
    const Bytes aiff = Form({CommChunk(1, 2, 8, 44100.0), SsndChunk(Bytes{0x80, 0x7F})});
    CQ4470SampleData sample;
    ASSERT_EQ(Read(aiff, sample), kOk);
    // An 8-bit value becomes the high byte: -128 x 256 = -32768 and 127 x 256 = 32512. The single
    // channel is copied to both sides.
    EXPECT_EQ(sample.GetSample(0, 0), -32768);
    EXPECT_EQ(sample.GetSample(0, 1), -32768);
    EXPECT_EQ(sample.GetSample(1, 0), 32512);
    EXPECT_EQ(sample.GetSample(1, 1), 32512);
}

TEST_F(AiffFileIOTest, FindsTheDescriptionWhereverItIs)
{
    std::vector<int16_t> expected;
    const Bytes pcm = TestPcm(500, 2, 16, true, &expected);
    struct Case {
        const char* label;
        Bytes file;
    };
    // With COMM last, the sound can't be converted when it is first met, since its format is still
    // unknown. The chunks of 3 and 5 bytes are followed by a pad byte; a reader that doesn't skip
    // it looks for the next chunk one byte too early.
    const Case cases[] = {
        {"COMM after SSND", Form({SsndChunk(pcm, 3), CommChunk(2, 500, 16, 48000.0)})},
        {"COMM of 38 bytes", Form({CommChunk(2, 500, 16, 48000.0, 38), SsndChunk(pcm)})},
        {"odd chunks between", Form({Chunk("NAME", Bytes{'a', 'b', 'c'}, true), CommChunk(2, 500, 16, 48000.0),
                                     Chunk("ANNO", Bytes(5, 'x'), true), SsndChunk(pcm, 1)})},
    };
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        ASSERT_EQ(Read(c.file, sample), kOk) << c.label;
        EXPECT_EQ(sample.GetSampleFrames(), 500) << c.label;
        ExpectFrames(sample, expected, c.label);
    }
}

TEST_F(AiffFileIOTest, FrameCountsFromCommWithinLimitsAndChunk)
{
    std::vector<int16_t> expected;
    const Bytes pcm = TestPcm(1000, 2, 16, true, &expected);
    struct Case {
        const char* label;
        Bytes file;
        int32_t frames;
    };
    // The smaller count wins: 1600 bytes at 4 bytes a frame are 400 frames, although COMM says
    // 1000. The APPL chunk behind makes the file long enough, so only the chunk's size can stop
    // the reading before foreign bytes are taken as sound.
    const Case cases[] = {
        {"COMM says fewer", Form({CommChunk(2, 600, 16, 48000.0), SsndChunk(pcm)}), 600},
        {"SSND chunk holds fewer", Form({CommChunk(2, 1000, 16, 48000.0), SsndChunk(Bytes(pcm.begin(), pcm.begin() + 1600)), Chunk("APPL", Bytes(4000, 0x11), true)}), 400},
        {"offset beyond the chunk", Form({CommChunk(2, 1000, 16, 48000.0), Chunk("SSND", [] {
             // The offset of 100 points past a payload of 58 bytes. That is read as an empty
             // sample and not as an error.
             Bytes payload;
             AppendBig(payload, 100, 4);
             AppendBig(payload, 0, 4);
             payload.resize(58, 0x22);
             return payload;
         }(), true), Chunk("APPL", Bytes(4000, 0x11), true)}), 0},
    };
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        ASSERT_EQ(Read(c.file, sample), kOk) << c.label;
        EXPECT_EQ(sample.GetSampleFrames(), c.frames) << c.label;
        ExpectFrames(sample, std::vector<int16_t>(expected.begin(), expected.begin() + c.frames * 2), c.label);
    }

    // About 14 seconds are kept; the tempo guess sees all 20.
    CQ4470SampleData sample;
    const Bytes longFile = Form({CommChunk(2, 882000, 16, 44100.0), SsndChunk(Bytes(882000 * 4, 0))});
    ASSERT_EQ(Read(longFile, sample), kOk);
    EXPECT_EQ(sample.GetSampleFrames(), 617164);
    // 96 is the tempo of 32 beats in 20 seconds, whereas the 617164 frames kept last only 13.99
    // seconds.
    EXPECT_FLOAT_EQ(static_cast<float>(sample.GetTempo()), 96.0f);
    EXPECT_EQ(sample.GetBeats(), 16);
}

TEST_F(AiffFileIOTest, TempoGuessFromTheCommFrameCount)
{
    struct Case {
        uint32_t frames;
        double tempo;
        int32_t beats;
    };
    // At 48 kHz, 96000 frames last 2 seconds, which is 4 beats at 120, and 48000 frames give 2.
    // The 4800 frames last a tenth of a second, less than one beat, and come out as 120 with 16
    // beats.
    for (const Case c : {Case{96000, 120.0, 4}, Case{48000, 120.0, 2}, Case{4800, 120.0, 16}}) {
        CQ4470SampleData sample;
        ASSERT_EQ(Read(Form({CommChunk(1, c.frames, 16, 48000.0), SsndChunk(Bytes(c.frames * 2, 0))}), sample), kOk);
        EXPECT_NEAR(sample.GetTempo(), c.tempo, 1e-3) << c.frames;
        EXPECT_EQ(sample.GetBeats(), c.beats) << c.frames;
    }
}

TEST_F(AiffFileIOTest, RefusesWithTheCodeOfTheFirstFault)
{
    using E = CQ4470FileException;
    const Bytes pcm = TestPcm(100, 2, 16, true);
    Bytes notForm = Form({CommChunk(2, 100, 16, 48000.0), SsndChunk(pcm)});
    notForm[0] = 'X';
    Bytes cutOff = Form({CommChunk(2, 100, 16, 48000.0), SsndChunk(pcm)});
    // The files are shortened after they were built, so their chunk sizes still promise the full
    // length.
    cutOff.resize(cutOff.size() - 10);
    Bytes commCut = Form({CommChunk(2, 100, 16, 48000.0)});
    commCut.resize(commCut.size() - 4);
    struct Case {
        const char* label;
        Bytes file;
        int code;
    };
    // Several rows break more than one rule to fix the order of the checks: rate, then channels,
    // then bits. The COMM of 8 bytes ends before its rate, which then counts as 0. The chunk size
    // of 0xFFFFFFF0 must not wrap the position round to the SSND behind it, so that file counts as
    // having no sound.
    const Case cases[] = {
        {"empty", Bytes{}, E::kReadFailed},
        {"eleven bytes", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'A', 'I', 'F'}, E::kReadFailed},
        {"not FORM", notForm, E::kWrongFormat},
        {"AIFC before any chunk", Form({Chunk("COMM", Bytes(3, 0), true)}, "AIFC"), E::kCompressedAiff},
        {"other form type", Form({CommChunk(2, 100, 16, 48000.0)}, "8SVX"), E::kWrongFormat},
        {"22.05 kHz", Form({CommChunk(2, 100, 16, 22050.0)}), E::kUnsupportedSampleRate},
        {"not quite 48 kHz", Form({CommChunk(2, 100, 16, 48000.5)}), E::kUnsupportedSampleRate},
        {"rate before channels", Form({CommChunk(3, 100, 12, 32000.0)}), E::kUnsupportedSampleRate},
        {"three channels", Form({CommChunk(3, 100, 16, 48000.0)}), E::kUnsupportedChannelCount},
        {"negative channels", Form({CommChunk(-1, 100, 16, 48000.0)}), E::kUnsupportedChannelCount},
        {"channels before bits", Form({CommChunk(0, 100, 12, 48000.0)}), E::kUnsupportedChannelCount},
        {"12 bits", Form({CommChunk(2, 100, 12, 48000.0)}), E::kUnsupportedBitsPerSample},
        {"short COMM: rate 0", Form({Chunk("COMM", Bytes{0, 2, 0, 0, 0, 1, 0, 16}, true)}), E::kUnsupportedSampleRate},
        {"COMM cut short by the end", commCut, E::kReadFailed},
        {"SSND without COMM", Form({SsndChunk(pcm)}), E::kWrongFormat},
        // No sound data: the bank must not be emptied.
        {"COMM without SSND", Form({CommChunk(2, 1000, 16, 48000.0)}), E::kWrongFormat},
        {"no chunks", Form({}), E::kWrongFormat},
        {"huge chunk before SSND", Form({CommChunk(2, 100, 16, 48000.0), Chunk("APPL", Bytes(4, 0), true, 0xFFFFFFF0), SsndChunk(pcm)}), E::kWrongFormat},
        {"SSND of 4 bytes", Form({CommChunk(2, 100, 16, 48000.0), Chunk("SSND", Bytes(4, 0), true)}), E::kReadFailed},
        {"file ends inside the frames", cutOff, E::kReadFailed},
    };
    for (const Case& c : cases) {
        CQ4470SampleData sample;
        // Both samples get the same contents, and the second serves as the record of what the
        // first must still hold after the refusal.
        FillDistinctive(sample);
        CQ4470SampleData before;
        FillDistinctive(before);
        EXPECT_EQ(Read(c.file, sample), c.code) << c.label;
        ExpectSameSample(sample, before, c.label);
    }
}

// A file that ends before the frames its COMM chunk counts is damaged: refused with the read
// failure, the bank as it was.
TEST_F(AiffFileIOTest, AFileCutShortInsideItsSoundFailsToRead)
{
    struct Case {
        const char* label;
        int channels;
        int bits;
        uint32_t frames;  // 48 kHz
        size_t keep;      // bytes of the file kept
    };
    const uint32_t twoSeconds = 96000;
    // The 54 bytes before the frames are 12 for FORM, 26 for COMM with its header, and 16 for the
    // SSND header, offset and block size. A cut at 50 therefore falls inside those last two
    // fields.
    const size_t twoSecondsBytes = 54 + size_t{twoSeconds} * 4;
    const Case cases[] = {
        {"2 s cut after 30,000 bytes", 2, 16, twoSeconds, 30000},
        {"2 s without its last byte", 2, 16, twoSeconds, twoSecondsBytes - 1},
        {"2 s without its last frame", 2, 16, twoSeconds, twoSecondsBytes - 4},
        {"2 s cut inside the offset and block size", 2, 16, twoSeconds, 50},
        {"2 s cut right before the frames", 2, 16, twoSeconds, 54},
        {"8-bit mono cut in the middle", 1, 8, 20000, 54 + 10000},
        {"24-bit stereo cut in a frame", 2, 24, 20000, 54 + 6 * 17000 + 4},
    };
    for (const Case& c : cases) {
        Bytes file = Form({CommChunk(c.channels, c.frames, c.bits, 48000.0),
                           SsndChunk(TestPcm(c.frames, c.channels, c.bits, true))});
        // Resizing to more than the file's length would pad it with zeros instead of cutting it.
        ASSERT_GT(file.size(), c.keep) << c.label;
        file.resize(c.keep);
        CQ4470SampleData sample;
        FillDistinctive(sample);
        CQ4470SampleData before;
        FillDistinctive(before);
        EXPECT_EQ(Read(file, sample), CQ4470FileException::kReadFailed) << c.label;
        ExpectSameSample(sample, before, c.label);
    }
}

TEST_F(AiffFileIOTest, WritesThePlayLengthBigEndian)
{
    CQ4470SampleData sample;
    sample.Reset();
    for (int32_t f = 0; f < 96000; ++f) {
        sample.SetSample(f, 0, TestValue(static_cast<size_t>(f), 0));
        sample.SetSample(f, 1, TestValue(static_cast<size_t>(f), 1));
    }
    sample.SetSampleFrames(96000);
    sample.SetTempoMode(0);

    const Bytes aiff = Write(sample);
    ASSERT_EQ(aiff.size(), 54u + 384000u);
    Bytes header;
    Append(header, "FORM");
    // The FORM size leaves out its own 8 bytes: 54 - 8 + 384000 = 384046. The SSND size further
    // down counts the offset and block size with the frames: 384000 + 8 = 384008.
    AppendBig(header, 384046, 4);
    Append(header, "AIFFCOMM");
    AppendBig(header, 18, 4);
    AppendBig(header, 2, 2);
    AppendBig(header, 96000, 4);
    AppendBig(header, 16, 2);
    Append(header, Bytes{0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0});
    Append(header, "SSND");
    AppendBig(header, 384008, 4);
    AppendBig(header, 0, 8);
    EXPECT_EQ(Bytes(aiff.begin(), aiff.begin() + 54), header);
    for (size_t f = 0; f < 96000; f += 997) {
        for (int c = 0; c < 2; ++c) {
            const size_t at = 54 + f * 4 + static_cast<size_t>(c) * 2;
            // The high byte comes first. Every 997th frame is compared, which samples the whole
            // length without checking all 96000.
            EXPECT_EQ(static_cast<int16_t>((aiff[at] << 8) | aiff[at + 1]), TestValue(f, c)) << f;
        }
    }
}

TEST_F(AiffFileIOTest, RoundTripIsByteExactFor16BitStereo)
{
    std::mt19937 random(11);
    for (const double rate : {48000.0, 44100.0}) {
        // Two seconds are exactly 4 beats at the guessed tempo of 120, so this file comes back
        // whole without touching the tempo mode. The 4321 frames below fit no such length, and
        // tempo mode 0 is set before they are written.
        const auto frames = static_cast<uint32_t>(rate * 2);
        Bytes pcm(frames * 4);
        for (auto& byte : pcm) byte = static_cast<uint8_t>(random());
        const Bytes original = Form({CommChunk(2, frames, 16, rate), SsndChunk(pcm)});
        CQ4470SampleData sample;
        ASSERT_EQ(Read(original, sample), kOk);
        EXPECT_EQ(Write(sample), original) << rate;

        const Bytes odd = Form({CommChunk(2, 4321, 16, rate), SsndChunk(Bytes(pcm.begin(), pcm.begin() + 4321 * 4))});
        ASSERT_EQ(Read(odd, sample), kOk);
        sample.SetTempoMode(0);
        EXPECT_EQ(Write(sample), odd) << rate;
    }
}

TEST_F(AiffFileIOTest, ShortWriteAndMissingArguments)
{
    CQ4470SampleData sample;
    sample.Reset();
    sample.SetSampleFrames(1000);
    sample.SetTempoMode(0);
    CQ4470AiffFileIO io;
    // Room runs out at the very start, after the COMM chunk's header, inside the SSND offset and
    // block size, and one byte before the end of the 4000 bytes of sound.
    for (const size_t budget : {size_t{0}, size_t{20}, size_t{50}, size_t{54 + 3999}}) {
        ShortWriteFile file(budget);
        try {
            io.Write(&file, &sample);
            // Without this, a write that returned normally would pass unnoticed.
            ADD_FAILURE() << "no exception with " << budget << " bytes of room";
        } catch (const CQ4470FileException& e) {
            EXPECT_EQ(e.GetCode(), CQ4470FileException::kWriteFailed) << budget;
        }
    }
    CVokFile file;
    // A missing argument is answered with false, not with an exception as a failed write is.
    EXPECT_FALSE(io.Write(nullptr, &sample));
    EXPECT_FALSE(io.Write(&file, nullptr));
    EXPECT_FALSE(io.Read(&sample, nullptr));
    EXPECT_FALSE(io.Read(nullptr, &file));
}

}  // namespace
