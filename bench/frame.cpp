// One full frame of the editor's window: a tool bar layer on BG_MainToolBar and a page layer on
// BG_SampleLibrarian with 60 small controls drawing frames of skin strips, everything invalid;
// one frame tick repaints both backgrounds, draws every control and composes the 700 x 526 root.
// The same run measures one pixman OVER of 700 x 526 and reports the frame's cost as a ratio
// to it.
//
// With ZT5_IDLE_SECONDS set and an X display (xvfb-run), BM_IdleTicking shows the same window
// on GTK, lets it tick untouched for that many seconds and reports the process's CPU time over
// the wall time (getrusage): a clean tick composes nothing.

#include "framework/application/YmAccessors.h"
#include "framework/application/YmApplication.h"
#include "framework/application/YmHost.h"
#include "framework/managers/Q4470ResourceManager.h"
#include "framework/windows/YmControl.h"
#include "framework/windows/YmWindow.h"
#include "framework/windows/YmWindowLayer.h"
#include "native/core/EventLoop.h"
#include "native/core/NestedLoop.h"
#include "native/ui/Gtk.h"
#include "native/window/GtkBackend.h"
#include "native/window/HeadlessBackend.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokControl.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <dlfcn.h>
#include <pixman.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 526;
constexpr int kToolBarHeight = 87;
// Laid out by Frame as 10 columns by 6 rows.
constexpr int kControlCount = 60;

class BenchHost : public CYmHost {
public:
    int GetTimerInterval() override { return 30; }
};

// Makes SetHost publicly callable, so that Frame can install its host and take it out again.
class BenchApplication : public CYmApplication {
public:
    using CYmApplication::SetHost;
};

// A small control that draws one frame of a vertical skin strip, chosen by its value.
class StripControl : public CVokControl, public CYmControl {
public:
    // Refuses a missing or empty strip and a frame count of zero or less before dividing by it.
    // The control takes its size from one frame: a strip 80 pixels high with 4 frames gives a
    // control 20 high.
    bool Create(int x, int y, int id, CVokBmp* strip, int frames)
    {
        if (strip == nullptr || strip->IsEmpty() || frames <= 0) return false;
        BeginCreate(this, nullptr);
        m_strip = strip;
        m_frameHeight = strip->GetHeight() / frames;
        CVokRect rect;
        return CVokControl::Create(rect.Set(x, y, x + strip->GetWidth(), y + m_frameHeight), id, 0);
    }
    void Draw(CVokDrawContext* context) override
    {
        if (context == nullptr) return;
        // The mask limits the value to frames 0 to 3, which matches the 4 frames Frame passes to
        // Create. With frames 20 high, value 6 selects frame 2 and reads the strip from y = 40.
        context->DrawBitmap(GetRect(), m_strip, 0, (CVokControl::GetValue() & 3) * m_frameHeight);
    }

private:
    // Borrowed: the control never frees the strip, so the strip has to outlive it.
    CVokBmp* m_strip = nullptr;
    int m_frameHeight = 0;
};

// The window with its two layers, on whatever backend is installed.
struct Frame {
    BenchApplication application;
    BenchHost* host = nullptr;
    std::unique_ptr<CYmWindow> window;
    std::unique_ptr<CYmWindowLayer> toolBar;
    std::unique_ptr<CYmWindowLayer> page;
    // Set only at the end of the constructor. Any early return leaves it false with some members
    // possibly null, so callers check it before touching the window or the layers.
    bool ready = false;

