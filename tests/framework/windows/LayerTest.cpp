/*
 * Checks how a window layer keeps its controls and how it turns input into enter, leave, click and
 * drag reports, and how containers carry their child layers. Input enters through the headless
 * window and passes by way of the platform window to the layer and its probe controls; the
 * recording layer writes what reaches it to the shared log. Painting is checked through bitmap
 * pixels and draw counters, mostly after a tick fired by hand. Controls taken off a layer are
 * released by the test, since the layer no longer owns them.
 */
#include "framework/support/FrameworkFixture.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <gtest/gtest.h>

namespace {

using fw::FrameworkFixture;
using fw::Log;
using fw::ProbeControl;
using fw::RecordingContainer;
using fw::RecordingLayer;

// Fixture with one window and one recording layer of the same size, already listed in the window.
// The log is shared with layers that a test adds, so the order of entries shows the order of calls
// across layers.
class Layers : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        window = MakeWindow();
        layer = std::make_unique<RecordingLayer>("page", log);
        ASSERT_TRUE(layer->Create(0, 0, 700, 526, window.get()));
        layer->Show(false);
        ASSERT_TRUE(window->AddLayer(layer.get(), false));
    }
    void TearDown() override
    {
        // The layer is taken off the window before it is deleted, and both go before the base
        // fixture drops the host.
        window->RemoveAllLayers(false);
        layer.reset();
        window.reset();
        FrameworkFixture::TearDown();
    }
    // Controls of 40 by 20 in a row, named n0, n1, ...; the layer owns them.
    std::vector<ProbeControl*> AddControls(int count, int kind = 1)
    {
        std::vector<ProbeControl*> controls;
        for (int i = 0; i < count; ++i) {
            auto* control = new ProbeControl(kind);
            CVokRect rect;
            // The controls start 50 apart: n0 covers x 10 to 50, n1 60 to 100 and n2 110 to 150,
            // all at y 10 to 30. The pointer positions in the tests rely on these numbers, and the
            // gaps of 10 belong to the layer.
            rect.Set(10 + 50 * i, 10, 50 + 50 * i, 30);
            EXPECT_TRUE(control->Create(rect, i, ("n" + std::to_string(i)).c_str()));
            EXPECT_TRUE(layer->AddControl(control, false));
            // Qualified because the widget base has a listener of its own; this sets the one of
            // the framework base.
            control->CYmControl::SetListener(layer.get());
            control->Show(false);
            controls.push_back(control);
        }
        return controls;
    }
    native::HeadlessWindow& Input() { return Native(*window); }

    std::unique_ptr<CYmWindow> window;
    std::unique_ptr<RecordingLayer> layer;
};

TEST_F(Layers, NamesFollowTheControlsAfterARemovalInTheMiddle)
{
    std::vector<ProbeControl*> controls = AddControls(5);
    // Taking out index 2 of five moves n3 from 3 to 2 and n4 from 4 to 3.
    ASSERT_TRUE(layer->RemoveControl(controls[2], false));
    struct Case {
        const char* name;
        ProbeControl* control;
        int index;
    };
    for (const Case& c : {Case{"n0", controls[0], 0}, Case{"n1", controls[1], 1}, Case{"n2", nullptr, -1},
                          Case{"n3", controls[3], 2}, Case{"n4", controls[4], 3}}) {
        // The cast picks the CYmControl part of an object with two bases; for the removed n2 it
        // stays null.
        EXPECT_EQ(layer->GetControlByName(c.name), static_cast<CYmControl*>(c.control)) << c.name;
        if (c.control != nullptr) {
            EXPECT_EQ(layer->IndexOfWidget(c.control), c.index) << c.name;
        }
    }
    // The lookup distinguishes upper and lower case.
    EXPECT_EQ(layer->GetControlByName("N3"), nullptr);
    // After the removal the layer no longer owns the control, so the test gives up the reference.
    controls[2]->ReleaseRef();
}

