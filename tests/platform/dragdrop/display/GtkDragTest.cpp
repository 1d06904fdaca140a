// Drags over the GTK service against the X server of the test run: xdotool drags between two
// windows of this process, and a file list from a child GTK program this test starts.

#include "support/DragProbes.h"
#include "support/XDisplay.h"

#include "native/core/EventLoop.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "platform/window/VokWindowLayer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The first two carry the offer: paths joined by colons, or a byte count in decimal. The third
// names the file the child creates once it can be dragged from. A process becomes the child only
// if the third is set together with one of the others.
constexpr const char* kChildFilesVariable = "ZT5_DRAG_CHILD_FILES";
constexpr const char* kChildBytesVariable = "ZT5_DRAG_CHILD_BYTES";
constexpr const char* kChildReadyVariable = "ZT5_DRAG_CHILD_READY";
// Must stay the same text as the name SetUp registers: the child offers its block under this
// target, and the test expects it to arrive under the registered format.
constexpr const char* kSampleTarget = "ZT5 Editor Sample";

// The bytes the child offers under the sample format: a pattern both sides compute.
std::vector<uint8_t> ChildBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    // The product alone repeats every 256 bytes. The shifted term changes every 512, so
    // neighbouring pieces differ: byte 0 is 0 and byte 512 is 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 29) ^ (i >> 9));
    return bytes;
}
// Used on both sides: the child moves its window here and DragFromChild presses 40 pixels inside
// it. The spot lies clear of the two windows SetUp opens, so the press cannot land on those.
constexpr int kChildX = 760;
constexpr int kChildY = 600;

