/*
 * Drives the editor's vertical and horizontal faders with simulated mouse, key and wheel input and
 * compares what the owner is told with what the widget stores. The editor class keeps a finer
 * value underneath, (editor - minimum) * 4, so 15 in 10..20 is held as 20 in 0..40. The fixture's
 * Create builds the control from Layout, puts it in the layer and then attaches the report log;
 * the tests send input and read the reports in editor units.
 */
#include "controls/fader/YmControlFader.h"

#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using widgets::Reports;

class EditorFader : public widgets::WidgetFixture {
protected:
    // Range 10..20 (widget 0..40) over a travel of 100 with a 10 x 20 thumb.
    FaderDescriptor Layout(int value = 15) const
    {
        FaderDescriptor d;
        d.x = 50;
        d.y = 20;
        d.bitmap = thumb.get();
        d.length = 110;
        d.travel = 100;
        d.thumbY = 5;
        d.minimum = 10;
        d.maximum = 20;
        d.value = value;
        return d;
    }
    void Create(int value = 15)
    {
        const FaderDescriptor d = Layout(value);
        ASSERT_TRUE(fader.Create(&d, 2, 7, nullptr));
        ASSERT_TRUE(layer.AddControl(&fader, false));
        fader.SetListener(&reports);  // the editor face: widget reports reach the mixin first
        fader.Show(true);
    }

    // Declared before the fader and so destroyed after it, because Layout hands out a bare pointer
    // to this bitmap.
    std::unique_ptr<CVokBmp> thumb = widgets::MakeStrip(10, 20, 1);
    CYmControlVerticalFader fader;
};

TEST_F(EditorFader, WorksInEditorUnitsOverFourWidgetUnits)
{
    Create(15);
    EXPECT_EQ(fader.GetControlType(), 7);
    EXPECT_EQ(fader.CVokCtrlFader::GetMax(), 40);
    EXPECT_EQ(fader.CVokCtrlFader::GetValue(), 20);
    EXPECT_EQ(fader.GetValue(), 15);
    fader.SetValue(10, true);
    EXPECT_EQ(fader.CVokCtrlFader::GetValue(), 0);
    EXPECT_EQ(fader.GetValue(), 10);
    EXPECT_EQ(fader.GetRect(), (CVokRect{50, 20, 60, 130}));  // width from the thumb bitmap
    EXPECT_EQ(fader.GetCursor(), 10);
}

TEST_F(EditorFader, AppliesItsOwnRequestsAndReportsEditorUnits)
{
    Create(15);
    Input().MouseDown(MouseButton::kLeft, 55, 20 + 5 + 40 + 5);  // on the thumb
    Input().MouseMove(55, 20 + 5 + 40 + 2);                        // 3 pixels up: 3 editor units
    Input().MouseMove(55, 20 + 5 + 40 + 1, native::kModShift);    // a quarter unit: not yet a whole one
    Input().MouseUp(MouseButton::kLeft, 55, 66);
    // The press finds the widget at 20; three pixels add 12 and the Shift pixel adds 1, giving 33.
    // 33 / 4 is cut to 8, so the last move still reads 18 and causes no second report.
    EXPECT_EQ(reports.Values(), (std::vector<int>{18}));
    EXPECT_EQ(fader.GetValue(), 18);
    EXPECT_EQ(fader.CVokCtrlFader::GetValue(), 33);
}

TEST_F(EditorFader, KeysStepAQuarterAndTheWheelATwelfthOrOneUnit)
{
    Create(15);
    fader.TakeKeyFocus(0);
    for (int i = 0; i < 4; ++i) Input().TypeKey(GDK_KEY_Up);  // four quarter units make one
    EXPECT_EQ(fader.GetValue(), 16);
    EXPECT_EQ(reports.Values(), (std::vector<int>{16}));
    reports.Clear();
    Input().WheelNotches(1, 55, 60);  // 40 / 12 = 3 widget units: 24 + 3 = 27 -> 16
    Input().WheelNotches(1, 55, 60);  // 30 -> 17
    EXPECT_EQ(reports.Values(), (std::vector<int>{17}));
    // 30 - 4 = 26, and 26 / 4 is cut to 6, which reads as 16.
    Input().WheelNotches(-1, 55, 60, native::kModShift);  // one unit down
    EXPECT_EQ(fader.GetValue(), 16);
}

TEST_F(EditorFader, TheOwnersDefaultIsConvertedAndRequested)
{
    CYmControlHorizontalFader horizontal;
    FaderDescriptor d = Layout(15);
    d.bitmap = widgets::MakeStrip(20, 10, 1).release();
    // Takes ownership of the strip released above. As the later local it would be freed before the
    // horizontal fader, so the test calls Destroy at the end while the bitmap still exists.
    std::unique_ptr<CVokBmp> owned(d.bitmap);
    d.thumbY = 0;
    d.thumbX = 5;
    ASSERT_TRUE(horizontal.Create(&d, 4, 8, nullptr));
    ASSERT_TRUE(layer.AddControl(&horizontal, false));
    horizontal.SetListener(&reports);
    horizontal.Show(true);
    reports.suppliesDefault = true;
    reports.defaultValue = 12;
    Input().MouseDown(MouseButton::kLeft, 52, 25, native::kModCtrl);
    Input().MouseUp(MouseButton::kLeft, 52, 25);
    EXPECT_EQ(horizontal.GetValue(), 12);  // the mixin applies the widget's request
    EXPECT_EQ(reports.Values(), (std::vector<int>{12}));
    horizontal.Destroy();
}

TEST_F(EditorFader, CreateFailsWithoutItsThumb)
{
    FaderDescriptor d = Layout();
    d.bitmap = nullptr;
    std::snprintf(d.bitmapName, sizeof d.bitmapName, "%s", "NoSuchThumb");
    EXPECT_FALSE(fader.Create(&d, 0, 7, nullptr));
    EXPECT_FALSE(fader.IsCreated());
}

}  // namespace
