/*
 * Drives the scroll bar and its editor counterpart with simulated mouse, wheel and timer input,
 * and checks geometry, drawn pixels and requested values. The fixture lends the arrow strip and,
 * for the plain bar, a filled parameter record; a test creates the bar, feeds it input and reads
 * the bar or the value reports. The bar asks for values through its listener. With reports.applies
 * set, each request starts from the one before, which the repeating presses depend on.
 */
#include "controls/scrollbar/VokCtrlScrollBar.h"
#include "controls/scrollbar/YmControlScrollBar.h"

#include "support/WidgetTesting.h"

namespace {

using native::MouseButton;
using widgets::FrameColour;

class ScrollBar : public widgets::WidgetFixture {
protected:
    // A vertical bar at (100, 10): 12 x 130, arrows 12 x 10, so the track is 110 long.
    VokScrollBarParameters Vertical(int minimum, int maximum, int span = 10) const
    {
        VokScrollBarParameters p;
        p.x = 100;
        p.y = 10;
        p.width = 12;
        p.height = 130;
        p.arrows = arrows.get();
        p.vertical = 1;
        p.minimum = minimum;
        p.maximum = maximum;
        p.visibleSpan = span;
        p.lineStep = 2;
        p.pageStep = 10;
        p.lineColour = 0xFFFFFFFF;
        return p;
    }
    // A failed ASSERT leaves just this helper: the failure is recorded, but the calling test runs
    // on with a bar that was not placed.
    void Create(CVokCtrlScrollBar& bar, const VokScrollBarParameters& p)
    {
        ASSERT_TRUE(bar.Create(&p, 1, 0));
        Place(bar);
    }
    void Tick(CVokControl& control, int times)
    {
        for (int i = 0; i < times; ++i) control.Tick(30);
    }

