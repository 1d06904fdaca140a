/*
 * Checks how switches and bitmap lists turn a value into a frame of their strip, and what they
 * report when pressed. Each frame of a test strip has its own colour, so one drawn pixel tells
 * which frame was chosen. A test creates a control from a parameter record or an editor
 * descriptor, shows it, and reads pixels or the report log after mouse or key input. In a switch's
 * value reports the top bit marks the pressed look and the low bits carry the state. The controls
 * get plain pointers to the strips, so a strip is declared before the control that shows it.
 */
#include "controls/switch/VokCtrlBitmapList.h"
#include "controls/switch/VokCtrlSwitch.h"
#include "controls/switch/VokCtrlTextSwitch.h"
#include "controls/switch/YmControlBitmapList.h"
#include "controls/switch/YmControlTextSwitch.h"

#include "platform/graphics/VokBmpFontInfo.h"
#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using widgets::FrameColour;
using widgets::Reports;

// Shows a pressed state without a mouse gesture.
struct PressableSwitch : CVokCtrlSwitch {
    using CVokCtrlSwitch::SetPressedMark;
};

class Switch : public widgets::WidgetFixture {
protected:
    VokSwitchParameters Parameters(CVokBmp* strip, int states, bool single, bool disabledFrame) const
    {
        VokSwitchParameters p;
        p.x = 20;
        p.y = 20;
        p.bitmap = strip;
        p.states = states;
        p.singleFrame = single ? 1 : 0;
        p.disabledFrame = disabledFrame ? 1 : 0;
        return p;
    }
};

TEST_F(Switch, FramesFollowStatePressAndDisabledLook)
{
    auto eight = widgets::MakeStrip(16, 10, 8);
    auto four = widgets::MakeStrip(16, 10, 4);
    // Without single frames a state owns two neighbouring frames, at 2 * value plus 1 when
    // pressed: value 2 pressed gives 5, value 1 plain gives 2. The disabled frame follows the
    // pairs, at 2 * 3 = 6, and the strip then counts 2 * 3 + 2 = 8 frames. With single frames the
    // value itself is the frame.
    const struct {
        CVokBmp* strip;
        int states;
        bool single, disabledFrame;
        int frames;
        int value;
        bool pressed, enabled;
        uint32_t pixel;
    } cases[] = {
        {eight.get(), 3, false, true, 8, 2, true, true, FrameColour(5)},
        {eight.get(), 3, false, true, 8, 1, false, true, FrameColour(2)},
        {eight.get(), 3, false, true, 8, 2, false, false, FrameColour(6)},  // the disabled frame, opaque
        {four.get(), 4, true, false, 4, 3, false, true, FrameColour(3)},
        {four.get(), 4, true, false, 4, 3, true, true, FrameColour(3)},     // single frames show no press
    };
    for (const auto& c : cases) {
        PressableSwitch s;
        const VokSwitchParameters p = Parameters(c.strip, c.states, c.single, c.disabledFrame);
        ASSERT_TRUE(s.Create(&p, 0, 0));
        Place(s);
        EXPECT_EQ(s.GetFrameCount(), c.frames);
        // The control is as high as one frame, not as the whole strip.
        EXPECT_EQ(s.GetRect().Height(), 10);
        s.SetValue(c.value, true);
        s.SetPressedMark(c.pressed);
        if (!c.enabled) s.Disable(true);
        Draw(s);
        EXPECT_EQ(Pixel(25, 25), c.pixel) << c.states << " " << c.value;
        // The next round places a new switch at the same spot, so this one is taken down before it
        // goes out of scope.
        s.Destroy();
    }
}

