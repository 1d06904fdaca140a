// The Sample Librarian on a real X server (Xvfb in the test runs) and headless: with a drum
// pattern the test makes in banks A and C, the client area equals the reference image in both;
// with the real mouse (xdotool) bank A dragged onto bank C swaps them (with Ctrl, copies), and a
// WAVE file dragged from a small GTK program of the test's own onto bank B is imported into it,
// and a bank dragged from a second editor the test starts (with folders of its own) onto bank D
// is copied there; real Ctrl+X and Ctrl+V in the tempo field cut and paste its text through the
// desktop's clipboard and leave the bank alone.
// The reference is the client area composed headless; ZT5_UPDATE_REFERENCE=1 writes it again
// (look at it before committing).

#include "app/host/Q4470DialogFlag.h"
#include "app/pages/samplelibrarian/ApplicationLoop.h"
#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "app/pages/support/DisplayPageFixture.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"
#include "native/ui/GtkClipboardBackend.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kChildFileVariable = "ZT5_SAMPLE_DRAG_FILE";
constexpr const char* kChildReadyVariable = "ZT5_SAMPLE_DRAG_READY";
constexpr int kChildX = 760;
constexpr int kChildY = 600;

void OfferUri(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer)
{
    static std::string uri;
    if (uri.empty()) {
        if (gchar* text = g_filename_to_uri(std::getenv("ZT5_SAMPLE_DRAG_FILE"), nullptr, nullptr)) {
            uri = text;
            g_free(text);
        }
    }
    std::vector<gchar*> uris{uri.data(), nullptr};
    gtk_selection_data_set_uris(data, uris.data());
}

// The drag source from another program: this test binary started again with the file to
// offer. A small undecorated window drags it as a URI list, tells the parent it is mapped and
// ends with its drag (or after a while).
int RunFileSourceIfAsked()
{
    const char* file = std::getenv(kChildFileVariable);
    const char* ready = std::getenv(kChildReadyVariable);
    if (file == nullptr || ready == nullptr) return 0;
    gtk_init(nullptr, nullptr);
    static std::string readyPath = ready;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_move(GTK_WINDOW(window), kChildX, kChildY);
    GtkWidget* box = gtk_event_box_new();
    gtk_widget_set_size_request(box, 120, 120);
    gtk_container_add(GTK_CONTAINER(window), box);
    GtkTargetEntry target{const_cast<gchar*>("text/uri-list"), 0, 0};
    gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
    g_signal_connect(box, "drag-data-get", G_CALLBACK(OfferUri), nullptr);
    g_signal_connect(box, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*) { gtk_main_quit(); }), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*) -> gboolean {
                         g_timeout_add(300, +[](gpointer) -> gboolean {
                             if (FILE* f = std::fopen(readyPath.c_str(), "w")) std::fclose(f);
                             return G_SOURCE_REMOVE;
                         }, nullptr);
                         return FALSE;
                     }),
                     nullptr);
    g_timeout_add(60000, +[](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }, nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    std::exit(0);
}

[[maybe_unused]] const int g_child = RunFileSourceIfAsked();

// The editor program of this build.
std::string EditorPath()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/')) + "/../app/zt5-editor";
}

std::string Shell(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// The first visible window whose name matches the pattern, once it appears.
std::string WaitForWindow(const std::string& pattern, int seconds = 30)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < limit) {
        std::istringstream lines(Shell("xdotool search --onlyvisible --name '" + pattern + "'"));
        std::string id;
        if (std::getline(lines, id) && !id.empty()) return id;
        xdisplay::PumpUntil([] { return false; }, 100);
    }
    return {};
}

// A window's position on the screen ("X=" and "Y=" of xdotool's shell form).
bool WindowPosition(const std::string& id, int& x, int& y)
{
    std::istringstream lines(Shell("xdotool getwindowgeometry --shell " + id));
    bool haveX = false;
    bool haveY = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("X=", 0) == 0) haveX = (x = std::atoi(line.c_str() + 2), true);
        if (line.rfind("Y=", 0) == 0) haveY = (y = std::atoi(line.c_str() + 2), true);
    }
    return haveX && haveY;
}

