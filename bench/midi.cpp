// The MIDI input assembler on the largest dump, and 7-in-8 packing beside memcpy.

#include "device/midi/MidiInputAssembler.h"
#include "device/midi/SevenBitPacking.h"
#include "framework/core/YmUtilities.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int32_t kLargestPcm = 671744 * 4;        // 2,686,976 bytes
// 3070830 is the packed size of kLargestPcm: one extra byte for each group of 7, the last partial
// group included, so 2,686,976 + 383,854. The other 10 bytes surround that data.
constexpr size_t kLargestDump = 10 + 3070830;      // 3,070,840 bytes

// Only adds up what arrives, so the time measured is nearly all the assembler's. The byte total
// lets the benchmark check its result.
class CountingSink : public CMidiInputAssembler::Sink {
public:
    void OnShortMessage(int32_t, const uint8_t*) override { ++shortMessages; }
    void OnSysExProgress(int32_t count, const uint8_t*) override { progress += count; }
    void OnSysExMessage(std::vector<uint8_t>& message, int32_t, const uint8_t*) override
    {
        bytes += message.size();
    }
    size_t shortMessages = 0;
    size_t progress = 0;
    size_t bytes = 0;
};

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed, uint8_t mask)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    // Mask 0x7F clears the top bit, so no random byte can pass for a MIDI status byte; 0xFF keeps
    // the full range.
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random()) & mask;
    return bytes;
}

// The largest dump with a clock or active-sensing byte about every 100 bytes, and the sizes of
// the reads it arrives in (1 to 4096 bytes).
struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<size_t> pieces;
};

Stream MakeStream()
{
    std::mt19937 random(42);
    std::vector<uint8_t> dump = RandomBytes(kLargestDump, 1, 0x7F);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    Stream stream;
    // Room for 2% more bytes, about twice the 1% expected to be inserted, so growing the vector is
    // unlikely.
    stream.bytes.reserve(dump.size() + dump.size() / 50);
    for (uint8_t byte : dump) {
        // Real-time bytes may legally appear inside a system exclusive message, so the assembler
        // has to lift them out without breaking the dump.
        if (random() % 100 == 0) stream.bytes.push_back((random() & 1) ? 0xF8 : 0xFE);
        stream.bytes.push_back(byte);
    }
    for (size_t at = 0; at < stream.bytes.size();) {
        // At least 1, so the loop always advances, and never more than what is left.
        size_t piece = std::min<size_t>(stream.bytes.size() - at, 1 + random() % 4096);
        stream.pieces.push_back(piece);
        at += piece;
    }
    return stream;
}

void AssembleLargestDump(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles on an
    // iteration count; the stream is built once.
    static const Stream stream = MakeStream();
    CountingSink sink;
    CMidiInputAssembler assembler(sink);
    for (auto _ : state) {
        const uint8_t* at = stream.bytes.data();
        for (size_t piece : stream.pieces) {
            assembler.Feed(at, piece);
            at += piece;
        }
        benchmark::DoNotOptimize(sink.bytes);
    }
    // The total must match exactly: 3 iterations need 9,212,520 bytes. A lost dump byte or a
    // real-time byte left in a message would both show up here.
    if (sink.bytes != kLargestDump * state.iterations()) state.SkipWithError("the dump did not arrive whole");
    state.SetBytesProcessed(static_cast<int64_t>(stream.bytes.size()) * state.iterations());
}
BENCHMARK(AssembleLargestDump)->Unit(benchmark::kMillisecond);

void PackLargestSample(benchmark::State& state)
{
    std::vector<uint8_t> pcm = RandomBytes(kLargestPcm, 2, 0xFF);
    std::vector<uint8_t> packed(static_cast<size_t>(SevenBitPackedSize(kLargestPcm)));
    for (auto _ : state) {
        SevenBitPack(packed.data(), pcm.data(), kLargestPcm);
        benchmark::DoNotOptimize(packed.data());
        benchmark::ClobberMemory();
    }
    // Counts PCM bytes, not packed ones, as unpacking and memcpy do, so the three rates compare
    // directly.
    state.SetBytesProcessed(int64_t{kLargestPcm} * state.iterations());
}
BENCHMARK(PackLargestSample)->Unit(benchmark::kMillisecond);

void UnpackLargestSample(benchmark::State& state)
{
    // Packed data has only 7 bits per byte, hence the 0x7F mask.
    std::vector<uint8_t> packed = RandomBytes(static_cast<size_t>(SevenBitPackedSize(kLargestPcm)), 3, 0x7F);
    std::vector<uint8_t> pcm(kLargestPcm);
    for (auto _ : state) {
        SevenBitUnpack(pcm.data(), packed.data(), kLargestPcm);
        benchmark::DoNotOptimize(pcm.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t{kLargestPcm} * state.iterations());
}
BENCHMARK(UnpackLargestSample)->Unit(benchmark::kMillisecond);

// The same bytes copied, for scale.
void MemcpyLargestSample(benchmark::State& state)
{
    std::vector<uint8_t> source = RandomBytes(kLargestPcm, 4, 0xFF);
    std::vector<uint8_t> destination(kLargestPcm);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t{kLargestPcm} * state.iterations());
}
BENCHMARK(MemcpyLargestSample)->Unit(benchmark::kMillisecond);

}  // namespace
