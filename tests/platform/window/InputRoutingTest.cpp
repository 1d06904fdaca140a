/*
 * Drives a CVokWindow through the headless backend and checks who receives mouse, wheel, drag and
 * close events, in which order and in which coordinates. A test sends native input in client
 * coordinates; the window offers it to its layers from the top down, a layer asks its controls
 * before itself, and the probes append what they got to the shared log. An unhandled event travels
 * on to the next taker, so the log reads as the route. A capture holder replaces that route. Tests
 * clear the log before the step they measure.
 */
#include "platform/window/Probes.h"

#include "platform/window/VokMessages.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using probes::ProbeControl;
using probes::ProbeLayer;

// Back covers the whole 200x100 client area. Front is created later and so lies above it, over x
// 100 to 199 and y 0 to 49. A point such as 120,10 is therefore in both layers, while 20,70 is in
// back alone.
class InputRouting : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Routing", 50, 60, 200, 100, CVokWindow::kStyleCaption | CVokWindow::kStyleMinimize,
                                  nullptr, nullptr));
        ASSERT_TRUE(back.Create(0, 0, 200, 100, &window));
        ASSERT_TRUE(front.Create(100, 0, 100, 50, &window));
        back.Show(false);
        front.Show(false);
        window.Show();
        // Drops whatever creating and showing recorded, so that a test's log starts with its own
        // input.
        log.clear();
    }
    void TearDown() override
    {
        // The window goes while the mouse and keyboard services still exist; the base TearDown
        // removes them.
        window.Destroy();
        HeadlessFixture::TearDown();
    }

    CVokWindow window;
    ProbeLayer back{"back", log};
    ProbeLayer front{"front", log};
};

TEST_F(InputRouting, ClickGoesToTheTopmostLayerUnderThePointerFirst)
{
    // Front starts at x 100, so client 120,10 is 20,10 in its own coordinates. It answers handled,
    // and back hears nothing.
    Native(window).MouseDown(MouseButton::kLeft, 120, 10);
    EXPECT_EQ(log, (probes::Log{"front LDown 20,10"}));
    log.clear();
    // An unhandled event goes on to the next layer down, with the point converted afresh: 20,10
    // for front, 120,10 for back.
    front.handled = false;
    Native(window).MouseUp(MouseButton::kLeft, 120, 10);
    EXPECT_EQ(log, (probes::Log{"front LUp 20,10", "back LUp 120,10"}));
    log.clear();
    Native(window).MouseMove(20, 70);  // only the back layer is there
    EXPECT_EQ(log, (probes::Log{"back Move 20,70"}));
}

TEST_F(InputRouting, HiddenLayersAndTheRootLayerGetNothing)
{
    front.Hide(false);
    // Back lets the press pass, so nothing above the root layer stops it. Front lies under the
    // pointer too, but being hidden it must leave no entry.
    back.handled = false;
    Native(window).MouseDown(MouseButton::kLeft, 120, 10);
    EXPECT_EQ(log, (probes::Log{"back LDown 120,10"}));
    ASSERT_EQ(window.GetLayers().front(), window.GetRootLayer());
    EXPECT_FALSE(window.GetRootLayer()->IsVisible());
}

TEST_F(InputRouting, ControlsTakeTheClickInTheOrderTheyWereAdded)
{
    ProbeControl first("first", log, CVokRect{10, 10, 40, 40});
    ProbeControl second("second", log, CVokRect{20, 20, 60, 60});
    // Added first and covering all the points tried below, this control would win every case if
    // the enabled flag were ignored.
    ProbeControl disabled("disabled", log, CVokRect{0, 0, 100, 100});
    disabled.enabled = false;
    back.AddControl(&disabled, false);
    back.AddControl(&first, false);
    back.AddControl(&second, false);
    const struct {
        bool firstHandles;
        int x, y;
        probes::Log expected;
    } cases[] = {
        {true, 25, 25, {"first LDown 15,15"}},
        {false, 25, 25, {"first LDown 15,15", "second LDown 5,5"}},
        {true, 45, 45, {"second LDown 25,25"}},
        {true, 40, 30, {"second LDown 20,10"}},  // right edge of first is exclusive
        {true, 5, 5, {"back LDown 5,5"}},          // only the disabled control is there
    };
    for (const auto& c : cases) {
        log.clear();
        first.handled = c.firstHandles;
        Native(window).MouseDown(MouseButton::kLeft, c.x, c.y);
        // Each press gets its release, so the next case starts with the button up. The releases
        // are routed and logged too, and are filtered out below because only the presses are
        // compared.
        Native(window).MouseUp(MouseButton::kLeft, c.x, c.y);
        log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& e) { return e.find("LUp") != std::string::npos; }),
                  log.end());
        // Presses far apart in time are not double clicks.
        clock.Advance(1000);
        EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
    }
    back.RemoveAllControls();
}