// The child program: this test binary started again with the files (or the size of a sample
// block) to offer. It shows a small window that drags them as a URI list (or under the sample
// format), tells the parent it is mapped, and ends when its drag ends (or after a while).
int RunDragSourceChildIfAsked()
{
    const char* files = std::getenv(kChildFilesVariable);
    const char* size = std::getenv(kChildBytesVariable);
    const char* ready = std::getenv(kChildReadyVariable);
    if ((files == nullptr && size == nullptr) || ready == nullptr) return 0;
    gtk_init(nullptr, nullptr);
    // Static because the signal handlers below are lambdas without captures, turned into plain
    // function pointers; they can reach only data that has static storage.
    static std::vector<std::string> uris;
    static std::vector<uint8_t> block;
    if (size != nullptr) block = ChildBytes(std::strtoul(size, nullptr, 10));
    std::string list = files != nullptr ? files : "";
    // Splits at colons, so an offered path cannot contain one. For "/a:/b" the first pass takes
    // "/a" and sets start to 3, the second finds no colon, takes "/b" and sets start to 6, past
    // the size of 5. A piece that is not an absolute path gives no URI and is dropped.
    for (size_t start = 0; files != nullptr && start <= list.size();) {
        const size_t end = std::min(list.find(':', start), list.size());
        gchar* uri = g_filename_to_uri(list.substr(start, end - start).c_str(), nullptr, nullptr);
        if (uri != nullptr) uris.emplace_back(uri);
        g_free(uri);
        start = end + 1;
    }
    static std::string readyPath = ready;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_move(GTK_WINDOW(window), kChildX, kChildY);
    GtkWidget* box = gtk_event_box_new();
    gtk_widget_set_size_request(box, 120, 120);
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry target{const_cast<gchar*>(files != nullptr ? "text/uri-list" : kSampleTarget), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint) {
                         // No URIs means the child was started with a byte count, so the block is
                         // sent as 8-bit units under whatever target was requested.
                         if (uris.empty()) {
                             gtk_selection_data_set(data, gtk_selection_data_get_target(data), 8, block.data(),
                                                    static_cast<gint>(block.size()));
                             return;
                         }
                         // GTK expects an array of strings that ends with a null pointer. The
                         // strings themselves stay in the static list.
                         std::vector<gchar*> pointers;
                         for (std::string& uri : uris) pointers.push_back(uri.data());
                         pointers.push_back(nullptr);
                         gtk_selection_data_set_uris(data, pointers.data());
                     }), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*) { gtk_main_quit(); }), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*) -> gboolean {
                         // Once the window is mapped it gets another 300 ms before the file
                         // appears. The parent looks only for the file's existence, so nothing is
                         // written into it.
                         g_timeout_add(300, +[](gpointer) -> gboolean {
                             if (FILE* f = std::fopen(readyPath.c_str(), "w")) std::fclose(f);
                             return G_SOURCE_REMOVE;
                         }, nullptr);
                         return FALSE;
                     }), nullptr);
    // Ends the child after a minute if no drag-end arrives, so that a failed test does not leave
    // it running.
    g_timeout_add(60000, +[](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    // Exits here rather than returning, since a return would let the child go on to main and run
    // the tests itself.
    std::exit(0);
}

// The call happens during static initialisation, before main. In an ordinary test run it returns 0
// at once and has no effect.
[[maybe_unused]] const int g_child = RunDragSourceChildIfAsked();

// A control that starts a drag of one big item when pressed.
class DragStarter : public CVokControl {
public:
    // The drag runs inside this handler: result and finished are set only after DoDragDrop has
    // returned, and GtkDrag::Drag waits for finished before a test looks at result.
    bool OnLButtonDown(CVokMouse*, int, int, uint32_t) override
    {
        list.Begin(32, 32);
        if (imageColor != 0) {
            list.GetDragImage()->SetFillColor(imageColor);
            list.GetDragImage()->FillRect(0, 0, 32, 32);
        }
        list.AddItem(format, bytes.data(), static_cast<int32_t>(bytes.size()), -1);
        // The offsets put the image's top left corner 4 pixels left of and above the pointer. The
        // icon test computes its expected position from the same 4.
        result = list.DoDragDrop(-4, -4);
        list.End();
        finished = true;
        return true;
    }
    std::vector<uint8_t> bytes;
    uint32_t format = 0;
    uint32_t imageColor = 0;  // ARGB; 0 leaves the image transparent
    CVokDragData list;
    // Differs from every outcome the tests expect: 0 after Escape, 1 for a plain drag, 2 with Ctrl
    // held.
    int result = -1;
    bool finished = false;
};

// Opens two windows side by side, each with a layer that one control fills: starter begins the
// drag in the source, drop records what reaches the target. The pointer is moved by xdotool from
// outside while this process keeps handling events, as it plays both ends of the drag.
class GtkDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion leaves SetUp early, but TearDown still runs; it finds ready
        // false and returns without touching anything.
        if (!xdisplay::HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
        if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
        native::EventLoop::Instance();
        VokMouseInit();
        VokKeyInit();
        VokOleInit();
        format = VokRegisterClipboardFormat("ZT5 Editor Sample");
        ASSERT_TRUE(source.Create("Source", 100, 100, 200, 150, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(target.Create("Target", 400, 100, 200, 150, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(target.HasDropTarget());
        ASSERT_TRUE(sourceLayer.Create(0, 0, 200, 150, &source));
        ASSERT_TRUE(targetLayer.Create(0, 0, 200, 150, &target));
        sourceLayer.Show(false);
        targetLayer.Show(false);
        starter.format = format;
        starter.bytes.resize(2'700'000);
        // The shifted term changes every 2048 bytes: byte 0 is 0 and byte 2048 is 1, although the
        // product has the same low byte at both.
        for (size_t i = 0; i < starter.bytes.size(); ++i) starter.bytes[i] = static_cast<uint8_t>((i * 131) ^ (i >> 11));
        ASSERT_TRUE(starter.Create(CVokRect{0, 0, 200, 150}, 1, 0));
        sourceLayer.AddControl(&starter, false);
        starter.Show(false);
        ASSERT_TRUE(drop.Create(CVokRect{0, 0, 200, 150}, 2, 0));
        targetLayer.AddControl(&drop, false);
        drop.Show(false);
        // The number returned here is what the source later gets from DoDragDrop: 2 while the
        // modifier bit for Ctrl is set, 1 otherwise.
        drop.effectForModifiers = [](uint32_t modifiers) { return (modifiers & 2) != 0 ? 2 : 1; };
        source.Show();
        target.Show();
        // Set before the wait for the window, so that TearDown cleans up even if the window never
        // becomes visible.
        ready = true;
        ASSERT_TRUE(xdisplay::PumpUntil([this] { return source.GetNativeWindow()->IsVisible(); }));
        // A condition that is never true makes this a plain wait of 400 ms during which events are
        // still handled. The result is ignored, here and in the other waits of this form.
        xdisplay::PumpUntil([] { return false; }, 400);
    }
    void TearDown() override
    {
        if (!ready) return;
        // Takes things down from the inside out: controls, then layers, then windows. Events are
        // then handled for another 100 ms before the services stop in the reverse order of their
        // start.
        starter.Destroy();
        drop.Destroy();
        sourceLayer.Destroy();
        targetLayer.Destroy();
        source.Destroy();
        target.Destroy();
        xdisplay::PumpUntil([] { return false; }, 100);
        VokOleExit();
        VokKeyExit();
        VokMouseExit();
    }
    static std::string Text(int value) { return std::to_string(value); }
    // Screen point of a client point.
    static CVokPoint Screen(CVokWindow& window, int x, int y)
    {
        CVokPoint point{x, y};
        window.ClientToScreen(point);
        return point;
    }
    // xdotool: press on the source, move over the target in steps, then the ending.
    void Drag(const std::vector<std::string>& ending)
    {
        const CVokPoint from = Screen(source, 50, 50);
        const CVokPoint to = Screen(target, 60, 60);
        // One xdotool process runs the whole chain of commands. The sleeps between them give this
        // process time to handle each step.
        std::vector<std::string> argv{"xdotool", "mousemove", Text(from.x), Text(from.y), "sleep", "0.2", "mousedown", "1",
                                      "sleep", "0.3"};
        for (int step = 1; step <= 8; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target point:
            // over a distance of 310, step 1 adds 38 and step 8 adds the full 310.
            const int x = from.x + (to.x - from.x) * step / 8;
            const int y = from.y + (to.y - from.y) * step / 8;
            for (const std::string& a : {std::string("mousemove"), Text(x), Text(y), std::string("sleep"), std::string("0.08")}) {
                argv.push_back(a);
            }
        }
        argv.insert(argv.end(), ending.begin(), ending.end());
        xdisplay::Child xdotool(argv);
        // A failed assertion here leaves only Drag; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(xdotool.Started());
        // The events have to be pumped while xdotool runs, because the source and the target both
        // live in this process. Both conditions are needed, as the script may end before
        // DoDragDrop has returned.
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return xdotool.Finished() && starter.finished; }, 15000));
        xdisplay::PumpUntil([] { return false; }, 200);
    }

    bool ready = false;
    uint32_t format = 0;
    CVokWindow source;
    CVokWindow target;
    CVokWindowLayer sourceLayer;
    CVokWindowLayer targetLayer;
    DragStarter starter;
    dragprobes::DropControl drop{"drop"};
};

TEST_F(GtkDrag, APlainDragBetweenWindowsMovesTheBigItemIntact)
{
    Drag({"sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(starter.result, 1);
    ASSERT_EQ(drop.dropped.size(), 1u);
    EXPECT_EQ(drop.dropped[0].format, format);
    // Compared inside EXPECT_TRUE so that a failure prints the size received instead of millions
    // of bytes.
    EXPECT_TRUE(drop.dropped[0].bytes == starter.bytes) << drop.dropped[0].bytes.size();
}

TEST_F(GtkDrag, CtrlCopies)
{
    // Ctrl goes down only when the pointer is already over the target. The move of two pixels then
    // produces a new motion event with Ctrl held, and the key stays down until after the button is
    // released.
    Drag({"keydown", "ctrl", "sleep", "0.1", "mousemove", Text(Screen(target, 62, 62).x), Text(Screen(target, 62, 62).y),
          "sleep", "0.2", "mouseup", "1", "keyup", "ctrl"});
    EXPECT_EQ(starter.result, 2);
    EXPECT_EQ(drop.dropped.size(), 1u);
}

TEST_F(GtkDrag, EscapeCancels)
{
    // Escape comes while the button is still down. The later release only restores the pointer
    // state and must not cause a drop.
    Drag({"sleep", "0.1", "key", "Escape", "sleep", "0.2", "mouseup", "1"});
    EXPECT_EQ(starter.result, 0);
    EXPECT_TRUE(drop.dropped.empty());
    ASSERT_FALSE(drop.log.empty());
    EXPECT_EQ(drop.log.back(), "drop leave");
}

// The drag icon's window on screen, or null.
GtkWidget* ShownDragIcon()
{
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* it = toplevels; it != nullptr && found == nullptr; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        // The icon is recognised by its window type hint; an icon window that exists but is not
        // mapped does not count.
        if (gtk_window_get_type_hint(GTK_WINDOW(window)) == GDK_WINDOW_TYPE_HINT_DND && gtk_widget_get_mapped(window)) {
            found = window;
        }
    }
    // Frees only the list. The windows belong to GTK, so the pointer returned is borrowed and must
    // not be destroyed by the caller.
    g_list_free(toplevels);
    return found;
}

// What the X server shows in a screen rectangle, 8-bit RGB rows.
struct ScreenPatch {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // Rows follow each other without padding, 3 bytes a pixel: in a patch 32 wide, (1, 2) starts
    // at byte (2 * 32 + 1) * 3 = 195. There is no bounds check, and rgb is empty after a failed
    // read, so check its size first.
    const uint8_t* At(int px, int py) const { return rgb.data() + (static_cast<size_t>(py) * width + px) * 3; }
};

ScreenPatch ReadScreen(int x, int y, int width, int height)
{
    ScreenPatch patch{x, y, width, height, {}};
    // Reads from the root window, which gives what is visible on screen, including windows lying
    // on top of one another. If it fails, the patch keeps its position and size but has no pixels.
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, width, height);
    if (pixbuf == nullptr) return patch;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Rows in the pixbuf can be padded, so each is found through the stride. A fourth
            // channel, if there is one, is left out.
            const guchar* p = pixels + row * stride + column * channels;
            patch.rgb.insert(patch.rgb.end(), {p[0], p[1], p[2]});
        }
    }
    g_object_unref(pixbuf);
    return patch;
}

