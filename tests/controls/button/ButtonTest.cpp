/*
 * Creates buttons from small frame strips, drives them with simulated mouse and key input, and
 * checks the frame drawn, the press state and what reaches the owner. A gesture enters through
 * Input(), the button handles it, and the fixture's listener collects the outcome in
 * reports.lines, prefixed with the control id. A button requests a value and does not store it, so
 * its own value stays put unless reports.applies is set. A test therefore creates the button
 * first, clears the reports between gestures and advances the manual clock where two clicks must
 * not join into a double click.
 */
#include "controls/button/VokCtrlButton.h"
#include "controls/button/VokCtrlOnOffButton.h"
#include "controls/button/YmControlButton.h"
#include "controls/button/YmControlOnOffButton.h"

#include "platform/graphics/VokPixelBlend.h"
#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

#include <functional>

namespace {

using native::MouseButton;
using widgets::Reports;

// The corner is away from the origin so that window and control coordinates differ: a press at
// window (15, 15) must be reported as 5,5.
constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kButtonWidth = 20;
constexpr int kButtonHeight = 10;

// The strip holds 6 frames, which is 3 states with a released and a pressed frame each.
class Buttons : public widgets::WidgetFixture {
protected:
    // With another state count the same 60-row bitmap is cut into different frame heights. The
    // bitmap is passed as a raw pointer and stays owned by the fixture.
    VokButtonParameters Parameters(int states = 3) const
    {
        VokButtonParameters p;
        p.x = kLeft;
        p.y = kTop;
        p.bitmap = strip.get();
        p.states = states;
        return p;
    }
    // A failed ASSERT here leaves only this helper, so the calling test would go on with a button
    // that was not created.
    void Create(CVokCtrlButton& button, int states = 3)
    {
        const VokButtonParameters p = Parameters(states);
        ASSERT_TRUE(button.Create(&p, 1, 0));
        Place(button);
    }
    // Draws before sampling, because the pixel otherwise still shows the state of the last draw.
    // The sampled point lies well inside a 20 x 10 frame.
    uint32_t Shown(CVokControl& control)
    {
        Draw(control);
        return Pixel(kLeft + 5, kTop + 5);
    }

    // Declared before the button, so it is destroyed after the button that was given its pointer.
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kButtonWidth, kButtonHeight, 6);
    CVokCtrlButton button;
};

// Each refusal is tried on the same object, and the last call shows that refused attempts leave it
// fit to be created.
TEST_F(Buttons, CreateRefusesWhatCannotBeDrawn)
{
    CVokCtrlButton other;
    VokButtonParameters p = Parameters();
    EXPECT_FALSE(other.Create(nullptr, 1, 0));
    p.states = 0;
    EXPECT_FALSE(other.Create(&p, 1, 0));
    p = Parameters();
    // A bitmap object without pixels is a case of its own, apart from the null pointer below.
    CVokBmp empty;
    p.bitmap = &empty;
    EXPECT_FALSE(other.Create(&p, 1, 0));
    p.bitmap = nullptr;
    EXPECT_FALSE(other.Create(&p, 1, 0));
    p = Parameters(7);  // 60 rows / 14 frames: 4 rows each
    ASSERT_TRUE(other.Create(&p, 1, 0));
    // The control takes the height of one frame, not of the bitmap: 7 states need 14 frames, 60 /
    // 14 gives 4, and the 4 rows left over go unused.
    EXPECT_EQ(other.GetRect(), (CVokRect{kLeft, kTop, kLeft + kButtonWidth, kTop + 4}));
}

// The frame index is value x 2, plus 1 while pressed: value 2 pressed gives 5. Values outside the
// states are held to the nearest one, so 7 is stored as 2 and shows frame 4, while -3 is stored as
// 0.
TEST_F(Buttons, FramesFollowValueAndPress)
{
    Create(button);
    struct Case {
        int value;
        bool pressed;
        int frame;
        int storedValue;
    };
    for (const Case& c : {Case{0, false, 0, 0}, Case{0, true, 1, 0}, Case{1, false, 2, 1}, Case{2, true, 5, 2},
                          Case{7, false, 4, 2}, Case{-3, true, 1, 0}}) {
        button.SetValue(c.value, true);
        // The button is held down across the checks and released only after them, since the
        // pressed frame exists only during the press.
        if (c.pressed) Input().MouseDown(MouseButton::kLeft, kLeft + 5, kTop + 5);
        EXPECT_EQ(button.GetValue(), c.storedValue);
        EXPECT_EQ(button.GetFrameIndex(), c.frame);
        EXPECT_EQ(Shown(button), widgets::FrameColour(c.frame)) << "value " << c.value;
        if (c.pressed) Input().MouseUp(MouseButton::kLeft, kLeft + 5, kTop + 5);
    }
}

