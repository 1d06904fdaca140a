/*
 * Sends a drag through the fake drag service rather than calling the area's handlers, so it must
 * find the control by way of the window and its layer. Setup starts OLE before the window exists,
 * and teardown undoes the steps in reverse.
 */
#include "controls/wave/YmControlDragArea.h"

#include "native/dragdrop/HeadlessDragService.h"
#include "platform/dragdrop/VokDragSource.h"
#include "support/WidgetTesting.h"

namespace {

using Point = native::HeadlessDragService::Point;

// A drop area on a window with the drag service: drags reach it through the layer's routing.
class DragAreaRouting : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        VokOleInit();
        ASSERT_TRUE(window.Create("Drops", 40, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, 300, 200, &window));
        layer.Show(false);
        DragAreaDescriptor d;
        d.x = 0;
        d.y = 0;
        d.width = 100;
        d.height = 100;
        ASSERT_TRUE(area.Create(&d, 4, 20, nullptr));
        ASSERT_TRUE(layer.AddControl(&area, false));
        area.SetListener(&reports);
        area.Show(false);
    }
    void TearDown() override
    {
        // The area is declared after the layer and so is destroyed first; the layer has to let go
        // of it here.
        layer.RemoveAllControls();
        window.Destroy();
        Pump();
        VokOleExit();
        HeadlessFixture::TearDown();
    }

    native::HeadlessDragService drags;
    native::ScopedDragService installDrags{drags};
    CVokWindow window;
    CVokWindowLayer layer;
    CYmControlDragArea area;
    widgets::ReportLog reports;
};

TEST_F(DragAreaRouting, AFileDraggedAcrossRequestsOneThenZero)
{
    // Only the two middle points lie in the 100 by 100 area: the first gives 1, the second nothing
    // new, and leaving gives 0.
    drags.DragFilesIn(Native(window), {"/tmp/a.wav"}, {Point{250, 150}, Point{10, 10}, Point{20, 20}, Point{250, 150}}, 0);
    EXPECT_EQ(reports.Values(), (std::vector<int>{1, 0}));
}

}  // namespace
