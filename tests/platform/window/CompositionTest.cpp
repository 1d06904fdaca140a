/*
 * Tests how a window combines its layers into one root image and keeps track of the areas that
 * need recomposing. Showing, hiding, moving or resizing a layer either recomposes at once or marks
 * a rectangle dirty, depending on a flag, and a flush then composes the marked area. Painting
 * copies the root image to the native window. The remaining tests cover the lifetime links between
 * layers and windows, and the messages, timer and child lookup of the window itself.
 */
#include "platform/window/Probes.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"
#include "platform/window/VokMessages.h"

#include <algorithm>

namespace {

class Composition : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, around the life of the window.
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Layers", 0, 0, 700, 526, CVokWindow::kStyleCaption | CVokWindow::kStyleMinimize,
                                  nullptr, nullptr));
        // The opaque background fills the client area, and the half-transparent panel covers
        // columns 100 to 299 and rows 50 to 149. Both are listed but not yet shown, so each test
        // decides when they appear.
        ASSERT_TRUE(background.Create(0, 0, 700, 526, &window));
        ASSERT_TRUE(panel.Create(100, 50, 200, 100, &window));
        Fill(background, 0xFF204060u);
        Fill(panel, 0x80FF0000u);
    }
    void TearDown() override
    {
        window.Destroy();
        HeadlessFixture::TearDown();
    }
    static void Fill(CVokWindowLayer& layer, uint32_t argb)
    {
        CVokBmp* bitmap = layer.GetImage()->GetBitmap();
        for (int y = 0; y < bitmap->GetHeight(); ++y) {
            for (int x = 0; x < bitmap->GetWidth(); ++x) bitmap->SetPixel(x, y, argb);
        }
    }
    // Reads the composed image directly, before anything is painted to the native window.
    uint32_t Root(int x, int y) const { return window.GetRootLayer()->GetImage()->GetBitmap()->GetPixel(x, y); }

    CVokWindow window;
    CVokWindowLayer background;
    CVokWindowLayer panel;
};

TEST_F(Composition, VisibleLayersBlendIntoTheRootInListOrderAndPaintTheWindow)
{
    // Showing with false does not compose, so the single call below builds the picture from both
    // layers.
    background.Show(false);
    panel.Show(false);
    window.RecomposeRect(CVokRect{0, 0, 700, 526}, true);
    // The expected value follows the list order: the background is blended onto an empty pixel
    // first and the panel onto that result. Swapping the two would give another color.
    const uint32_t blended = VokBlendAlphaReference(0x80FF0000u, VokBlendAlphaReference(0xFF204060u, 0));
    EXPECT_EQ(Root(150, 60), blended);
    // Column 50 lies left of the panel, so only the background contributes.
    EXPECT_EQ(Root(50, 60), VokBlendAlphaReference(0xFF204060u, 0));
    EXPECT_TRUE(Native(window).HasInvalidArea());
    // The root pixels reach the native window only when it paints. The corner at (699, 525) shows
    // that the whole client area was copied.
    EXPECT_TRUE(Native(window).PaintNow());
    EXPECT_EQ(Native(window).PixelAt(150, 60), blended);
    EXPECT_EQ(Native(window).PixelAt(699, 525), Root(699, 525));
}

TEST_F(Composition, RecomposingWithANegativeLeftComposesFromColumnZero)
{
    background.Show(false);
    // A rectangle from x = -5, 20 wide: the 15 columns 0..14 are composed.
    window.RecomposeRect(CVokRect{-5, 0, 15, 1}, true);
    EXPECT_NE(Root(14, 0), 0u);
    EXPECT_EQ(Root(15, 0), 0u);
    // The rectangle is one row high, so the row below stays empty.
    EXPECT_EQ(Root(0, 1), 0u);
}

TEST_F(Composition, HidingWithoutRecomposeOnlyMarksTheRectangleDirty)
{
    background.Show(true);
    panel.Show(true);
    const uint32_t before = Root(150, 60);
    panel.Hide(false);
    // The panel is hidden, yet its pixels remain in the root until the flush composes the
    // rectangle without it.
    EXPECT_EQ(Root(150, 60), before);
    EXPECT_EQ(window.GetDirtyUnion(), (CVokRect{100, 50, 300, 150}));
    window.FlushDirtyRects();
    EXPECT_EQ(Root(150, 60), VokBlendAlphaReference(0xFF204060u, 0));
    EXPECT_EQ(window.GetDirtyUnion(), CVokRect{});
}

