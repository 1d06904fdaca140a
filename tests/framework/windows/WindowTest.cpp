/*
 * Checks the window's life from creation to closing, the order and timing of its ticks, and how it
 * keeps its two layer lists, the framework's and the platform's, in step. Tests build recording
 * layers, add them to a window and fire the frame timer by hand; a manual clock decides the
 * elapsed time that each layer logs. Painted results are read back from the native headless
 * window, where they arrive only after a flush and a paint.
 */
#include "framework/support/FrameworkFixture.h"
#include "platform/graphics/VokBmp.h"

#include <gtest/gtest.h>

namespace {

using fw::FrameworkFixture;
using fw::Log;
using fw::RecordingContainer;
using fw::RecordingLayer;

// Fixture with one created window and no layers beyond the root. Layers belong to the test body,
// so those still alive at its end are deleted before TearDown empties and deletes the window.
class Windows : public FrameworkFixture {
protected:
    // Makes a layer for the fixture's window without adding it; the test lists it where and when
    // it needs to.
    std::unique_ptr<RecordingLayer> Layer(const std::string& name, int x = 0, int y = 0, int w = 50, int h = 40)
    {
        auto layer = std::make_unique<RecordingLayer>(name, log);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // layer, so a failure is recorded and the run goes on.
        EXPECT_TRUE(layer->Create(x, y, w, h, window.get()));
        layer->Show(false);
        return layer;
    }
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        window = MakeWindow();
    }
    void TearDown() override
    {
        window->RemoveAllLayers(false);
        window.reset();
        FrameworkFixture::TearDown();
    }
    std::unique_ptr<CYmWindow> window;
};

TEST_F(Windows, CreateRegistersAndStartsTheHostsFrameTimer)
{
    EXPECT_TRUE(window->IsRegistered());
    EXPECT_TRUE(window->IsTimerRunning());
    // The window count belongs to the application's message manager class, hence the cast.
    EXPECT_EQ(static_cast<CYmMessageManagerApp*>(GetYmMessageManager())->WindowCount(), 1u);
    EXPECT_EQ(window->GetDirtyMode(), 1);
    EXPECT_EQ(window->GetPlatformWindow(), window.get());
}

TEST_F(Windows, EveryLayerContainerChildrenIncludedTicksOncePerTickWithTheElapsedTime)
{
    auto plain = Layer("plain");
    RecordingContainer container("box", log);
    ASSERT_TRUE(container.Create(0, 0, 700, 526, window.get()));
    auto child1 = Layer("child1");
    auto child2 = Layer("child2");
    // A container within a container, so that the tick has to reach the grandchild through two
    // levels. Neither container shows up in the log, because RecordingContainer records messages
    // but not ticks.
    RecordingContainer inner("inner", log);
    ASSERT_TRUE(inner.Create(0, 0, 100, 100, window.get()));
    auto grandchild = Layer("grandchild");
    ASSERT_TRUE(window->AddLayer(plain.get(), false));
    ASSERT_TRUE(window->AddLayer(&container, false));
    ASSERT_TRUE(container.AddLayer(child1.get(), false));
    ASSERT_TRUE(container.AddLayer(&inner, false));
    ASSERT_TRUE(inner.AddLayer(grandchild.get(), false));
    ASSERT_TRUE(container.AddLayer(child2.get(), false));

    clock.Advance(30);
    Tick(*window);
    // Each tick passes the time since the one before, so the second reports 45 and not 75.
    clock.Advance(45);
    Tick(*window);
    EXPECT_EQ(log, (Log{"plain tick 30", "child1 tick 30", "grandchild tick 30", "child2 tick 30", "plain tick 45",
                        "child1 tick 45", "grandchild tick 45", "child2 tick 45"}));
}

TEST_F(Windows, FirstTickIsTimedFromTheWindowsConstruction)
{
    auto layer = Layer("L");
    window->AddLayer(layer.get(), false);
    // Taken off the fixture's window so that it can be listed in the fresh one.
    window->RemoveAllLayers(false);
    auto fresh = std::make_unique<CYmWindow>();
    // The clock moves between construction and Create; timing from Create would give a first tick
    // of 0.
    clock.Advance(12);
    ASSERT_TRUE(fresh->Create("fresh", 0, 0, 100, 100, 0, nullptr, nullptr));
    fresh->AddLayer(layer.get(), false);
    Tick(*fresh);
    EXPECT_EQ(log, (Log{"L tick 12"}));
    fresh->RemoveAllLayers(false);
}

TEST_F(Windows, SuspendedFlushAccumulatesAndTheNextTickShowsAll)
{
    CVokBmp background;
    ASSERT_TRUE(background.Create(50, 40));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) background.SetPixel(x, y, 0xFF2040C0);
    }
    auto first = Layer("first", 0, 0);
    auto second = Layer("second", 100, 100);
    first->SetBackground(&background);
    second->SetBackground(&background);
    window->AddLayer(first.get(), false);
    window->AddLayer(second.get(), false);
    // Settles the first display, so that what follows comes from the two invalidations alone.
    Tick(*window);
    Native(*window).PaintNow();

    window->SetFlushSuspended(true);
    first->Invalidate(false);
    Tick(*window);
    second->Invalidate(false);
    Tick(*window);
    // Suspension holds back only the flush: ticks go on painting the layers, and their areas
    // gather in the dirty list, one for each layer.
    EXPECT_EQ(first->backgroundPaints, 1);
    EXPECT_EQ(second->backgroundPaints, 1);
    EXPECT_EQ(window->GetDirtyList().size(), 2u);
    Native(*window).PaintNow();
    // The colour is in the layer's image but has not reached the native window.
    EXPECT_NE(Native(*window).PixelAt(10, 10) & 0xFFFFFF, 0x2040C0u);

    window->SetFlushSuspended(false);
    Tick(*window);
    EXPECT_TRUE(window->GetDirtyList().empty());
    Native(*window).PaintNow();
    EXPECT_EQ(Native(*window).PixelAt(10, 10) & 0xFFFFFF, 0x2040C0u);
    // The second layer covers 100,100 to 150,140, so this point shows that both areas came out in
    // the single tick.
    EXPECT_EQ(Native(*window).PixelAt(110, 110) & 0xFFFFFF, 0x2040C0u);
}

