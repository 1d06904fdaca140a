/*
 * Drives a real control through a window and layer without a display, and checks what reaches it,
 * what it draws and what it leaves behind. Native events enter at the window, pass through the
 * layer's routing and end as lines in one log shared by the layer, the control and its listener,
 * so a single comparison proves both recipient and order. Drawing is checked by reading pixels,
 * first in the layer's bitmap and then in the root layer's, which changes only once an area is
 * composed. Time comes from a clock the tests set by hand.
 */
#include "platform/window/ControlProbes.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using probes::LoggingControl;
using probes::RecordingListener;

// The layer sits at client (20, 10) and the knob at layer (10, 10), so the knob's top-left is
// client (30, 20). Every coordinate expected below follows from these two offsets.
class Control : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Controls", 50, 60, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(20, 10, 200, 150, &window));
        layer.Show(false);
        window.Show();
        Place(knob, CVokRect{10, 10, 60, 40}, 7);
        // Drops whatever the setup itself logged, so that a test can compare the whole log and not
        // just its tail.
        log.clear();
    }
    void TearDown() override
    {
        // The knob goes first, while its layer and window still exist: destroying a shown control
        // erases its area in the layer and marks it for composing in the window.
        knob.Destroy();
        layer.RemoveAllControls();
        window.Destroy();
        HeadlessFixture::TearDown();
    }
    void Place(CVokControl& control, const CVokRect& rect, int id) { probes::Place(layer, control, rect, id, listener); }
    uint32_t LayerPixel(int x, int y) const { return layer.GetImage()->GetBitmap()->GetPixel(x, y); }
    // Writes straight into the layer's bitmap, with right and bottom exclusive. No control is
    // drawn or marked dirty by this, so a later change of these pixels must come from the call
    // under test.
    void PaintLayer(const CVokRect& r, uint32_t argb)
    {
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) layer.GetImage()->GetBitmap()->SetPixel(x, y, argb);
        }
    }

    CVokWindow window;
    probes::ProbeLayer layer{"layer", log};
    RecordingListener listener{log};
    // Declared last and therefore destructed first, before the listener and the layer it points
    // to.
    LoggingControl knob{"knob", log};
};

TEST_F(Control, CreateEnablesButLeavesTheControlHiddenAndStoresItsPlace)
{
    // Never added to a layer, so this shows what the constructor and Create do by themselves. It
    // starts dirty, which makes its first redraw draw even when not forced.
    LoggingControl fresh("fresh", log);
    EXPECT_FALSE(fresh.IsCreated());
    EXPECT_FALSE(fresh.IsEnabled());
    EXPECT_TRUE(fresh.IsDirty());
    EXPECT_EQ(fresh.GetFocusColour(), 0xFFBDFF00u);
    EXPECT_EQ(fresh.GetCursor(), -1);
    EXPECT_FLOAT_EQ(fresh.GetFloatMax(), 1.0f);
    EXPECT_EQ(fresh.GetMax(), 1);
    fresh.Show(true);
    EXPECT_FALSE(fresh.IsVisible());  // nothing before Create
    ASSERT_TRUE(fresh.Create(CVokRect{1, 2, 11, 12}, 3, 44));
    EXPECT_TRUE(fresh.IsCreated());
    EXPECT_TRUE(fresh.IsEnabled());
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_EQ(fresh.GetId(), 3);
    EXPECT_EQ(fresh.GetUserValue(), 44);
    EXPECT_EQ(fresh.GetRect(), (CVokRect{1, 2, 11, 12}));
}

