// The first show of the Program Memory page and of the Global page's settings (header and
// settings sub-page): every skin bitmap the page uses decoded (by the skin's own PNG loader, as
// the resource manager does on first use), the controls built from their records, the texts
// filled from the document and the whole 700 x 526 window composed, on the headless window
// backend with the editor's host and document. The same run decodes the same PNGs with
// libpng's simplified API alone; each page's time is reported as a ratio to that bare decode
// (goal: at most 1.5). The resource manager's cache stays filled between the runs (the fonts
// hold its bitmaps), so the decode is timed on fresh bitmaps of the same names.

#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "bench/support/PageBench.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/windows/YmWindow.h"
#include "native/Resources.h"
#include "platform/graphics/VokBmp.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pagebench;

// One window holding the page's layers for one first show; everything goes again at the end.
class Shown {
public:
    explicit Shown(CQ4470Host& host) : m_host(host)
    {
        m_window = new CYmWindow();
        m_window->Create("pages", 0, 0, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr);
    }
    ~Shown()
    {
        for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
            m_window->RemoveLayer(*it, false);
            (*it)->Destroy();
            (*it)->ReleaseRef();
        }
        m_window->Destroy();
        m_window->ReleaseRef();
    }
    template <typename Layer>
    Layer* Add(int y, int height)
    {
        auto* layer = new Layer();
        layer->Create(0, y, kWidth, height, m_window, m_host.GetDataSetId());
        m_window->AddLayer(layer, false);
        layer->Show(false);
        layer->OnYmAddLayer(false);
        m_layers.push_back(layer);
        return layer;
    }
    void Compose()
    {
        m_window->TickLayers(30);
        m_window->RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true);
    }

private:
    CQ4470Host& m_host;
    CYmWindow* m_window = nullptr;
    std::vector<CYmWindowLayer*> m_layers;
};

void ShowProgramMemory(CQ4470Host& host)
{
    Shown shown(host);
    shown.Add<CQ4470ProgramMemoryLayer>(kPageTop, kHeight - kPageTop);
    shown.Compose();
}

void ShowGlobalSettings(CQ4470Host& host)
{
    Shown shown(host);
    shown.Add<CQ4470GlobalLayer>(kPageTop, kHeaderHeight);
    shown.Add<CQ4470GlobalGlobalLayer>(kPageTop + kHeaderHeight, kHeight - kPageTop - kHeaderHeight);
    shown.Compose();
}

// The names of the skin bitmaps decoded so far.
std::vector<std::string> DecodedBitmaps()
{
    std::vector<std::string> names;
    CYmResourceManager* resources = GetYmResourceManager();
    if (resources == nullptr) return names;
    int32_t count = 0;
    int32_t rowLength = 0;
    const char* table = resources->GetBitmapTable(count, rowLength);
    for (int32_t row = 0; table != nullptr && row < count; ++row) {
        if (resources->IsLoaded(row)) names.emplace_back(table + static_cast<size_t>(row) * rowLength);
    }
    return names;
}

// The skin's own decode of the bitmaps, into fresh bitmaps.
size_t DecodeAsTheSkinDoes(const std::vector<std::string>& names)
{
    size_t decoded = 0;
    for (const std::string& name : names) {
        CVokBmp bitmap;
        decoded += bitmap.LoadPngResource(name.c_str()) ? 1 : 0;
    }
    return decoded;
}

// libpng's simplified API alone over the embedded PNGs, into BGRA as the skin is kept.
size_t DecodeBare(const std::vector<std::string>& names, std::vector<uint8_t>& pixels)
{
    size_t bytes = 0;
    for (const std::string& name : names) {
        const std::span<const unsigned char> data = native::FindResource("PNG", name);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (data.empty() || !png_image_begin_read_from_memory(&image, data.data(), data.size())) continue;
        image.format = PNG_FORMAT_BGRA;
        pixels.resize(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
        png_image_free(&image);
        bytes += pixels.size();
    }
    return bytes;
}

using ShowPage = void (*)(CQ4470Host&);

void RunFirstShow(benchmark::State& state, ShowPage show)
{
    Editor editor("pages");
    if (!editor.Ready()) {
        state.SkipWithError("the editor's host could not start");
        return;
    }
    // One show to learn which bitmaps the page uses.
    show(editor.Host());
    const std::vector<std::string> names = DecodedBitmaps();
    std::vector<uint8_t> pixels;
    double pageSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DecodeAsTheSkinDoes(names));
        show(editor.Host());
        const auto shownAt = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(DecodeBare(names, pixels));
        const auto decodedAt = std::chrono::steady_clock::now();
        pageSeconds += std::chrono::duration<double>(shownAt - start).count();
        bareSeconds += std::chrono::duration<double>(decodedAt - shownAt).count();
        state.SetIterationTime(std::chrono::duration<double>(shownAt - start).count());
    }
    state.counters["bitmaps"] = static_cast<double>(names.size());
    state.counters["bare_decode_ms"] = 1000.0 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_bare_decode"] = bareSeconds > 0 ? pageSeconds / bareSeconds : 0;
}

void BM_FirstShowProgramMemory(benchmark::State& state)
{
    RunFirstShow(state, ShowProgramMemory);
}
BENCHMARK(BM_FirstShowProgramMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FirstShowGlobalSettings(benchmark::State& state)
{
    RunFirstShow(state, ShowGlobalSettings);
}
BENCHMARK(BM_FirstShowGlobalSettings)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
