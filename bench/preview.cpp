// The sample preview: one pass of the renderer over a full bank against memcpy of the same
// bytes, and the audio worker's processor time at a 10 ms period, looping a bank and playing
// silence.

#include "app/preview/Q4470AudioEngine.h"
#include "device/data/Q4470SampleData.h"
#include "native/audio/AlsaAudioOutput.h"
#include "native/audio/PulledAudioSink.h"
#include "native/core/UniqueFd.h"
#include "native/core/WakeEvent.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

namespace {

// Two 16-bit channels make 4 bytes per frame, the factor in the byte sizes of this benchmark's
// buffers.
constexpr YmAudioFormat kEditorFormat{48000, 2, 16, 4};
// Divides the bank evenly: 671,744 / 2,048 = 328 calls. With a size that leaves a remainder, the
// last call of a pass would render beyond kBankFrames and the comparison with memcpy would cover
// unequal amounts.
constexpr int32_t kPassBufferFrames = 2048;
constexpr int32_t kBankFrames = CQ4470SampleData::kCapacity;  // 671,744 frames
constexpr size_t kBankBytes = size_t{kBankFrames} * 4;        // 2,686,976 bytes

// A full bank of noise in loop mode at 73 BPM and 16 beats (631,232 frames), slices 2 and 5 off.
std::unique_ptr<CQ4470SampleData> LoopedBank()
{
    // The loop length follows from 16 beats × 60 / 73 BPM × 48,000 Hz = 631,232.9 frames, cut to
    // whole frames. It is 40,512 frames shorter than a pass over the bank, so each looped pass
    // crosses the loop's end at least once.
    auto bank = std::make_unique<CQ4470SampleData>();
    bank->Reset();
    // The fixed seed gives the same bytes in every run, so results stay comparable; the cast keeps
    // the low 8 bits of each 32-bit draw.
    std::mt19937 random(7);
    for (uint64_t i = 0; i < bank->GetByteCount(); ++i) bank->GetData()[i] = static_cast<uint8_t>(random());
    bank->SetSampleFrames(kBankFrames);
    bank->SetBeatIndex(4);
    bank->SetTempo(73.0);
    bank->SetSliceEnabled(2, 0);
    bank->SetSliceEnabled(5, 0);
    return bank;
}

void BM_PreviewPass(benchmark::State& state)
{
    native::audio::PulledAudioSink sink;  // answers the format query; nothing is started
    // Declared before the engine, so on return the engine is destroyed first, while the scope and
    // its sink still exist. The bank is likewise declared ahead of the engine that receives its
    // raw pointer.
    native::audio::ScopedAudioOutputBackend scope(sink);
    const std::unique_ptr<CQ4470SampleData> bank = LoopedBank();
    CQ4470AudioEngine engine(nullptr);
    engine.Setup(kEditorFormat, kPassBufferFrames * 4);
    engine.SetSampleData(bank.get());
    engine.Play();
    // One small buffer is overwritten by each render call, while the memcpy below writes a
    // destination as large as the bank.
    std::vector<uint8_t> buffer(kPassBufferFrames * 4);
    std::vector<uint8_t> copy(kBankBytes);

    using Clock = std::chrono::steady_clock;
    Clock::duration renderTime{};
    Clock::duration copyTime{};
    for (auto _ : state) {
        const auto begin = Clock::now();
        // Render is called directly on this thread; no output is started, so no device pacing
        // enters the time.
        for (int32_t done = 0; done < kBankFrames; done += kPassBufferFrames) {
            engine.Render(kPassBufferFrames, buffer.data());
            benchmark::DoNotOptimize(buffer.data());
        }
        const auto rendered = Clock::now();
        // Copied in the same iteration as the render, so both halves of the ratio meet the same
        // machine conditions.
        std::memcpy(copy.data(), bank->GetData(), kBankBytes);
        benchmark::DoNotOptimize(copy.data());
        // Forces the copied bytes to count as observed; otherwise the compiler could drop a memcpy
        // whose destination is not read.
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        renderTime += rendered - begin;
        copyTime += copied - rendered;
        // Read after the last timestamp, so it adds to neither sum.
        benchmark::DoNotOptimize(engine.GetPeakLevel(0));
    }
    const double renderMs = std::chrono::duration<double, std::milli>(renderTime).count();
    const double copyMs = std::chrono::duration<double, std::milli>(copyTime).count();
    const auto iterations = static_cast<double>(state.iterations());
    // The library's own iteration time spans the render and the memcpy together; this counter
    // holds the render alone.
    state.counters["pass_ms"] = renderMs / iterations;
    state.counters["memcpy_ms"] = copyMs / iterations;
    state.counters["ratio"] = copyMs > 0.0 ? renderMs / copyMs : 0.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBankBytes));
}
BENCHMARK(BM_PreviewPass)->Unit(benchmark::kMillisecond);