// Reads the screen under the drag icon once it hangs still at the last point of the drag.
class IconReader {
public:
    // The timer holds a pointer to this object, which is why copying is deleted and the destructor
    // removes a timer that is still running. Ticks arrive only while the event loop runs, so the
    // reader must exist before Drag is called.
    IconReader(int screenX, int screenY) : m_x(screenX), m_y(screenY) { m_timer = g_timeout_add(50, Tick, this); }
    IconReader(const IconReader&) = delete;
    IconReader& operator=(const IconReader&) = delete;
    ~IconReader()
    {
        if (m_timer != 0) g_source_remove(m_timer);
    }
    const ScreenPatch& Shown() const { return m_shown; }

private:
    static gboolean Tick(gpointer data)
    {
        auto* self = static_cast<IconReader*>(data);
        GtkWidget* icon = ShownDragIcon();
        if (icon == nullptr) return G_SOURCE_CONTINUE;
        int x = 0, y = 0;
        gdk_window_get_origin(gtk_widget_get_window(icon), &x, &y);
        // Two ticks at the place: it has been drawn there.
        self->m_still = (x == self->m_x && y == self->m_y) ? self->m_still + 1 : 0;
        // The count reaches 3 on the third tick in a row at the expected place, roughly 100 ms
        // after the first. A tick that finds the icon elsewhere sets it back to 0.
        if (self->m_still < 3) return G_SOURCE_CONTINUE;
        self->m_shown = ReadScreen(x, y, 32, 32);
        // Returning G_SOURCE_REMOVE destroys the timer, so its id is cleared to keep the
        // destructor from removing it a second time.
        self->m_timer = 0;
        return G_SOURCE_REMOVE;
    }