TEST_F(Layers, RemovingWithRedrawWipesTheControlFromTheImageAndTheWindow)
{
    std::vector<ProbeControl*> controls = AddControls(2);
    CVokBmp* image = layer->GetImage()->GetBitmap();
    for (int y = 10; y < 30; ++y) {
        // The pixels are set by hand because the probe's Draw only counts. The fill runs from x 10
        // to 99 and so covers both controls and the gap between them.
        for (int x = 10; x < 100; ++x) image->SetPixel(x, y, 0xFF112233u);  // both as drawn
    }
    ASSERT_TRUE(layer->RemoveControl(controls[0], true));
    EXPECT_EQ(image->GetPixel(10, 10), 0u);
    // The right and bottom edges are exclusive: a control from 10,10 to 50,30 has its last pixel
    // at 49,29.
    EXPECT_EQ(image->GetPixel(49, 29), 0u);
    EXPECT_EQ(image->GetPixel(60, 10), 0xFF112233u);  // the other control stays
    // The root layer's image must be wiped too, or the removed control would stay visible in the
    // window. The mask leaves out the top byte and compares the colour alone.
    EXPECT_EQ(window->GetRootLayer()->GetImage()->GetBitmap()->GetPixel(20, 20) & 0x00FFFFFFu, 0u);
    // Without redraw the image is left for the owner.
    ASSERT_TRUE(layer->RemoveControl(controls[1], false));
    EXPECT_EQ(image->GetPixel(60, 10), 0xFF112233u);
    controls[0]->ReleaseRef();
    controls[1]->ReleaseRef();
}

TEST_F(Layers, FirstOfTwoControlsWithOneNameIsFound)
{
    std::vector<ProbeControl*> controls = AddControls(2);
    // Names need not be unique; the lookup takes the first match in the order of the list.
    controls[1]->CYmControl::SetName("n0");
    EXPECT_EQ(layer->GetControlByName("n0"), static_cast<CYmControl*>(controls[0]));
}

TEST_F(Layers, HoverHighlightFindsTheControlByItsWidgetAfterARemoval)
{
    std::vector<ProbeControl*> controls = AddControls(3);
    // n2 keeps its place on the layer but moves from index 2 to 1, so the hover must find it by
    // its widget and not by the old index.
    ASSERT_TRUE(layer->RemoveControl(controls[1], false));
    controls[1]->ReleaseRef();
    Input().MouseMove(120, 20);  // over n2, now at index 1
    EXPECT_TRUE(controls[2]->IsHighlighted());
    EXPECT_FALSE(controls[0]->IsHighlighted());
    // Moving straight from one control to another reports the leave of the old one before the
    // enter of the new one.
    Input().MouseMove(20, 20);
    Input().MouseMove(600, 400);  // the layer's own area
    EXPECT_EQ(log, (Log{"page enter n2", "page leave n2", "page enter n0", "page leave n0"}));
    EXPECT_FALSE(controls[0]->IsHighlighted());
    EXPECT_EQ(layer->GetHoveredIndex(), -1);
}

// A move relative to the press point, and whether it is far enough to start a drag.
struct DragCase {
    int dx, dy;
    bool drags;
};

class LayerDrags : public Layers, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LayerDrags, PressThatTravelsSixPixelsStartsOneDragThenClicks)
{
    ProbeControl* control = AddControls(1)[0];
    // Entering the control writes to the log, which is why it is cleared after the press.
    Input().MouseMove(20, 15);
    Input().MouseDown(native::MouseButton::kLeft, 20, 15);
    ASSERT_TRUE(control->Captured());
    log.clear();
    Input().MouseMove(20 + GetParam().dx, 15 + GetParam().dy);
    // A shorter move leaves the press alone: nothing is logged, the capture stays, and the real
    // release gives the click.
    if (!GetParam().drags) {
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(control->Captured());
        Input().MouseUp(native::MouseButton::kLeft, 20 + GetParam().dx, 15 + GetParam().dy);
        EXPECT_EQ(log, (Log{"page clicked n0"}));
        return;
    }
    // The press point in the control's coordinates; the click follows the drag at once.
    EXPECT_EQ(log, (Log{"page drag n0 10,5", "page clicked n0"}));
    // The probe counts a click only for a release while captured, so the accepted drag has sent it
    // a release although the mouse button was never let go.
    EXPECT_EQ(control->clicks, 1);
    EXPECT_FALSE(control->Captured());
    EXPECT_FALSE(layer->IsPressed());
    // Further moves start nothing.
    Input().MouseMove(40, 25);
    // The press is over, so this longer move adds neither a drag nor a click to the two entries.
    EXPECT_EQ(log.size(), 2u);
}

