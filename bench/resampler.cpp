// Converting the largest 44.1 kHz sample bank (617,164 stereo frames) to 48 kHz: the editor's
// converter with each of its kernels, and libsoxr's high-quality setting (16-bit and float
// interleaved) on the same input in the same run. "SideBySide" times all three in every iteration
// and reports our time over each of libsoxr's. Every conversion includes building its filter.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "device/resampler/SampleRateConversion.h"

#if defined(ZT5_HAVE_SOXR)
#include <soxr.h>
#endif

namespace {

// At 160/147 this comes to about 671,743.1 output frames, just within a bank of 671,744; one more
// input frame would give 671,744.2.
constexpr uint64_t kBankFrames = 617164;

// A deterministic stand-in for music: a few tones across the band plus white noise, peaking near
// half of full scale.
const std::vector<int16_t>& BankInput()
{
    // Built on the first call and shared afterwards. The benchmarks call this function before
    // their loops so that the generation is not timed.
    static const std::vector<int16_t> input = [] {
        std::vector<int16_t> samples(2 * kBankFrames);
        uint32_t noise = 12345;
        const double step = 2.0 * std::numbers::pi / 44100.0;
        for (uint64_t i = 0; i < kBankFrames; ++i) {
            // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits.
            noise = noise * 1664525u + 1013904223u;
            // Drops the low 8 bits, the least random ones in such a generator, and maps the
            // remaining 24-bit value 0..16,777,215 to -1 up to just under 1.
            const double hiss = (static_cast<int32_t>(noise >> 8) - (1 << 23)) / double(1 << 23);
            // The factor 2π/44,100 is already in t, so the numbers multiplied by t below are
            // frequencies in hertz, all under the 22,050 Hz limit of the input rate.
            const double t = static_cast<double>(i) * step;
            const double left = 6000.0 * std::sin(110.0 * t) + 3000.0 * std::sin(2500.0 * t) +
                                1500.0 * std::sin(15000.0 * t) + 800.0 * hiss;
            const double right = 5000.0 * std::sin(220.0 * t) + 3000.0 * std::sin(7000.0 * t) +
                                 1000.0 * std::sin(19500.0 * t) + 800.0 * hiss;
            // The amplitudes add up to at most 11,300 on the left and 9,800 on the right, so the
            // rounded values fit 16 bits without clipping. Raising them needs a new check of these
            // sums.
            samples[2 * i] = static_cast<int16_t>(std::lrint(left));
            samples[2 * i + 1] = static_cast<int16_t>(std::lrint(right));
        }
        return samples;
    }();
    return input;
}

std::vector<int16_t>& BankOutput()
{
    // Interleaved stereo, hence twice the frame count. Our converter and libsoxr's 16-bit run
    // share this buffer and overwrite each other's result.
    static std::vector<int16_t> output(2 * FsConvertedFrameCount(kBankFrames));
    return output;
}

void ConvertOurs(FsKernel kernel)
{
    std::vector<int16_t>& output = BankOutput();
    uint64_t written = 0;
    // The capacity is passed in frames, not samples, so the interleaved size is halved.
    FsConvert44100To48000(BankInput().data(), kBankFrames, output.data(), output.size() / 2,
                          &written, {}, kernel);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
}

void BM_Zt5Converter(benchmark::State& state, FsKernel kernel)
{
    // Checked before any conversion, because running a kernel whose instructions the processor
    // lacks would end the whole benchmark program.
    if (!CFsConverter::IsKernelAvailable(kernel)) {
        state.SkipWithError("this processor lacks the kernel's instruction set");
        return;
    }
    // Called for its side effect: the input is generated here instead of inside the first timed
    // conversion.
    BankInput();
    for (auto _ : state)
        ConvertOurs(kernel);
    // Items are input frames, so the reported rate divided by 44,100 tells how many times faster
    // than real time the conversion runs.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBankFrames));
}
// Auto leaves the choice of kernel to the converter; the three rows after it each request a
// particular one.
BENCHMARK_CAPTURE(BM_Zt5Converter, Auto, FsKernel::kAuto)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zt5Converter, Avx2Fma, FsKernel::kAvx2Fma)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zt5Converter, Sse2, FsKernel::kSse2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Zt5Converter, Portable, FsKernel::kPortable)->Unit(benchmark::kMillisecond);

