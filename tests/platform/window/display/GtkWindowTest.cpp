// The GTK backend against a real X server (Xvfb in the test runs): a window with a menu bar
// paints composed layers, read back from the server; xdotool drives a popup and an accelerator.

#include "native/core/EventLoop.h"
#include "native/ui/Gtk.h"
#include "native/window/GtkBackend.h"
#include "platform/app/VokAppBase.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"
#include "platform/menu/VokMenuBar.h"
#include "platform/menu/VokPopupMenu.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "platform/window/VokWindowLayer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/ScreenCapture.h"
#include "support/XDisplay.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace msg = vokmsg;
using screencapture::CaptureClient;
using screencapture::Hex;
using screencapture::RunCommand;
using screencapture::Screenshot;
using screencapture::TopXid;
using xdisplay::PumpUntil;

// The raw string keeps \t as a backslash and a t, so the menu loader gets the escape and not a
// tab. Id 40032 is also the one EditorApp binds to Ctrl+N.
constexpr const char* kMenu = R"MENU(LANGUAGE en
POPUP "&File"
    ITEM "&New\tCtrl+N" 40032
    SEPARATOR
    ITEM "E&xit" 40036
END
POPUP "&Help"
    ITEM "&About..." 40029
END
)MENU";

// Returns without waiting for the program, so a handler can start the key presses and then block
// in a menu that those keys will close. A failed start is not reported, as no error pointer is
// passed.
void RunAsync(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // GLib finds the end of the arguments by this null. The other pointers borrow from argv, which
    // outlives the call.
    args.push_back(nullptr);
    g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
}

// Watches a real window: paints are counted and passed on to the base class so that the layers
// still get drawn, while commands are only recorded and end here.
class PaintCounter : public CVokWindow {
public:
    int paints = 0;
    std::vector<uint32_t> commands;
    intptr_t OnWmPaint(uint32_t message, uintptr_t wParam, intptr_t lParam) override
    {
        ++paints;
        return CVokWindow::OnWmPaint(message, wParam, lParam);
    }
    intptr_t OnWmCommand(uint32_t, uintptr_t wParam, intptr_t) override
    {
        // The whole low 32 bits are kept, not just the 16-bit id, so a test can also check the
        // upper half.
        commands.push_back(static_cast<uint32_t>(wParam));
        return 1;
    }
};

// Writes only to the layer's bitmap; the caller has to recompose the window before the colour can
// appear.
void Fill(CVokWindowLayer& layer, uint32_t argb)
{
    CVokBmp* bitmap = layer.GetImage()->GetBitmap();
    for (int y = 0; y < bitmap->GetHeight(); ++y) {
        for (int x = 0; x < bitmap->GetWidth(); ++x) bitmap->SetPixel(x, y, argb);
    }
}

TEST(GtkWindow, PaintsComposedLayersThatTheServerShows)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    // Declared ahead of the menu, window and layers, so it is destroyed after them and the GTK
    // backend outlasts their destructors.
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    VokMouseInit();
    CVokMenuBar menu;
    ASSERT_TRUE(menu.LoadFromText(kMenu));
    PaintCounter window;
    ASSERT_TRUE(window.Create("ZT5+ Editor", 50, 50, 700, 526, CVokWindow::kStyleCaption | CVokWindow::kStyleMinimize,
                              &menu, nullptr));
    CVokWindowLayer background, panel;
    ASSERT_TRUE(background.Create(0, 0, 700, 526, &window));
    ASSERT_TRUE(panel.Create(100, 50, 200, 100, &window));
    Fill(background, 0xFF204080u);
    Fill(panel, 0x80FF8000u);
    background.Show(false);
    panel.Show(false);
    // Composes the whole client area once, after both bitmaps are filled and both layers shown, so
    // the first frame already holds the final picture.
    window.RecomposeRect(CVokRect{0, 0, 700, 526}, true);
    window.Show();
    ASSERT_TRUE(PumpUntil([&] { return window.paints > 0; })) << "the window was never painted";
    // The server shows the frame some time after the paint: read it back until the background
    // has arrived (a loaded machine may take a while).
    Screenshot shot;
    bool captured = false;
    // Each predicate is constantly false, so PumpUntil runs the loop for its full 100 ms: about 5
    // seconds over 50 tries, plus the captures. Running out of tries is no failure in itself; the
    // last capture goes on to the checks below, which then name the wrong pixels.
    for (int attempt = 0; attempt < 50; ++attempt) {
        PumpUntil([] { return false; }, 100);
        gdk_display_sync(gdk_display_get_default());
        captured = CaptureClient(window, shot);
        if (captured && shot.width == 700 && shot.height == 526 && shot.At(0, 0) == 0x204080u) break;
    }
    // Has to stop the test here, because At indexes the pixel data without a bounds check.
    ASSERT_TRUE(captured) << "neither import nor xwd could read the window";
    EXPECT_EQ(shot.width, 700);
    EXPECT_EQ(shot.height, 526);
    // Follows the composition order: the background over an empty pixel, then the half-transparent
    // panel over that result. The mask drops the alpha, since a capture holds only RGB.
    const uint32_t expectedPanel =
        VokBlendAlphaReference(0x80FF8000u, VokBlendAlphaReference(0xFF204080u, 0)) & 0xFFFFFFu;
    // The panel covers x 100 to 299 and y 50 to 149, so (100,50) and (299,149) are its corner
    // pixels, and (99,49) and (300,150) lie just outside. (0,0) and (699,525) are the corners of
    // the client area.
    const struct {
        int x, y;
        uint32_t rgb;
    } probes[] = {
        {0, 0, 0x204080}, {699, 525, 0x204080}, {99, 49, 0x204080}, {100, 50, expectedPanel},
        {299, 149, expectedPanel}, {300, 150, 0x204080},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(shot.At(p.x, p.y), p.rgb) << p.x << "," << p.y;
    }
    // The menu bar sits above the client area.
    CVokPoint origin{0, 0};
    window.ClientToScreen(origin);
    CVokRect outer;
    window.GetWindowRect(outer);
    // A loose lower bound, as the height of the bar depends on the theme and font.
    EXPECT_GT(origin.y - outer.top, 10);
    window.Destroy();
    PumpUntil([] { return false; }, 50);
    VokMouseExit();
}