TEST_F(InputRouting, SecondQuickClickArrivesAsDoubleClick)
{
    // The second press comes 200 ms after the first and one pixel away, and still counts as a
    // double click. The third follows 100 ms later but arrives as a plain press: a double click
    // uses up its pair and does not chain into another.
    Native(window).Click(MouseButton::kLeft, 10, 10);
    clock.Advance(200);
    Native(window).Click(MouseButton::kLeft, 11, 10);
    clock.Advance(100);
    Native(window).Click(MouseButton::kLeft, 11, 10);
    EXPECT_EQ(log, (probes::Log{"back LDown 10,10", "back LUp 10,10", "back LDbl 11,10", "back LUp 11,10",
                                "back LDown 11,10", "back LUp 11,10"}));
}

TEST_F(InputRouting, WheelNotchesReachTheLayerUnderThePointer)
{
    // Two notches arrive as two events of 120, not as one of 240.
    Native(window).WheelNotches(2, 150, 20);
    // One smooth scroll of 0.6 is less than a notch. Two add up to 1.2, which yields a single
    // event, and a positive smooth amount means a delta of -120.
    Native(window).SmoothScroll(0.6, 10, 60);
    Native(window).SmoothScroll(0.6, 10, 60);
    EXPECT_EQ(log, (probes::Log{"front Wheel120 50,20", "front Wheel120 50,20", "back Wheel-120 10,60"}));
}

TEST_F(InputRouting, CaptureHolderReceivesEveryEventInScreenCoordinates)
{
    ProbeControl holder("holder", log, CVokRect{0, 0, 10, 10});
    CVokMouse* mouse = VokGetMouse();
    // The pointer positions below lie outside the holder's 10x10 rectangle, apart from the wheel
    // at 5,5, and one is outside the window. With the capture held, neither rectangles nor layers
    // are consulted.
    mouse->SetCapture(&holder, &window);
    EXPECT_TRUE(Native(window).HasCapture());
    Native(window).MouseMove(150, 20);
    Native(window).MouseDown(MouseButton::kLeft, -30, 500);
    Native(window).WheelNotches(-1, 5, 5);
    // Client origin: the window at (50, 60) plus the headless frame (1, 24).
    EXPECT_EQ(log, (probes::Log{"holder ScreenMove 201,104", "holder ScreenLDown 21,584", "holder ScreenWheel-120 56,89"}));
    log.clear();
    // Losing the capture from the native side must clear the holder as well as tell it, or later
    // input would still go to a control that no longer expects it.
    Native(window).BreakCapture();
    EXPECT_EQ(log, (probes::Log{"holder CaptureLost"}));
    EXPECT_EQ(mouse->GetCaptureHolder(), nullptr);
}

TEST_F(InputRouting, TakingTheCaptureTwiceTellsTheHolderOnceAfterTheSecondCall)
{
    // An empty rectangle is enough, since a capture holder is not found by hit testing.
    ProbeControl holder("holder", log, CVokRect{});
    CVokMouse* mouse = VokGetMouse();
    mouse->SetCapture(&holder, &window);
    EXPECT_TRUE(log.empty());
    // Taking the capture again, even for the same holder, first ends the old capture. The holder
    // hears that loss and yet still holds the capture, so the release below tells it once more.
    mouse->SetCapture(&holder, &window);
    EXPECT_EQ(log, (probes::Log{"holder CaptureLost"}));
    log.clear();
    mouse->ReleaseCapture();
    EXPECT_EQ(log, (probes::Log{"holder CaptureLost"}));
    EXPECT_FALSE(Native(window).HasCapture());
}

TEST_F(InputRouting, TheMouseRecordsTheLastEvent)
{
    Native(window).MouseMove(7, 8, native::kModShift | native::kModAlt);
    CVokMouse* mouse = VokGetMouse();
    EXPECT_EQ(mouse->GetLastWindow(), &window);
    EXPECT_EQ(mouse->GetClientX(), 7);
    // The client area starts at screen y 84, which is the window's 60 plus the frame's 24, so
    // client y 8 is recorded as 92.
    EXPECT_EQ(mouse->GetScreenY(), 8 + 84);
    EXPECT_EQ(mouse->GetModifiers(), native::kModShift | native::kModAlt);
}

