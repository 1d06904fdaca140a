// Files as sox and ffmpeg write them by default: every accepted bit depth, channel count and
// rate, WAVE (plain and extensible headers, extra chunks) and AIFF. Skipped where the programs
// are not installed.

#include "device/audiofiles/Q4470AiffFileIO.h"
#include "device/audiofiles/Q4470WaveFileIO.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace fixtures;

bool HasProgram(const char* name)
{
    const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Half a second of a 440 Hz tone.
std::string SoxCommand(const std::string& path, int rate, int channels, int bits)
{
    return "sox -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b " + std::to_string(bits) +
           " '" + path + "' synth 0.5 sine 440 2>/dev/null";
}

std::string FfmpegCommand(const std::string& path, int rate, int channels, int bits, bool aiff)
{
    // 8-bit WAVE is unsigned, 8-bit AIFF signed; wider samples are little-endian in WAVE.
    std::string codec = bits == 8 ? (aiff ? "pcm_s8" : "pcm_u8") : "pcm_s" + std::to_string(bits);
    if (bits > 8) codec += aiff ? "be" : "le";
    return "ffmpeg -v error -nostdin -y -f lavfi -i sine=frequency=440:sample_rate=" + std::to_string(rate) +
           ":duration=0.5 -ac " + std::to_string(channels) + " -c:a " + codec + " '" + path + "' 2>/dev/null";
}

template <typename FileIO>
class OtherProgramsTest : public FileIOHarness<FileIO> {
protected:
    OtherProgramsTest() : FileIOHarness<FileIO>(".in") {}

    // Makes the file with each program and reads it: half a second of sound at its rate.
    void ReadsEveryKind(const char* extension, bool aiff)
    {
        bool ranAny = false;
        for (const bool sox : {true, false}) {
            if (!HasProgram(sox ? "sox" : "ffmpeg")) continue;
            for (const int bits : {8, 16, 24}) {
                for (const int channels : {1, 2}) {
                    for (const int rate : {44100, 48000}) {
                        const std::string label = std::string(sox ? "sox " : "ffmpeg ") + std::to_string(bits) + " bit, " +
                                                  std::to_string(channels) + " ch, " + std::to_string(rate) + extension;
                        const std::string path = this->m_dir.File(std::string("made") + extension);
                        const std::string command =
                            sox ? SoxCommand(path, rate, channels, bits) : FfmpegCommand(path, rate, channels, bits, aiff);
                        ASSERT_EQ(std::system(command.c_str()), 0) << label;
                        ranAny = true;
                        CQ4470SampleData sample;
                        ASSERT_EQ(this->Read(ReadWholeFile(path), sample), kOk) << label;
                        EXPECT_EQ(sample.GetSampleRate(), rate) << label;
                        EXPECT_EQ(sample.GetSampleFrames(), rate / 2) << label;
                        int32_t peak = 0;
                        for (int32_t f = 0; f < rate / 2; ++f) {
                            for (int c = 0; c < 2; ++c) peak = std::max(peak, std::abs(sample.GetSample(f, c)));
                        }
                        EXPECT_GT(peak, 2000) << label << ": the tone is there";
                    }
                }
            }
        }
        if (!ranAny) GTEST_SKIP() << "neither sox nor ffmpeg is installed";
    }
};

using WaveFromOtherPrograms = OtherProgramsTest<CQ4470WaveFileIO>;
using AiffFromOtherPrograms = OtherProgramsTest<CQ4470AiffFileIO>;

TEST_F(WaveFromOtherPrograms, EveryDefaultKindIsRead)
{
    ReadsEveryKind(".wav", false);
}

TEST_F(AiffFromOtherPrograms, EveryDefaultKindIsRead)
{
    ReadsEveryKind(".aiff", true);
}

}  // namespace