    Frame()
    {
        host = new BenchHost();
        application.SetHost(host);
        // The resource manager is acquired before the first GetYmBitmap call, which comes in
        // MakeLayer.
        if (!host->Create() || !CQ4470ResourceManager::Acquire()) return;
        window = std::make_unique<CYmWindow>();
        if (!window->Create("frame", 40, 40, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr)) return;
        // The two layers tile the window without overlap: 87 rows of tool bar and 439 of page make
        // 526.
        toolBar = MakeLayer(0, 0, kToolBarHeight, "BG_MainToolBar");
        page = MakeLayer(0, kToolBarHeight, kHeight - kToolBarHeight, "BG_SampleLibrarian");
        if (toolBar == nullptr || page == nullptr) return;
        const char* strips[] = {"ButtonMemory1", "ButtonMemory2", "ButtonMemory3", "ButtonMemory4",
                                "ButtonMemory5", "ButtonMemory6", "ButtonMemory7", "ButtonMemory8"};
        for (int i = 0; i < kControlCount; ++i) {
            auto* control = new StripControl();
            // Index 37 lands in column 7, row 3, at x = 488, y = 232, and uses strip 5,
            // ButtonMemory6. The last column starts at x = 624 and the last row at y = 360.
            const int column = i % 10;
            const int row = i / 10;
            if (!control->Create(12 + column * 68, 40 + row * 64, i, GetYmBitmap(strips[i % 8]), 4) ||
                !page->AddControl(control, false)) {
                // A control that failed to be created or added has no layer to look after it, so
                // its reference is dropped here.
                control->ReleaseRef();
                return;
            }
            control->CYmControl::SetListener(page.get());
            control->Show(false);
        }
        window->Show();
        ready = true;
    }
    // Undoes the constructor from the inside out: layers leave the window before they are
    // destroyed, the window goes next, and the resource manager is released only once nothing is
    // left that draws its bitmaps. The host goes last, after the application has let go of it. The
    // window may be null if the constructor returned early; resetting an empty pointer does
    // nothing.
    ~Frame()
    {
        if (window != nullptr) window->RemoveAllLayers(false);
        page.reset();
        toolBar.reset();
        window.reset();
        CQ4470ResourceManager::Release();
        application.SetHost(nullptr);
        host->Destroy();
        host->ReleaseRef();
    }
    // Needs the window to exist already. On failure it returns null and the half-made layer is
    // destroyed with the local pointer; on success the caller owns the layer, while the window is
    // only given a raw pointer.
    std::unique_ptr<CYmWindowLayer> MakeLayer(int x, int y, int height, const char* background)
    {
        auto layer = std::make_unique<CYmWindowLayer>();
        layer->SetBackground(GetYmBitmap(background));
        if (!layer->Create(x, y, kWidth, height, window.get()) || !window->AddLayer(layer.get(), false)) return nullptr;
        layer->Show(false);
        layer->Invalidate(false);
        return layer;
    }
    void InvalidateAll()
    {
        toolBar->Invalidate(false);
        page->Invalidate(false);
    }
};

// pixman comes with cairo; its entry points are looked up at run time.
struct Pixman {
    // decltype takes just the function's type from the header and never evaluates the name, so the
    // program needs no direct link to pixman.
    decltype(&pixman_image_create_bits) createBits = nullptr;
    decltype(&pixman_image_composite32) composite = nullptr;
    decltype(&pixman_image_unref) unref = nullptr;
    Pixman()
    {
        // A real call into cairo makes the program depend on that library, so it and the pixman it
        // uses are loaded when the global lookup below runs.
        cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
        createBits = reinterpret_cast<decltype(createBits)>(dlsym(RTLD_DEFAULT, "pixman_image_create_bits"));
        composite = reinterpret_cast<decltype(composite)>(dlsym(RTLD_DEFAULT, "pixman_image_composite32"));
        unref = reinterpret_cast<decltype(unref)>(dlsym(RTLD_DEFAULT, "pixman_image_unref"));
    }
    // dlsym gives null for a symbol it can't find, and all three are needed to run and clean up a
    // measurement.
    bool Available() const { return createBits != nullptr && composite != nullptr && unref != nullptr; }
};

// The mean time of one premultiplied OVER of 700 x 526 (a layer of opaque, clear and partly
// covered bands onto an opaque image), in nanoseconds; 0 without pixman.
double PixmanOverNanoseconds()
{
    const Pixman pixman;
    if (!pixman.Available()) return 0;
    // A fixed seed gives the same pixels in every run.
    std::mt19937 random(7);
    std::vector<uint32_t> source(size_t{kWidth} * kHeight);
    std::vector<uint32_t> target(size_t{kWidth} * kHeight, 0xFF405060u);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Diagonal bands in blocks of 40 by 30: 0 is opaque, 1 is clear, and 2 and 3 have
            // random alpha. Pixel (100, 45) gives 2 + 1 = 3, so it is partly covered.
            const int band = (x / 40 + y / 30) % 4;
            const uint32_t a = band == 0 ? 255 : band == 1 ? 0 : (random() & 0xFF);
            // Scaling by alpha keeps the colour premultiplied, never above a: 200 at alpha 128
            // becomes 100.
            const uint32_t c = (random() & 0xFF) * a / 255;
            source[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = a << 24 | c << 16 | c << 8 | c;
        }
    }
    // The images use the vectors' memory without owning it, so both vectors must stay alive and
    // unresized until the unref calls. The stride is in bytes, 2800 per row.
    pixman_image_t* src = pixman.createBits(PIXMAN_a8r8g8b8, kWidth, kHeight, source.data(), kWidth * 4);
    pixman_image_t* dst = pixman.createBits(PIXMAN_a8r8g8b8, kWidth, kHeight, target.data(), kWidth * 4);
    constexpr int kWarmUp = 20;
    constexpr int kRuns = 300;
    // Untimed passes first, so that page faults and cold caches don't weigh on the mean.
    for (int i = 0; i < kWarmUp; ++i) pixman.composite(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i) pixman.composite(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(target.data());
    pixman.unref(dst);
    pixman.unref(src);
    return std::chrono::duration<double, std::nano>(elapsed).count() / kRuns;
}

