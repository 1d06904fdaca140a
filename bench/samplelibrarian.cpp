// The Sample Librarian on a full bank (671,744 stereo frames), on the headless window backend
// with the editor's host, document and preview renderer:
// - a tempo step: the edit, the refreshes, the waveform's redraw and the window's composition
//   at the next frame tick; reported as a ratio to a plain min/max scan of the same frames in
//   the same run (goal: at most 2);
// - selecting a full bank: the host's bank, the refreshes, the renderer's full copy and the
//   next frame; reported as a ratio to a memcpy of the bank's 2.7 MB (goal: at most 3), with
//   the part before the frame (the refreshes and the renderer's copy) on its own.
// Each iteration times the page's work and the baseline back to back, so both see the same
// machine state.

#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "bench/support/PageBench.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"
#include "framework/windows/YmWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using pagebench::kHeight;
using pagebench::kPageTop;
using pagebench::kWidth;

// The editor's host over the headless backends with the page on a window of the editor's size
// and two full banks of noise.
class Editor {
public:
    Editor()
    {
        if (!m_editor.Ready()) return;
        for (int32_t bank = 0; bank < 2; ++bank) FillBank(Bank(bank), bank);
        m_window = new CYmWindow();
        if (!m_window->Create("samplelibrarian", 0, 0, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr)) {
            return;
        }
        m_page = new CQ4470SampleLibrarianLayer();
        if (!m_page->Create(0, kPageTop, kWidth, kHeight - kPageTop, m_window, Host().GetDataSetId())) return;
        m_window->AddLayer(m_page, false);
        m_page->Show(false);
        m_page->RefreshAll();
        Frame();
        m_ready = true;
    }
    ~Editor()
    {
        if (m_page != nullptr) {
            m_window->RemoveLayer(m_page, false);
            m_page->Destroy();
            m_page->ReleaseRef();
        }
        if (m_window != nullptr) {
            m_window->Destroy();
            m_window->ReleaseRef();
        }
    }
    bool Ready() const { return m_ready; }
    CQ4470Host& Host() { return m_editor.Host(); }
    CQ4470SampleLibrarianLayer& Page() { return *m_page; }
    CQ4470SampleData& Bank(int32_t bank) { return *Host().GetDocument()->GetSampleData(bank); }
    // One frame tick: dirty controls draw and the window composes what changed.
    void Frame() { m_window->TickLayers(30); }

private:
    static void FillBank(CQ4470SampleData& sample, int32_t seed)
    {
        sample.Reset();
        uint32_t state = 2654435761u * static_cast<uint32_t>(seed + 1);
        uint8_t* data = sample.GetData();
        for (uint64_t i = 0; i + 1 < sample.GetByteCount(); i += 2) {
            state = state * 1664525u + 1013904223u;
            data[i] = static_cast<uint8_t>(state >> 16);
            data[i + 1] = static_cast<uint8_t>(state >> 24);
        }
        sample.SetSampleFrames(CQ4470SampleData::kCapacity);
        sample.SetTempo(30.0);  // at 16 beats the play range is the whole bank
        sample.UpdateLength();
    }

    pagebench::Editor m_editor{"samplelibrarian"};
    CYmWindow* m_window = nullptr;
    CQ4470SampleLibrarianLayer* m_page = nullptr;
    bool m_ready = false;
};

// The plain scan a waveform summary cannot beat: min and max of each channel over every frame.
int64_t MinMaxScan(const CQ4470SampleData& sample)
{
    const auto* frames = reinterpret_cast<const int16_t*>(sample.GetData());
    const size_t count = static_cast<size_t>(sample.GetFrameCount());
    int16_t low[2] = {std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::max()};
    int16_t high[2] = {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::min()};
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 2; ++c) {
            const int16_t v = frames[2 * i + c];
            low[c] = std::min(low[c], v);
            high[c] = std::max(high[c], v);
        }
    }
    return int64_t{low[0]} + low[1] + high[0] + high[1];
}

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void BM_TempoStepOnAFullBank(benchmark::State& state)
{
    Editor editor;
    if (!editor.Ready()) {
        state.SkipWithError("the editor's host or page could not start");
        return;
    }
    double pageSeconds = 0;
    double scanSeconds = 0;
    bool up = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (up) {
            editor.Page().IncrementTempo();
        } else {
            editor.Page().DecrementTempo();
        }
        editor.Frame();
        const auto stepped = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(MinMaxScan(editor.Bank(0)));
        const auto scanned = std::chrono::steady_clock::now();
        up = !up;
        pageSeconds += Seconds(start, stepped);
        scanSeconds += Seconds(stepped, scanned);
        state.SetIterationTime(Seconds(start, stepped));
    }
    state.counters["minmax_scan_ms"] = 1000.0 * scanSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_minmax_scan"] = scanSeconds > 0 ? pageSeconds / scanSeconds : 0;
}
BENCHMARK(BM_TempoStepOnAFullBank)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_SelectAFullBank(benchmark::State& state)
{
    Editor editor;
    if (!editor.Ready()) {
        state.SkipWithError("the editor's host or page could not start");
        return;
    }
    CQ4470SampleData& bank = editor.Bank(0);
    std::vector<uint8_t> copy(static_cast<size_t>(bank.GetByteCount()));
    const char* buttons[2] = {samplelibrarian::kBankButtons[0], samplelibrarian::kBankButtons[1]};
    double pageSeconds = 0;
    double copySeconds = 0;
    double selectSeconds = 0;
    int next = 1;
    for (auto _ : state) {
        CYmControl* button = editor.Page().GetControlByName(buttons[next]);
        const auto start = std::chrono::steady_clock::now();
        editor.Page().SelectBank(button, next);
        const auto mid = std::chrono::steady_clock::now();
        editor.Frame();
        const auto selected = std::chrono::steady_clock::now();
        selectSeconds += Seconds(start, mid);
        std::memcpy(copy.data(), bank.GetData(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
        const auto copied = std::chrono::steady_clock::now();
        next = 1 - next;
        pageSeconds += Seconds(start, selected);
        copySeconds += Seconds(selected, copied);
        state.SetIterationTime(Seconds(start, selected));
    }
    state.counters["before_frame_ms"] = 1000.0 * selectSeconds / static_cast<double>(state.iterations());
    state.counters["bank_bytes"] = static_cast<double>(copy.size());
    state.counters["memcpy_ms"] = 1000.0 * copySeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_memcpy"] = copySeconds > 0 ? pageSeconds / copySeconds : 0;
}
BENCHMARK(BM_SelectAFullBank)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