    int m_x;
    int m_y;
    int m_still = 0;
    guint m_timer = 0;
    ScreenPatch m_shown;
};

// Without a compositor (as under Xvfb) the icon cannot be translucent: it shows every other
// pixel of the image, and the target shows through the others.
TEST_F(GtkDrag, TheDragIconLetsTheTargetShowThroughEveryOtherPixel)
{
    starter.imageColor = 0xFFFF0000;
    const CVokPoint last = Screen(target, 60, 60);
    IconReader reader(last.x - 4, last.y - 4);  // the image hangs at its grab point (4, 4)
    // The pause before the release keeps the icon at the last point long enough for the reader's
    // ticks.
    Drag({"sleep", "0.8", "mouseup", "1"});
    const ScreenPatch& shown = reader.Shown();
    ASSERT_EQ(shown.rgb.size(), 32u * 32u * 3u) << "the icon was never read at the last point";
    // The drag is over by now and the icon gone, so the same rectangle shows the target alone.
    const ScreenPatch behind = ReadScreen(shown.x, shown.y, 32, 32);
    ASSERT_EQ(behind.rgb.size(), shown.rgb.size());
    int imagePixels = 0;
    int targetPixels = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const uint8_t* p = shown.At(x, y);
            const uint8_t* q = behind.At(x, y);
            // Pixels with an even coordinate sum, such as (0, 0), must be the image's red; the
            // others, such as (1, 0), must equal the target. That makes 512 of each.
            if ((x + y) % 2 == 0) {
                imagePixels += p[0] == 255 && p[1] == 0 && p[2] == 0;
            } else {
                targetPixels += p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
            }
        }
    }
    EXPECT_EQ(imagePixels, 32 * 32 / 2);
    EXPECT_EQ(targetPixels, 32 * 32 / 2);
    // On a red target a solid red icon would satisfy both counts too, so the target's own colour
    // is checked as well.
    const uint8_t* someTarget = behind.At(1, 0);
    EXPECT_FALSE(someTarget[0] == 255 && someTarget[1] == 0 && someTarget[2] == 0) << "the target is as red as the image";
}