TEST_F(Control, ClicksReachVisibleEnabledControlsInLocalCoordinates)
{
    // Client (45, 30) is layer (25, 20), knob (15, 10).
    const struct {
        bool visible, enabled;
        probes::Log expected;
    } cases[] = {
        {true, true, {"knob LDown 15,10", "knob LUp 15,10"}},
        {true, false, {"layer LDown 25,20", "layer LUp 25,20"}},
        {false, true, {"layer LDown 25,20", "layer LUp 25,20"}},
    };
    for (const auto& c : cases) {
        if (c.visible) knob.Show(false); else knob.Hide(false);
        if (c.enabled) knob.Enable(false); else knob.Disable(false);
        // Cleared after the state changes, so only the click's own reports are compared.
        log.clear();
        Native(window).Click(MouseButton::kLeft, 45, 30);
        EXPECT_EQ(log, c.expected) << c.visible << c.enabled;
        // Moves the next press beyond the double-click time. Without it the following case could
        // log LDbl in place of LDown.
        clock.Advance(1000);
    }
}

TEST_F(Control, ADisabledControlIsStillDrawn)
{
    knob.Disable(true);
    EXPECT_TRUE(knob.IsDirty());
    // The first flag forces drawing. Without it only a dirty control draws and becomes clean, so
    // the second identical call adds nothing, while the forced one below draws again.
    knob.Redraw(false, false);
    EXPECT_EQ(knob.draws, 1);
    knob.Redraw(false, false);
    EXPECT_EQ(knob.draws, 1);  // clean now
    knob.Redraw(true, false);
    EXPECT_EQ(knob.draws, 2);
}

TEST_F(Control, ACapturedControlGetsScreenEventsInLocalCoordinatesAndButtonsOnlyWhileEnabled)
{
    VokGetMouse()->SetCapture(&knob, &window);
    // Client (100, 90) is layer (80, 80), knob (70, 70): outside its rect, as a drag goes.
    Native(window).MouseDown(MouseButton::kLeft, 100, 90);
    // Client (5, 4) is layer (-15, -6) and knob (-25, -16). Points left of or above a captured
    // control arrive as negative values and are not clamped.
    Native(window).MouseMove(5, 4);
    EXPECT_EQ(log, (probes::Log{"knob LDown 70,70", "knob Move -25,-16"}));
    log.clear();
    knob.Disable(false);
    // Client (30, 20) is the knob's own origin. Being disabled stops the button report but not the
    // move, which is why the log holds one line.
    Native(window).MouseMove(30, 20);
    Native(window).MouseUp(MouseButton::kLeft, 30, 20);
    EXPECT_EQ(log, (probes::Log{"knob Move 0,0"}));
    // The withheld release did not end the capture, so the test has to give it back itself.
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), &knob);
    VokGetMouse()->ReleaseCapture();
}

TEST_F(Control, KeysGoToTheListenerFirstThenToTheControl)
{
    knob.TakeKeyFocus(0);
    ASSERT_TRUE(knob.HasKeyFocus());
    EXPECT_EQ(knob.GetFocusIndex(), 0);
    EXPECT_EQ(log, (probes::Log{"listener(7) FocusGained"}));
    const struct {
        bool listening, handled;
        probes::Log expected;
    } cases[] = {
        {true, true, {"listener(7) KeyDown 30 m1", "listener(7) KeyUp 30 m1"}},
        {true, false, {"listener(7) KeyDown 30 m1", "knob KeyDown 30", "listener(7) KeyUp 30 m1", "knob KeyUp 30"}},
        {false, false, {"knob KeyDown 30", "knob KeyUp 30"}},
    };
    // A listener that answers true keeps the key from the control, and one that answers false lets
    // it through. With no listener the control gets the key directly. The arrow key produces no
    // character, so just down and up appear.
    for (const auto& c : cases) {
        knob.SetListener(c.listening ? &listener : nullptr);
        listener.keysHandled = c.handled;
        log.clear();
        Native(window).TypeKey(GDK_KEY_Up, native::kModShift);
        EXPECT_EQ(log, c.expected) << c.listening << c.handled;
    }
    knob.SetListener(&listener);
    log.clear();
    // keysHandled is still false from the last case, so each report goes on to the knob. The key
    // code is that of the capital letter, 88, while the character is the typed lower-case one,
    // 120, and it arrives between down and up.
    Native(window).TypeKey(GDK_KEY_x);
    EXPECT_EQ(log, (probes::Log{"listener(7) KeyDown 88 m0", "knob KeyDown 88", "listener(7) Char 120", "knob Char 120",
                                "listener(7) KeyUp 88 m0", "knob KeyUp 88"}));
}