// The travel is the sum of both distances without their sign: 5,0 and 0,-5 give 5 and stay clicks,
// while 3,3 and -6,0 give 6 and drag. A straight-line distance would make 3,3 only about 4.2.
INSTANTIATE_TEST_SUITE_P(Moves, LayerDrags,
                         ::testing::Values(DragCase{5, 0, false}, DragCase{0, -5, false}, DragCase{3, 3, true},
                                           DragCase{-6, 0, true}));

TEST_F(Layers, RefusedDragKeepsThePressedControlCaptured)
{
    ProbeControl* control = AddControls(1)[0];
    layer->dragResult = false;
    Input().MouseMove(20, 15);
    Input().MouseDown(native::MouseButton::kLeft, 20, 15);
    // Ten pixels are enough for a drag, but the layer's refusal leaves the press as it was, so the
    // click waits for the real release.
    Input().MouseMove(30, 15);
    EXPECT_TRUE(control->Captured());
    EXPECT_EQ(control->clicks, 0);
    Input().MouseUp(native::MouseButton::kLeft, 30, 15);
    EXPECT_EQ(control->clicks, 1);
}

TEST_F(Layers, ValueRequestsOfButtonsBecomeClicks)
{
    ProbeControl* button = AddControls(1, 1)[0];
    // Kind 0 is not a button, so its value request must not become a click.
    auto* knob = new ProbeControl(0);
    CVokRect rect;
    ASSERT_TRUE(knob->Create(rect.Set(300, 10, 340, 50), 1, "knob"));
    layer->AddControl(knob, false);
    layer->OnValueChange(button, 1);
    layer->OnValueChange(knob, 5);
    // This widget was never added to the layer, so its request finds no control and is dropped.
    CVokControl stranger;
    layer->OnValueChange(&stranger, 1);
    EXPECT_EQ(log, (Log{"page clicked n0"}));
}

TEST_F(Layers, InvalidTwiceRepaintsTheBackgroundOnce)
{
    CVokBmp background;
    ASSERT_TRUE(background.Create(700, 526));
    layer->SetBackground(&background);
    std::vector<ProbeControl*> controls = AddControls(2);
    Tick(*window);
    // The first tick may already draw the controls, so later draws are counted from here.
    const int drawn = controls[0]->draws;
    // Without the immediate flag the layer is only marked; both marks are served by one repaint in
    // the next tick.
    layer->Invalidate(false);
    layer->Invalidate(false);
    EXPECT_EQ(layer->backgroundPaints, 0);
    Tick(*window);
    EXPECT_EQ(layer->backgroundPaints, 1);
    // The controls painted over draw again in the same tick.
    EXPECT_EQ(controls[0]->draws, drawn + 1);
    Tick(*window);
    EXPECT_EQ(layer->backgroundPaints, 1);
    // With the flag set the background is painted within the call, so the count rises without a
    // tick and no mark is left behind.
    layer->Invalidate(true);
    EXPECT_EQ(layer->backgroundPaints, 2);
    EXPECT_FALSE(layer->IsInvalid());
}

TEST_F(Layers, ClickOnTheLayersOwnAreaTakesTheKeyFocusFromItsControls)
{
    ProbeControl* control = AddControls(1)[0];
    control->TakeKeyFocus(0);
    ASSERT_TRUE(control->HasKeyFocus());
    // The point lies outside n0, so the layer itself receives the click.
    Input().Click(native::MouseButton::kLeft, 600, 400);
    EXPECT_FALSE(control->HasKeyFocus());
}