// The main window's answer to a drag from another program, as GTK's side of the drop has it:
// the last point the drag was reported at (client coordinates) and whether the window last told
// the source that it takes the drop. The window answers "none" until the drag's data has
// arrived, and the source sends its next point only after an answer, so a release before the
// window has taken the drag at the last point drops it elsewhere or not at all: the tests
// release only after that.
class DragAnswer {
public:
    explicit DragAnswer(CVokWindow& window)
        : m_area(screencapture::ClientArea(window)), m_signal(g_signal_lookup("drag-motion", GTK_TYPE_WIDGET))
    {
        if (m_area != nullptr) m_hook = g_signal_add_emission_hook(m_signal, 0, &DragAnswer::OnMotion, this, nullptr);
    }
    ~DragAnswer()
    {
        if (m_hook != 0) g_signal_remove_emission_hook(m_signal, m_hook);
        if (m_context != nullptr) g_object_unref(m_context);
    }
    DragAnswer(const DragAnswer&) = delete;
    DragAnswer& operator=(const DragAnswer&) = delete;

    bool TakenAt(CVokPoint point) const
    {
        return m_context != nullptr && m_x == point.x && m_y == point.y &&
               gdk_drag_context_get_selected_action(m_context) != 0;
    }
    // For a failure's message.
    std::string Describe() const
    {
        if (m_context == nullptr) return "no drag came over the window";
        return "the drag was last at " + std::to_string(m_x) + "," + std::to_string(m_y) + " (of " +
               std::to_string(m_motions) + " points) with the action " +
               std::to_string(static_cast<int>(gdk_drag_context_get_selected_action(m_context)));
    }

private:
    // Runs before the window's own handler: the answer to this point follows at once, or when
    // the data arrives.
    static gboolean OnMotion(GSignalInvocationHint*, guint count, const GValue* values, gpointer data)
    {
        auto* self = static_cast<DragAnswer*>(data);
        if (count < 4 || g_value_get_object(&values[0]) != self->m_area) return TRUE;
        auto* context = GDK_DRAG_CONTEXT(g_value_get_object(&values[1]));
        if (context != self->m_context) {
            if (self->m_context != nullptr) g_object_unref(self->m_context);
            self->m_context = GDK_DRAG_CONTEXT(g_object_ref(context));
        }
        self->m_x = g_value_get_int(&values[2]);
        self->m_y = g_value_get_int(&values[3]);
        ++self->m_motions;
        return TRUE;
    }

    GtkWidget* m_area;
    guint m_signal;
    gulong m_hook = 0;
    GdkDragContext* m_context = nullptr;
    int m_x = -1;
    int m_y = -1;
    int m_motions = 0;
};

}  // namespace

