// Redrawing a page of the basic controls (buttons, on/off buttons, knobs, static and edit
// texts, 16 in all) headless: with every control dirty, and the one control a button press
// dirties, each followed by composing the window's dirty area, as the frame tick does every
// 30 ms.

#include "native/core/Clock.h"
#include "native/window/HeadlessBackend.h"
#include "native/window/InputTranslator.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "tests/controls/display/ControlsPage.h"

#include <benchmark/benchmark.h>

namespace {

// The page on a headless window, with the services its input needs.
class PageOnWindow {
public:
    PageOnWindow() : m_backend(std::make_unique<native::HeadlessBackend>()), m_install(*m_backend), m_clockInstall(m_clock)
    {
        VokMouseInit();
        VokKeyInit();
        m_ready = window.Create("Controls", 0, 0, page::kWidth, page::kHeight, CVokWindow::kStyleCaption, nullptr, nullptr) &&
                  controls.Build(window);
    }
    ~PageOnWindow()
    {
        controls.Destroy();
        window.Destroy();
        VokKeyExit();
        VokMouseExit();
    }
    bool Ready() const { return m_ready; }
    native::HeadlessWindow& Input() { return *static_cast<native::HeadlessWindow*>(window.GetNativeWindow()); }
    // What the frame tick does: every control ticks (the dirty ones draw), then the window
    // composes what they invalidated.
    void Tick()
    {
        for (CVokControl* control : controls.Controls()) control->Tick(30);
        window.FlushDirtyRects();
    }
    void Advance(uint32_t milliseconds) { m_clock.Advance(milliseconds); }

    CVokWindow window;
    page::ControlsPage controls;

private:
    std::unique_ptr<native::HeadlessBackend> m_backend;
    native::ScopedWindowBackend m_install;
    native::ManualClock m_clock{100000};
    native::ScopedClock m_clockInstall;
    bool m_ready = false;
};

void BM_RedrawPageEveryControlDirty(benchmark::State& state)
{
    PageOnWindow page;
    if (!page.Ready()) {
        state.SkipWithError("the page could not be built");
        return;
    }
    for (auto _ : state) {
        for (CVokControl* control : page.controls.Controls()) control->SetDirty(true);
        page.Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(page.controls.Controls().size()));
}
BENCHMARK(BM_RedrawPageEveryControlDirty)->Unit(benchmark::kMicrosecond);

void BM_RedrawPageAfterOneButtonPress(benchmark::State& state)
{
    PageOnWindow page;
    if (!page.Ready()) {
        state.SkipWithError("the page could not be built");
        return;
    }
    page.Tick();
    const CVokRect& rect = page.controls.button.GetRect();
    const int x = rect.left + 5;
    const int y = rect.top + 5;
    for (auto _ : state) {
        // A press and its release, each drawn by one tick; far apart, so never a double click.
        page.Advance(1000);
        page.Input().MouseDown(native::MouseButton::kLeft, x, y);
        page.Tick();
        page.Input().MouseUp(native::MouseButton::kLeft, x, y);
        page.Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RedrawPageAfterOneButtonPress)->Unit(benchmark::kMicrosecond);

}  // namespace
