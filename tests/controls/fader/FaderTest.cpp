/*
 * Drives the vertical and horizontal fader widgets with simulated mouse input and compares the
 * reports they send with expected lines. A fader only requests values: presses and drags produce
 * begin, value and end reports, while its own value stays put until the owner sets it. The tests
 * rely on that, since each gesture starts again from 64. Report lines begin with the control's id,
 * 3 here, and give pointer positions relative to the widget.
 */
#include "controls/fader/VokCtrlFader.h"

#include "support/WidgetTesting.h"

namespace {

using native::MouseButton;
using widgets::Reports;

class Fader : public widgets::WidgetFixture {
protected:
    // A vertical fader at (50, 20): travel 100 from y 5 with a 10 x 20 thumb (80 pixels free).
    VokFaderParameters Vertical(int value = 64) const
    {
        VokFaderParameters p;
        p.x = 50;
        p.y = 20;
        p.width = 10;
        p.height = 110;
        p.thumb = thumb.get();
        p.thumbY = 5;
        p.travel = 100;
        p.minimum = 0;
        p.maximum = 127;
        p.value = value;
        p.coarseStep = 4;
        p.fineStep = 1;
        return p;
    }
    // A horizontal fader at (100, 200): travel 100 from x 5 with a 20 x 10 thumb.
    VokFaderParameters Horizontal(int value = 64) const
    {
        VokFaderParameters p = Vertical(value);
        p.x = 100;
        p.y = 200;
        p.width = 110;
        p.height = 10;
        p.thumb = wideThumb.get();
        p.thumbX = 5;
        p.thumbY = 0;
        return p;
    }
    // Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, and the
    // calling test carries on.
    void Create(CVokCtrlFader& fader, const VokFaderParameters& p)
    {
        ASSERT_TRUE(fader.Create(&p, 3, 0));
        Place(fader);
    }

    std::unique_ptr<CVokBmp> thumb = widgets::MakeStrip(10, 20, 1);
    std::unique_ptr<CVokBmp> wideThumb = widgets::MakeStrip(20, 10, 1);
    CVokCtrlVerticalFader vertical;
    CVokCtrlHorizontalFader horizontal;
};

TEST_F(Fader, ThumbOffsetFollowsTheValueWithTheMinimumAtTheBottom)
{
    // Offsets are whole pixels: 64 x 80 / 127 = 40.3 gives 40, measured from the top or from the
    // left. Values outside the range are clamped first, so 500 acts as 127 and -5 as 0.
    const struct {
        int value, vertical, horizontal;
    } cases[] = {{0, 80, 0}, {127, 0, 80}, {64, 40, 40}, {500, 0, 80}, {-5, 80, 0}};
    for (const auto& c : cases) {
        CVokCtrlVerticalFader v;
        CVokCtrlHorizontalFader h;
        const VokFaderParameters pv = Vertical(c.value);
        const VokFaderParameters ph = Horizontal(c.value);
        ASSERT_TRUE(v.Create(&pv, 0, 0));
        ASSERT_TRUE(h.Create(&ph, 0, 0));
        EXPECT_EQ(v.GetThumbOffset(), c.vertical) << c.value;
        EXPECT_EQ(h.GetThumbOffset(), c.horizontal) << c.value;
    }
}

TEST_F(Fader, DrawsTheThumbAtItsOffset)
{
    Create(vertical, Vertical(64));
    Draw(vertical);
    // The widget's y 20, the travel's start 5 and the offset 40 put the thumb's first row at 65.
    // The next two checks take the row just above it and the first row below its 20 rows.
    EXPECT_EQ(Pixel(55, 20 + 5 + 40), widgets::FrameColour(0));
    EXPECT_EQ(Pixel(55, 20 + 5 + 39), 0u);
    EXPECT_EQ(Pixel(55, 20 + 5 + 60), 0u);
    vertical.SetValue(127, true);
    Draw(vertical);
    EXPECT_EQ(Pixel(55, 25), widgets::FrameColour(0));
    // Row 65 was the thumb's top before the move, so this also shows that the old position is no
    // longer painted.
    EXPECT_EQ(Pixel(55, 25 + 40), 0u);
}

TEST_F(Fader, PressesGrabTheThumbOrJumpToThePointer)
{
    Create(vertical, Vertical(64));
    const struct {
        int localY;
        Reports expected;
    } cases[] = {
        {50, {"3 ldown 5,50", "3 begin", "3 value 64"}},  // on the thumb (45..64)
        {65, {"3 ldown 5,65", "3 begin", "3 value 47"}},  // 10 below the centre: (80 + 5 + 10 - 65) x 127 / 80
        {104, {"3 ldown 5,104", "3 begin", "3 value 0"}},  // far below the travel's end
    };
    for (const auto& c : cases) {
        reports.Clear();
        // A local y of 50 means window y 70. No case affects the next, because the requested value
        // is never applied.
        Input().MouseDown(MouseButton::kLeft, 55, 20 + c.localY);
        Input().MouseUp(MouseButton::kLeft, 55, 20 + c.localY);
        Reports expected = c.expected;
        expected.push_back("3 end");
        EXPECT_EQ(reports.lines, expected) << c.localY;
    }
}

// The drag keeps an unclamped running total and clamps only what it reports. After 175, moving 10
// down gives 135 and 3 more gives 123. Clamping the total itself would have reported 87 and 75
// instead.
TEST_F(Fader, DraggingStepsPerPixelAndKeepsTheExcessBeyondTheEnd)
{
    Create(vertical, Vertical(64));
    Input().MouseDown(MouseButton::kLeft, 55, 70);  // on the thumb
    Input().MouseMove(55, 67);                      // 3 up, coarse 4
    Input().MouseMove(55, 64, native::kModShift);   // 3 up, fine 1
    Input().MouseMove(55, 40);                      // 24 up: 64 + 15 + 96 = 175, beyond 127
    Input().MouseMove(55, 50);                      // 10 down: 135, still above the maximum
    Input().MouseMove(55, 53);                      // 3 down: 123
    Input().MouseUp(MouseButton::kLeft, 55, 53);
    EXPECT_EQ(reports.Values(), (std::vector<int>{64, 76, 79, 127, 127, 123}));
    EXPECT_EQ(reports.lines.back(), "3 end");
    EXPECT_FALSE(vertical.IsDragging());
    EXPECT_EQ(vertical.GetValue(), 64);  // the owner applied nothing
}

TEST_F(Fader, APressBesideTheTravelCapturesWithoutAGesture)
{
    VokFaderParameters p = Vertical(64);
    p.width = 30;  // the thumb covers x 0..9 only
    Create(vertical, p);
    // Local x 25 is inside the widget but right of the thumb's track. The mouse is captured all
    // the same, so the following move and release go to this fader, which reports neither.
    Input().MouseDown(MouseButton::kLeft, 50 + 25, 70);
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), static_cast<CVokMouseListener*>(&vertical));
    Input().MouseMove(50 + 25, 60);
    Input().MouseUp(MouseButton::kLeft, 50 + 25, 60);
    EXPECT_EQ(reports.lines, Reports{"3 ldown 25,50"});  // no begin, so no end either
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
}