namespace pagetest {
namespace {

using namespace samplelibrarian;

constexpr const char* kFolder = "tests/app/pages/samplelibrarian/display";
constexpr const char* kShot = "SampleLibrarian";

class SampleLibrarianDisplay : public DisplayPageFixture {
protected:
    void Open(int x = 50, int y = 50)
    {
        DisplayPageFixture::Open(x, y);
        DrumPattern(0, 60.0, 1.0);   // kick on every beat
        DrumPattern(2, 180.0, 0.5);  // a higher drum on every half beat
        Bank(2).SetBeatIndex(3);
        Bank(2).SetSliceEnabled(5, 0);
        host->SetSampleBank(0);
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        Settle();
    }
    CQ4470SampleLibrarianLayer* Page() const
    {
        return dynamic_cast<CQ4470SampleLibrarianLayer*>(window->GetMainContainer()->GetPage(0));
    }
    CQ4470SampleData& Bank(int32_t bank) { return *Document().GetSampleData(bank); }
    // Decaying sine bursts every `spacing` beats at 120 BPM for 16 beats.
    void DrumPattern(int32_t bank, double frequency, double spacing)
    {
        CQ4470SampleData& sample = Bank(bank);
        sample.Reset();
        const int32_t frames = 8 * 48000;
        const int32_t period = static_cast<int32_t>(24000 * spacing);
        for (int32_t frame = 0; frame < frames; ++frame) {
            const double t = static_cast<double>(frame % period) / 48000.0;
            const double v = 30000.0 * std::exp(-t * 12.0) * std::sin(2.0 * M_PI * frequency * t);
            sample.SetSample(frame, 0, static_cast<int32_t>(v));
            sample.SetSample(frame, 1, static_cast<int32_t>(v * 0.6));
        }
        sample.SetSampleFrames(frames);
        sample.SetTempo(120.0);
        sample.UpdateLength();
    }
    CVokPoint Centre(const char* name) const
    {
        const CVokRect rect = Page()->GetControlByName(name)->GetWidget()->GetRect();
        return {(rect.left + rect.right) / 2, CQ4470SystemLayer::kHeight + (rect.top + rect.bottom) / 2};
    }
    // A slow real drag with Ctrl held throughout; it starts well after the last release, so
    // its press is never taken for a double click.
    void RealCtrlDrag(CVokPoint start, CVokPoint end)
    {
        window->ClientToScreen(start);
        window->ClientToScreen(end);
        std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(start.x), std::to_string(start.y),
                                      "sleep", "0.8", "keydown", "ctrl", "sleep", "0.2", "mousedown", "1",
                                      "sleep", "0.3"};
        for (int step = 1; step <= 8; ++step) {
            for (const std::string& a :
                 {std::string("mousemove"), std::to_string(start.x + (end.x - start.x) * step / 8),
                  std::to_string(start.y + (end.y - start.y) * step / 8), std::string("sleep"), std::string("0.08")}) {
                argv.push_back(a);
            }
        }
        // The drop reads the keys when it arrives, after the release: Ctrl stays down a while.
        for (const char* a :
             {"sleep", "0.2", "mouseup", "1", "sleep", "0.6", "keyup", "ctrl", "sleep", "0.2", "mousemove", "0", "0"}) {
            argv.push_back(a);
        }
        xdisplay::Child xdotool(argv);
        ASSERT_TRUE(xdotool.Started());
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return xdotool.Finished(); }, 15000));
        xdisplay::PumpUntil([] { return false; }, 300);
        Settle();
    }
    // The child program offers the file; xdotool drags it from there onto the client point
    // (taken: the window is expected to take it).
    void DragFileFromAnotherProgram(const std::string& path, CVokPoint to, bool taken = true)
    {
        const std::string ready = dir.File("source-ready");
        std::filesystem::remove(ready);
        xdisplay::Child child({"/proc/self/exe"}, {std::string(kChildFileVariable) + "=" + path,
                                                    std::string(kChildReadyVariable) + "=" + ready});
        ASSERT_TRUE(child.Started());
        ASSERT_TRUE(xdisplay::PumpUntil([&] { return std::filesystem::exists(ready); }, 10000));
        const CVokPoint end = to;
        window->ClientToScreen(to);
        std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(kChildX + 40), std::to_string(kChildY + 40),
                                      "sleep", "0.2", "mousedown", "1", "sleep", "0.3"};
        for (int step = 1; step <= 10; ++step) {
            for (const std::string& a :
                 {std::string("mousemove"), std::to_string(kChildX + 40 + (to.x - kChildX - 40) * step / 10),
                  std::to_string(kChildY + 40 + (to.y - kChildY - 40) * step / 10), std::string("sleep"),
                  std::string("0.08")}) {
                argv.push_back(a);
            }
        }
        MoveThenRelease(argv, end, taken);
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return child.Finished(); }, 20000));
        xdisplay::PumpUntil([] { return false; }, 500);
        Settle();
    }
    // Runs xdotool's press and moves, which end on the client point, and then releases the
    // button: when the window is to take the drop, only once it has told the source so at that
    // point. (A window that refuses drops is no drop target at all: nothing to wait for.)
    void MoveThenRelease(const std::vector<std::string>& pressAndMoves, CVokPoint end, bool taken)
    {
        DragAnswer answer(*window);
        xdisplay::Child moves(pressAndMoves);
        ASSERT_TRUE(moves.Started());
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return moves.Finished(); }, 60000));
        if (taken) {
            EXPECT_TRUE(xdisplay::NudgePointerUntil([&] { return answer.TakenAt(end); }))
                << "to " << end.x << "," << end.y << ": " << answer.Describe();
        }
        // The answer reaches the server before the release does.
        gdk_display_sync(gdk_display_get_default());
        xdisplay::Child release({"xdotool", "sleep", "0.3", "mouseup", "1", "sleep", "0.3", "mousemove", "0", "0"});
        ASSERT_TRUE(release.Started());
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return release.Finished(); }, 20000));
    }
    bool RealInputAvailable()
    {
        return HaveTrueColourScreen() && xdisplay::HaveXdotool();
    }
    // Real keys from xdotool to the focused window, dispatched until the condition holds.
    bool RealKeysUntil(const std::vector<std::string>& keys, const std::function<bool()>& done)
    {
        std::vector<std::string> argv{"xdotool", "key", "--delay", "120"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        xdisplay::Child xdotool(argv);
        if (!xdotool.Started()) return false;
        const bool reached = xdisplay::PumpUntil(done, 10000);
        xdisplay::PumpUntil([&] { return xdotool.Finished(); });
        Settle();
        return reached;
    }
    std::string Typed() const
    {
        auto* field = dynamic_cast<CVokCtrlCharEditText*>(Page()->GetControlByName(kTempoField)->GetWidget());
        return field != nullptr ? field->GetEngine().GetText() : "<no field>";
    }
    static std::string DesktopText()
    {
        gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        std::string result = text != nullptr ? text : "<none>";
        g_free(text);
        return result;
    }
};