TEST_F(Composition, MovingAVisibleLayerRecomposesTheOldAndNewPlaces)
{
    CVokWindowLayer strip;
    ASSERT_TRUE(strip.Create(0, 0, 100, 50, &window));
    strip.Show(false);
    // Flushing first clears what showing the strip had marked, so the union below comes from the
    // move alone.
    window.FlushDirtyRects();
    strip.MoveTo(10, 0, false);
    // The old place ends at column 100 and the new one runs from 10 to 110, so together they give
    // 0 to 110.
    EXPECT_EQ(window.GetDirtyUnion(), (CVokRect{0, 0, 110, 50}));
    // The strip is local to this test, so it is taken off the list before it goes out of scope.
    window.RemoveLayer(&strip, false);
}

TEST_F(Composition, ListModeKeepsCoveringRectanglesOnly)
{
    window.SetDirtyMode(1);
    // An unknown mode is rejected and the previous one stays in force.
    window.SetDirtyMode(7);  // refused
    EXPECT_EQ(window.GetDirtyMode(), 1);
    const CVokRect a{0, 0, 10, 10}, b{20, 0, 30, 10}, inside{2, 2, 5, 5}, cover{0, 0, 40, 20};
    window.AddDirtyRect(&a);
    window.AddDirtyRect(&b);
    window.AddDirtyRect(&inside);
    // The third rectangle lies wholly within the first, so it adds nothing and is dropped.
    EXPECT_EQ(window.GetDirtyList(), (std::vector<CVokRect>{a, b}));
    window.AddDirtyRect(&cover);
    // Only the first covered rectangle is replaced; the second stays.
    EXPECT_EQ(window.GetDirtyList(), (std::vector<CVokRect>{cover, b}));
    window.FlushDirtyRects();
    EXPECT_TRUE(window.GetDirtyList().empty());
}

TEST_F(Composition, UnionModeGrowsOneRectangle)
{
    const CVokRect a{0, 0, 10, 10}, b{20, 5, 30, 30};
    window.AddDirtyRect(&a);
    window.AddDirtyRect(&b);
    // The union is the bounding box of both, so it also takes in area that neither covers, such as
    // the point (25, 2).
    EXPECT_EQ(window.GetDirtyUnion(), (CVokRect{0, 0, 30, 30}));
    // A null rectangle stands for the whole client area.
    window.AddDirtyRect(nullptr);
    EXPECT_EQ(window.GetDirtyUnion(), (CVokRect{0, 0, 700, 526}));
}

TEST_F(Composition, LayerListOperations)
{
    CVokWindowLayer extra;
    // Created without a window, this layer is in no list until it replaces the panel.
    ASSERT_TRUE(extra.Create(0, 0, 10, 10, nullptr));
    EXPECT_FALSE(window.AddLayer(nullptr, false));
    EXPECT_FALSE(window.AddLayer(&panel, false));  // already listed
    EXPECT_TRUE(window.ReplaceLayer(&panel, &extra, false));
    EXPECT_EQ(panel.GetWindow(), nullptr);
    EXPECT_EQ(extra.GetWindow(), &window);
    EXPECT_EQ(window.GetLayers().size(), 3u);
    // The replacement takes over the panel's position, index 2 after the root layer and the
    // background, so the stacking order is kept.
    EXPECT_EQ(window.GetLayers()[2], &extra);
    // The panel is no longer in the list, so there is nothing to replace.
    EXPECT_FALSE(window.ReplaceLayer(&panel, &extra, false));
    EXPECT_TRUE(window.RemoveLayer(&extra, false));
    EXPECT_FALSE(window.RemoveLayer(&extra, false));
    EXPECT_TRUE(window.AddLayer(&panel, false));
}

TEST_F(Composition, ADestroyedOrDeletedLayerLeavesItsWindowsList)
{
    panel.Show(false);
    ASSERT_TRUE(panel.Destroy());
    EXPECT_EQ(panel.GetWindow(), nullptr);
    EXPECT_EQ(std::count(window.GetLayers().begin(), window.GetLayers().end(), &panel), 0);
    {
        CVokWindowLayer created;
        ASSERT_TRUE(created.Create(0, 0, 10, 10, &window));
        CVokWindowLayer listedOnly;
        // This layer has no image of its own and is merely listed, yet its destructor must still
        // take it off the list.
        ASSERT_TRUE(window.AddLayer(&listedOnly, false));
        // The four are the root layer, the background and the two local layers. The panel left
        // when it was destroyed.
        EXPECT_EQ(window.GetLayers().size(), 4u);
    }
    EXPECT_EQ(window.GetLayers().size(), 2u);  // the root layer and the background
    // Mouse routing, composition and the window's destruction walk only living layers.
    Native(window).Click(native::MouseButton::kLeft, 150, 60);
    window.RecomposeRect(CVokRect{0, 0, 700, 526}, true);
    window.Destroy();
    EXPECT_TRUE(window.GetLayers().empty());
}