TEST_F(Buttons, ADisabledButtonDrawsAtHalfOpacityExactly)
{
    Create(button);
    button.SetValue(1, false);
    button.Disable(true);
    const uint32_t pixel = Shown(button);
    EXPECT_EQ(pixel >> 24, 128u);  // trunc(0.5 x 255) + 0 + 1
    // Value 1 unpressed selects frame 2, so the expected pixel is that frame's colour blended at
    // one half over an empty pixel.
    EXPECT_EQ(pixel, VokBlendOpacityReference(widgets::FrameColour(2), 0, 0.5f));
    Input().Click(MouseButton::kLeft, kLeft + 5, kTop + 5);  // the layer gives it no clicks
    EXPECT_TRUE(reports.lines.empty());
}

// The outcome depends on where the release happens and on whether the capture lasted until then,
// not on the path in between.
TEST_F(Buttons, AClickCountsOnlyWhenReleasedOnTheButton)
{
    const int inX = kLeft + 5;
    const int inY = kTop + 5;
    const int outX = kLeft + 50;
    struct Case {
        const char* gesture;
        std::function<void(native::HeadlessWindow&)> run;
        size_t clicks;
    };
    const Case cases[] = {
        {"click", [&](native::HeadlessWindow& w) { w.Click(MouseButton::kLeft, inX, inY); }, 1},
        {"out", [&](native::HeadlessWindow& w) {
             w.MouseDown(MouseButton::kLeft, inX, inY);
             w.MouseMove(outX, inY);
             w.MouseUp(MouseButton::kLeft, outX, inY);
         }, 0},
        {"out and back", [&](native::HeadlessWindow& w) {
             // The capture keeps the moves coming while the pointer is outside, which lets the
             // button become pressed again on return.
             w.MouseDown(MouseButton::kLeft, inX, inY);
             w.MouseMove(outX, inY);
             w.MouseMove(inX, inY + 2);
             w.MouseUp(MouseButton::kLeft, inX, inY + 2);
         }, 1},
        {"capture lost", [&](native::HeadlessWindow& w) {
             w.MouseDown(MouseButton::kLeft, inX, inY);
             // Losing the capture ends the press for good, even though the release that follows is
             // on the button.
             w.BreakCapture();
             w.MouseUp(MouseButton::kLeft, inX, inY);
         }, 0},
        {"double click", [&](native::HeadlessWindow& w) {
             // The second press of a double click has to count as a full click, or fast clicking
             // would lose every other one.
             w.Click(MouseButton::kLeft, inX, inY);
             w.Click(MouseButton::kLeft, inX, inY);
         }, 2},
    };
    Create(button);
    // A nonzero value shows that a click reports the button's present value: this kind of button
    // does not step to another state by itself.
    button.SetValue(2, false);
    for (const Case& c : cases) {
        reports.Clear();
        clock.Advance(1000);  // no double click across cases
        c.run(Input());
        EXPECT_EQ(reports.Values().size(), c.clicks) << c.gesture;
        for (int value : reports.Values()) EXPECT_EQ(value, 2) << c.gesture;
        // Whatever the gesture, no press and no capture may be left over, or the next control
        // would not get the mouse.
        EXPECT_FALSE(button.IsPressed()) << c.gesture;
        EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr) << c.gesture;
    }
}

TEST_F(Buttons, TheOwnersHookCanTakeThePress)
{
    Create(button);
    reports.hooksHandle = true;
    Input().Click(MouseButton::kLeft, kLeft + 5, kTop + 5);
    // Once the hook has taken the press, the button starts no gesture: there is no begin, value or
    // end, and the release is not reported either.
    EXPECT_EQ(reports.lines, (Reports{"1 ldown 5,5"}));
    EXPECT_FALSE(button.IsPressed());
}

// An on/off button has two frames, off and on, and no pressed frames.
class OnOffButtons : public widgets::WidgetFixture {
protected:
    void Create(CVokCtrlOnOffButton& button)
    {
        VokOnOffButtonParameters p;
        p.x = kLeft;
        p.y = kTop;
        p.bitmap = strip.get();
        ASSERT_TRUE(button.Create(&p, 3, 0));
        Place(button);
    }
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kButtonWidth, kButtonHeight, 2);
    CVokCtrlOnOffButton onOff;
};