DISPLAY_PAGE_REFERENCE_TESTS(SampleLibrarianDisplay, Page)

TEST_F(SampleLibrarianDisplay, BankADraggedOntoBankCSwapsThemAndWithCtrlCopies)
{
    if (!RealInputAvailable()) GTEST_SKIP() << "no true-colour X display or no xdotool";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(Page(), nullptr);
    xdisplay::PumpUntil([] { return false; }, 300);
    const int32_t a = Bank(0).GetSample(1234, 0);
    const int32_t c = Bank(2).GetSample(1234, 0);
    ASSERT_NE(a, c);
    RealDrag(Centre(kBankButtons[0]), Centre(kBankButtons[2]));
    EXPECT_EQ(Bank(0).GetSample(1234, 0), c);
    EXPECT_EQ(Bank(2).GetSample(1234, 0), a);
    EXPECT_EQ(host->GetSampleBank(), 2);
    EXPECT_TRUE(host->IsModified());

    RealCtrlDrag(Centre(kBankButtons[2]), Centre(kBankButtons[1]));
    EXPECT_EQ(Bank(1).GetSample(1234, 0), a);
    EXPECT_EQ(Bank(2).GetSample(1234, 0), a);
    EXPECT_EQ(Bank(0).GetSample(1234, 0), c);
    EXPECT_EQ(host->GetSampleBank(), 1);
}

TEST_F(SampleLibrarianDisplay, AWaveFileFromAnotherProgramDroppedOnBankBIsImportedThere)
{
    if (!RealInputAvailable()) GTEST_SKIP() << "no true-colour X display or no xdotool";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(Page(), nullptr);
    const std::string path = WaveFile("dropped.wav", 2400);
    DragFileFromAnotherProgram(path, Centre(kBankButtons[1]));
    EXPECT_EQ(Bank(1).GetSampleFrames(), 2400);
    EXPECT_EQ(host->GetSampleBank(), 1);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(SampleLibrarianDisplay, NothingIsDroppedWhileAModalDialogRuns)
{
    if (!RealInputAvailable()) GTEST_SKIP() << "no true-colour X display or no xdotool";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(Page(), nullptr);
    const std::string path = WaveFile("dropped.wav", 2400);
    {
        CQ4470DialogFlag dialog;  // what the Preferences dialog holds while it is open
        ASSERT_TRUE(dialog.Begin());
        DragFileFromAnotherProgram(path, Centre(kBankButtons[1]), false);
    }
    Settle();
    EXPECT_EQ(Bank(1).GetSampleFrames(), 0);
    EXPECT_EQ(host->GetSampleBank(), 0);
    EXPECT_FALSE(host->IsModified());
}

TEST_F(SampleLibrarianDisplay, RealCtrlXAndCtrlVInTheTempoFieldCutAndPasteItsTextOnly)
{
    if (!RealInputAvailable()) GTEST_SKIP() << "no true-colour X display or no xdotool";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    native::ScopedClipboardBackend desktop(native::GtkClipboardBackend::Instance());
    Open(200, 200);
    ASSERT_NE(Page(), nullptr);
    ScopedApplicationLoop loop(application, window);
    ASSERT_TRUE(loop.HasAccelerators());
    const int32_t mark = Bank(0).GetSample(1234, 0);
    const int32_t frames = Bank(0).GetSampleFrames();
    screencapture::RunCommand({"xdotool", "windowfocus", "--sync", screencapture::Hex(screencapture::TopXid(*window))});
    CVokPoint field = Centre(kTempoField);
    window->ClientToScreen(field);
    // A single press starts the edit with the text selected.
    screencapture::RunCommand({"xdotool", "mousemove", std::to_string(field.x), std::to_string(field.y), "click", "1",
                               "mousemove", "0", "0"});
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return Page()->GetControlByName(kTempoField)->IsEditing(); }));

    EXPECT_TRUE(RealKeysUntil({"ctrl+x"}, [&] { return Typed().empty(); })) << Typed();
    EXPECT_EQ(DesktopText(), "120.0");
    EXPECT_TRUE(RealKeysUntil({"ctrl+v"}, [&] { return Typed() == "120.0"; })) << Typed();

    // Text another program put on the clipboard replaces the selection.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "96.5 bpm", -1);
    EXPECT_TRUE(RealKeysUntil({"shift+Up", "ctrl+v"}, [&] { return Typed() == "96.5 "; })) << Typed();
    EXPECT_TRUE(RealKeysUntil({"Return"}, [&] { return !Page()->GetControlByName(kTempoField)->IsEditing(); }));
    EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 96.5);
    EXPECT_EQ(Bank(0).GetSample(1234, 0), mark);
    EXPECT_EQ(Bank(0).GetSampleFrames(), frames);
    EXPECT_EQ(Bank(0).GetBeats(), 16);
    EXPECT_EQ(host->GetSampleBank(), 0);
}

