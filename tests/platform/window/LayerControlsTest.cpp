/*
 * Tests CVokControl objects on a window layer, where control, layer, window and mouse service have
 * to agree on who owns what. Input takes the usual path from the window to the layer and on to the
 * first enabled control under the pointer, and the log shows who took it and in whose coordinates.
 * The other tests follow the links between these objects when a control is removed, a layer is
 * destroyed while it holds the capture, or a drag passes over controls that refuse it.
 */
#include "platform/window/ControlProbes.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using probes::LoggingControl;

// Window layers holding real controls: routing, the layer as capture holder, and Destroy.
class LayerControls : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Layer", 0, 0, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, 300, 200, &window));
        layer.Show(false);
        window.Show();
        // The two rectangles overlap from 50,50 to 100,100, and first is added first, so a click
        // at 75,75 has two candidates.
        Place(first, CVokRect{0, 0, 100, 100}, 1);
        Place(second, CVokRect{50, 50, 150, 150}, 2);
        log.clear();
    }
    void TearDown() override
    {
        // The layer goes before the window it sits on. One test destroys the layer itself, so this
        // may be a second call.
        layer.Destroy();
        window.Destroy();
        HeadlessFixture::TearDown();
    }
    void Place(CVokControl& control, const CVokRect& rect, int id) { probes::Place(layer, control, rect, id, listener); }

    CVokWindow window;
    probes::ProbeLayer layer{"layer", log};
    probes::RecordingListener listener{log};
    LoggingControl first{"first", log};
    LoggingControl second{"second", log};
};

TEST_F(LayerControls, OverlappingControlsTakeTheClickInTheOrderAdded)
{
    Native(window).MouseDown(MouseButton::kLeft, 75, 75);
    EXPECT_EQ(log, (probes::Log{"first LDown 75,75"}));
    log.clear();
    // Disabling changes the route for the very next event: the release of a press that first took
    // goes to second, at 75 - 50 = 25.
    first.Disable(false);
    Native(window).MouseUp(MouseButton::kLeft, 75, 75);
    EXPECT_EQ(log, (probes::Log{"second LUp 25,25"}));
}

TEST_F(LayerControls, TheLayerAsCaptureHolderTakesEveryEventItselfInLayerCoordinates)
{
    // With the layer as holder its controls are passed over, even though 75,75 is inside both.
    // Points outside the layer arrive unclipped, such as 400,-20.
    VokGetMouse()->SetCapture(&layer, &window);
    Native(window).MouseDown(MouseButton::kLeft, 75, 75);
    Native(window).MouseMove(400, -20);
    Native(window).MouseUp(MouseButton::kLeft, 10, 10);
    EXPECT_EQ(log, (probes::Log{"layer LDown 75,75", "layer Move 400,-20", "layer LUp 10,10"}));
    log.clear();
    VokGetMouse()->ReleaseCapture();
    EXPECT_EQ(log, (probes::Log{"layer CaptureLost"}));
    log.clear();
    // Keeps the next press at 75,75 from pairing with the earlier one as a double click.
    clock.Advance(1000);
    Native(window).MouseDown(MouseButton::kLeft, 75, 75);
    EXPECT_EQ(log, (probes::Log{"first LDown 75,75"}));
}

TEST_F(LayerControls, AControlCapturedOnPressGetsTheReleaseOutsideItsRect)
{
    struct Capturing : LoggingControl {
        using LoggingControl::LoggingControl;
        bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
        {
            // Takes the capture during the press, so the move and the release come here wherever
            // the pointer goes.
            mouse->SetCapture(this, GetLayer()->GetWindow());
            return LoggingControl::OnLButtonDown(mouse, x, y, modifiers);
        }
    } grabbing("grab", log);
    Place(grabbing, CVokRect{200, 0, 250, 50}, 3);
    Native(window).MouseDown(MouseButton::kLeft, 210, 10);
    // Client 20,180 lies far to the left of the control, which starts at x 200. The holder still
    // gets it in its own coordinates, as -180,180.
    Native(window).MouseMove(20, 180);
    Native(window).MouseUp(MouseButton::kLeft, 20, 180);
    EXPECT_EQ(log, (probes::Log{"grab LDown 10,10", "grab Move -180,180", "grab LUp -180,180"}));
    // The capture is given up before the control is destroyed, so the mouse service does not keep
    // it as its holder.
    VokGetMouse()->ReleaseCapture();
    grabbing.Destroy();
}

