// Importing audio files into a sample bank: the WAVE and AIFF readers side by side with
// libsndfile reading the same file into 16-bit frames, and the compressed importer on a short
// file and on the first 14 seconds of a long one.

#include "device/audiofiles/Q4470AiffFileIO.h"
#include "device/audiofiles/Q4470QuickTimeFileIO.h"
#include "device/audiofiles/Q4470WaveFileIO.h"
#include "device/data/Q4470SampleData.h"
#include "support/media/AudioEncoder.h"
#include "platform/VokFile.h"

#include <benchmark/benchmark.h>

#if ZT5_HAVE_SNDFILE
#include <sndfile.h>
#endif

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kSeconds = 14;

// Writes the low size bytes, lowest first: 0x1234 in 2 bytes gives 34 12. A negative sample cast
// to uint64_t keeps its two's complement form, so -2 in 3 bytes gives FE FF FF.
void AppendLittle(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The same with the highest byte first, as AIFF stores its numbers: 0x1234 gives 12 34.
void AppendBig(std::vector<uint8_t>& bytes, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters, the length of a RIFF or AIFF chunk id. A shorter id needs its
// padding space, as in "fmt ".
void Append(std::vector<uint8_t>& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + 4);
}

// Music-like test content: two tones and a little noise, at about -6 dB.
double Signal(size_t frame, int channel)
{
    // The generator lives on between calls, so the noise differs from file to file, while the
    // fixed seed makes it the same again in another run with the same order of calls.
    static std::mt19937 random(1);
    static std::uniform_real_distribution<double> noise(-0.02, 0.02);
    const double t = static_cast<double>(frame) / kRate;
    // The parts add up to at most 0.52, so scaling to full range below cannot overflow a sample.
    return 0.3 * std::sin(2.0 * std::numbers::pi * (220.0 + 110.0 * channel) * t) +
           0.2 * std::sin(2.0 * std::numbers::pi * 1234.5 * t) + noise(random);
}

std::vector<uint8_t> MakeWave(int bits, size_t frames)
{
    // Bytes for one frame of two channels: 6 at 24 bits, 4 at 16 bits.
    const int frameSize = bits / 8 * 2;
    std::vector<uint8_t> bytes;
    Append(bytes, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, and the audio comes on top.
    AppendLittle(bytes, 36 + frames * static_cast<size_t>(frameSize), 4);
    Append(bytes, "WAVE");
    Append(bytes, "fmt ");
    AppendLittle(bytes, 16, 4);
    // Format tag 1 is integer PCM; the next field is the channel count.
    AppendLittle(bytes, 1, 2);
    AppendLittle(bytes, 2, 2);
    AppendLittle(bytes, kRate, 4);
    // Bytes per second, 288000 for the 24-bit file.
    AppendLittle(bytes, static_cast<uint64_t>(kRate * frameSize), 4);
    AppendLittle(bytes, static_cast<uint64_t>(frameSize), 2);
    AppendLittle(bytes, static_cast<uint64_t>(bits), 2);
    Append(bytes, "data");
    AppendLittle(bytes, frames * static_cast<size_t>(frameSize), 4);
    // The largest positive sample: 8388607 at 24 bits, 32767 at 16 bits.
    const double full = std::ldexp(1.0, bits - 1) - 1.0;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) AppendLittle(bytes, static_cast<uint64_t>(std::lrint(Signal(f, c) * full)), bits / 8);
    }
    return bytes;
}