TEST_F(SampleLibrarianDisplay, ABankDraggedFromASecondEditorOntoBankDCopiesIt)
{
    if (!RealInputAvailable()) GTEST_SKIP() << "no true-colour X display or no xdotool";
    if (::access(EditorPath().c_str(), X_OK) != 0) GTEST_SKIP() << "the editor was not built";
    // The second editor opens a document whose bank A holds a pattern of its own.
    CQ4470AllData other;
    CQ4470SampleData& source = *other.GetSampleData(0);
    source.Reset();
    for (int32_t frame = 0; frame < 9600; ++frame) source.SetSample(frame, 0, (frame * 13) % 3000 - 1500);
    source.SetSampleFrames(9600);
    source.UpdateLength();
    const std::string path = SaveAs(other, "second.t5a");
    std::filesystem::create_directories(dir.File("second-runtime"));
    std::filesystem::permissions(dir.File("second-runtime"), std::filesystem::perms::owner_all);
    xdisplay::Child second({EditorPath(), path}, {"XDG_CONFIG_HOME=" + dir.File("second-config"),
                                                  "XDG_RUNTIME_DIR=" + dir.File("second-runtime"),
                                                  "ZT5_MIDI_SOCKETS=" + dir.File("nosocket")});
    ASSERT_TRUE(second.Started());
    const std::string secondWindow = WaitForWindow("^second\\.t5a - ZT5\\+ Editor$");
    ASSERT_FALSE(secondWindow.empty()) << "the second editor did not show its window";

    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(570, 450);
    ASSERT_NE(Page(), nullptr);
    xdisplay::PumpUntil([] { return false; }, 300);
    // Both windows have the same menu bar: the client area sits at the same offset in each.
    CVokPoint origin{0, 0};
    window->ClientToScreen(origin);
    int secondX = 0;
    int secondY = 0;
    ASSERT_TRUE(WindowPosition(secondWindow, secondX, secondY));
    CVokPoint from = Centre(kBankButtons[0]);
    from.x += secondX + (origin.x - 570);
    from.y += secondY + (origin.y - 450);
    const CVokPoint end = Centre(kBankButtons[3]);
    CVokPoint to = end;
    window->ClientToScreen(to);

    std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(from.x), std::to_string(from.y),
                                  "sleep", "0.3", "mousedown", "1", "sleep", "0.3"};
    for (int step = 1; step <= 10; ++step) {
        for (const std::string& a :
             {std::string("mousemove"), std::to_string(from.x + (to.x - from.x) * step / 10),
              std::to_string(from.y + (to.y - from.y) * step / 10), std::string("sleep"), std::string("0.08")}) {
            argv.push_back(a);
        }
    }
    MoveThenRelease(argv, end, true);
    // The file gave the second editor's bank the play range of its tempo: the recorded pattern
    // leads it.
    xdisplay::PumpUntil([&] { return Bank(3).GetSampleFrames() >= 9600; }, 10000);
    Settle();
    EXPECT_GE(Bank(3).GetSampleFrames(), 9600);
    for (int32_t frame : {1, 1234, 9599}) EXPECT_EQ(Bank(3).GetSample(frame, 0), source.GetSample(frame, 0)) << frame;
    EXPECT_EQ(host->GetSampleBank(), 3);
    EXPECT_TRUE(host->IsModified());
}

}  // namespace
}  // namespace pagetest