TEST_F(InputRouting, WithoutTheMouseServiceButtonsShowAnErrorAndOthersAreDropped)
{
    VokMouseExit();
    ASSERT_EQ(VokGetMouse(), nullptr);
    // A move, a button release and a wheel notch without the service are dropped silently; only
    // the press further down brings up the message box.
    Native(window).MouseMove(5, 5);
    Native(window).MouseUp(MouseButton::kMiddle, 5, 5);
    Native(window).WheelNotches(1, 5, 5);
    EXPECT_TRUE(boxes.Shown().empty());
    Native(window).MouseDown(MouseButton::kLeft, 5, 5);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Last().text, "Mouse=0");
    EXPECT_EQ(boxes.Last().caption, "error");
    EXPECT_TRUE(log.empty());
    // Puts the service back, because the fixture's TearDown calls VokMouseExit again.
    VokMouseInit();
}

TEST_F(InputRouting, DragsGoToControlsByVisibilityAndLeavesComeFirst)
{
    ProbeControl a("a", log, CVokRect{0, 0, 50, 50});
    ProbeControl b("b", log, CVokRect{50, 0, 100, 50});
    // Added first and covering both neighbours, so it would take every drag if visibility were not
    // checked.
    ProbeControl hidden("hidden", log, CVokRect{0, 0, 100, 100});
    hidden.visible = false;
    b.enabled = false;  // drags do not ask for enabled controls
    back.AddControl(&hidden, false);
    back.AddControl(&a, false);
    back.AddControl(&b, false);
    CVokPoint point{10, 10};
    window.ClientToScreen(point);
    int effect = 0;
    // The drag entry points take screen coordinates. Client 10,10 is screen 61,94, and control a
    // gets it back as 10,10.
    EXPECT_TRUE(window.OnScreenDragEnter(nullptr, nullptr, point.x, point.y, 0, &effect));
    CVokPoint next{60, 10};
    window.ClientToScreen(next);
    // The pointer has crossed into b, so a hears its leave first. For b this is the first contact,
    // hence a DragEnter rather than a DragOver, at 60 - 50 = 10.
    EXPECT_TRUE(window.OnScreenDragOver(nullptr, nullptr, next.x, next.y, 0, &effect));
    EXPECT_EQ(log, (probes::Log{"a DragEnter 10,10", "a DragLeave", "b DragEnter 10,10"}));
    log.clear();
    // A refused drop: the control hears a leave and the layer decides.
    b.acceptsDrops = false;
    window.OnScreenDrop(nullptr, nullptr, next.x, next.y, 0, &effect);
    EXPECT_EQ(log, (probes::Log{"b Drop 10,10", "b DragLeave", "back Drop 60,10"}));
    // The controls are locals of this test, so the layer must let go of them before they are
    // destroyed.
    back.RemoveAllControls();
}

// A control that, when something is dropped on it, takes a neighbour off the layer and deletes it
// (a page rebuilding its controls after a drop).
class RemovingProbe : public ProbeControl {
public:
    using ProbeControl::ProbeControl;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override
    {
        const bool accepted = ProbeControl::OnDrop(source, data, x, y, modifiers, effect);
        if (victim != nullptr) {
            // Runs while the layer is still delivering the drop. RemoveControl comes before the
            // delete, so the layer's list never holds a dead pointer, and victim is then cleared
            // so that a second event cannot delete it twice.
            owner->RemoveControl(victim);
            delete victim;
            victim = nullptr;
        }
        return accepted;
    }
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        ProbeControl::OnLButtonDown(mouse, x, y, modifiers);
        if (victim != nullptr) {
            owner->RemoveControl(victim);
            delete victim;
            victim = nullptr;
        }
        // Leaves the press unhandled, which makes the layer look for the next taker just after the
        // neighbour has been deleted.
        return false;
    }
    ProbeControl* victim = nullptr;
};