std::vector<uint8_t> MakeAiff(size_t frames)
{
    std::vector<uint8_t> bytes;
    Append(bytes, "FORM");
    // The FORM size counts what follows it: 4 for "AIFF", 26 for the COMM chunk and 16 for the
    // SSND header with its two fields make 46, then 4 bytes for each frame.
    AppendBig(bytes, 46 + frames * 4, 4);
    Append(bytes, "AIFF");
    Append(bytes, "COMM");
    // COMM holds 2 bytes of channels, 4 of frame count, 2 of sample size and 10 of sample rate, 18
    // in all.
    AppendBig(bytes, 18, 4);
    AppendBig(bytes, 2, 2);
    AppendBig(bytes, frames, 4);
    AppendBig(bytes, 16, 2);
    // AIFF keeps its sample rate as an 80-bit extended float. It is spelled out here, so a change
    // of kRate does not reach it.
    for (const uint8_t b : {0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0}) bytes.push_back(b);
    Append(bytes, "SSND");
    AppendBig(bytes, 8 + frames * 4, 4);
    // The offset and block size fields of SSND, 4 bytes each, written as one zero.
    AppendBig(bytes, 0, 8);
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) AppendBig(bytes, static_cast<uint64_t>(std::lrint(Signal(f, c) * 32767.0)), 2);
    }
    return bytes;
}

// One array for each channel, unlike the interleaved frames of the PCM writers, because the
// encoder is handed its audio this way.
std::vector<std::vector<float>> MakeFloat(size_t frames)
{
    std::vector<std::vector<float>> channels(2, std::vector<float>(frames));
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) channels[static_cast<size_t>(c)][f] = static_cast<float>(Signal(f, c));
    }
    return channels;
}

// The input files, made once in a private temporary folder and removed at exit.
class Inputs {
public:
    // The files are made on the first call. The benchmarks call this before their timed loop
    // starts, so the making is not measured.
    static Inputs& Get()
    {
        static Inputs inputs;
        return inputs;
    }

    std::string wave24;
    std::string wave16;
    std::string aiff16;
    std::string mp3Short;
    std::string mp3Long;
    std::string m4aShort;
    std::string m4aLong;

private:
    Inputs()
    {
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "zt5bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_dir = pattern;
        // 48000 times 14 is 672000 frames.
        const size_t frames = static_cast<size_t>(kRate) * kSeconds;
        wave24 = Write("wave24.wav", MakeWave(24, frames));
        wave16 = Write("wave16.wav", MakeWave(16, frames));
        aiff16 = Write("aiff16.aif", MakeAiff(frames));
        const auto shortAudio = MakeFloat(frames);
        // Ten minutes, 28.8 million frames. As floats in two channels they take about 230 MB until
        // the constructor returns.
        const auto longAudio = MakeFloat(static_cast<size_t>(kRate) * 600);
        mp3Short = Encode("short.mp3", mediatest::EncodedFormat::kMp3, shortAudio);
        mp3Long = Encode("long.mp3", mediatest::EncodedFormat::kMp3, longAudio);
        m4aShort = Encode("short.m4a", mediatest::EncodedFormat::kM4a, shortAudio);
        m4aLong = Encode("long.m4a", mediatest::EncodedFormat::kM4a, longAudio);
    }
    ~Inputs()
    {
        // The overload with an error code does not throw on a failed removal, which would end the
        // program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = (m_dir / name).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string Encode(const char* name, mediatest::EncodedFormat format, const std::vector<std::vector<float>>& audio)
    {
        const std::string path = (m_dir / name).string();
        // An empty path marks a failed encoding; ImportCompressed skips its benchmark on it
        // instead of stopping the whole run.
        return mediatest::EncodeAudioFile(path, format, kRate, audio) ? path : std::string();
    }

    std::filesystem::path m_dir;
};

// Times opening and reading together: file and reader are new in each pass, while the sample is
// reused. Reader needs a Read that takes the sample and an open file.
template <typename Reader>
void ImportPcm(benchmark::State& state, const std::string& path)
{
    CQ4470SampleData sample;
    sample.Reset();
    for (auto _ : state) {
        CVokFile file;
        if (!file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary)) {
            state.SkipWithError("cannot open the input");
            return;
        }
        Reader reader;
        reader.Read(&sample, &file);
        // Makes the decoded data count as used, so the optimiser cannot drop the work.
        benchmark::DoNotOptimize(sample.GetData());
    }
    // Reported by the libsndfile runs as well, so a difference in the number of frames read shows
    // beside the times.
    state.counters["frames"] = sample.GetSampleFrames();
}