// A layer that opens a popup menu on a right click.
class PopupLayer : public CVokWindowLayer {
public:
    // -2 means that no popup has returned yet; the poller in the test waits for it to change.
    int chosen = -2;
    bool OnRButtonDown(CVokMouse*, int x, int y, uint32_t) override
    {
        CVokPopupMenu popup;
        popup.Create();
        for (uint32_t i = 0; i < 3; ++i) popup.GetMenu()->Insert(i, {false, "Bank " + std::string(1, char('A' + i)), i + 1});
        // Two steps down and Enter: the second item.
        RunAsync({"xdotool", "sleep", "0.4", "key", "Down", "sleep", "0.1", "key", "Down", "sleep", "0.1", "key", "Return"});
        // The result is the item's position and not its id: "Bank B" has id 2 but yields 1.
        chosen = popup.TrackAtWindowPoint(x, y, GetWindow());
        return true;
    }
};

// Builds the window, menu and layer inside the application's own start and exit hooks, so the test
// reaches them only while Run is active or through the values they leave behind.
class EditorApp : public CVokApp {
public:
    PaintCounter window;
    CVokMenuBar menu;
    PopupLayer layer;
    bool Init() override
    {
        CVokAppBase::Init();
        menu.LoadFromText(kMenu);
        window.Create("ZT5+ Editor", 60, 60, 400, 300, CVokWindow::kStyleCaption, &menu, nullptr);
        layer.Create(0, 0, 400, 300, &window);
        layer.Show(true);
        window.Show();
        SetMainWindow(&window);
        return true;
    }
    bool Exit() override
    {
        // The layer goes before the window it was created on, and both before the base class shuts
        // down.
        layer.Destroy();
        window.Destroy();
        return CVokAppBase::Exit();
    }
    CVokAcceleratorTable* LoadAccelerators() override
    {
        SetAcceleratorTable(CVokAcceleratorTable::Parse("Ctrl+N 40032\n"));
        return GetAcceleratorTable();
    }
};

TEST(GtkWindow, XdotoolDrivesAPopupMenuAndAnAccelerator)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    int status = -1;
    // The status stays -1 when the program cannot be started, so a missing xdotool is skipped like
    // a failing one.
    RunCommand({"xdotool", "version"}, &status);
    if (status != 0) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    EditorApp app;
    bool timedOut = false;
    // The script runs on the application's loop: first the popup, then the accelerator.
    int stage = 0;
    // Ends a hung run after 15 seconds with exit code 1. The callback must be a plain function
    // pointer, so it captures nothing and gets the flag through its data argument.
    const guint watchdog = g_timeout_add(
        15000, +[](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            VokPostQuitMessage(1);
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    // Queued before Run, since the window exists only after Init; the task first waits for a paint
    // so that the click has a target.
    native::EventLoop::Instance().PostTask([&] {
        PumpUntil([&] { return app.window.paints > 0; });
        CVokPoint point{40, 30};
        app.window.ClientToScreen(point);
        // The test server has no window manager to hand out the focus, so it is set by hand before
        // any key is sent.
        RunCommand({"xdotool", "windowfocus", "--sync", Hex(TopXid(app.window))});
        RunCommand({"xdotool", "mousemove", std::to_string(point.x), std::to_string(point.y), "click", "3"});
        stage = 1;
    });
    // Carries the state for the timer callback, which cannot capture; it lives on the stack and
    // must outlast the timer.
    struct Poller {
        EditorApp* app;
        int* stage;
        bool finished;
    } poller{&app, &stage, false};
    const guint poll = g_timeout_add(
        50, +[](gpointer data) -> gboolean {
            auto* p = static_cast<Poller*>(data);
            // A changed result means the popup has closed, so Ctrl+N cannot land in the menu.
            // Moving to stage 2 makes sure the shortcut is sent once.
            if (*p->stage == 1 && p->app->layer.chosen != -2) {
                *p->stage = 2;
                RunCommand({"xdotool", "windowfocus", "--sync", Hex(TopXid(p->app->window))});
                RunAsync({"xdotool", "key", "ctrl+n"});
            } else if (*p->stage == 2 && !p->app->window.commands.empty()) {
                p->finished = true;
                VokPostQuitMessage(0);
                return G_SOURCE_REMOVE;
            }
            return G_SOURCE_CONTINUE;
        },
        &poller);
    const int code = app.Run(nullptr, nullptr, "", 1);
    // A timer that has fired has already removed itself, and removing its id again would make GLib
    // complain. The poller follows the same rule through finished.
    if (!timedOut) g_source_remove(watchdog);
    if (!poller.finished) g_source_remove(poll);
    // The stage tells where it hung: 0 before the click was sent, 1 waiting for the popup's
    // result, 2 waiting for the command.
    EXPECT_FALSE(timedOut) << "stage " << stage;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.layer.chosen, 1);
    ASSERT_EQ(app.window.commands.size(), 1u);
    // The upper half is 1 for an accelerator, as in a Windows WM_COMMAND, where a menu choice has
    // 0. The expected value is 65536 + 40032 = 105568.
    EXPECT_EQ(app.window.commands[0], (1u << 16) | 40032u);
}

}  // namespace