TEST_F(LayerControls, DestroyingTheLayerReleasesItsControlsAndTheirFocus)
{
    second.TakeKeyFocus(0);
    ASSERT_TRUE(second.HasKeyFocus());
    // The layer now holds the capture while one of its controls has the key focus, so Destroy has
    // two ties to undo. The log fixes their order: capture first, then focus.
    VokGetMouse()->SetCapture(&layer, &window);
    log.clear();
    EXPECT_TRUE(layer.Destroy());
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_EQ(first.GetLayer(), nullptr);
    EXPECT_EQ(second.GetLayer(), nullptr);
    EXPECT_TRUE(layer.GetControls().empty());
    EXPECT_EQ(log, (probes::Log{"layer CaptureLost", "listener(2) FocusLost"}));
    // The controls outlive the layer and can still be destroyed on their own.
    EXPECT_TRUE(first.IsCreated());
    // Destroy must work for a control that no longer has a layer.
    first.Destroy();
    second.Destroy();
    EXPECT_FALSE(second.IsCreated());
}

TEST_F(LayerControls, RemovingAControlTakesItsFocusAndKeepsTheOthersInOrder)
{
    LoggingControl third("third", log);
    Place(third, CVokRect{0, 150, 10, 160}, 3);
    first.TakeKeyFocus(1);
    log.clear();
    // Removal also takes the key focus away and resets the control's focus index to -1. A second
    // removal finds nothing and returns false.
    EXPECT_TRUE(layer.RemoveControl(&first));
    EXPECT_EQ(log, (probes::Log{"listener(1) FocusLost"}));
    EXPECT_EQ(first.GetFocusIndex(), -1);
    EXPECT_FALSE(layer.RemoveControl(&first));
    ASSERT_EQ(layer.GetControls().size(), 2u);
    EXPECT_EQ(layer.GetControls()[0], &second);
    EXPECT_EQ(layer.GetControls()[1], &third);
    third.Destroy();
}

TEST_F(LayerControls, AddingWithRedrawDrawsAtOnce)
{
    LoggingControl third("third", log);
    // The control is created and shown before it has a layer, and neither step draws it. The
    // single draw counted below comes from AddControl with redraw on, which also leaves the
    // control clean.
    ASSERT_TRUE(third.Create(CVokRect{0, 150, 10, 160}, 3, 0));
    third.Show(false);
    ASSERT_TRUE(layer.AddControl(&third, true));
    EXPECT_EQ(third.draws, 1);
    EXPECT_FALSE(third.IsDirty());
    EXPECT_EQ(third.GetLayer(), &layer);
    // Destroying the control takes it off the layer as well, which leaves the two fixture
    // controls.
    third.Destroy();
    EXPECT_EQ(layer.GetControls().size(), 2u);
}

// A control that takes every drag, with the listener's effect.
class DropControl : public LoggingControl {
public:
    using LoggingControl::LoggingControl;
    bool OnDragEnter(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int* effect) override
    {
        return Take("DragEnter", x, y, effect);
    }
    bool OnDragOver(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int* effect) override
    {
        return Take("DragOver", x, y, effect);
    }
    bool OnDrop(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int* effect) override
    {
        return Take("Drop", x, y, effect);
    }
    // May stay null; the control then takes drags without recording them.
    probes::Log* out = nullptr;

private:
    bool Take(const char* what, int x, int y, int* effect)
    {
        if (out != nullptr) out->push_back(probes::Event("drop" + std::to_string(GetId()), what, x, y));
        // Writes 2 as the effect, so a test can tell that this control decided: nothing else on
        // the layer sets the value.
        if (effect != nullptr) *effect = 2;
        return true;
    }
};

TEST_F(LayerControls, DisabledControlsStillTakeDragsAndTheBaseRefusesThem)
{
    DropControl target("target", log);
    target.out = &log;
    Place(target, CVokRect{200, 100, 300, 200}, 5);
    // A disabled control gets no clicks, but drags ignore that state.
    target.Disable(false);
    CVokPoint point{210, 110};
    window.ClientToScreen(point);
    int effect = 0;
    // The target starts at 200,100, so client 210,110 reaches it as 10,10.
    EXPECT_TRUE(window.OnScreenDragEnter(nullptr, nullptr, point.x, point.y, 0, &effect));
    EXPECT_EQ(effect, 2);
    EXPECT_TRUE(target.IsDragInside());
    // Over the plain controls: the base refuses, so the layer itself decides.
    CVokPoint over{75, 75};
    window.ClientToScreen(over);
    effect = 0;
    // Leaving the target clears its drag flag. First lies under the pointer and is marked as
    // entered even though it refuses the drag, so the DragOver falls to the layer. The probe layer
    // does not write the effect, which stays 0.
    window.OnScreenDragOver(nullptr, nullptr, over.x, over.y, 0, &effect);
    EXPECT_EQ(log, (probes::Log{"drop5 DragEnter 10,10", "layer DragOver 75,75"}));
    EXPECT_FALSE(target.IsDragInside());
    EXPECT_TRUE(first.IsDragInside());
    EXPECT_EQ(effect, 0);
    target.Destroy();
}

}  // namespace