TEST_F(Switch, ATopBitValueShowsThePressedLookAndStoresTheMinimum)
{
    auto strip = widgets::MakeStrip(16, 10, 6);
    CVokCtrlSwitch s;
    const VokSwitchParameters p = Parameters(strip.get(), 3, false, false);
    ASSERT_TRUE(s.Create(&p, 0, 0));
    s.SetValue(2, false);
    // As an int this value is negative and so below the range: the minimum 0 is stored, not the 1
    // in the low bits. The top bit still turns on the pressed look, which gives frame 2 * 0 + 1 =
    // 1.
    s.SetValue(static_cast<int>(0x80000001u), true);
    EXPECT_TRUE(s.IsPressed());
    EXPECT_EQ(s.GetValue(), 0);
    EXPECT_EQ(s.CurrentFrame(), 1);
}

TEST_F(Switch, ADisabledSingleFrameSwitchDrawsItsValueAtHalfOpacity)
{
    auto strip = widgets::MakeStrip(16, 10, 4);
    CVokCtrlSwitch s;
    const VokSwitchParameters p = Parameters(strip.get(), 4, true, false);
    ASSERT_TRUE(s.Create(&p, 0, 0));
    Place(s);
    s.SetValue(1, true);
    s.Disable(true);
    Draw(s);
    // The top byte of a pixel is its alpha. Without a disabled frame the look of value 1 is kept
    // and just drawn fainter.
    EXPECT_EQ(Pixel(25, 25) >> 24, 0x80u);
}

TEST_F(Switch, AClickReportsTheStatePressedThenPlainAndTheOwnerDecides)
{
    auto strip = widgets::MakeStrip(16, 10, 6);
    CVokCtrlSwitch s;
    const VokSwitchParameters p = Parameters(strip.get(), 3, false, false);
    ASSERT_TRUE(s.Create(&p, 4, 0));
    Place(s);
    s.SetValue(1, true);
    Input().MouseDown(MouseButton::kLeft, 25, 25);
    EXPECT_TRUE(s.IsPressed());
    Input().MouseUp(MouseButton::kLeft, 25, 25);
    // The press reports state 1 with the top bit set and the release reports plain 1. The switch
    // does not step to state 2 by itself; its owner has to set the next value.
    EXPECT_EQ(reports.lines, (Reports{"4 ldown 5,5", "4 begin", "4 value " + std::to_string(static_cast<int>(0x80000001u)),
                                      "4 value 1", "4 end"}));
    EXPECT_FALSE(s.IsPressed());
    EXPECT_EQ(s.GetValue(), 1);
    reports.Clear();
    s.Disable(true);
    Input().MouseDown(MouseButton::kLeft, 25, 25);
    Input().MouseUp(MouseButton::kLeft, 25, 25);
    // Once disabled, the switch does not even pass on the mouse-down line.
    EXPECT_TRUE(reports.lines.empty());
}

TEST_F(Switch, CreateRefusesNoStatesAndNoBitmap)
{
    auto strip = widgets::MakeStrip(16, 10, 2);
    CVokCtrlSwitch s;
    // Each attempt lacks one thing: first the states, then the bitmap, then the whole record.
    VokSwitchParameters p = Parameters(strip.get(), 0, true, false);
    EXPECT_FALSE(s.Create(&p, 0, 0));
    p = Parameters(nullptr, 2, true, false);
    EXPECT_FALSE(s.Create(&p, 0, 0));
    EXPECT_FALSE(s.Create(nullptr, 0, 0));
}

TEST_F(Switch, ACentredLabelStartsHalfTheFreeWidthInPlusTheMargin)
{
    auto strip = widgets::MakeStrip(100, 20, 2);
    CVokBmpFontInfo font;
    font.advance[static_cast<int>('A')] = 10;
    font.textHeight = 8;
    VokTextSwitchParameters p;
    // Assigning through the base reference fills the shared fields and leaves the font and text
    // members to the lines below.
    static_cast<VokSwitchParameters&>(p) = Parameters(strip.get(), 1, false, false);
    p.font = &font;
    p.text = "AAAA";  // 40 pixels
    p.horizontalAlignment = 1;
    p.horizontalMargin = 2;
    p.verticalAlignment = 2;
    p.verticalMargin = 3;
    CVokCtrlTextSwitch s;
    ASSERT_TRUE(s.Create(&p, 0, 0));
    int x = 0, y = 0, width = 0;
    s.LabelPlacement(x, y, width);
    // The free width is 100 - 40 = 60, so x is 30 + 2. The label stands at the bottom, at 20 - 8 -
    // 3 = 9, and the width handed back is the whole 100, not that of the text.
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 20 - 8 - 3);
    EXPECT_EQ(width, 100);
    s.SetText(nullptr, true);  // ignored
    EXPECT_STREQ(s.GetText(), "AAAA");
}