TEST_F(Control, LosingTheKeyFocusClearsTheIndexAndTellsTheListener)
{
    knob.TakeKeyFocus(2);
    // Taking the focus may have left the knob dirty. Clearing that first means the dirty flag seen
    // below comes from the loss.
    knob.SetDirty(false);
    log.clear();
    // A negative index gives the focus up.
    knob.TakeKeyFocus(-1);
    EXPECT_FALSE(knob.HasKeyFocus());
    EXPECT_EQ(knob.GetFocusIndex(), -1);
    EXPECT_TRUE(knob.IsDirty());
    EXPECT_EQ(log, (probes::Log{"listener(7) FocusLost"}));
}

TEST_F(Control, TheKeyFocusHitTestUsesScreenPoints)
{
    CVokPoint inside{0, 0};  // the knob's top-left
    ASSERT_TRUE(knob.LocalToScreen(inside));
    CVokPoint client = inside;
    window.ScreenToClient(client);
    // Layer offset (20, 10) plus knob offset (10, 10).
    EXPECT_EQ(client, (CVokPoint{30, 20}));
    EXPECT_TRUE(knob.HitTest(nullptr, inside.x, inside.y));
    // The knob is 50 by 30, so offset (49, 29) is its last pixel and offset 50 is already outside.
    EXPECT_TRUE(knob.HitTest(nullptr, inside.x + 49, inside.y + 29));
    EXPECT_FALSE(knob.HitTest(nullptr, inside.x + 50, inside.y));
    EXPECT_FALSE(knob.HitTest(nullptr, inside.x - 1, inside.y));
}

TEST_F(Control, HidingErasesTheControlOnceAtTheNextRedraw)
{
    knob.Redraw(true, true);
    // Painted after the redraw, because a forced redraw clears the control's rect in the layer and
    // would remove this colour.
    PaintLayer(knob.GetRect(), 0xFF112233u);
    PaintLayer(CVokRect{60, 10, 61, 40}, 0xFF445566u);  // a neighbour's column
    knob.Hide(false);
    EXPECT_TRUE(knob.NeedsErase());
    // Hiding only notes that an erase is due; this redraw carries it out and settles it. The
    // forced one further down therefore neither erases again nor draws.
    knob.Redraw(false, true);
    EXPECT_EQ(knob.erases, 1);
    EXPECT_EQ(LayerPixel(10, 10), 0u);
    EXPECT_EQ(LayerPixel(59, 39), 0u);
    EXPECT_EQ(LayerPixel(60, 10), 0xFF445566u);
    knob.Redraw(true, true);
    EXPECT_EQ(knob.erases, 1);
    EXPECT_EQ(knob.draws, 1);  // hidden: never drawn
}

TEST_F(Control, DestroyingAShownControlWipesItFromTheLayerAndTheWindow)
{
    PaintLayer(CVokRect{0, 0, 200, 150}, 0xFF00FF00u);
    PaintLayer(knob.GetRect(), 0xFF112233u);  // the knob as drawn
    // Brings the painted layer into the root, so that the wipe can be followed there too. Root
    // pixel (35, 25) is layer (15, 15), inside the knob, and the mask leaves alpha out of the
    // comparison.
    window.RecomposeRect(CVokRect{0, 0, 300, 200}, true);
    ASSERT_EQ(window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(35, 25) & 0x00FFFFFFu, 0x112233u);
    knob.Destroy();
    EXPECT_EQ(knob.erases, 1);
    EXPECT_EQ(LayerPixel(10, 10), 0u);
    EXPECT_EQ(LayerPixel(59, 39), 0u);
    EXPECT_EQ(LayerPixel(60, 10), 0xFF00FF00u);
    // The area waits in the window's dirty list and is composed with the next flush.
    window.FlushDirtyRects();
    EXPECT_EQ(window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(35, 25) & 0x00FFFFFFu, 0u);
}