// The scalar reference: one running sum per output, the path the kernels are checked against.
void BM_Zt5ConverterReference(benchmark::State& state)
{
    const std::vector<int16_t>& input = BankInput();
    // This path takes one float array per channel, so the bank is split and scaled up front,
    // outside the timing.
    std::vector<float> left(kBankFrames), right(kBankFrames);
    for (uint64_t i = 0; i < kBankFrames; ++i) {
        left[i] = input[2 * i] / 32767.0f;
        right[i] = input[2 * i + 1] / 32767.0f;
    }
    const uint64_t outputs = FsConvertedFrameCount(kBankFrames);
    std::vector<float> outLeft(outputs), outRight(outputs);
    for (auto _ : state) {
        // Made anew in each iteration so that building the filter is timed, as it is for the other
        // conversions.
        CFsConverter converter(2, CFsConverter::kModeScalar);
        converter.SetAttenuation(120.0);
        // 160 / 147 is 48,000 / 44,100 in lowest terms.
        converter.Setup(15361, 44100, 22050, 160, 147);
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        const size_t written = converter.Process(in, out, kBankFrames);
        // Flush continues where Process stopped: the frames already written offset both channels
        // alike. The two calls together must stay within the frame count the output arrays were
        // sized for.
        float* tail[2] = {outLeft.data() + written, outRight.data() + written};
        converter.Flush(tail);
        benchmark::DoNotOptimize(outLeft.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBankFrames));
}
// A fixed three iterations replace the library's own search for a suitable count.
BENCHMARK(BM_Zt5ConverterReference)->Unit(benchmark::kMillisecond)->Iterations(3);

#if defined(ZT5_HAVE_SOXR)

void ConvertSoxrInt16()
{
    std::vector<int16_t>& output = BankOutput();
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t written = 0;
    // The one-shot call sets up and discards a resampler each time, so filter design is part of
    // the measured time. Lengths are frames per channel, and the final null keeps libsoxr's
    // default runtime settings.
    soxr_error_t error = soxr_oneshot(44100, 48000, 2, BankInput().data(), kBankFrames, nullptr,
                                      output.data(), output.size() / 2, &written, &io, &quality,
                                      nullptr);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
}

void BM_SoxrHqInt16(benchmark::State& state)
{
    BankInput();
    for (auto _ : state)
        ConvertSoxrInt16();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBankFrames));
}
BENCHMARK(BM_SoxrHqInt16)->Unit(benchmark::kMillisecond);

// Float interleaved input and output; the input is converted once, outside the timing.
struct SoxrFloatBuffers {
    // Interleaved stereo like the 16-bit bank, with 32,767 scaled to 1.0.
    std::vector<float> input;
    std::vector<float> output;
};

SoxrFloatBuffers& FloatBuffers()
{
    // Built once from the same samples as the 16-bit input, so both libsoxr variants convert the
    // same signal.
    static SoxrFloatBuffers buffers = [] {
        const std::vector<int16_t>& samples = BankInput();
        SoxrFloatBuffers made{std::vector<float>(samples.size()),
                              std::vector<float>(2 * FsConvertedFrameCount(kBankFrames))};
        for (size_t i = 0; i < samples.size(); ++i)
            made.input[i] = samples[i] / 32767.0f;
        return made;
    }();
    return buffers;
}

void ConvertSoxrFloat()
{
    SoxrFloatBuffers& buffers = FloatBuffers();
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    size_t written = 0;
    soxr_error_t error = soxr_oneshot(44100, 48000, 2, buffers.input.data(), kBankFrames, nullptr,
                                      buffers.output.data(), buffers.output.size() / 2, &written,
                                      &io, &quality, nullptr);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(buffers.output.data());
    benchmark::ClobberMemory();
}

void BM_SoxrHqFloat(benchmark::State& state)
{
    // Also generates the 16-bit bank it is made from, so neither step falls into the first timed
    // conversion.
    FloatBuffers();
    for (auto _ : state)
        ConvertSoxrFloat();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBankFrames));
}
BENCHMARK(BM_SoxrHqFloat)->Unit(benchmark::kMillisecond);

// The three conversions in every iteration, in turn starting with a different one; counters in
// milliseconds and our time over each libsoxr variant's.
void BM_SideBySide(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    FloatBuffers();
    // The position in this array is also the index into elapsed, and the counters below rely on
    // it: 0 is ours, 1 libsoxr's 16-bit run, 2 its float run.
    void (*const conversions[3])() = {[] { ConvertOurs(FsKernel::kAuto); }, ConvertSoxrInt16,
                                      ConvertSoxrFloat};
    double elapsed[3] = {0.0, 0.0, 0.0};
    size_t first = 0;
    for (auto _ : state) {
        for (size_t turn = 0; turn < 3; ++turn) {
            // With first at 1 the order is 1, 2, 0. Over three iterations each conversion runs
            // once in each place, so none always inherits the caches left by the same predecessor.
            const size_t which = (first + turn) % 3;
            const Clock::time_point start = Clock::now();
            conversions[which]();
            elapsed[which] += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        first = (first + 1) % 3;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["zt5_ms"] = elapsed[0] / iterations;
    state.counters["soxr_hq_int16_ms"] = elapsed[1] / iterations;
    state.counters["soxr_hq_float_ms"] = elapsed[2] / iterations;
    // Below 1 our converter is the faster one: 20 ms against 25 ms gives 0.8. The test avoids
    // dividing by zero when nothing was timed.
    state.counters["ratio_int16"] = elapsed[1] > 0.0 ? elapsed[0] / elapsed[1] : 0.0;
    state.counters["ratio_float"] = elapsed[2] > 0.0 ? elapsed[0] / elapsed[2] : 0.0;
}
// The library's own time for this benchmark is that of all three conversions together; the
// counters separate them.
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(3.0);

#endif

}  // namespace
