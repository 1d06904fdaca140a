// A framework window on GTK against a real X server (Xvfb in the test runs): its frame timer is
// a GLib timeout that ticks the layers with the real elapsed time, and a broadcast sent from a
// worker thread arrives on the user-interface thread.

#include "framework/application/YmAccessors.h"
#include "framework/application/YmApplication.h"
#include "framework/application/YmHost.h"
#include "framework/application/YmMessageManager.h"
#include "framework/windows/YmWindow.h"
#include "framework/windows/YmWindowLayer.h"
#include "native/core/EventLoop.h"
#include "native/ui/Gtk.h"
#include "native/window/GtkBackend.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

// The checks run left to right, so with DISPLAY unset or empty the answer is false and GTK is not
// initialised at all.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0' && native::EnsureGtk();
}

// Runs the loop until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    // The steady clock keeps the limit right even if the system time is changed while waiting.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // The condition is tested before the deadline, so one that already holds succeeds without
    // pumping, even with no time left.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        native::EventLoop::Instance().Pump();
        // The short sleep keeps the wait from using a whole processor while nothing is due.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class Host : public CYmHost {
public:
    int GetTimerInterval() override { return 30; }
};

class Application : public CYmApplication {
public:
    using CYmApplication::SetHost;
};

// Stands in for a real layer and notes each tick and message it is given; the flag tells only
// about the latest message.
class RecordingLayer : public CYmWindowLayer {
public:
    void Tick(uint32_t elapsed) override
    {
        elapsedTimes.push_back(elapsed);
        // The base class still gets the tick, so recording does not replace the layer's ordinary
        // work.
        CYmWindowLayer::Tick(elapsed);
    }
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        messages.push_back(message.type);
        onUiThread = native::EventLoop::Instance().IsUiThread();
        return false;
    }
    std::vector<uint32_t> elapsedTimes;
    std::vector<int> messages;
    bool onUiThread = false;
};

class YmWindowOnGtk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp here, but GoogleTest still calls TearDown, which sees from the empty
        // gtk pointer that there is nothing to undo.
        if (!HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        gtk = std::make_unique<native::ScopedWindowBackend>(native::GetGtkBackend());
        VokMouseInit();
        VokKeyInit();
        host = new Host();
        application.SetHost(host);
        ASSERT_TRUE(host->Create());
        ASSERT_TRUE(window.Create("framework", 60, 60, 700, 526, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, 700, 526, &window));
        layer.Show(false);
        ASSERT_TRUE(window.AddLayer(&layer, false));
        window.Show();
    }
    void TearDown() override
    {
        if (gtk == nullptr) return;
        window.RemoveAllLayers(false);
        layer.Destroy();
        window.Destroy();
        // The condition never holds, so this pumps for the full 50 ms and lets events left by the
        // destroyed window be handled while the host still exists.
        PumpUntil([] { return false; }, 50);
        // The application lets go of the host before its reference is released, so it is not left
        // with a stale pointer.
        application.SetHost(nullptr);
        host->Destroy();
        host->ReleaseRef();
        VokKeyExit();
        VokMouseExit();
    }

    // Declared first and therefore destroyed last: the backend stays installed while the layer,
    // the window and the application are destructed.
    std::unique_ptr<native::ScopedWindowBackend> gtk;
    Application application;
    Host* host = nullptr;
    CYmWindow window;
    RecordingLayer layer;
};

TEST_F(YmWindowOnGtk, GlibTimerTicksTheLayersWithTheRealElapsedTime)
{
    ASSERT_TRUE(window.IsTimerRunning());
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return layer.elapsedTimes.size() >= 10; })) << "the frame timer never ticked";
    const auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    uint64_t total = 0;
    // The first tick may cover time from before start was taken, so it is left out; ten ticks give
    // nine intervals to add up.
    for (size_t i = 1; i < layer.elapsedTimes.size(); ++i) {
        EXPECT_GT(layer.elapsedTimes[i], 0u);
        total += layer.elapsedTimes[i];
    }
    // The ticks after the first add up to no more than the time that passed.
    EXPECT_LE(total, static_cast<uint64_t>(wall.count()) + 5);
}

TEST_F(YmWindowOnGtk, BroadcastFromAWorkerThreadArrivesOnTheUserInterfaceThread)
{
    std::thread worker([] {
        HostMessage message;
        InitYmMessage(message, 42);
        GetYmMessageManager()->SendMessageToAll(message, nullptr);
    });
    // The worker has ended before the loop is pumped, so delivery cannot depend on the sending
    // thread still being alive.
    worker.join();
    ASSERT_TRUE(PumpUntil([&] { return !layer.messages.empty(); })) << "the broadcast never arrived";
    // Comparing the whole list also catches a broadcast delivered twice.
    EXPECT_EQ(layer.messages, (std::vector<int>{42}));
    EXPECT_TRUE(layer.onUiThread);
}

}  // namespace