TEST_F(Composition, ADeletedWindowLeavesNoLayerPointingAtIt)
{
    CVokWindowLayer listed;
    CVokWindowLayer attached;
    {
        CVokWindow other;
        ASSERT_TRUE(listed.Create(0, 0, 10, 10, &other));
        ASSERT_TRUE(attached.Create(0, 0, 10, 10, nullptr));
        // The layer points at the window without having been added through Create or AddLayer, so
        // this link has to be undone as well when the window goes.
        attached.SetWindow(&other);
    }
    EXPECT_EQ(listed.GetWindow(), nullptr);
    // Destroying the layer after its window is gone must work without reaching for the deleted
    // window.
    EXPECT_TRUE(attached.Destroy());
    EXPECT_EQ(attached.GetWindow(), nullptr);
}

TEST_F(Composition, ResizingTheClientResizesTheRootLayer)
{
    window.SetClientSize(320, 200);
    EXPECT_EQ(window.GetClientWidth(), 320);
    EXPECT_EQ(window.GetRootLayer()->GetRect(), (CVokRect{0, 0, 320, 200}));
    CVokRect outer;
    ASSERT_TRUE(window.GetWindowRect(outer));
    // The frame adds one column on each side of the client area.
    EXPECT_EQ(outer.Width(), 320 + 2);
}

TEST_F(Composition, LayerResizeRecomposesTheLargerOfTheSizes)
{
    panel.Show(true);
    window.FlushDirtyRects();
    EXPECT_TRUE(panel.Resize(50, 300, true));
    // The corner at (100, 50) stays put, so 50 by 300 ends at column 150 and row 350. The layer's
    // image follows the new width.
    EXPECT_EQ(panel.GetRect(), (CVokRect{100, 50, 150, 350}));
    EXPECT_EQ(panel.GetImage()->GetWidth(), 50);
}

TEST_F(Composition, SizingKeepsTheClientSizeTheWindowAllows)
{
    struct Square : CVokWindow {
        // Both sides become the smaller one, so the client area stays square.
        void ConstrainClientSize(int& w, int& h) override { w = h = std::min(w, h); }
    } square;
    ASSERT_TRUE(square.Create("Square", 10, 10, 100, 100, CVokWindow::kStyleResizable, nullptr, nullptr));
    // The expected values are worked out from the real frame, because the constraint applies to
    // the client area while the message carries the outer rectangle.
    const native::FrameExtents frame = square.GetNativeWindow()->Frame();
    // Take a frame of 24 at the top and 1 on the other sides. An outer 300 by 200 has a client of
    // 298 by 175, which becomes 175 by 175 and makes the outer width 177. Dragging the right edge
    // therefore puts right at 177, while the corner drag in the last case keeps right and bottom
    // fixed and moves left to 123.
    const struct {
        uintptr_t edge;
        native::WindowRect proposed, expected;
    } cases[] = {
        {2, {0, 0, 300, 200}, {0, 0, 200 - frame.top - frame.bottom + frame.left + frame.right, 200}},  // right edge
        {6, {0, 0, 300, 400}, {0, 0, 300, 300 - frame.left - frame.right + frame.top + frame.bottom}},  // bottom edge
        {4, {0, 0, 300, 200}, {300 - (200 - frame.top - frame.bottom + frame.left + frame.right), 0, 300, 200}},
    };
    for (const auto& c : cases) {
        native::WindowRect r = c.proposed;
        // The rectangle travels by pointer and is corrected in place, and the result 1 says that
        // it was processed.
        EXPECT_EQ(square.WindowProc(vokmsg::kSizing, c.edge, reinterpret_cast<intptr_t>(&r)), 1);
        EXPECT_EQ(r.left, c.expected.left) << c.edge;
        EXPECT_EQ(r.top, c.expected.top) << c.edge;
        EXPECT_EQ(r.right, c.expected.right) << c.edge;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.edge;
    }
    square.Destroy();
}

