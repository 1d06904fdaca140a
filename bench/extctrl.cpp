// The Ext Ctrl sub-page on the headless window backend with the editor's host and document.
//
// One edit: a parameter layer writes one setup item (SetParameter), message 5 goes out and comes
// back, the controller list and the parameter layer refresh, the frame tick composes the dirty
// rectangles and the window shows them. The same run composes the whole 700 x 526 window and
// shows it; the edit is reported as a ratio to that full composition (goal: at most 1).

#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "bench/support/PageBench.h"
#include "framework/windows/YmControl.h"
#include "framework/windows/YmWindow.h"
#include "native/core/EventLoop.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using namespace pagebench;

constexpr int kSubPageTop = kPageTop + kHeaderHeight;

// A window holding the Ext Ctrl container where the Global page puts it.
class SubPage {
public:
    explicit SubPage(CQ4470Host& host)
    {
        m_window = new CYmWindow();
        m_window->Create("extctrl", 0, 0, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr);
        m_container = new CQ4470ExtCtrlContainer();
        m_container->Create(0, kSubPageTop, kWidth, kHeight - kSubPageTop, m_window, host.GetDataSetId());
        m_window->AddLayer(m_container, false);
        m_container->Show(false);
        Settle();
    }
    ~SubPage()
    {
        m_window->RemoveLayer(m_container, false);
        m_container->Destroy();
        m_container->ReleaseRef();
        m_window->Destroy();
        m_window->ReleaseRef();
        native::EventLoop::Instance().Pump();
    }
    // Posted messages delivered, then one frame tick: dirty controls draw, dirty areas compose.
    void Settle()
    {
        native::EventLoop::Instance().Pump();
        m_window->TickLayers(30);
    }
    // The window shows what was composed (the paint the invalidation asked for).
    void Paint() { native::EventLoop::Instance().Pump(); }
    void ComposeAll() { m_window->RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true); }
    CQ4470ExtCtrlContainer& Container() { return *m_container; }
    CQ4470ExtCtrlParamLayerBase* ParamPage()
    {
        return dynamic_cast<CQ4470ExtCtrlParamLayerBase*>(
            m_container->GetParamPage(m_container->GetCurrentParamPage()));
    }

private:
    CYmWindow* m_window = nullptr;
    CQ4470ExtCtrlContainer* m_container = nullptr;
};

void BM_ExtCtrlEditBesideFullComposition(benchmark::State& state)
{
    Editor editor("extctrl");
    if (!editor.Ready()) {
        state.SkipWithError("the editor's host could not start");
        return;
    }
    editor.Host().SelectExtCtrl(6);
    SubPage page(editor.Host());
    CQ4470ExtCtrlParamLayerBase* layer = page.ParamPage();
    CYmControl* number = layer != nullptr ? layer->GetControlByName("P.NoteNumber") : nullptr;
    if (number == nullptr) {
        state.SkipWithError("the switch page has no note number");
        return;
    }
    page.ComposeAll();
    page.Paint();
    double editSeconds = 0;
    double fullSeconds = 0;
    int32_t value = 60;
    for (auto _ : state) {
        value = value == 60 ? 61 : 60;
        const auto start = std::chrono::steady_clock::now();
        layer->SetParam(number, value);
        page.Settle();
        page.Paint();
        const auto editedAt = std::chrono::steady_clock::now();
        page.ComposeAll();
        page.Paint();
        const auto composedAt = std::chrono::steady_clock::now();
        editSeconds += std::chrono::duration<double>(editedAt - start).count();
        fullSeconds += std::chrono::duration<double>(composedAt - editedAt).count();
        state.SetIterationTime(std::chrono::duration<double>(editedAt - start).count());
        benchmark::ClobberMemory();
    }
    state.counters["full_composition_us"] = 1e6 * fullSeconds / static_cast<double>(state.iterations());
    state.counters["ratio_to_full_composition"] = fullSeconds > 0 ? editSeconds / fullSeconds : 0;
}
BENCHMARK(BM_ExtCtrlEditBesideFullComposition)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
