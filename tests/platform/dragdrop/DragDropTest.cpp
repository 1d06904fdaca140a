/*
 * Exercises drag and drop in both directions on headless windows, with a scripted service in place
 * of the desktop's. For a drag in, a test gives the service files or named formats and a list of
 * points; the control under the point logs enter, over, drop and leave and keeps the items it
 * gets. For a drag out, a list is begun, given items and started after a mouse press, with the
 * service told beforehand how the drag will end. The drop service has to be initialised before a
 * window is created, or that window takes no drops.
 */
#include "platform/window/ControlProbes.h"
#include "support/DragProbes.h"

#include "native/dragdrop/HeadlessDragService.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <cstring>

namespace {

using dragprobes::DropControl;
using native::HeadlessDragService;
using Point = HeadlessDragService::Point;

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Two windows with a layer each; the first has two drop controls, the second one. Client
// (10, 10) is on "left", (110, 10) on "right", (250, 150) on nothing.
class DragDrop : public probes::HeadlessFixture {
protected:
    // The service starts before the windows are created, because a window created without it has
    // no drop target. The base fixture is set up first and torn down last.
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        VokOleInit();
        sampleFormat = VokRegisterClipboardFormat("ZT5 Editor Sample");
        programFormat = VokRegisterClipboardFormat("ZT5 Editor Program");
        ASSERT_TRUE(window.Create("Drops", 40, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(other.Create("Other", 400, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, 300, 200, &window));
        ASSERT_TRUE(otherLayer.Create(0, 0, 300, 200, &other));
        layer.Show(false);
        otherLayer.Show(false);
        Place(layer, left, CVokRect{0, 0, 100, 100}, 1);
        Place(layer, right, CVokRect{100, 0, 200, 100}, 2);
        Place(otherLayer, target, CVokRect{0, 0, 100, 100}, 3);
    }
    void TearDown() override
    {
        // The controls are declared after the layers and so are destroyed before them; taking them
        // off first leaves no layer pointing at a control that is gone. Destroy also runs here
        // after tests that have destroyed the window themselves. The pump lets the backend windows
        // go before the service ends.
        layer.RemoveAllControls();
        otherLayer.RemoveAllControls();
        window.Destroy();
        other.Destroy();
        Pump();
        VokOleExit();
        HeadlessFixture::TearDown();
    }
    static void Place(CVokWindowLayer& on, CVokControl& control, const CVokRect& rect, int id)
    {
        // A failed ASSERT leaves just this function, and SetUp would go on with the next control.
        ASSERT_TRUE(control.Create(rect, id, 0));
        ASSERT_TRUE(on.AddControl(&control, false));
        control.Show(false);
    }
    // A press on the window, as a drag out starts from one.
    void Press(CVokWindow& on, int x, int y) { Native(on).MouseDown(native::MouseButton::kLeft, x, y); }

    HeadlessDragService drags;
    native::ScopedDragService installDrags{drags};
    uint32_t sampleFormat = 0;
    uint32_t programFormat = 0;
    CVokWindow window;
    CVokWindow other;
    probes::ProbeLayer layer{"layer", log};
    probes::ProbeLayer otherLayer{"otherLayer", log};
    DropControl left{"left"};
    DropControl right{"right"};
    DropControl target{"target"};
};

TEST_F(DragDrop, ThreeFilesBecomeFileItemsOfTheControlUnderThePoint)
{
    ASSERT_TRUE(window.HasDropTarget());
    const int effect = drags.DragFilesIn(Native(window), {"/tmp/a.wav", "/tmp/b c.aif", "/tmp/d.all"},
                                         {{150, 20}, {130, 40}}, native::kModCtrl);
    EXPECT_EQ(effect, 2);
    // Points arrive in the control's own coordinates: client (150, 20) minus the control's left
    // edge at 100 gives 50,20. The first point enters, the later one is over, and the drop repeats
    // the last point. The Ctrl modifier shows up as m2.
    EXPECT_EQ(right.log, (std::vector<std::string>{"right enter 50,20", "right over 30,40", "right drop 30,40 m2"}));
    EXPECT_TRUE(left.log.empty());
    ASSERT_EQ(right.dropped.size(), 3u);
    const char* paths[] = {"/tmp/a.wav", "/tmp/b c.aif", "/tmp/d.all"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(right.dropped[i].format, 15u);
        EXPECT_EQ(right.dropped[i].index, i);
        EXPECT_EQ(right.dropped[i].path, paths[i]);
        EXPECT_TRUE(right.dropped[i].bytes.empty());
    }
    EXPECT_TRUE(right.received);
    // Every call carries the service's token.
    for (CVokDragSource* source : right.sources) EXPECT_EQ(source, VokGetDragSource());
}

TEST_F(DragDrop, OurFormatsGiveOneItemEachInTheOfferedOrderAndOthersAreNotFetched)
{
    drags.DragIn(Native(window),
                 {{"UTF8_STRING", Bytes("text")}, {"ZT5 Editor Program", Bytes("PRG1")}, {"application/x-other", Bytes("x")},
                  {"ZT5 Editor Sample", Bytes("SMP-bytes")}},
                 {{10, 10}, {11, 11}, {12, 12}, {13, 13}}, 0);
    ASSERT_EQ(left.dropped.size(), 2u);
    EXPECT_EQ(left.dropped[0].format, programFormat);
    EXPECT_EQ(left.dropped[0].bytes, Bytes("PRG1"));
    // The index counts the items taken, not the formats offered: the program is second on offer
    // and gets 0, the sample is fourth and gets 1.
    EXPECT_EQ(left.dropped[0].index, 0);
    EXPECT_EQ(left.dropped[1].format, sampleFormat);
    EXPECT_EQ(left.dropped[1].bytes, Bytes("SMP-bytes"));
    EXPECT_EQ(left.dropped[1].index, 1);
    // Four points, one fetch per wanted format for the whole drag.
    EXPECT_EQ(drags.Fetches(), 2);
}

TEST_F(DragDrop, TheStatusIsNoneUntilTheDataArrivesAndADropWaitsForIt)
{
    const std::vector<Point> points{{10, 10}, {12, 12}, {14, 14}};
    drags.DragIn(Native(window), {{"ZT5 Editor Sample", Bytes("S")}}, points, 0, true, 2);
    // The last argument holds the data back for two points. Those show no effect and reach no
    // control, so the control's first call is an enter at the third point, 14,14.
    EXPECT_EQ(drags.ShownEffects(), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(left.log, (std::vector<std::string>{"left enter 14,14", "left drop 14,14 m0"}));
    left.log.clear();
    // Released before anything arrived: the drop comes once the data is there.
    EXPECT_EQ(drags.DragIn(Native(window), {{"ZT5 Editor Sample", Bytes("S")}}, points, 0, true, 3), 2);
    // With three points and a delay of three, no point is left for an enter, so the control hears
    // just the drop, and the result is 2 although no point showed an effect.
    EXPECT_EQ(drags.ShownEffects(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(left.log, (std::vector<std::string>{"left drop 14,14 m0"}));
    ASSERT_EQ(left.dropped.size(), 1u);
    EXPECT_EQ(drags.Fetches(), 2);
}

TEST_F(DragDrop, AFileListIsTakenAloneEvenWhenOurFormatsAreOfferedToo)
{
    const std::string list = "file:///tmp/x.wav\r\n";
    // The sample is offered first, yet the file list wins and the sample is not even fetched.
    drags.DragIn(Native(window), {{"ZT5 Editor Sample", Bytes("S")}, {"text/uri-list", Bytes(list)}}, {{10, 10}}, 0);
    ASSERT_EQ(left.dropped.size(), 1u);
    EXPECT_EQ(left.dropped[0].format, 15u);
    EXPECT_EQ(drags.Fetches(), 1);
}

TEST_F(DragDrop, OnlyEffectsOneToThreeAreShown)
{
    const struct {
        int effect, shown;
    } cases[] = {{0, 0}, {7, 0}, {-1, 0}, {1, 1}, {2, 2}, {3, 3}};
    for (const auto& c : cases) {
        // Values outside 1 to 3 count as none: 7 and -1 are shown as 0 at both points, and the
        // drag then ends without a drop.
        left.shownEffect = c.effect;
        const int dropped = drags.DragFilesIn(Native(window), {"/tmp/a.wav"}, {{10, 10}, {20, 20}}, 0);
        EXPECT_EQ(drags.ShownEffects(), (std::vector<int>{c.shown, c.shown})) << c.effect;
        // Where the target shows none the drag ends with a leave, never a drop.
        if (c.shown == 0) {
            EXPECT_EQ(dropped, 0);
            EXPECT_EQ(left.log.back(), "left leave");
        }
        left.log.clear();
    }
}

TEST_F(DragDrop, NothingUsableOfferedReachesNoControl)
{
    const int effect = drags.DragIn(Native(window), {{"UTF8_STRING", Bytes("hello")}}, {{10, 10}}, 0);
    EXPECT_EQ(effect, 0);
    EXPECT_TRUE(left.log.empty());
    EXPECT_EQ(drags.Fetches(), 0);
    // A file list of only remote files is nothing either.
    drags.DragIn(Native(window), {{"text/uri-list", Bytes("file://far/tmp/a\r\n")}}, {{10, 10}}, 0);
    EXPECT_TRUE(left.log.empty());
}

TEST_F(DragDrop, ADropNobodyTakesIsNone)
{
    // Both have to refuse: a drop the control turns down goes on to the layer, whose answer then
    // decides the result.
    left.acceptsDrop = false;
    layer.handled = false;
    EXPECT_EQ(drags.DragFilesIn(Native(window), {"/tmp/a.wav"}, {{10, 10}}, 0), 0);
    // The refusing control heard the drop and then its leave; the layer decided.
    EXPECT_EQ(left.log, (std::vector<std::string>{"left enter 10,10", "left drop 10,10 m0", "left leave"}));
    EXPECT_EQ(log.back(), "layer Drop 10,10");
}

TEST_F(DragDrop, ItemDataAndPathsAreCopiedOnlyWhenTheyFit)
{
    left.onDrop = [](CVokDragData& data) {
        char small[8];
        std::memset(small, 'x', sizeof small);
        // The path takes 13 bytes with its terminator. A buffer of 8 is refused and left as an
        // empty string, one of 13 is filled, and item 1 is refused because the list holds one
        // file.
        EXPECT_FALSE(data.GetItemPath(0, small, sizeof small));
        EXPECT_EQ(small[0], '\0');
        char exact[sizeof "/tmp/abc.wav"];
        EXPECT_TRUE(data.GetItemPath(0, exact, sizeof exact));
        EXPECT_STREQ(exact, "/tmp/abc.wav");
        EXPECT_FALSE(data.GetItemPath(1, exact, sizeof exact));
        EXPECT_EQ(data.GetItemSize(0), 0);
        uint8_t byte = 0;
        EXPECT_FALSE(data.GetItemData(0, &byte, 1));  // a file item holds no bytes
        EXPECT_EQ(data.GetItemFormat(5), 0u);
        EXPECT_EQ(data.GetItemSize(-1), 0);
    };
    drags.DragFilesIn(Native(window), {"/tmp/abc.wav"}, {{10, 10}}, 0);
    left.onDrop = [](CVokDragData& data) {
        uint8_t buffer[8] = {};
        // The item holds 4 bytes: asking for 4 or 2 copies that many, while 5 or a negative count
        // is refused.
        EXPECT_TRUE(data.GetItemData(0, buffer, 4));
        EXPECT_EQ(std::memcmp(buffer, "DATA", 4), 0);
        EXPECT_TRUE(data.GetItemData(0, buffer, 2));
        EXPECT_FALSE(data.GetItemData(0, buffer, 5));  // more than the item holds
        EXPECT_FALSE(data.GetItemData(0, buffer, -1));
    };
    drags.DragIn(Native(window), {{"ZT5 Editor Sample", Bytes("DATA")}}, {{10, 10}}, 0);
}

TEST_F(DragDrop, AWindowWithoutTheServiceOrDestroyedTakesNoDrops)
{
    // Fetched before Destroy, because the backend window lives on until the pump and can still be
    // asked about its drop site.
    native::BackendWindow* gone = window.GetNativeWindow();
    window.Destroy();
    EXPECT_FALSE(drags.HasDropSite(*gone));
    Pump();  // the backend window goes now
    // This takes the user count from 1 to 0, so the service is off when the next window is made;
    // the VokOleInit at the end gives TearDown a user to release.
    VokOleExit();
    CVokWindow late;
    ASSERT_TRUE(late.Create("Late", 0, 0, 100, 100, CVokWindow::kStyleCaption, nullptr, nullptr));
    EXPECT_FALSE(late.HasDropTarget());
    late.Destroy();
    VokOleInit();
}

TEST_F(DragDrop, AControlThatDestroysTheWindowAtTheDropEndsTheDragSafely)
{
    left.onDrop = [this](CVokDragData&) {
        layer.RemoveAllControls();
        window.Destroy();
    };
    EXPECT_EQ(drags.DragFilesIn(Native(window), {"/tmp/a.wav"}, {{10, 10}}, 0), 2);
    Pump();
}

TEST_F(DragDrop, TheServiceCountsItsUsers)
{
    // SetUp is the one user so far. The second init makes it 2, the first exit leaves 1 and the
    // token stays, the second exit leaves 0 and the token is gone, and a further exit is refused.
    // The last init restores the count for TearDown.
    EXPECT_EQ(VokGetOleRefCount(), 1);
    EXPECT_TRUE(VokOleInit());
    CVokDragSource* token = VokGetDragSource();
    EXPECT_TRUE(VokOleExit());
    EXPECT_EQ(VokGetDragSource(), token);
    EXPECT_TRUE(VokOleExit());
    EXPECT_EQ(VokGetDragSource(), nullptr);
    EXPECT_FALSE(VokOleExit());
    VokOleInit();
}

// --- Drags out --------------------------------------------------------------------------

TEST_F(DragDrop, ListsNotBegunReceivedOrEmptyDragNothing)
{
    Press(window, 10, 10);
    CVokDragData never;
    EXPECT_EQ(never.DoDragDrop(0, 0), 0);
    CVokDragData empty;
    ASSERT_TRUE(empty.Begin(16, 16));
    EXPECT_EQ(empty.DoDragDrop(0, 0), 0);
    // A list from a drop is never dragged out again.
    int again = -1;
    // The answer scripted below is 2, so a drag that did run would not return 0; the starting -1
    // would stay if the handler were not called.
    left.onDrop = [&again](CVokDragData& data) { again = data.DoDragDrop(0, 0); };
    drags.AnswerDragForeign(2);
    drags.DragFilesIn(Native(window), {"/tmp/a.wav"}, {{10, 10}}, 0);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(drags.DragsRun(), 0);
}

TEST_F(DragDrop, ADragOntoAControlOfThisProcessCarriesTheSourcesBytes)
{
    std::vector<uint8_t> sample(300000);
    // Multiplying by 7 and keeping the low byte runs through all 256 values before repeating; i =
    // 37 gives 259 - 256 = 3. A copy shifted by a few bytes would not compare equal.
    for (size_t i = 0; i < sample.size(); ++i) sample[i] = static_cast<uint8_t>(i * 7);
    const std::string program = "PROGRAM";
    CVokDragData list;
    ASSERT_TRUE(list.Begin(40, 20));
    // An index of -1 takes the item's place in the list, here 0, while one given by the caller,
    // such as 7 below, arrives unchanged.
    ASSERT_TRUE(list.AddItem(sampleFormat, sample.data(), static_cast<int32_t>(sample.size()), -1));
    ASSERT_TRUE(list.AddItem(programFormat, program.data(), static_cast<int32_t>(program.size()), 7));
    Press(window, 10, 10);
    drags.AnswerDragOntoWindow(Native(other), {{25, 35}, {22, 32}, {20, 30}}, 0);
    // The offsets place the image relative to the pointer, so -10 and -5 put the grab point at
    // 10,5 inside the image.
    EXPECT_EQ(list.DoDragDrop(-10, -5), 2);
    ASSERT_EQ(target.dropped.size(), 2u);
    EXPECT_EQ(target.dropped[0].bytes, sample);
    EXPECT_EQ(target.dropped[0].index, 0);
    EXPECT_EQ(target.dropped[1].bytes, Bytes(program));
    EXPECT_EQ(target.dropped[1].index, 7);
    EXPECT_EQ(target.log, (std::vector<std::string>{"target enter 25,35", "target over 22,32", "target over 20,30",
                                                     "target drop 20,30 m0"}));
    // Every call read the drag's one copy in place, never the page's buffer nor a new copy.
    ASSERT_EQ(target.firstBytes.size(), 4u);
    EXPECT_NE(target.firstBytes[0], sample.data());
    for (const uint8_t* seen : target.firstBytes) EXPECT_EQ(seen, target.firstBytes[0]);
    // The image hangs at the grab point.
    ASSERT_TRUE(drags.LastHadImage());
    EXPECT_EQ(drags.LastImage().width, 40);
    EXPECT_EQ(drags.LastImage().hotX, 10);
    EXPECT_EQ(drags.LastImage().hotY, 5);
    // The list stays usable for another drag.
    drags.AnswerDragCancelled();
    EXPECT_EQ(list.DoDragDrop(0, 0), 0);
}

TEST_F(DragDrop, TheResultIsTheActionChosenAtTheDrop)
{
    CVokDragData list;
    ASSERT_TRUE(list.Begin(8, 8));
    const char bytes[] = "x";
    ASSERT_TRUE(list.AddItem(sampleFormat, bytes, 1, -1));
    Press(window, 10, 10);
    // The effect chosen at the drop counts, not the one shown before: shown 2 and dropped 1 gives
    // 1. A refused drop gives 0. A shown effect of 0 means no drop takes place, so the 2 behind it
    // goes unused, and 9 lies outside 1 to 3 and becomes 0.
    const struct {
        int shown, dropped;
        bool accepts;
        int result;
    } cases[] = {{2, 1, true, 1}, {2, 3, true, 3}, {2, 2, false, 0}, {0, 2, true, 0}, {2, 9, true, 0}};
    for (const auto& c : cases) {
        target.shownEffect = c.shown;
        target.dropEffect = c.dropped;
        target.acceptsDrop = c.accepts;
        drags.AnswerDragOntoWindow(Native(other), {{20, 30}}, 0);
        EXPECT_EQ(list.DoDragDrop(0, 0), c.result) << c.shown << " " << c.dropped << " " << c.accepts;
    }
    const struct {
        int effect, result;
    } foreign[] = {{1, 1}, {2, 2}, {3, 3}, {0, 0}, {4, 0}};
    for (const auto& f : foreign) {
        drags.AnswerDragForeign(f.effect);
        EXPECT_EQ(list.DoDragDrop(0, 0), f.result) << f.effect;
    }
    ASSERT_EQ(drags.ForeignReceived().size(), 1u);
    EXPECT_EQ(drags.ForeignReceived()[0].bytes, Bytes("x"));
    drags.AnswerDragCancelled();
    EXPECT_EQ(list.DoDragDrop(0, 0), 0);
    EXPECT_EQ(list.DoDragDrop(0, 0), 0);  // nothing scripted: cancelled
}

// A control that starts a drag on its press, holding the capture, as the pages' lists do.
class DragStarter : public probes::LoggingControl {
public:
    using LoggingControl::LoggingControl;
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        // Capture is taken first, so the drag runs with it held. DoDragDrop returns when the drag
        // is over, which keeps this handler on the stack throughout and has `result` set by the
        // time the press returns.
        mouse->SetCapture(this, GetLayer()->GetWindow());
        LoggingControl::OnLButtonDown(mouse, x, y, modifiers);
        list.Begin(4, 4);
        list.AddItem(format, "abc", 3, -1);
        result = list.DoDragDrop(0, 0);
        return true;
    }
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        LoggingControl::OnLButtonUp(mouse, x, y, modifiers);
        if (releaseOnUp) mouse->ReleaseCapture();
        return true;
    }
    CVokDragData list;
    uint32_t format = 0;
    int result = -1;
    bool releaseOnUp = true;
};

TEST_F(DragDrop, TheDragIsNoCaptureLossAndAHeldCaptureEndsAfterIt)
{
    for (const bool releaseOnUp : {true, false}) {
        DragStarter starter("starter", log);
        starter.format = sampleFormat;
        starter.releaseOnUp = releaseOnUp;
        Place(layer, starter, CVokRect{0, 150, 50, 200}, 9);
        log.clear();
        drags.AnswerDragForeign(2);
        Native(window).MouseDown(native::MouseButton::kLeft, 10, 160);
        EXPECT_EQ(starter.result, 2);
        EXPECT_EQ(log, (probes::Log{"starter LDown 10,10"}));  // no loss while the drag ran
        // The button-up the framework layer sends after the drag completes the click.
        if (releaseOnUp) Native(window).MouseUp(native::MouseButton::kLeft, 10, 160);
        // The loss is logged by now in both passes: after the button-up when one was sent, and
        // straight after the press when none was, so a held capture does not outlast the drag.
        Pump();
        if (releaseOnUp) {
            EXPECT_EQ(log, (probes::Log{"starter LDown 10,10", "starter LUp 10,10", "starter CaptureLost"}));
        } else {
            EXPECT_EQ(log, (probes::Log{"starter LDown 10,10", "starter CaptureLost"}));
        }
        EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
        starter.Destroy();
        clock.Advance(1000);
    }
}

}  // namespace

namespace {

// Headless windows under the toolkit's own drag service: no drop target, no drag.
class ToolkitServiceOnHeadlessWindows : public probes::HeadlessFixture {};

TEST_F(ToolkitServiceOnHeadlessWindows, MakeNoDropTargetsAndDragNothing)
{
    VokOleInit();
    CVokWindow window;
    ASSERT_TRUE(window.Create("Plain", 0, 0, 100, 100, CVokWindow::kStyleCaption, nullptr, nullptr));
    EXPECT_FALSE(window.HasDropTarget());
    Native(window).MouseDown(native::MouseButton::kLeft, 5, 5);
    CVokDragData list;
    ASSERT_TRUE(list.Begin(4, 4));
    // The press, the begun list and the item are what sufficed for a drag in the tests above, so
    // the 0 comes from the service having no drag for these windows.
    ASSERT_TRUE(list.AddItem(VokRegisterClipboardFormat("ZT5 Editor Sample"), "x", 1, -1));
    EXPECT_EQ(list.DoDragDrop(0, 0), 0);
    window.Destroy();
    Pump();
    VokOleExit();
}

}  // namespace