    // Declared before the bar so that it is destroyed after it: the parameters carry a plain
    // pointer to this strip.
    std::unique_ptr<CVokBmp> arrows = widgets::MakeStrip(12, 10, 8);
    CVokCtrlScrollBar bar;
};

TEST_F(ScrollBar, ThumbLengthShowsTheVisibleSpanButKeepsEightPixels)
{
    // The lengths agree with span * track / (range + span): 10 * 110 / 110 = 10 and 100 * 110 /
    // 110 = 100. A range of 1000 would give 1 and is raised to 8, while an empty range keeps a
    // length of 1.
    const struct {
        int minimum, maximum, span, thumb;
    } cases[] = {{0, 100, 10, 10}, {0, 1000, 10, 8}, {5, 5, 10, 1}, {0, 10, 100, 100}};
    for (const auto& c : cases) {
        CVokCtrlScrollBar b;
        const VokScrollBarParameters p = Vertical(c.minimum, c.maximum, c.span);
        ASSERT_TRUE(b.Create(&p, 0, 0));
        EXPECT_EQ(b.GetTrackLength(), 110);
        EXPECT_EQ(b.GetThumbLength(), c.thumb) << c.maximum;
    }
}

TEST_F(ScrollBar, ThumbAndValueAreMeasuredFromTheMinimum)
{
    Create(bar, Vertical(10, 20));
    // The thumb takes 10 * 110 / 20 = 55 pixels and leaves 55 free, so value 15 sits at 5 * 55 /
    // 10 = 27.
    const int free = bar.GetFreeTrack();
    EXPECT_EQ(bar.GetThumbPosition(), 0);
    bar.SetValue(20, true);
    EXPECT_EQ(bar.GetThumbPosition(), free);  // at the end of the track, not beyond it
    bar.SetValue(15, true);
    EXPECT_EQ(bar.GetThumbPosition(), free / 2);
    Draw(bar);
    // The bar starts at row 10 and its arrow is 10 high, so the thumb begins at row 47 and row 46
    // is still bare track.
    EXPECT_EQ(Pixel(105, 10 + 10 + free / 2), 0xFFFFFFFFu);  // thumb
    EXPECT_EQ(Pixel(105, 10 + 10 + free / 2 - 1), 0u);
}

TEST_F(ScrollBar, AnEmptyRangeShowsInactiveArrowsAndTakesNoPress)
{
    Create(bar, Vertical(5, 5));
    Draw(bar);
    EXPECT_EQ(Pixel(105, 15), FrameColour(2));
    EXPECT_EQ(Pixel(105, 135), FrameColour(6));
    EXPECT_EQ(Pixel(105, 60), 0u);  // no thumb
    EXPECT_FALSE(bar.OnLButtonDown(VokGetMouse(), 5, 5, 0));
    // The press may go unreported or show up as a bare mouse-down line, but it must not request a
    // value.
    EXPECT_TRUE(reports.lines.empty() || reports.lines == widgets::Reports{"1 ldown 5,5"});
}

TEST_F(ScrollBar, AHeldArrowRepeatsAfterHalfASecondAndStopsAtTheMinimum)
{
    VokScrollBarParameters p = Vertical(0, 100);
    Create(bar, p);
    reports.applies = true;
    bar.SetValue(5, true);
    Input().MouseDown(MouseButton::kLeft, 105, 15);  // first arrow
    EXPECT_EQ(reports.Values(), (std::vector<int>{3}));
    Draw(bar);
    EXPECT_EQ(Pixel(105, 15), FrameColour(1));  // pressed
    Tick(bar, 16);  // 480 ms
    EXPECT_EQ(reports.Values(), (std::vector<int>{3}));
    Tick(bar, 1);  // past 500 ms
    EXPECT_EQ(reports.Values(), (std::vector<int>{3, 1}));
    // From 1, a step of 2 would reach -1. The request is cut to 0, and the remaining ticks add
    // nothing because the value no longer changes.
    Tick(bar, 5);  // every tick from now on, never below the minimum
    EXPECT_EQ(reports.Values(), (std::vector<int>{3, 1, 0}));
    Input().MouseUp(MouseButton::kLeft, 105, 15);
    EXPECT_EQ(bar.GetPressedPart(), CVokCtrlScrollBar::kNone);
}

TEST_F(ScrollBar, TrackPagesAndTheThumbDragsToTheMaximum)
{
    Create(bar, Vertical(0, 100));
    reports.applies = true;
    // The press lands 80 pixels into the track, past the 10 pixel thumb. It requests 10 at once;
    // tick 17 (510 ms) requests 20 and tick 18 requests 30.
    Input().MouseDown(MouseButton::kLeft, 105, 100);  // track after the thumb
    Tick(bar, 18);
    Input().MouseUp(MouseButton::kLeft, 105, 100);
    EXPECT_EQ(reports.Values(), (std::vector<int>{10, 20, 30}));
    reports.Clear();
    // At value 30 with 100 pixels of free track, the thumb starts at row 50. Two pixels further is
    // inside it, so the press starts a drag and does not page.
    const int thumbTop = 10 + 10 + bar.GetThumbPosition();
    Input().MouseDown(MouseButton::kLeft, 105, thumbTop + 2);
    Input().MouseMove(105, thumbTop + 500);
    Input().MouseUp(MouseButton::kLeft, 105, thumbTop + 500);
    EXPECT_EQ(reports.Values().back(), 100);
}

TEST_F(ScrollBar, AThumbWithoutFreeTrackRequestsTheMinimum)
{
    VokScrollBarParameters p = Vertical(0, 100, 1000);
    p.height = 2 * 10 + 8;  // the track is as long as the shortest thumb
    Create(bar, p);
    bar.SetValue(50, true);
    EXPECT_EQ(bar.GetFreeTrack(), 0);
    Input().MouseDown(MouseButton::kLeft, 105, 10 + 10 + 4);
    Input().MouseMove(105, 10 + 10 + 40);
    Input().MouseUp(MouseButton::kLeft, 105, 10 + 10 + 40);
    // With no free track, a pixel offset cannot be scaled to a value, so the drag asks for the
    // minimum, and it does so once.
    EXPECT_EQ(reports.Values(), std::vector<int>{0});
}

TEST_F(ScrollBar, TheEditorBarScrollsDownWhenTheWheelTurnsTowardsTheUser)
{
    CYmControlScrollBar editor;
    ScrollBarDescriptor d;
    d.x = 200;
    d.y = 10;
    d.bitmap = arrows.get();
    d.height = 130;  // the width comes from the strip
    d.vertical = 1;
    d.maximum = 100;
    d.visibleSpan = 10;
    d.lineStep = 1;
    d.pageStep = 10;
    ASSERT_TRUE(editor.Create(&d, 5, 11, nullptr));
    ASSERT_TRUE(layer.AddControl(&editor, false));
    editor.SetListener(&reports);
    editor.Show(true);
    EXPECT_EQ(editor.GetRect(), (CVokRect{200, 10, 212, 140}));
    Input().WheelNotches(-1, 205, 60);
    Input().WheelNotches(-1, 205, 60, native::kModShift);
    Input().WheelNotches(1, 205, 60);  // away from the user at 0: nothing to request
    // The requests are not applied, so both count from 0: a notch asks for a page of 10, and with
    // Shift for a line of 1. Applied requests would have given 10 and 11.
    EXPECT_EQ(reports.Values(), (std::vector<int>{10, 1}));
    EXPECT_FALSE(editor.CVokControl::OnKeyDown(nullptr, 31, 0, 0));
}

}  // namespace