// Unlike the plain button, which reports its present value, this one requests the other value and
// leaves it to the owner to apply it.
TEST_F(OnOffButtons, EveryPressAsksForTheOppositeValue)
{
    Create(onOff);
    // Nonzero input is reduced to 1, so the value stays usable as a frame index.
    onOff.SetValue(5, false);
    EXPECT_EQ(onOff.GetValue(), 1);
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    // The owner's hook is asked before anything else, then the request is enclosed in begin and
    // end.
    EXPECT_EQ(reports.lines, (Reports{"3 ldown 2,2", "3 begin", "3 value 0", "3 end"}));
    reports.Clear();
    clock.Advance(1000);
    // A double click is a second gesture, asking for the opposite of the value at that moment.
    reports.applies = true;
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    // The first click did not change the value, so it is still 1 here. The double click asks for
    // 0, which is applied, and then for 1.
    EXPECT_EQ(reports.Values(), (std::vector<int>{0, 1}));
    EXPECT_EQ(onOff.GetValue(), 1);
}

// If the button drew without clearing its rect, a translucent frame would mix with the one before
// it. An opaque strip would hide that.
TEST_F(OnOffButtons, TheFrameShowsTheValueOverACleanRect)
{
    CVokCtrlOnOffButton translucent;
    std::unique_ptr<CVokBmp> half = widgets::MakeStrip(kButtonWidth, kButtonHeight, 2);
    for (int y = 0; y < 2 * kButtonHeight; ++y) {
        // Keeps each pixel's colour and sets its alpha to 128.
        for (int x = 0; x < kButtonWidth; ++x) half->SetPixel(x, y, (half->GetPixel(x, y) & 0x00FFFFFFu) | 0x80000000u);
    }
    VokOnOffButtonParameters p;
    p.x = kLeft;
    p.y = kTop;
    p.bitmap = half.get();
    ASSERT_TRUE(translucent.Create(&p, 3, 0));
    Place(translucent);
    Draw(translucent);
    // The reference comes from the first draw, before the "on" frame has ever been shown.
    const uint32_t off = Pixel(kLeft + 1, kTop + 1);
    translucent.SetValue(1, true);
    Draw(translucent);
    translucent.SetValue(0, true);
    Draw(translucent);
    EXPECT_EQ(Pixel(kLeft + 1, kTop + 1), off);  // nothing of the "on" frame stays behind
}

class EditorButtons : public widgets::WidgetFixture {
protected:
    // The control is created before it goes onto the layer, and the listener is set before it is
    // shown. Reports from it carry id 4.
    void Create(CYmControlButton& button, int states = 3)
    {
        ButtonDescriptor d;
        d.x = kLeft;
        d.y = kTop;
        d.bitmap = strip.get();
        d.states = states;
        ASSERT_TRUE(button.Create(&d, 4, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&button, false));
        button.SetListener(&reports);
        button.Show(true);
    }
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kButtonWidth, kButtonHeight, 6);
    CYmControlButton button;
};

TEST_F(EditorButtons, KindRangeAndCursor)
{
    Create(button);
    EXPECT_EQ(button.GetControlType(), 1);
    EXPECT_EQ(button.GetMin(), 0);
    EXPECT_EQ(button.GetMax(), 1);
    button.SetValue(2, false);
    // The value follows the number of states and not GetMax: with 3 states 2 is kept, although the
    // maximum is 1.
    EXPECT_EQ(button.GetValue(), 2);
    EXPECT_EQ(button.GetCursor(), 10);
    CYmControlButton missing;
    ButtonDescriptor d;
    // No bitmap is set, so the name has to supply one, and an unknown name makes Create fail.
    std::snprintf(d.bitmapName, sizeof d.bitmapName, "NoSuchBitmap");
    EXPECT_FALSE(missing.Create(&d, 1, 0, nullptr));
    EXPECT_FALSE(missing.Create(nullptr, 1, 0, nullptr));
}

TEST_F(EditorButtons, SpaceDownThenAnyKeyUpIsOneClick)
{
    Create(button);
    // Keys go to the control with the key focus, so the button must have it before the space
    // arrives.
    button.TakeKeyFocus(0);
    Input().KeyPress(GDK_KEY_space);
    EXPECT_TRUE(button.IsPressed());
    // The key that goes up need not be the one that went down: releasing "a" completes the click
    // begun with the space.
    Input().KeyRelease(GDK_KEY_a);
    EXPECT_EQ(reports.Values(), (std::vector<int>{0}));
    EXPECT_FALSE(button.IsPressed());
    reports.Clear();
    Input().KeyPress(GDK_KEY_Return);  // other keys press nothing
    Input().KeyRelease(GDK_KEY_Return);
    EXPECT_TRUE(reports.Values().empty());
}