// A device without sound that takes one period per period, paced by a timerfd, for machines
// without a sound card.
class PacedStream final : public native::audio::AudioStream {
public:
    // The stream starts with all its periods free, so the first writes go through at once and
    // pacing sets in when they are used up.
    explicit PacedStream(const native::audio::StreamRequest& request)
        : m_timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)), m_room(request.periods),
          m_periods(request.periods)
    {
        // Computed in 64 bits because the product exceeds 32: 480 frames × 1,000,000,000 / 48,000
        // = 10,000,000 ns, or 10 ms.
        const long long period =
            static_cast<long long>(request.periodFrames) * 1000000000LL / request.format.sampleRate;
        itimerspec timing{};
        timing.it_interval.tv_sec = static_cast<time_t>(period / 1000000000LL);
        timing.it_interval.tv_nsec = static_cast<long>(period % 1000000000LL);
        // The first expiry must be set as well: a timerfd whose it_value is zero stays disarmed,
        // whatever its interval.
        timing.it_value = timing.it_interval;
        timerfd_settime(m_timer.Get(), 0, &timing, nullptr);
    }

    // Blocks until a period is free or Interrupt is called. The flag is tested before the room, so
    // a stop wins even when there is still room to write.
    native::audio::WaitResult WaitForRoom() override
    {
        while (true) {
            if (m_interrupted.load()) return native::audio::WaitResult::kStopped;
            if (m_room > 0) return native::audio::WaitResult::kReady;
            pollfd fds[2] = {{m_timer.Get(), POLLIN, 0}, {m_stop.Fd(), POLLIN, 0}};
            // A failed poll, for instance one broken off by a signal, goes back to the top and
            // tests the flag again.
            if (::poll(fds, 2, -1) < 0) continue;
            uint64_t expirations = 0;
            // Reading a timerfd returns the expiries since the last read and resets the count, so
            // periods missed by a late thread are made up. The cap keeps that within the stream's
            // size: with 2 periods, 3 expiries give room for 2.
            if ((fds[0].revents & POLLIN) != 0 && ::read(m_timer.Get(), &expirations, sizeof expirations) > 0) {
                m_room = std::min<uint64_t>(m_periods, m_room + expirations);
            }
        }
    }
    // Discards the samples and uses up one period whatever the frame count; the test keeps the
    // unsigned counter from wrapping below zero.
    native::audio::WriteResult Write(const uint8_t*, uint32_t) override
    {
        if (m_room > 0) --m_room;
        return native::audio::WriteResult::kWritten;
    }
    void Interrupt() override
    {
        // The flag is set before the signal, so a thread woken from poll finds it set when it
        // loops.
        m_interrupted = true;
        m_stop.Signal();
    }
    void Drop() override {}
    void Close() override {}

private:
    native::UniqueFd m_timer;
    native::WakeEvent m_stop;
    // Atomic because Interrupt may run on another thread than the one waiting. m_room is a plain
    // integer, so WaitForRoom and Write must stay on one thread.
    std::atomic<bool> m_interrupted{false};
    uint64_t m_room;
    uint64_t m_periods;
};

class PacedSink final : public native::audio::AudioOutputBackend {
public:
    std::string Query(const std::string&, const native::audio::StreamRequest& request) override
    {
        // An empty string means the format is accepted, which is how BM_WorkerCpu reads the ALSA
        // query too.
        return request.format.IsValid() ? std::string() : "format not supported";
    }
    std::unique_ptr<native::audio::AudioStream> Open(const std::string&, const native::audio::StreamRequest& request,
                                                     std::string*) override
    {
        return std::make_unique<PacedStream>(request);
    }
};

double ProcessCpuSeconds()
{
    // This clock adds up the processor time of all the process's threads, so it includes the
    // worker although the main thread reads it.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int MeasureSeconds()
{
    // Unset, non-numeric, zero and negative values all end up as 10 seconds, since atoi yields 0
    // for text without a number.
    const char* text = std::getenv("ZT5_BENCH_CPU_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 10;
    return seconds > 0 ? seconds : 10;
}

// The worker's share of one processor at a 10 ms period (480 frames, "AudioBufferSize" 1920):
// through ALSA's "default" device where one opens, else through the paced sink. The main thread
// sleeps meanwhile, so the process's processor time is the worker's.
void BM_WorkerCpu(benchmark::State& state)
{
    const bool looping = state.range(0) != 0;
    native::audio::StreamRequest request;
    request.format = {48000, 2, 16};
    request.periodFrames = 480;
    const bool alsa = native::audio::AlsaAudioOutputBackend().Query("default", request).empty();
    PacedSink paced;
    // Left empty when ALSA accepts the format, so the backend is replaced only for the fallback.
    // It is declared before the engine and therefore outlives it.
    std::optional<native::audio::ScopedAudioOutputBackend> scope;
    if (!alsa) scope.emplace(paced);

    const std::unique_ptr<CQ4470SampleData> bank = LoopedBank();
    CQ4470AudioEngine engine(nullptr);
    // 1,920 bytes / 4 bytes per frame = 480 frames, the same period that was put in the request
    // above.
    engine.Setup(kEditorFormat, 1920);
    engine.SetSampleData(bank.get());
    if (looping) engine.Play();

    double cpu = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        if (!engine.Start()) {
            state.SkipWithError("the output did not start");
            return;
        }
        // Both clocks are read after Start has returned, so opening the output is left out of the
        // share.
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = ProcessCpuSeconds();
        std::this_thread::sleep_for(std::chrono::seconds(MeasureSeconds()));
        cpu += ProcessCpuSeconds() - cpuBegin;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The qualified name calls the base class's Stop directly, passing over any Stop that
        // CQ4470AudioEngine declares itself.
        engine.CYmAudioEngine::Stop();
    }
    // 100 means one processor fully busy: 0.05 s of processor time over 10 s is 0.5.
    state.counters["worker_cpu_percent"] = wall > 0.0 ? 100.0 * cpu / wall : 0.0;
    state.counters["through_alsa"] = alsa ? 1 : 0;
}
// Argument 1 plays the looped bank and 0 leaves the engine unplayed. One iteration is enough, as
// each already sleeps for the whole measuring time; real time is used because the sleeping main
// thread consumes hardly any processor time.
BENCHMARK(BM_WorkerCpu)->ArgName("looping")->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