TEST_F(Windows, LayerIsListedOnce)
{
    auto layer = Layer("L");
    EXPECT_TRUE(window->AddLayer(layer.get(), false));
    EXPECT_FALSE(window->AddLayer(layer.get(), false));
    EXPECT_FALSE(window->AddLayer(nullptr, false));
    EXPECT_EQ(window->GetYmLayers().size(), 1u);
    EXPECT_EQ(window->GetLayers().size(), 2u);  // the root layer and this one
    EXPECT_TRUE(window->RemoveLayer(layer.get(), false));
    EXPECT_FALSE(window->RemoveLayer(layer.get(), false));
}

TEST_F(Windows, ReplaceLayerKeepsThePlaceInBothLists)
{
    auto a = Layer("a");
    auto b = Layer("b");
    auto c = Layer("c");
    window->AddLayer(a.get(), false);
    window->AddLayer(b.get(), false);
    // The new layer takes index 0 from the old one and b stays behind it; removing and adding
    // would have put c last.
    EXPECT_TRUE(window->ReplaceLayer(a.get(), c.get(), false));
    EXPECT_EQ(window->GetYmLayers(), (std::vector<CYmWindowLayer*>{c.get(), b.get()}));
    EXPECT_EQ(window->GetLayers(), (std::vector<CVokWindowLayer*>{window->GetRootLayer(), c.get(), b.get()}));
    // The first layer is no longer listed, so there is no place to take over.
    EXPECT_FALSE(window->ReplaceLayer(a.get(), c.get(), false));
}

TEST_F(Windows, TickSkipsALayerThatAnEarlierLayerRemoved)
{
    auto victim = Layer("victim");
    class Remover : public RecordingLayer {
    public:
        using RecordingLayer::RecordingLayer;
        void Tick(uint32_t elapsed) override
        {
            RecordingLayer::Tick(elapsed);
            // Runs during the window's tick, before the victim's turn, as the remover is listed
            // first.
            GetYmWindow()->RemoveLayer(target, false);
        }
        CYmWindowLayer* target = nullptr;
    } remover("remover", log);
    ASSERT_TRUE(remover.Create(0, 0, 10, 10, window.get()));
    remover.target = victim.get();
    window->AddLayer(&remover, false);
    window->AddLayer(victim.get(), false);
    Tick(*window);
    // The manual clock has not moved since the window was constructed, so the elapsed time is 0.
    EXPECT_EQ(log, (Log{"remover tick 0"}));
}

TEST_F(Windows, CloseIsAgreedOnlyByARegisteredWindow)
{
    // Never created and so never registered, which makes it refuse to close.
    CYmWindow never;
    EXPECT_FALSE(never.OnClose());
    EXPECT_TRUE(window->OnClose());
    // A request from the native side goes all the way: the native window is gone, the timer has
    // stopped and the manager's count falls from 1 to 0.
    Native(*window).RequestClose();
    EXPECT_EQ(window->GetNativeWindow(), nullptr);
    EXPECT_TRUE(window->IsUnregistered());
    EXPECT_FALSE(window->IsTimerRunning());
    EXPECT_EQ(static_cast<CYmMessageManagerApp*>(GetYmMessageManager())->WindowCount(), 0u);
}

TEST_F(Windows, LayerDeletedWhileListedLeavesTheWindow)
{
    auto layer = Layer("L");
    window->AddLayer(layer.get(), false);
    // Deleted without RemoveLayer, so the layer itself has to leave both lists.
    layer.reset();
    EXPECT_TRUE(window->GetYmLayers().empty());
    EXPECT_EQ(window->GetLayers().size(), 1u);  // the root layer
    // A pointer left behind would be used here.
    Tick(*window);
}

TEST_F(Windows, LayerMayOutliveItsWindow)
{
    auto other = MakeWindow("other");
    RecordingLayer layer("L", log);
    ASSERT_TRUE(layer.Create(0, 0, 10, 10, other.get()));
    other->AddLayer(&layer, false);
    // The window goes first while the layer is still listed. It must clear the layer's pointer to
    // it, because the layer is destroyed only at the end of the test.
    other.reset();
    EXPECT_EQ(layer.GetWindow(), nullptr);
}

// A plain test without the fixture, since the fixture would supply the application and host that
// must be absent here.
TEST(YmWindow, WithoutAnApplicationCreateMakesNothing)
{
    native::HeadlessBackend backend;
    // The backend stands in for the fixture's during this scope; the window is declared last and
    // so is destroyed before it.
    native::ScopedWindowBackend installed(backend);
    CYmWindow window;
    EXPECT_FALSE(window.Create("none", 0, 0, 100, 100, 0, nullptr, nullptr));
    EXPECT_EQ(window.GetNativeWindow(), nullptr);
    EXPECT_FALSE(window.IsRegistered());
    EXPECT_FALSE(window.IsTimerRunning());
}

}  // namespace