TEST_F(Control, DestroyingAHiddenAlreadyErasedControlLeavesTheLayerAlone)
{
    knob.Hide(false);
    // Carries out the pending erase. Destroy then has nothing of its own left in the layer and
    // must not wipe what others have drawn there.
    knob.Redraw(false, false);
    ASSERT_EQ(knob.erases, 1);
    PaintLayer(knob.GetRect(), 0xFF112233u);  // something else drawn there since
    knob.Destroy();
    EXPECT_EQ(knob.erases, 1);
    EXPECT_EQ(LayerPixel(10, 10), 0xFF112233u);
}

TEST_F(Control, RedrawComposesTheAreaIntoTheWindowOnlyWhenAsked)
{
    PaintLayer(CVokRect{0, 0, 200, 150}, 0xFF00FF00u);
    window.RecomposeRect(CVokRect{0, 0, 300, 200}, true);
    Native(window).PaintNow();
    // The layer is now blue while the root still holds the green composed before, so the root's
    // colour tells whether an area has been composed since.
    PaintLayer(CVokRect{0, 0, 200, 150}, 0xFF0000FFu);
    knob.Redraw(true, false);  // clears the knob's rect in the layer; recomposes later
    EXPECT_EQ(window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(35, 25) & 0x00FFFFFFu, 0x00FF00u);
    knob.Redraw(true, true);
    // The knob is transparent now and the root shows nothing under it; only its area was
    // composed again, so the layer's blue around it has not reached the root yet.
    EXPECT_EQ(window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(35, 25) & 0x00FFFFFFu, 0u);
    // Layer (15, 9), the row just above the knob.
    EXPECT_EQ(window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(35, 19) & 0x00FFFFFFu, 0x00FF00u);
}

TEST_F(Control, FrameRingsFadeInwardAndAWidthBelowZeroIsNone)
{
    knob.SetFrameWidth(2);
    // The rect grown by 2 on each side. Its right and bottom are exclusive, so the last frame
    // pixel is (61, 41).
    EXPECT_EQ(knob.GetOuterRect(), (CVokRect{8, 8, 62, 42}));
    PaintLayer(CVokRect{0, 0, 200, 150}, 0);
    knob.DrawFocusFrame(layer.GetImage());
    // With two rings the inner one has half the alpha, 255 / 2 = 127 or 0x7F, and the outer one
    // has all of it.
    EXPECT_EQ(LayerPixel(9, 20), 0x7FBDFF00u);   // inner ring
    EXPECT_EQ(LayerPixel(8, 20), 0xFFBDFF00u);   // outer ring
    EXPECT_EQ(LayerPixel(61, 41), 0xFFBDFF00u);  // outer ring's far corner
    EXPECT_EQ(LayerPixel(60, 40), 0x7FBDFF00u);
    EXPECT_EQ(LayerPixel(10, 20), 0u);           // the control itself is untouched
    EXPECT_EQ(LayerPixel(7, 20), 0u);
    knob.SetFrameWidth(-3);
    EXPECT_EQ(knob.GetFrameWidth(), 0);
    EXPECT_EQ(knob.GetOuterRect(), knob.GetRect());
}

TEST_F(Control, WithoutAFrameWidthTheCornersGetMarks)
{
    PaintLayer(CVokRect{0, 0, 200, 150}, 0);
    layer.GetImage()->SetPenWidth(1.0f);
    // No frame width has been set here, so the marks lie inside the knob's rect, in columns 10 to
    // 59 and rows 10 to 39, instead of around it.
    knob.DrawFocusFrame(layer.GetImage());
    const uint32_t mark = 0xFFBDFF00u;
    // Each corner: two pixels along both edges are marked (the corner pixel itself, where the
    // strokes' smoothed ends meet, is partly covered), the rest of the rect not.
    for (const auto& [x, y] : {std::pair{11, 10}, {12, 10}, {10, 12}, {58, 10}, {57, 10}, {59, 12}, {11, 39}, {12, 39},
                               {10, 37}, {58, 39}, {57, 39}, {59, 37}}) {
        EXPECT_EQ(LayerPixel(x, y), mark) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{10, 10}, {59, 10}, {10, 39}, {59, 39}}) {
        // Half coverage or more is enough for the corner pixel, but its colour must be exact.
        EXPECT_GE(LayerPixel(x, y) >> 24, 0x80u) << x << "," << y;
        EXPECT_EQ(LayerPixel(x, y) & 0x00FFFFFFu, mark & 0x00FFFFFFu);
    }
    EXPECT_EQ(LayerPixel(35, 10), 0u);
    EXPECT_EQ(LayerPixel(11, 11), 0u);
    EXPECT_EQ(LayerPixel(10, 25), 0u);
}