TEST_F(Composition, MovingPassesTheCornerThroughTheWindowsConstraint)
{
    struct Snapping : CVokWindow {
        void ConstrainPosition(int& x, int& y) override
        {
            // Integer division cuts to a multiple of ten, so 37 becomes 30.
            x = x / 10 * 10;
            y = std::max(y, 0);
        }
    } snapping;
    ASSERT_TRUE(snapping.Create("Snap", 10, 10, 100, 100, 0, nullptr, nullptr));
    native::WindowRect r{37, -5, 137, 95};
    snapping.WindowProc(vokmsg::kMoving, 0, reinterpret_cast<intptr_t>(&r));
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 0);
    // The far edges follow the corrected corner, so the window keeps its size of 100 by 100 and is
    // moved, not stretched.
    EXPECT_EQ(r.right, 130);
    EXPECT_EQ(r.bottom, 100);
    snapping.Destroy();
}

TEST_F(Composition, TheTimerTicksWithTheElapsedTime)
{
    struct Ticking : CVokWindow {
        int ticks = 0;
        bool OnTimer() override
        {
            ++ticks;
            return true;
        }
    } ticking;
    ASSERT_TRUE(ticking.Create("Tick", 10, 10, 10, 10, 0, nullptr, nullptr));
    ASSERT_TRUE(ticking.StartTimer(30));
    const native::TimerId id = ticking.GetTimerId();
    // The call succeeds but leaves the running timer alone, so the id is unchanged.
    EXPECT_TRUE(ticking.StartTimer(50));  // one runs already
    EXPECT_EQ(ticking.GetTimerId(), id);
    // The elapsed time is measured on the test clock and reported as 33, not as the nominal
    // interval of 30.
    clock.Advance(33);
    // The timer is fired by hand, so the test does not wait for real time to pass.
    ASSERT_TRUE(native::EventLoop::Instance().FireTimerNow(id));
    EXPECT_EQ(ticking.ticks, 1);
    EXPECT_EQ(ticking.GetLastTimerElapsed(), 33u);
    ticking.StopTimer();
    EXPECT_FALSE(native::EventLoop::Instance().IsTimerRunning(id));
    ticking.Destroy();
}

TEST_F(Composition, ChildrenAreFoundByTitle)
{
    CVokWindow child;
    ASSERT_TRUE(child.Create("About", 10, 10, 20, 20, 0, nullptr, &window));
    EXPECT_EQ(window.FindChildByTitle("About"), &child);
    // The title must match in full, and the search covers the children only, not the window that
    // is asked.
    EXPECT_EQ(window.FindChildByTitle("Abou"), nullptr);
    EXPECT_EQ(child.FindChildByTitle("About"), nullptr);
    child.Destroy();
    // A destroyed child is gone from its parent's list, even though the object itself still exists
    // here.
    EXPECT_EQ(window.FindChildByTitle("About"), nullptr);
}

TEST_F(Composition, OperationsWithoutANativeWindowFail)
{
    // Create is not called on this window, so the calls that need a native window must report
    // failure instead of using one.
    CVokWindow never;
    CVokPoint point{1, 2};
    CVokRect rect;
    EXPECT_FALSE(never.Show());
    EXPECT_FALSE(never.Destroy());
    EXPECT_FALSE(never.ScreenToClient(point));
    EXPECT_FALSE(never.GetWindowRect(rect));
    EXPECT_FALSE(never.StartTimer(10));
    EXPECT_FALSE(never.SetTitle("x"));
    never.RecomposeRect(CVokRect{0, 0, 5, 5}, true);  // no root layer: nothing
    // A window that already exists refuses a second Create.
    EXPECT_FALSE(window.Create("again", 1, 1, 1, 1, 0, nullptr, nullptr));
}

TEST_F(Composition, TitleTravelsThroughTheTextMessages)
{
    EXPECT_EQ(window.WindowProc(vokmsg::kSetText, 0, reinterpret_cast<intptr_t>("ZT5+ Editor")), 1);
    EXPECT_EQ(window.GetTitle(), "ZT5+ Editor");
    char buffer[5];
    // The size of 5 includes the terminator, so 4 characters are copied, and the result counts
    // them without it.
    EXPECT_EQ(window.WindowProc(vokmsg::kGetText, sizeof buffer, reinterpret_cast<intptr_t>(buffer)), 4);
    EXPECT_STREQ(buffer, "ZT5+");
    // The length is that of the whole title, not of the part that fitted the buffer.
    EXPECT_EQ(window.WindowProc(vokmsg::kGetTextLength, 0, 0), 11);
}

}  // namespace