TEST_F(Layers, CloseDeletesTheControlsAndRemembersItWasClosed)
{
    AddControls(3);
    EXPECT_TRUE(layer->IsOpen());
    // Closing also empties the control list, so the test must not use its three controls
    // afterwards.
    EXPECT_TRUE(layer->Close());
    EXPECT_FALSE(layer->IsOpen());
    EXPECT_TRUE(layer->IsClosed());
    EXPECT_EQ(layer->GetControlCount(), 0);
    EXPECT_TRUE(layer->GetControls().empty());
}

TEST_F(Layers, WidgetThatDestroysItselfLeavesTheLayersLists)
{
    std::vector<ProbeControl*> controls = AddControls(3);
    // The widget goes away by itself, without RemoveControl. The layer must still drop it from its
    // lists, which moves n2 from index 2 to 1.
    controls[1]->Destroy();
    EXPECT_EQ(layer->GetControlCount(), 2);
    EXPECT_EQ(layer->GetControlByName("n2"), static_cast<CYmControl*>(controls[2]));
    EXPECT_EQ(layer->IndexOfWidget(controls[2]), 1);
    controls[1]->ReleaseRef();
}

TEST_F(Layers, CreateNeedsAWindowWithAPlatformWindow)
{
    RecordingLayer lonely("lonely", log);
    EXPECT_FALSE(lonely.Create(0, 0, 10, 10, nullptr));
    // Constructed but never created, so it has no platform window; the layer must refuse it just
    // as it refuses null.
    CYmWindow unmade;
    EXPECT_FALSE(lonely.Create(0, 0, 10, 10, &unmade));
    EXPECT_FALSE(lonely.IsCreated());
}

TEST_F(Layers, ContainerRemovedAndReaddedKeepsItsChildrenInOrder)
{
    RecordingContainer container("box", log);
    ASSERT_TRUE(container.Create(0, 0, 700, 526, window.get()));
    EXPECT_EQ(container.GetWidth(), 700);
    EXPECT_EQ(container.GetHeight(), 526);
    std::vector<std::unique_ptr<RecordingLayer>> children;
    for (const char* name : {"c1", "c2", "c3"}) {
        children.push_back(std::make_unique<RecordingLayer>(name, log));
        ASSERT_TRUE(children.back()->Create(0, 0, 10, 10, window.get()));
    }
    ASSERT_TRUE(window->AddLayer(&container, false));
    for (auto& child : children) ASSERT_TRUE(container.AddLayer(child.get(), false));
    // The order of adding is the reference for both the live list and the remembered one.
    const std::vector<CYmWindowLayer*> order{children[0].get(), children[1].get(), children[2].get()};

    ASSERT_TRUE(window->RemoveLayer(&container, false));
    EXPECT_TRUE(container.GetChildren().empty());
    EXPECT_EQ(container.GetRememberedChildren(), order);
    // Removing the container takes its children out of the window as well; only the fixture's
    // layer stays.
    EXPECT_EQ(window->GetYmLayers(), (std::vector<CYmWindowLayer*>{layer.get()}));
    EXPECT_EQ(children[0]->GetYmWindow(), nullptr);
    // A second removal before the re-add changes nothing.
    container.OnYmRemoveLayer(false);
    // The live list is already empty at the second removal; remembering it again would lose the
    // children.
    EXPECT_EQ(container.GetRememberedChildren(), order);

    ASSERT_TRUE(window->AddLayer(&container, false));
    // The re-add moves the children back to the live list and empties the remembered one.
    EXPECT_EQ(container.GetChildren(), order);
    EXPECT_TRUE(container.GetRememberedChildren().empty());
    // The container's own platform layer goes in after its children.
    EXPECT_EQ(window->GetLayers(), (std::vector<CVokWindowLayer*>{window->GetRootLayer(), layer.get(), children[0].get(), children[1].get(),
                                                                  children[2].get(), &container}));
    // The framework list has the container ahead of its children, unlike the platform list above.
    EXPECT_EQ(window->GetYmLayers(), (std::vector<CYmWindowLayer*>{layer.get(), &container, children[0].get(),
                                                                   children[1].get(), children[2].get()}));
    EXPECT_EQ(children[1]->GetParentLayer(), &container);
    // The container and its children end with this test, before TearDown runs, so they leave the
    // window here.
    window->RemoveAllLayers(false);
}