// Both faders use id 3, so the reports do not tell them apart; the pointer position decides which
// one is addressed, and their areas do not overlap.
TEST_F(Fader, CtrlClickOnTheHorizontalFaderRequestsTheDefault)
{
    Create(horizontal, Horizontal(64));
    Create(vertical, Vertical(64));
    reports.suppliesDefault = true;
    reports.defaultValue = 100;
    Input().MouseDown(MouseButton::kLeft, 110, 205, native::kModCtrl);
    // The whole gesture, end included, is complete on the press, which is why nothing holds the
    // capture afterwards.
    EXPECT_EQ(reports.lines, (Reports{"3 ldown 10,5", "3 begin", "3 default?", "3 value 100", "3 end"}));
    EXPECT_EQ(horizontal.GetValue(), 64);  // requested, not set
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    Input().MouseMove(150, 205);
    Input().MouseUp(MouseButton::kLeft, 150, 205);
    EXPECT_EQ(reports.lines.size(), 5u);  // no drag followed

    reports.Clear();
    Input().MouseDown(MouseButton::kLeft, 55, 70, native::kModCtrl);  // the vertical fader asks for nothing
    Input().MouseUp(MouseButton::kLeft, 55, 70, native::kModCtrl);
    EXPECT_EQ(reports.lines, (Reports{"3 ldown 5,50", "3 begin", "3 value 64", "3 end"}));

    reports.Clear();
    reports.suppliesDefault = false;  // no default: an ordinary press follows
    // Local x is 55, on the thumb at 45 to 64, so the ordinary press that follows the unanswered
    // question reports the unchanged 64.
    Input().MouseDown(MouseButton::kLeft, 100 + 5 + 40 + 10, 205, native::kModCtrl);
    Input().MouseUp(MouseButton::kLeft, 155, 205);
    EXPECT_EQ(reports.lines, (Reports{"3 ldown 55,5", "3 begin", "3 default?", "3 value 64", "3 end"}));
}

TEST_F(Fader, HorizontalDragGrowsToTheRight)
{
    Create(horizontal, Horizontal(64));
    // Three pixels right at the coarse step give 64 + 12 = 76; eight pixels left with Shift at the
    // fine step give 68.
    Input().MouseDown(MouseButton::kLeft, 155, 205);  // on the thumb (x 45..64)
    Input().MouseMove(158, 205);
    Input().MouseMove(150, 205, native::kModShift);
    Input().MouseUp(MouseButton::kLeft, 150, 205);
    EXPECT_EQ(reports.Values(), (std::vector<int>{64, 76, 68}));
}

TEST_F(Fader, CreateRefusesWhatCannotMove)
{
    // Each case changes one field of a valid record, so a refusal can be traced to that field. The
    // last check passes the unchanged record and must succeed, which proves that the base record
    // is not the cause.
    const auto refused = [&](VokFaderParameters p) {
        CVokCtrlVerticalFader f;
        return !f.Create(&p, 0, 0);
    };
    EXPECT_TRUE(refused([&] { auto p = Vertical(); p.thumb = nullptr; return p; }()));
    // A travel of 20 equals the thumb's height and leaves 0 free pixels to map values onto.
    EXPECT_TRUE(refused([&] { auto p = Vertical(); p.travel = 20; return p; }()));  // no longer than the thumb
    EXPECT_TRUE(refused([&] { auto p = Vertical(); p.maximum = -1; return p; }()));
    CVokBmp empty;
    EXPECT_TRUE(refused([&] { auto p = Vertical(); p.thumb = &empty; return p; }()));
    CVokCtrlVerticalFader f;
    EXPECT_FALSE(f.Create(nullptr, 0, 0));
    EXPECT_FALSE(refused(Vertical()));
}

}  // namespace
