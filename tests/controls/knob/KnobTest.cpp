/*
 * Checks the rotary knob in two layers: the plain widget, which asks its owner for values, and the
 * editor knob, which speaks the owner's units over a widget range eight times finer. Input comes
 * from a simulated mouse, keyboard and clock, and the report log writes callbacks as lines, so
 * both the requested values and the order of press, begin, value, release and end can be compared.
 * On the plain knob an Alt press reads the pointer's angle on the arc, while a press without it
 * starts a drag that counts vertical pixels.
 */
#include "controls/knob/VokCtrlKnob.h"
#include "controls/knob/YmControlKnob.h"

#include "platform/graphics/VokPixelBlend.h"
#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>

namespace {

using native::MouseButton;
using widgets::Reports;

constexpr int kLeft = 30;
constexpr int kTop = 20;
constexpr int kSide = 41;  // centre at (20, 20)

class Knobs : public widgets::WidgetFixture {
protected:
    VokKnobParameters Parameters(int frames = 64, int maximum = 100) const
    {
        VokKnobParameters p;
        p.x = kLeft;
        p.y = kTop;
        p.bitmap = strip.get();
        p.frames = frames;
        p.minimum = 0;
        p.maximum = maximum;
        p.dragStep = 8;
        return p;
    }
    void Create(int frames = 64, int maximum = 100)
    {
        const VokKnobParameters p = Parameters(frames, maximum);
        ASSERT_TRUE(knob.Create(&p, 6, 0));
        Place(knob);
    }
    // The value the knob asks for on an Alt press at the local point.
    int AngleValue(int x, int y)
    {
        reports.Clear();
        // A second between presses keeps two calls from pairing into a double click.
        clock.Advance(1000);
        Input().MouseDown(MouseButton::kLeft, kLeft + x, kTop + y, native::kModAlt);
        Input().MouseUp(MouseButton::kLeft, kLeft + x, kTop + y);
        const std::vector<int> values = reports.Values();
        // -1 lies outside 0..100, so a press without a report cannot pass for a value.
        return values.empty() ? -1 : values.front();
    }
    // The local point at a fraction of the arc, 18 pixels from the centre.
    static CVokPoint OnArc(double fraction)
    {
        // The arc starts at 246 degrees, lower left, and runs clockwise through 312 degrees to
        // -66, which leaves a gap of 48 at the bottom. Fraction 0.5 gives 90, straight up. The
        // sine is subtracted below because y grows downwards.
        const double degrees = 246.0 - fraction * 312.0;
        const double radians = degrees * 3.14159265358979 / 180.0;
        return {20 + static_cast<int>(std::lround(18.0 * std::cos(radians))),
                20 - static_cast<int>(std::lround(18.0 * std::sin(radians)))};
    }

    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kSide, kSide, 64);
    CVokCtrlKnob knob;
};

TEST_F(Knobs, CreateRefusesStripsItCannotDraw)
{
    VokKnobParameters p = Parameters();
    CVokCtrlKnob other;
    EXPECT_FALSE(other.Create(nullptr, 1, 0));
    p.frames = 0;
    EXPECT_FALSE(other.Create(&p, 1, 0));
    p = Parameters();
    CVokBmp empty;
    p.bitmap = &empty;
    EXPECT_FALSE(other.Create(&p, 1, 0));
    p = Parameters(64);
    ASSERT_TRUE(other.Create(&p, 1, 0));
    EXPECT_EQ(other.GetRect(), (CVokRect{kLeft, kTop, kLeft + kSide, kTop + kSide}));
}

TEST_F(Knobs, AnglesOfTheArc)
{
    Create();
    struct Case {
        const char* where;
        int x, y;
        int value;
    };
    // Straight left is 180 degrees: (246 - 180) / 312 = 0.2115, so 21. Straight right gives 0.788
    // and is cut to 78, not rounded. Inside the gap the nearer end wins, and the exact middle
    // counts as the low end.
    for (const Case& c : {Case{"straight up", 20, 0, 50}, Case{"straight left", 0, 20, 21},
                          Case{"straight right", 40, 20, 78}, Case{"down, just left", 19, 40, 0},
                          Case{"down, just right", 21, 40, 100}, Case{"straight down", 20, 40, 0}}) {
        EXPECT_EQ(AngleValue(c.x, c.y), c.value) << c.where;
    }
}