TEST_F(InputRouting, ControlsRemovedByAHandlerGetNoMoreEventsOfIt)
{
    RemovingProbe dropTarget("target", log, CVokRect{0, 0, 50, 50});
    auto* neighbour = new ProbeControl("neighbour", log, CVokRect{0, 0, 100, 50});
    back.AddControl(&dropTarget, false);
    back.AddControl(neighbour, false);
    dropTarget.victim = neighbour;
    CVokPoint point{10, 10};
    window.ClientToScreen(point);
    int effect = 0;
    // With this flag set the neighbour would be due a DragLeave once the drop lands elsewhere. It
    // is deleted during the drop, so the log must show its removal and no leave.
    neighbour->SetDragInside(true);  // the drag passed over it before
    EXPECT_TRUE(window.OnScreenDrop(nullptr, nullptr, point.x, point.y, 0, &effect));
    EXPECT_EQ(log, (probes::Log{"target Drop 10,10", "neighbour removed"}));
    ASSERT_EQ(back.GetControls().size(), 1u);

    log.clear();
    // The new control also contains 10,10 and comes after the target, so it would be next in line
    // for the unhandled press. Back must get the press instead.
    auto* second = new ProbeControl("second", log, CVokRect{0, 0, 100, 50});
    back.AddControl(second, false);
    dropTarget.victim = second;
    Native(window).MouseDown(MouseButton::kLeft, 10, 10);
    EXPECT_EQ(log, (probes::Log{"target LDown 10,10", "second removed", "back LDown 10,10"}));
    back.RemoveAllControls();
}

TEST_F(InputRouting, LayersRemovedByAHandlerGetNoMoreEventsOfIt)
{
    // The front layer's click handler takes a layer below it off the window and deletes it.
    struct Remover : ProbeLayer {
        using ProbeLayer::ProbeLayer;
        bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
        {
            ProbeLayer::OnLButtonDown(mouse, x, y, modifiers);
            if (victim != nullptr) {
                // Changes the window's layer list in the middle of a dispatch. The window must not
                // touch the deleted layer when it moves on to the next one.
                GetWindow()->RemoveLayer(victim, false);
                delete victim;
                victim = nullptr;
            }
            return false;
        }
        ProbeLayer* victim = nullptr;
    };
    // Leaves three visible layers that all contain 10,10: top above middle above back.
    front.Hide(false);
    auto* middle = new ProbeLayer("middle", log);
    ASSERT_TRUE(middle->Create(0, 0, 200, 100, &window));
    middle->Show(false);
    Remover top("top", log);
    ASSERT_TRUE(top.Create(0, 0, 200, 100, &window));
    top.Show(false);
    top.victim = middle;
    log.clear();
    Native(window).MouseDown(MouseButton::kLeft, 10, 10);
    EXPECT_EQ(log, (probes::Log{"top LDown 10,10", "back LDown 10,10"}));
    // Top is a local of this test and must leave the window before it is destroyed.
    window.RemoveLayer(&top, false);
}

TEST_F(InputRouting, ALayerTakenOffByAHigherLayersHandlerIsPassedOver)
{
    // The top layer's handler takes the front layer off the window without deleting it and
    // leaves the click unhandled: the click goes on to the back layer only.
    struct Remover : ProbeLayer {
        using ProbeLayer::ProbeLayer;
        bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
        {
            ProbeLayer::OnLButtonDown(mouse, x, y, modifiers);
            // The removed layer stays alive and still lies under 120,10, so a dispatch that
            // followed the old order would log "front LDown 20,10".
            if (victim != nullptr) GetWindow()->RemoveLayer(victim, false);
            victim = nullptr;
            return false;
        }
        CVokWindowLayer* victim = nullptr;
    };
    Remover top("top", log);
    ASSERT_TRUE(top.Create(0, 0, 200, 100, &window));
    top.Show(false);
    top.victim = &front;
    log.clear();
    Native(window).MouseDown(MouseButton::kLeft, 120, 10);
    EXPECT_EQ(log, (probes::Log{"top LDown 120,10", "back LDown 120,10"}));
    window.RemoveLayer(&top, false);
}

TEST_F(InputRouting, ClosingAsksTheWindowFirst)
{
    struct Stubborn : CVokWindow {
        bool agree = false;
        // A refusal keeps the native window. Once the answer is yes, the same request destroys it
        // and GetNativeWindow returns null.
        bool OnClose() override { return agree; }
    } stubborn;
    ASSERT_TRUE(stubborn.Create("Stubborn", 10, 10, 50, 50, CVokWindow::kStyleCaption, nullptr, nullptr));
    Native(stubborn).RequestClose();
    EXPECT_NE(stubborn.GetNativeWindow(), nullptr);
    stubborn.agree = true;
    Native(stubborn).RequestClose();
    EXPECT_EQ(stubborn.GetNativeWindow(), nullptr);
    // Lets the event loop run what is ready while the window object still exists.
    Pump();
}

}  // namespace
