// Drawing a whole sample bank (671,744 stereo 16-bit frames) into the application's 351 x 126
// waveform view with its column bitmap (1913 frames a column), beside std::minmax_element over
// the same 1,343,488 samples: the ratio of the two in one run is the figure to watch (goal: at
// most 2). Also the list's redraw of 4 dirty cells beside a redraw of all 30.

#include "controls/list/VokCtrlList.h"
#include "controls/variants/Q4470ControlWaveGraph.h"
#include "device/data/Q4470SampleData.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kViewWidth = 351;
constexpr int kViewHeight = 126;

// A full bank of noise shaped by a slow envelope, so columns differ.
CQ4470SampleData& FullBank()
{
    static CQ4470SampleData* bank = [] {
        auto* sample = new CQ4470SampleData();
        sample->Reset();
        sample->SetSampleFrames(CQ4470SampleData::kCapacity);
        sample->SetTempoMode(0);
        sample->UpdateLength();
        std::mt19937 random(5);
        std::uniform_int_distribution<int> noise(-32768, 32767);
        for (int f = 0; f < CQ4470SampleData::kCapacity; ++f) {
            const int envelope = 1 + (f / 997) % 64;
            for (int c = 0; c < 2; ++c) sample->SetSample(f, c, noise(random) * envelope / 64);
        }
        return sample;
    }();
    return *bank;
}

// The view's vertical gradient, one column wide.
std::unique_ptr<CVokBmp> ColumnBitmap()
{
    auto bitmap = std::make_unique<CVokBmp>();
    bitmap->Create(1, kViewHeight);
    for (int y = 0; y < kViewHeight; ++y)
        bitmap->SetPixel(0, y, 0xFF000000u | static_cast<uint32_t>(y * 2) << 16 | static_cast<uint32_t>(255 - y * 2) << 8);
    return bitmap;
}

struct WaveView {
    WaveView()
    {
        WaveGraphDescriptor d;
        d.width = kViewWidth;
        d.height = kViewHeight;
        d.waveColour = 0xFFFFFFFF;
        graph.Create(&d, 0, 19, nullptr);
        graph.SetColumnBitmap(column.get(), false);
        graph.SetSampleData(&FullBank(), false);
        graph.Show(false);
    }
    void Draw()
    {
        graph.SetDirty(true);
        graph.Draw(&context);
    }
    std::unique_ptr<CVokBmp> column = ColumnBitmap();
    CQ4470ControlWaveGraph graph;
    CVokOffscreenContext context{kViewWidth, kViewHeight};
};

std::pair<int16_t, int16_t> MinMaxElement(const CQ4470SampleData& bank)
{
    const auto* samples = reinterpret_cast<const int16_t*>(bank.GetData());
    const size_t count = static_cast<size_t>(bank.GetFrameCount()) * 2;
    const auto [low, high] = std::minmax_element(samples, samples + count);
    return {*low, *high};
}

void BM_WaveGraphFullBank(benchmark::State& state)
{
    WaveView view;
    for (auto _ : state) {
        view.Draw();
        benchmark::DoNotOptimize(view.context.GetBitmap()->Pixels());
    }
    state.counters["frames/column"] = view.graph.GetSamplesPerPixel();
}
BENCHMARK(BM_WaveGraphFullBank)->Unit(benchmark::kMillisecond);

void BM_MinMaxElementFullBank(benchmark::State& state)
{
    const CQ4470SampleData& bank = FullBank();
    for (auto _ : state) benchmark::DoNotOptimize(MinMaxElement(bank));
}
BENCHMARK(BM_MinMaxElementFullBank)->Unit(benchmark::kMillisecond);

// Both timed alternately in the same run; the counter "ratio" is drawing / minmax_element.
void BM_WaveGraphToMinMaxRatio(benchmark::State& state)
{
    WaveView view;
    const CQ4470SampleData& bank = FullBank();
    using Clock = std::chrono::steady_clock;
    Clock::duration drawing{};
    Clock::duration scanning{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view.Draw();
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(MinMaxElement(bank));
        const auto t2 = Clock::now();
        drawing += t1 - t0;
        scanning += t2 - t1;
    }
    const double draw = std::chrono::duration<double, std::milli>(drawing).count();
    const double scan = std::chrono::duration<double, std::milli>(scanning).count();
    state.counters["draw_ms"] = benchmark::Counter(draw / static_cast<double>(state.iterations()));
    state.counters["minmax_ms"] = benchmark::Counter(scan / static_cast<double>(state.iterations()));
    state.counters["ratio"] = scan > 0.0 ? draw / scan : 0.0;
}
BENCHMARK(BM_WaveGraphToMinMaxRatio)->Unit(benchmark::kMillisecond);

// A 5 x 6 list of 30 items in 8 x 8 glyphs, drawn with state.range(0) dirty items.
void BM_ListRedraw(benchmark::State& state)
{
    auto font = std::make_unique<CVokBmp>();
    font->Create(8, 8 * 128);
    for (int y = 0; y < 8 * 128; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 3 == 0) font->SetPixel(x, y, 0xFFFFFFFF);
    VokListParameters p;
    p.width = 300;
    p.height = 120;
    p.normalFont = font.get();
    p.columns = 5;
    p.rows = 6;
    p.marginX = 2;
    p.marginY = 2;
    p.textX = 2;
    p.selectedColour = 0xFF203080;
    CVokCtrlList list;
    list.Create(&p, 0, 12);
    for (int i = 0; i < 30; ++i) list.AddItem(("Sample " + std::to_string(i)).c_str());
    list.Show(false);
    CVokOffscreenContext context(300, 120);
    list.Draw(&context);
    const int dirty = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < dirty; ++i) list.GetItem(i * 30 / dirty)->dirty = true;
        list.Draw(&context);
        benchmark::DoNotOptimize(context.GetBitmap()->Pixels());
    }
    state.counters["cells"] = list.GetCellsDrawn();
}
BENCHMARK(BM_ListRedraw)->Arg(4)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