TEST_F(Knobs, CrossingTheGapPinsTheEndUntilThePointerComesBack)
{
    Create();
    const CVokPoint start = OnArc(0.95);
    Input().MouseDown(MouseButton::kLeft, kLeft + start.x, kTop + start.y, native::kModAlt);
    // Going from 0.95 to 0.05 is a step over the gap and not a way back along the arc, so the
    // request is held at 100. The three moves together add one report, since an unchanged request
    // is not repeated.
    for (double fraction : {0.05, 0.30, 0.44}) {
        const CVokPoint p = OnArc(fraction);
        Input().MouseMove(kLeft + p.x, kTop + p.y);
    }
    std::vector<int> values = reports.Values();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 95, 1);
    EXPECT_EQ(values[1], 100);
    // Somewhere between 0.44 and 0.47 the knob takes up the pointer again. Rounding to whole
    // pixels shifts the angle a little, hence the tolerance of 1.
    const CVokPoint back = OnArc(0.47);
    Input().MouseMove(kLeft + back.x, kTop + back.y);
    values = reports.Values();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[2], 47, 1);
    Input().MouseUp(MouseButton::kLeft, kLeft + back.x, kTop + back.y);
}

TEST_F(Knobs, VerticalDragSnapsToTheStep)
{
    Create();
    struct Case {
        int dy;
        uint32_t modifiers;
        int value;
    };
    // From 13, the first pixel goes to the neighbouring multiple of dragStep 8, 16 upwards or 8
    // downwards, and each further pixel adds a whole step: three up give 16 + 8 + 8 = 32. Shift
    // moves one unit per pixel and does not snap.
    for (const Case& c : {Case{-1, 0, 16}, Case{1, 0, 8}, Case{-1, native::kModShift, 14}, Case{1, native::kModShift, 12},
                          Case{-3, 0, 32}}) {
        knob.SetValue(13, false);
        reports.Clear();
        clock.Advance(1000);
        Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20);
        Input().MouseMove(kLeft + 20, kTop + 20 + c.dy, c.modifiers);
        Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20 + c.dy);
        const std::string up = "6 lup 20," + std::to_string(20 + c.dy);
        EXPECT_EQ(reports.lines, (Reports{"6 ldown 20,20", "6 begin", "6 value 13", "6 value " + std::to_string(c.value), up, "6 end"}))
            << "dy " << c.dy << " modifiers " << c.modifiers;
    }
}

TEST_F(Knobs, TheRunningValueIsNotClamped)
{
    Create();
    knob.SetValue(96, false);
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20);
    // The overshoot has to be remembered: if the running value stopped at 100, bringing the
    // pointer back to its starting point would end below 96.
    Input().MouseMove(kLeft + 20, kTop + 17);  // 120: the request is 100
    Input().MouseMove(kLeft + 20, kTop + 19);  // back to 104: still 100, not asked again
    Input().MouseMove(kLeft + 20, kTop + 20);  // 96
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20);
    EXPECT_EQ(reports.Values(), (std::vector<int>{96, 100, 96}));
}

TEST_F(Knobs, CtrlClickRequestsTheOwnersDefaultBeforeTheDrag)
{
    Create();
    knob.SetValue(40, false);
    reports.suppliesDefault = true;
    reports.defaultValue = 0;
    reports.applies = true;
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20, native::kModCtrl);
    // The default is asked for and applied between the press and the begin line, so the drag
    // starts from 0 and not from the old 40.
    EXPECT_EQ(reports.lines, (Reports{"6 ldown 20,20", "6 default?", "6 value 0", "6 begin", "6 value 0"}));
    EXPECT_EQ(knob.GetValue(), 0);
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20);
}

TEST_F(Knobs, ReleaseEndsTheGestureOnce)
{
    Create();
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20);
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20);
    // The release has already ended the gesture, so a broken capture must not add a second end
    // line.
    Input().BreakCapture();
    EXPECT_EQ(reports.lines, (Reports{"6 ldown 20,20", "6 begin", "6 value 0", "6 lup 20,20", "6 end"}));
    EXPECT_EQ(VokGetCursor(), 0);
}

TEST_F(Knobs, AReleaseTheOwnerTakesStillEndsTheGesture)
{
    Create();
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20);
    // Set after the press, so the gesture starts normally and only the release is claimed by the
    // owner.
    reports.hooksHandle = true;
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20);
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_EQ(reports.lines.back(), "6 end");
}

TEST_F(Knobs, TheFrameFollowsTheValueInFloat)
{
    struct Case {
        int frames;
        int maximum;
        int value;
        int frame;
    };
    // The frame is value / range * (frames - 1), cut down: 50 of 100 gives 31.5, so 31, and 1 of 7
    // gives 63 / 7 = 9. An integer count of units per frame would be 7 / 63 = 0. A range of 0
    // shows frame 0.
    for (const Case& c : {Case{64, 100, 100, 63}, Case{64, 100, 0, 0}, Case{64, 100, 50, 31}, Case{64, 7, 7, 63},
                          Case{64, 7, 1, 9}, Case{1, 100, 100, 0}, Case{64, 0, 0, 0}}) {
        CVokCtrlKnob k;
        const VokKnobParameters p = Parameters(c.frames, c.maximum);
        ASSERT_TRUE(k.Create(&p, 2, 0));
        k.SetValue(c.value, false);
        EXPECT_EQ(k.GetFrameIndex(), c.frame) << c.frames << " frames, " << c.value << " of " << c.maximum;
    }
    Create(64);
    knob.SetValue(100, true);
    Draw(knob);
    EXPECT_EQ(Pixel(kLeft + 3, kTop + 3), widgets::FrameColour(63));
}