TEST_F(EditorButtons, SpaceDoesNothingWhileTheMouseHoldsIt)
{
    Create(button);
    Input().MouseDown(MouseButton::kLeft, kLeft + 5, kTop + 5);
    // The press has given the button the key focus, so the space below does reach it and is
    // ignored because of the mouse gesture.
    EXPECT_TRUE(button.HasKeyFocus());
    Input().MouseMove(kLeft + 50, kTop + 5);  // off the button: not pressed
    Input().KeyPress(GDK_KEY_space);
    Input().KeyRelease(GDK_KEY_space);
    EXPECT_FALSE(button.IsPressed());
    Input().MouseUp(MouseButton::kLeft, kLeft + 50, kTop + 5);
    EXPECT_TRUE(reports.Values().empty());
}

// Clearing the flag stops only the focus change. The click itself still reports its value.
TEST_F(EditorButtons, WithoutTheFocusFrameFlagAClickNeverTakesKeyFocus)
{
    Create(button);
    button.SetFocusFrame(false);
    Input().Click(MouseButton::kLeft, kLeft + 5, kTop + 5);
    EXPECT_FALSE(button.HasKeyFocus());
    EXPECT_EQ(reports.Values().size(), 1u);
}

// Destroying a button in the middle of a press must leave no pointer to it in the mouse or in the
// window's focus, and must not pass for a click.
TEST_F(EditorButtons, DestroyReleasesCaptureAndFocusAndReportsNothing)
{
    Create(button);
    Input().MouseDown(MouseButton::kLeft, kLeft + 5, kTop + 5);
    ASSERT_TRUE(button.HasKeyFocus());
    // Drops what the press itself reported, so that anything found later comes from Destroy.
    reports.Clear();
    button.Destroy();
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_FALSE(button.IsCreated());
    EXPECT_FALSE(button.HasBinding());
}

TEST_F(EditorButtons, TheOwnersReleaseHookComesFirst)
{
    Create(button);
    Input().MouseDown(MouseButton::kLeft, kLeft + 5, kTop + 5);
    // Set only after the press, so the button accepts the press normally and the owner takes just
    // the release.
    reports.hooksHandle = true;
    Input().MouseUp(MouseButton::kLeft, kLeft + 5, kTop + 5);
    EXPECT_TRUE(reports.Values().empty());
    EXPECT_EQ(reports.lines.back(), "4 lup 5,5");
    // The button does not keep the mouse after a release its owner took.
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_FALSE(button.IsPressed());
}

class EditorOnOffButtons : public widgets::WidgetFixture {
protected:
    // The base set-up comes first because the layer used here belongs to it.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        OnOffButtonDescriptor d;
        d.x = kLeft;
        d.y = kTop;
        d.bitmap = strip.get();
        ASSERT_TRUE(onOff.Create(&d, 5, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&onOff, false));
        onOff.SetListener(&reports);
        onOff.Show(true);
    }
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kButtonWidth, kButtonHeight, 2);
    CYmControlOnOffButton onOff;
};

TEST_F(EditorOnOffButtons, SpaceTogglesAndAPressTakesFocus)
{
    EXPECT_EQ(onOff.GetControlType(), 2);
    Input().Click(MouseButton::kLeft, kLeft + 1, kTop + 1);
    EXPECT_TRUE(onOff.HasKeyFocus());
    reports.Clear();
    Input().TypeKey(GDK_KEY_space);
    // The click before asked for 1 as well, but nobody applied it, so the value is still 0 and the
    // space asks for 1 again. A key press brings no mouse hook line.
    EXPECT_EQ(reports.lines, (Reports{"5 begin", "5 value 1", "5 end"}));
}

TEST_F(EditorOnOffButtons, DisabledDrawsTheFrameAtHalfOpacity)
{
    onOff.SetValue(1, false);
    onOff.Disable(true);
    Draw(onOff);
    // Value 1 selects frame 1 directly, without the doubling of the plain button, and the alpha is
    // 128 as there.
    EXPECT_EQ(Pixel(kLeft + 1, kTop + 1) >> 24, 128u);
    EXPECT_EQ(Pixel(kLeft + 1, kTop + 1), VokBlendOpacityReference(widgets::FrameColour(1), 0, 0.5f));
}

}  // namespace