// Starts the child source with what it offers, drags from it onto the target window and waits
// for the drop and the child's end.
void DragFromChild(const std::string& offer, CVokWindow& target, dragprobes::DropControl& drop)
{
    // The process id in the name keeps test runs at the same time apart. A ready file left from an
    // earlier call is removed, or the wait below would end before the new child is mapped.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("zt5-drag-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string readyPath = (folder / "ready").string();
    std::filesystem::remove(readyPath);
    // Starts this same binary again. The two environment settings make RunDragSourceChildIfAsked
    // take over before main.
    xdisplay::Child child({"/proc/self/exe"}, {offer, std::string(kChildReadyVariable) + "=" + readyPath});
    ASSERT_TRUE(child.Started());
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::filesystem::exists(readyPath); }, 10000));
    CVokPoint to{60, 60};
    target.ClientToScreen(to);
    const auto Text = [](int value) { return std::to_string(value); };
    std::vector<std::string> argv{"xdotool", "mousemove", Text(kChildX + 40), Text(kChildY + 40), "sleep", "0.2",
                                  "mousedown", "1", "sleep", "0.2"};
    for (int step = 1; step <= 10; ++step) {
        // The distances are negative when the target lies up and to the left of the child. Step 10
        // still lands exactly on the target point, which the check on the log below depends on.
        const int x = kChildX + 40 + (to.x - kChildX - 40) * step / 10;
        const int y = kChildY + 40 + (to.y - kChildY - 40) * step / 10;
        for (const std::string& a : {std::string("mousemove"), Text(x), Text(y), std::string("sleep"), std::string("0.08")}) {
            argv.push_back(a);
        }
    }
    // The target answers "none" until the child's data has arrived, and the child sends its next
    // point only after an answer: the button goes up once the target has taken the drag at the
    // last point, or the drag would end elsewhere or without a drop.
    const auto takenAtTheEnd = [&drop] {
        return !drop.log.empty() && (drop.log.back() == "drop enter 60,60" || drop.log.back() == "drop over 60,60");
    };
    xdisplay::Child moves(argv);
    EXPECT_TRUE(xdisplay::PumpUntil([&] { return moves.Finished(); }, 60000));
    EXPECT_TRUE(xdisplay::NudgePointerUntil(takenAtTheEnd)) << (drop.log.empty() ? "nothing" : drop.log.back());
    // Waits until the X server has handled the requests this process has sent, so the target's
    // answer has reached it before another client releases the button.
    gdk_display_sync(gdk_display_get_default());
    xdisplay::Child release({"xdotool", "sleep", "0.3", "mouseup", "1"});
    EXPECT_TRUE(xdisplay::PumpUntil([&] { return release.Finished() && !drop.dropped.empty(); }, 15000));
    // The child quits on its drag-end signal. Its end is given 5 seconds but is not a condition of
    // the test.
    xdisplay::PumpUntil([&] { return child.Finished(); }, 5000);
    xdisplay::PumpUntil([] { return false; }, 200);
    std::filesystem::remove_all(folder);
}