TEST_F(Layers, AChildDeletedWhileItsContainerIsAwayIsNotAddedBack)
{
    RecordingContainer container("box", log);
    ASSERT_TRUE(container.Create(0, 0, 700, 526, window.get()));
    std::vector<std::unique_ptr<RecordingLayer>> children;
    for (const char* name : {"c1", "c2", "c3"}) {
        children.push_back(std::make_unique<RecordingLayer>(name, log));
        ASSERT_TRUE(children.back()->Create(0, 0, 10, 10, window.get()));
    }
    ASSERT_TRUE(window->AddLayer(&container, false));
    for (auto& child : children) ASSERT_TRUE(container.AddLayer(child.get(), false));
    ASSERT_TRUE(window->RemoveLayer(&container, false));
    EXPECT_EQ(children[1]->GetParentLayer(), &container);  // remembered, still the container's
    // The child is in no window now, but it is still remembered. Its deletion must take it off
    // that list too, or the re-add would use a dead pointer.
    children[1].reset();
    EXPECT_EQ(container.GetRememberedChildren(), (std::vector<CYmWindowLayer*>{children[0].get(), children[2].get()}));
    ASSERT_TRUE(window->AddLayer(&container, false));
    EXPECT_EQ(container.GetChildren(), (std::vector<CYmWindowLayer*>{children[0].get(), children[2].get()}));
    window->RemoveAllLayers(false);
}

TEST_F(Layers, TickSkipsAControlThatAnEarlierControlsTickTookOff)
{
    // The first control's tick takes the second off the layer, as a repeating button that
    // switches pages does; the third is still ticked.
    struct Remover : ProbeControl {
        void OnTick(uint32_t elapsed) override
        {
            // Its own tick is recorded first, then the victim is removed while the layer is still
            // going through its controls.
            ProbeControl::OnTick(elapsed);
            if (victim != nullptr && layer != nullptr) layer->RemoveControl(victim, false);
            // Cleared so that a later tick does not remove the same control again.
            victim = nullptr;
        }
        CYmWindowLayer* layer = nullptr;
        ProbeControl* victim = nullptr;
    };
    auto* remover = new Remover;
    CVokRect rect;
    rect.Set(0, 40, 40, 60);
    ASSERT_TRUE(remover->Create(rect, 9, "remover"));
    // Added before the others, so it is ticked first and n0 is still waiting for its turn.
    ASSERT_TRUE(layer->AddControl(remover, false));
    std::vector<ProbeControl*> controls = AddControls(2);
    remover->layer = layer.get();
    remover->victim = controls[0];
    Tick(*window);
    EXPECT_EQ(remover->ticks.size(), 1u);
    EXPECT_TRUE(controls[0]->ticks.empty());
    // n1 moves up one index during the pass and is still ticked exactly once.
    EXPECT_EQ(controls[1]->ticks.size(), 1u);
    controls[0]->ReleaseRef();
}

TEST_F(Layers, BroadcastReachesEveryLayerOnceAndSkipsOnesRemovedMeanwhile)
{
    // The pump runs every GLib source that is due. The frame timer is a GLib timeout, due by
    // real time whatever the manual clock says, and a slow run reaches it: stopped, the window
    // ticks only when the test ticks it, and the log holds the broadcast alone.
    window->StopTimer();
    auto second = std::make_unique<RecordingLayer>("second", log);
    ASSERT_TRUE(second->Create(0, 0, 10, 10, window.get()));
    window->AddLayer(second.get(), false);
    // Runs while the broadcast is being delivered. The fixture's layer was added first, so the
    // second is gone before its turn.
    layer->onMessage = [&](const HostMessage&) { window->RemoveLayer(second.get(), false); };
    HostMessage message;
    InitYmMessage(message, 2);
    GetYmMessageManager()->SendMessageToAll(message, nullptr);
    Pump();
    EXPECT_EQ(log, (Log{"page message 2"}));
}

}  // namespace