TEST_F(Control, NoFrameWithoutColourOrWhileHidden)
{
    knob.SetFrameWidth(1);
    PaintLayer(CVokRect{0, 0, 200, 150}, 0);
    knob.SetFocusColour(0);
    knob.DrawFocusFrame(layer.GetImage());
    // Layer (9, 20) is where the left side of a frame of width 1 would be.
    EXPECT_EQ(LayerPixel(9, 20), 0u);
    // A visible colour again, so that hiding is the sole reason for the missing frame.
    knob.SetFocusColour(0xFFFFFFFFu);
    knob.Hide(false);
    knob.DrawFocusFrame(layer.GetImage());
    EXPECT_EQ(LayerPixel(9, 20), 0u);
}

TEST_F(Control, DragAccelerationSlowsDownSlowMoves)
{
    // Up to 100 ms the factor is 1. Beyond that it is 50 / gap, so it drops at once to about a
    // half at 101 and gives 50 / 400 = 0.125 at 400. It goes no lower than 1/32, which 1600 ms
    // reaches exactly.
    const struct {
        uint32_t gap;
        float factor;
    } cases[] = {{50, 1.0f}, {100, 1.0f}, {101, 50.0f / 101.0f}, {400, 0.125f}, {1600, 0.03125f}, {5000, 0.03125f}};
    for (const auto& c : cases) {
        // Each call also stores the current time, so this one sets the start of the gap and the
        // next one measures it.
        knob.GetDragAcceleration();
        clock.Advance(c.gap);
        EXPECT_FLOAT_EQ(knob.GetDragAcceleration(), c.factor) << c.gap;
    }
    // A clock reading before the last one is not later.
    knob.SetLastDragTime(clock.NowMilliseconds() + 500);
    EXPECT_FLOAT_EQ(knob.GetDragAcceleration(), 1.0f);
    // Across the wrap of the 32-bit clock the gap still counts.
    clock.Set(0xFFFFFF00u);
    knob.GetDragAcceleration();
    clock.Set(0x00000090u);  // 400 ms later
    EXPECT_FLOAT_EQ(knob.GetDragAcceleration(), 0.125f);
}

TEST_F(Control, DestroyHoldingCaptureAndFocusLeavesNeitherAndReportsNothing)
{
    knob.TakeKeyFocus(0);
    VokGetMouse()->SetCapture(&knob, &window);
    ASSERT_TRUE(window.HasKeyFocus(&knob));
    log.clear();
    // LoggingControl passes a capture loss on to its listener if it has one. Only the knob's own
    // line is expected, so the listener has to be detached before the capture and the focus are
    // released.
    knob.Destroy();
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_FALSE(Native(window).HasCapture());
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    EXPECT_TRUE(layer.GetControls().empty());
    EXPECT_EQ(knob.GetLayer(), nullptr);
    EXPECT_FALSE(knob.IsCreated());
    EXPECT_EQ(knob.GetRect(), CVokRect{});
    EXPECT_EQ(knob.GetOuterRect(), CVokRect{});
    // The control heard its own losses; the listener heard nothing.
    EXPECT_EQ(log, (probes::Log{"knob CaptureLost"}));
}

