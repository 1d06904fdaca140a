// Feeds arbitrary bytes to the WAVE and AIFF readers and to the compressed importer, each time
// through a temporary file. The first byte picks the reader, unless the environment variable
// ZT5_FUZZ_AUDIO_READER names one ("wave", "aiff" or "compressed"). After a failed read the
// sample must be untouched; after a successful one it must hold the bank's form, and writing it
// back must succeed.

#include "device/audiofiles/Q4470AiffFileIO.h"
#include "device/audiofiles/Q4470QuickTimeFileIO.h"
#include "device/audiofiles/Q4470WaveFileIO.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

enum class Reader { kWave, kAiff, kCompressed, kByFirstByte };

struct Session {
    Reader reader = Reader::kByFirstByte;
    std::filesystem::path dir;
    std::string input;
    std::string output;
    CQ4470SampleData sample;

    Session()
    {
        if (const char* name = std::getenv("ZT5_FUZZ_AUDIO_READER")) {
            if (std::strcmp(name, "wave") == 0) reader = Reader::kWave;
            if (std::strcmp(name, "aiff") == 0) reader = Reader::kAiff;
            if (std::strcmp(name, "compressed") == 0) reader = Reader::kCompressed;
        }
        // Memory-backed when there is such a folder: the files are written on every run.
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (base / "zt5fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        input = (dir / "input").string();
        output = (dir / "output").string();
        sample.Reset();
    }
    ~Session()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Session& GetSession()
{
    static Session session;
    return session;
}

void Check(bool condition)
{
    if (!condition) __builtin_trap();
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// The bank's form after any successful read.
void CheckBankForm(const CQ4470SampleData& sample)
{
    Check(sample.GetChannels() == 2 && sample.GetBitsPerSample() == 16);
    Check(sample.GetFrameCount() == CQ4470SampleData::kCapacity && sample.HasData());
    Check(sample.GetSampleFrames() >= 0 && sample.GetSampleFrames() <= CQ4470SampleData::kCapacity);
    Check(sample.GetSampleRate() == 48000 || sample.GetSampleRate() == 44100);
    Check(sample.GetPlayLength() >= 0 && sample.GetPlayLength() <= CQ4470SampleData::kCapacity);
}

template <typename Io>
void ReadAndWriteBack(Session& session)
{
    CQ4470SampleData& sample = session.sample;
    const uint8_t* before = sample.GetData();
    const int32_t framesBefore = sample.GetSampleFrames();
    CVokFile file;
    if (!file.Open(session.input.c_str(), CVokFile::kRead | CVokFile::kBinary)) return;
    Io io;
    try {
        Check(io.Read(&sample, &file));
    } catch (const CQ4470FileException&) {
        // A failed read leaves the bank as it was.
        Check(sample.GetData() == before && sample.GetSampleFrames() == framesBefore);
        return;
    }
    CheckBankForm(sample);
    // One-shot: the writer writes what was read, not a loop of silence after it.
    sample.SetTempoMode(0);
    CVokFile out;
    if (!out.Open(session.output.c_str(), CVokFile::kWrite | CVokFile::kBinary)) return;
    Check(io.Write(&out, &sample));
}

void ImportCompressed(Session& session)
{
    CQ4470SampleData& sample = session.sample;
    const uint8_t* before = sample.GetData();
    CQ4470QuickTimeFileIO io;
    try {
        Check(io.Read(&sample, session.input.c_str()));
    } catch (const CQ4470FileException&) {
        Check(sample.GetData() == before);
        return;
    }
    CheckBankForm(sample);
    Check(sample.GetSampleRate() == 48000);
}

}  // namespace

// The compressed-audio decoder is a module the editor opens when first needed; opened here,
// before the fuzzing starts, its coverage counters are registered with the fuzzer's.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CQ4470QuickTimeFileIO::IsAvailable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Session& session = GetSession();
    Reader reader = session.reader;
    if (reader == Reader::kByFirstByte) {
        if (size == 0) return 0;
        reader = static_cast<Reader>(data[0] % 3);
        ++data;
        --size;
    }
    if (!WriteInput(session.input, data, size)) return 0;
    switch (reader) {
    case Reader::kWave:
        ReadAndWriteBack<CQ4470WaveFileIO>(session);
        break;
    case Reader::kAiff:
        ReadAndWriteBack<CQ4470AiffFileIO>(session);
        break;
    default:
        ImportCompressed(session);
        break;
    }
    return 0;
}