class EditorKnobs : public widgets::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        KnobDescriptor d;
        d.x = kLeft;
        d.y = kTop;
        d.bitmap = strip.get();
        d.frames = 8;
        d.minimum = -64;
        d.maximum = 63;
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on a created knob.
        ASSERT_TRUE(knob.Create(&d, 7, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&knob, false));
        knob.SetListener(&reports);
        knob.Show(true);
    }
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(kSide, kSide, 8);
    CYmControlKnob knob;
};

TEST_F(EditorKnobs, EightWidgetUnitsPerEditorUnit)
{
    EXPECT_EQ(knob.GetControlType(), 0);
    // (63 + 64) * 8 = 1016.
    EXPECT_EQ(knob.CVokCtrlKnob::GetMax(), 1016);
    knob.SetValue(-64, false);
    EXPECT_EQ(knob.CVokCtrlKnob::GetValue(), 0);
    knob.SetValue(63, false);
    EXPECT_EQ(knob.CVokCtrlKnob::GetValue(), 1016);
    // 7 / 8 is cut to 0, so the knob still reads its minimum; a whole editor unit takes 8.
    knob.CVokCtrlKnob::SetValue(7, false);
    EXPECT_EQ(knob.GetValue(), -64);
    EXPECT_EQ(knob.GetCursor(), 10);
}

TEST_F(EditorKnobs, DragKeysAndWheelReportEditorUnits)
{
    knob.SetValue(0, false);
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20);
    Input().MouseMove(kLeft + 20, kTop + 18);  // two pixels, two units
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 18);
    // Editor 0 is widget 512 and two pixels add 16. The press leaves the editor value as it was,
    // so it adds no entry here.
    EXPECT_EQ(reports.Values(), (std::vector<int>{2}));
    EXPECT_TRUE(knob.HasKeyFocus());
    reports.Clear();
    Input().TypeKey(GDK_KEY_Left);
    Input().TypeKey(GDK_KEY_Up);
    Input().TypeKey(GDK_KEY_Up);
    EXPECT_EQ(reports.Values(), (std::vector<int>{1, 2, 3}));
    reports.Clear();
    Input().WheelNotches(1, kLeft + 20, kTop + 20);  // 1016 / 12 = 84 widget units: 10.5 units
    // Editor 3 is widget 536; 536 + 84 = 620, 620 / 8 is cut to 77, and 77 - 64 = 13. The Shift
    // notch then takes off 8: 612 / 8 is cut to 76, so 12.
    EXPECT_EQ(knob.GetValue(), 13);
    Input().WheelNotches(-1, kLeft + 20, kTop + 20, native::kModShift);
    EXPECT_EQ(knob.GetValue(), 12);
    EXPECT_EQ(reports.Values(), (std::vector<int>{13, 12}));
}

TEST_F(EditorKnobs, TheDefaultIsTheOwnersUnits)
{
    reports.suppliesDefault = true;
    reports.defaultValue = 10;
    Input().MouseDown(MouseButton::kLeft, kLeft + 20, kTop + 20, native::kModCtrl);
    Input().MouseUp(MouseButton::kLeft, kLeft + 20, kTop + 20);
    EXPECT_EQ(knob.GetValue(), 10);
    EXPECT_EQ(reports.Values(), (std::vector<int>{10}));
}

TEST_F(EditorKnobs, ADisabledKnobTakesNoInputAndDrawsAtHalfOpacity)
{
    knob.SetValue(63, false);
    // Focus comes before disabling, so the key had a target until the knob was switched off.
    knob.TakeKeyFocus(0);
    knob.Disable(true);
    Input().TypeKey(GDK_KEY_Down);
    Input().WheelNotches(-1, kLeft + 20, kTop + 20);
    EXPECT_TRUE(reports.Values().empty());
    Draw(knob);
    // 63 is the top of the range, so the last of the 8 frames, index 7, is blended at half over an
    // empty pixel.
    EXPECT_EQ(Pixel(kLeft + 3, kTop + 3), VokBlendOpacityReference(widgets::FrameColour(7), 0, 0.5f));
}

}  // namespace