// A widget that clears its created flag before the base Destroy runs.
class ClearingWidget : public LoggingControl {
public:
    using LoggingControl::LoggingControl;
    void Destroy() override
    {
        m_created = false;
        LoggingControl::Destroy();
    }
};

TEST_F(Control, DestroyReleasesTheKeyFocusEvenWhenCreatedWasClearedFirst)
{
    auto widget = std::make_unique<ClearingWidget>("widget", log);
    Place(*widget, CVokRect{100, 100, 120, 120}, 9);
    widget->TakeKeyFocus(0);
    ASSERT_TRUE(window.HasKeyFocus(widget.get()));
    widget.reset();
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    EXPECT_EQ(layer.GetControls().size(), 1u);  // only the knob
    Native(window).TypeKey(GDK_KEY_a);           // nothing reaches the deleted control
}

TEST_F(Control, TheKeyServiceDropsADestroyedControl)
{
    // Registered with the service directly and not through the window's focus, so Destroy has to
    // clear this pointer as well.
    VokGetKey()->SetListener(&knob);
    knob.Destroy();
    EXPECT_EQ(VokGetKey()->GetListener(), nullptr);
}

TEST_F(Control, MovingAndResizingKeepTheOuterRectAndNeedALayer)
{
    knob.SetFrameWidth(1);
    knob.SetDirty(false);
    EXPECT_TRUE(knob.MoveTo(100, 50, true));
    // Moving keeps the size, 50 by 30, and resizing keeps the top-left. The outer rect follows
    // with the frame width of 1 on each side.
    EXPECT_EQ(knob.GetRect(), (CVokRect{100, 50, 150, 80}));
    EXPECT_EQ(knob.GetOuterRect(), (CVokRect{99, 49, 151, 81}));
    EXPECT_TRUE(knob.IsDirty());
    EXPECT_TRUE(knob.Resize(10, 5, false));
    EXPECT_EQ(knob.GetRect(), (CVokRect{100, 50, 110, 55}));
    layer.RemoveControl(&knob);
    // False reports that there is no layer to show the move on, yet the new place is stored all
    // the same.
    EXPECT_FALSE(knob.MoveTo(0, 0, true));
    EXPECT_EQ(knob.GetRect(), (CVokRect{0, 0, 10, 5}));
    knob.Destroy();
    EXPECT_FALSE(knob.Resize(1, 1, true));
}

TEST_F(Control, EnableAndDisableCallTheirHooksOnlyOnAChange)
{
    struct Hooked : LoggingControl {
        using LoggingControl::LoggingControl;
        void OnEnabled() override { ++enabled; }
        void OnDisabled() override { ++disabled; }
        int enabled = 0;
        int disabled = 0;
    } hooked("hooked", log);
    hooked.Disable(false);
    EXPECT_EQ(hooked.disabled, 0);  // not created
    ASSERT_TRUE(hooked.Create(CVokRect{0, 0, 1, 1}, 1, 0));
    hooked.SetDirty(false);
    // Create has already enabled it, so this is no change: no hook runs and the control stays
    // clean although the flag is true.
    hooked.Enable(true);
    EXPECT_EQ(hooked.enabled, 0);
    EXPECT_FALSE(hooked.IsDirty());
    hooked.Disable(true);
    hooked.Disable(true);
    EXPECT_EQ(hooked.disabled, 1);
    EXPECT_TRUE(hooked.IsDirty());
    hooked.Enable(false);
    EXPECT_EQ(hooked.enabled, 1);
}

TEST_F(Control, TheTickRedrawsOnlyADirtyControl)
{
    knob.SetDirty(true);
    // The first tick draws and leaves the knob clean, so the second finds nothing to do. Storing a
    // value does not make it dirty again.
    knob.Tick(20);
    knob.Tick(20);
    EXPECT_EQ(knob.draws, 1);
    knob.SetValue(5, true);  // the base only stores
    EXPECT_EQ(knob.GetValue(), 5);
    knob.Tick(20);
    EXPECT_EQ(knob.draws, 1);
}

}  // namespace
