// Saving and loading a full all-data file (four full banks, about 10.8 MB) beside plain
// fwrite / fread of the same bytes, timed alternately in the same run. The counter "ratio" is
// our time over the plain one.

#include "device/data/Q4470AllData.h"
#include "platform/VokFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One temporary directory per instance, removed with its contents when the instance goes out of
// scope. Copying is deleted because two owners would each remove the same tree.
class CScratchDir {
public:
    CScratchDir()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable buffer; the string then
        // holds the real directory name.
        std::string pattern = (std::filesystem::temp_directory_path() / "zt5bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
    }
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;
    ~CScratchDir()
    {
        std::error_code ignored;
        // The error_code overload reports a failed removal through its argument instead of
        // throwing out of the destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string File(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::unique_ptr<CQ4470AllData> FullDocument()
{
    auto data = std::make_unique<CQ4470AllData>();
    // A linear congruential generator with a fixed start, so every run saves the same samples. It
    // carries on from bank to bank and wraps modulo 2^32. The high half goes to channel 0 and the
    // low half to channel 1: the first step gives 1015568748, which is 15496 and 22892.
    uint32_t x = 1;
    for (int bank = 0; bank < 4; ++bank) {
        CQ4470SampleData* sample = data->GetSampleData(bank);
        sample->SetTempoMode(0);
        sample->SetSampleFrames(CQ4470SampleData::kCapacity);
        for (int32_t frame = 0; frame < CQ4470SampleData::kCapacity; ++frame) {
            x = x * 1664525u + 1013904223u;
            sample->SetSample(frame, 0, static_cast<int16_t>(x >> 16));
            sample->SetSample(frame, 1, static_cast<int16_t>(x));
        }
    }
    return data;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool SaveDocument(CQ4470AllData& data, const std::string& path)
{
    CVokFile file;
    // The chain stops at the first failure. Close belongs to the result, so an error that shows up
    // only on closing still counts as a failed save.
    return file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary) && data.SaveFile(&file) && file.Close();
}

// Takes the size from the position at the end of the file. A file that can't be opened and a short
// read both come back as an empty vector.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        std::fclose(f);
    }
    return bytes;
}

void BM_SaveAllData(benchmark::State& state)
{
    CScratchDir dir;
    auto data = FullDocument();
    const std::string ours = dir.File("ours.t5a");
    const std::string plain = dir.File("plain.t5a");
    // One untimed save supplies the exact bytes that the plain fwrite repeats in the loop.
    SaveDocument(*data, ours);
    const std::vector<uint8_t> bytes = ReadAll(ours);
    double ourTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        if (!SaveDocument(*data, ours)) state.SkipWithError("save failed");
        const double ourTime = Seconds(start);
        // The clock restarts here, so neither span includes the other. Both cover open, write and
        // close.
        start = Clock::now();
        std::FILE* f = std::fopen(plain.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        plainTotal += Seconds(start);
        ourTotal += ourTime;
        state.SetIterationTime(ourTime);
    }
    // Total over total, not a mean of per-pass ratios: 12 ms against 10 ms gives 1.2.
    state.counters["ratio"] = ourTotal / plainTotal;
    state.counters["plain_ms"] = plainTotal * 1000.0 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_SaveAllData)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadAllData(benchmark::State& state)
{
    CScratchDir dir;
    auto data = FullDocument();
    const std::string path = dir.File("ours.t5a");
    SaveDocument(*data, path);
    // Built once outside the loop, so constructing the document isn't timed; each pass loads into
    // the same object.
    auto document = std::make_unique<CQ4470AllData>();
    std::vector<uint8_t> buffer(ReadAll(path).size());
    double ourTotal = 0;
    double plainTotal = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        {
            // The inner block destroys the file object before the clock is read, so its teardown
            // counts in our time as fclose does in the plain one.
            CVokFile file;
            if (!file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary) || !document->LoadFile(&file)) {
                state.SkipWithError("load failed");
            }
        }
        const double ourTime = Seconds(start);
        start = Clock::now();
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // Using the result keeps the compiler from treating the read as unneeded.
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
        plainTotal += Seconds(start);
        ourTotal += ourTime;
        state.SetIterationTime(ourTime);
    }
    state.counters["ratio"] = ourTotal / plainTotal;
    state.counters["plain_ms"] = plainTotal * 1000.0 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size()));
}
BENCHMARK(BM_LoadAllData)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