TEST_F(GtkDrag, AFileListFromAnotherProgramArrivesAsOneDropOfFileItems)
{
    // Only names are compared, so these files are not created. The spaces and the percent sign
    // have to survive being escaped by the child and unescaped here.
    const std::vector<std::string> files{"/tmp/zt5 drag/one.wav", "/tmp/zt5 drag/two words.aif", "/tmp/three%.all"};
    DragFromChild(std::string(kChildFilesVariable) + "=" + files[0] + ":" + files[1] + ":" + files[2], target, drop);
    ASSERT_EQ(drop.dropped.size(), 3u);
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(drop.dropped[i].format, 15u);
        EXPECT_EQ(drop.dropped[i].path, files[i]);
        EXPECT_EQ(drop.dropped[i].index, static_cast<int32_t>(i));
    }
    // One drop, and no leave before it (GTK's leave just before the drop is not passed on).
    int drops = 0;
    // The three items must come from a single drop: dropped holds three entries while the log
    // holds one line starting with "drop drop".
    for (const std::string& entry : drop.log) {
        EXPECT_EQ(entry.find("leave"), std::string::npos) << entry;
        if (entry.rfind("drop drop", 0) == 0) ++drops;
    }
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(drop.log.front().rfind("drop enter", 0), 0u);
}

TEST_F(GtkDrag, ASampleBlockFromAnotherProgramIsFetchedWholeUnderOurFormat)
{
    constexpr size_t kSize = 1'500'000;  // larger than one X request: sent in pieces
    DragFromChild(std::string(kChildBytesVariable) + "=" + std::to_string(kSize), target, drop);
    ASSERT_EQ(drop.dropped.size(), 1u);
    EXPECT_EQ(drop.dropped[0].format, format);
    EXPECT_TRUE(drop.dropped[0].bytes == ChildBytes(kSize)) << drop.dropped[0].bytes.size();
    EXPECT_TRUE(drop.received);
}

}  // namespace