// Each iteration builds the images again and composites 320 times, so the benchmark's own time is
// not that of one OVER; read the over_us counter, which averages the per-call means.
void BM_PixmanOver700x526(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) total += PixmanOverNanoseconds();
    state.counters["over_us"] = total / static_cast<double>(state.iterations()) / 1000.0;
}
BENCHMARK(BM_PixmanOver700x526)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullFrame(benchmark::State& state)
{
    native::HeadlessBackend backend;
    // Installed before Frame is declared, so the window is created on this backend and destroyed
    // while it is still installed.
    native::ScopedWindowBackend installed(backend);
    Frame frame;
    if (!frame.ready) {
        state.SkipWithError("the frame could not be built");
        return;
    }
    const double over = PixmanOverNanoseconds();
    frame.window->OnTimer();  // the first frame decodes the skins
    // A separate clock beside the library's own, because the ratio needs the frame time as a
    // number here.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame.InvalidateAll();
        frame.window->OnTimer();
        benchmark::ClobberMemory();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const double perFrame = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(state.iterations());
    state.counters["frame_us"] = perFrame / 1000.0;
    state.counters["pixman_over_us"] = over / 1000.0;
    // Left out when pixman is unavailable, since the divisor would be 0. A frame of 900 us against
    // an OVER of 300 us gives 3.
    if (over > 0) state.counters["ratio_to_over"] = perFrame / over;
    // Delivers what the ticks queued while the window still exists.
    native::EventLoop::Instance().Pump();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

// A frame tick with nothing changed: the cost of idling.
void BM_CleanTick(benchmark::State& state)
{
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installed(backend);
    Frame frame;
    if (!frame.ready) {
        state.SkipWithError("the frame could not be built");
        return;
    }
    // This tick uses up the invalidation left by building the layers, so the ticks in the loop
    // find nothing dirty.
    frame.window->OnTimer();
    for (auto _ : state) {
        frame.window->OnTimer();
        benchmark::ClobberMemory();
    }
    native::EventLoop::Instance().Pump();
}
BENCHMARK(BM_CleanTick)->Unit(benchmark::kMicrosecond);

// User plus system time of the whole process, all threads included, in seconds.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_IdleTicking(benchmark::State& state)
{
    const char* seconds = std::getenv("ZT5_IDLE_SECONDS");
    const char* display = std::getenv("DISPLAY");
    // The environment is tested first, so GTK is not started unless both variables are set.
    if (seconds == nullptr || display == nullptr || display[0] == '\0' || !native::EnsureGtk()) {
        state.SkipWithError("set ZT5_IDLE_SECONDS and run under xvfb-run");
        return;
    }
    // atof returns 0 for text that isn't a number, which the lower bound turns into 1 second.
    const double duration = std::max(1.0, std::atof(seconds));
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Frame frame;
    if (!frame.ready) {
        state.SkipWithError("the frame could not be built");
        return;
    }
    for (auto _ : state) {
        // Let the window appear and draw its first frame before measuring.
        for (int i = 0; i < 50; ++i) {
            // Fifty rounds of 10 ms, so at least half a second.
            native::EventLoop::Instance().Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        native::NestedLoop loop;
        const double cpuBefore = CpuSeconds();
        const auto wallBefore = std::chrono::steady_clock::now();
        // Run blocks this thread until Quit, so a second thread sleeps for the duration and ends
        // the loop. It holds loop by reference and must be joined before loop goes out of scope.
        std::thread stopper([&loop, duration] {
            std::this_thread::sleep_for(std::chrono::duration<double>(duration));
            loop.Quit();
        });
        loop.Run();
        stopper.join();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        // 0.05 s of CPU over 5 s of wall time reads 1. Several busy threads can push it above 100.
        state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpuBefore) / wall;
        state.counters["wall_s"] = wall;
    }
}
BENCHMARK(BM_IdleTicking)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