TEST_F(Switch, TheEditorTextSwitchPressesWithTheSpaceKey)
{
    auto strip = widgets::MakeStrip(30, 10, 4);
    TextSwitchDescriptor d;
    d.x = 20;
    d.y = 20;
    d.bitmap = strip.get();
    d.states = 2;
    d.text = "On";
    CYmControlTextSwitch s;
    ASSERT_TRUE(s.Create(&d, 6, 3, nullptr));
    ASSERT_TRUE(layer.AddControl(&s, false));
    s.SetListener(&reports);
    s.Show(true);
    EXPECT_EQ(s.GetControlType(), 3);
    EXPECT_EQ(s.GetCursor(), 10);
    // The key events below reach the switch through the key focus, so it has to take the focus
    // first.
    s.TakeKeyFocus(0);
    Input().KeyPress(GDK_KEY_space);
    EXPECT_TRUE(s.IsPressed());
    Input().KeyRelease(GDK_KEY_space);
    EXPECT_FALSE(s.IsPressed());
    const std::vector<int> values = reports.Values();
    // front() and back() are undefined on an empty vector, so the test has to stop here if the
    // reports are missing. The first value is state 0 with the pressed bit, the last is plain 0.
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(static_cast<uint32_t>(values.front()), 0x80000000u);
    EXPECT_EQ(values.back(), 0);
}

TEST_F(Switch, ABitmapListShowsTheFrameOfItsValue)
{
    auto strip = widgets::MakeStrip(16, 10, 7);
    VokBitmapListParameters p;
    p.x = 20;
    p.y = 20;
    p.bitmap = strip.get();
    p.frames = 7;
    CVokCtrlBitmapList list;
    ASSERT_TRUE(list.Create(&p, 0, 0));
    Place(list);
    // The last of 7 frames is 6, so 9 is cut to 6 instead of being refused.
    list.SetValue(9, true);
    EXPECT_EQ(list.GetValue(), 6);
    Draw(list);
    EXPECT_EQ(Pixel(25, 25), FrameColour(6));
    p.frames = 0;
    CVokCtrlBitmapList refused;
    EXPECT_FALSE(refused.Create(&p, 0, 0));
}

TEST_F(Switch, TheEditorBitmapListPassesPressesAndDrawsDisabledAtHalfOpacity)
{
    auto strip = widgets::MakeStrip(16, 10, 3);
    BitmapListDescriptor d;
    d.x = 20;
    d.y = 20;
    d.bitmap = strip.get();
    d.frames = 3;
    CYmControlBitmapList list;
    ASSERT_TRUE(list.Create(&d, 2, 9, nullptr));
    ASSERT_TRUE(layer.AddControl(&list, false));
    list.SetListener(&reports);
    list.Show(true);
    Input().MouseDown(MouseButton::kLeft, 25, 24);
    Input().MouseUp(MouseButton::kLeft, 25, 24);
    // Unlike a switch, the list sends no begin, value or end lines: it passes on the press and
    // release in its own coordinates, 25 - 20 and 24 - 20.
    EXPECT_EQ(reports.lines, (Reports{"2 ldown 5,4", "2 lup 5,4"}));
    list.Disable(true);
    Draw(list);
    EXPECT_EQ(Pixel(25, 25) >> 24, 0x80u);
}

}  // namespace