void BM_Wave24Stereo_Ours(benchmark::State& state)
{
    ImportPcm<CQ4470WaveFileIO>(state, Inputs::Get().wave24);
}
void BM_Wave16Stereo_Ours(benchmark::State& state)
{
    ImportPcm<CQ4470WaveFileIO>(state, Inputs::Get().wave16);
}
void BM_Aiff16Stereo_Ours(benchmark::State& state)
{
    ImportPcm<CQ4470AiffFileIO>(state, Inputs::Get().aiff16);
}
BENCHMARK(BM_Wave24Stereo_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wave16Stereo_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aiff16Stereo_Ours)->Unit(benchmark::kMillisecond);

#if ZT5_HAVE_SNDFILE
// The same file into as many 16-bit frames as the sample bank keeps, in a fresh zeroed buffer of
// the bank's capacity, as the import does.
void ImportWithSndfile(benchmark::State& state, const std::string& path)
{
    sf_count_t frames = 0;
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (file == nullptr) {
            state.SkipWithError("libsndfile cannot open the input");
            return;
        }
        // Two values for each frame, enough for the stereo inputs; sf_readf_short counts in
        // frames, not in values.
        std::vector<short> buffer(static_cast<size_t>(CQ4470SampleData::kCapacity) * 2);
        // Never asks for more frames than the buffer holds, even when the file is longer.
        frames = sf_readf_short(file, buffer.data(), std::min<sf_count_t>(info.frames, CQ4470SampleData::kCapacity));
        sf_close(file);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_Wave24Stereo_Sndfile(benchmark::State& state)
{
    ImportWithSndfile(state, Inputs::Get().wave24);
}
void BM_Wave16Stereo_Sndfile(benchmark::State& state)
{
    ImportWithSndfile(state, Inputs::Get().wave16);
}
void BM_Aiff16Stereo_Sndfile(benchmark::State& state)
{
    ImportWithSndfile(state, Inputs::Get().aiff16);
}
BENCHMARK(BM_Wave24Stereo_Sndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Wave16Stereo_Sndfile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aiff16Stereo_Sndfile)->Unit(benchmark::kMillisecond);
#endif

// The importer must cost the same on a 10-minute file as on a 14-second one: it stops decoding
// once the bank is full.
void ImportCompressed(benchmark::State& state, const std::string& path)
{
    if (path.empty() || !CQ4470QuickTimeFileIO::IsAvailable()) {
        state.SkipWithError("no encoder or decoder for this format");
        return;
    }
    CQ4470SampleData sample;
    sample.Reset();
    CQ4470QuickTimeFileIO io;
    for (auto _ : state) {
        // This importer is given the path and not an open file, so whatever opening it does falls
        // within the measured time.
        io.Read(&sample, path.c_str());
        benchmark::DoNotOptimize(sample.GetData());
    }
    state.counters["frames"] = sample.GetSampleFrames();
}

void BM_Mp3_14Seconds(benchmark::State& state)
{
    ImportCompressed(state, Inputs::Get().mp3Short);
}
void BM_Mp3_First14SecondsOf10Minutes(benchmark::State& state)
{
    // To be read against the 14-second run above: times far apart would mean that the length of
    // the file matters.
    ImportCompressed(state, Inputs::Get().mp3Long);
}
void BM_M4a_14Seconds(benchmark::State& state)
{
    ImportCompressed(state, Inputs::Get().m4aShort);
}
void BM_M4a_First14SecondsOf10Minutes(benchmark::State& state)
{
    ImportCompressed(state, Inputs::Get().m4aLong);
}
BENCHMARK(BM_Mp3_14Seconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mp3_First14SecondsOf10Minutes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_M4a_14Seconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_M4a_First14SecondsOf10Minutes)->Unit(benchmark::kMillisecond);

}  // namespace
