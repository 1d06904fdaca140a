#pragma once

// The editor's main window with a document of the test's own, composed headless or shown by the
// X server of the test run (Xvfb): the client area read back, compared with a reference image of
// the test's folder, and written to the screenshot folder; real mouse drags through xdotool.

#include "app/mainwindow/Q4470MainContainer.h"
#include "app/support/HostFixture.h"
#include "native/window/GtkBackend.h"
#include "platform/dragdrop/VokDragSource.h"

#include <gtest/gtest.h>

#include "support/ScreenCapture.h"
#include "support/XDisplay.h"

#include <string>
#include <vector>

namespace pagetest {

class DisplayPageFixture : public hosttest::HostFixture {
public:
    static constexpr int kWidth = 700;
    static constexpr int kHeight = 526;

    void TearDown() override
    {
        CloseMainWindow();
        if (m_oleStarted) VokOleExit();
        HostFixture::TearDown();
    }

protected:
    static bool HaveTrueColourScreen()
    {
        if (!xdisplay::HaveDisplay()) return false;
        GdkScreen* screen = gdk_screen_get_default();
        return gdk_visual_get_depth(gdk_screen_get_system_visual(screen)) >= 24;
    }

    void Open(int x = 50, int y = 50)
    {
        if (!m_oleStarted) VokOleInit();
        m_oleStarted = true;
        OpenMainWindow(x, y);
        Settle();
    }
    // Posted messages delivered, frames ticked and the whole client area composed.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            Pump();
            clock.Advance(30);
            window->TickLayers(30);
        }
        window->RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true);
    }
    // The headless client area against the reference of that name in the folder (or, with
    // ZT5_UPDATE_REFERENCE=1, written as that reference).
    void ExpectComposedEquals(const std::string& folder, const std::string& name)
    {
        MainNative().PaintNow();
        const auto shown = [this](int x, int y) { return MainNative().PixelAt(x, y) & 0x00FFFFFFu; };
        const std::string path = ReferencePath(folder, name);
        if (screencapture::UpdatingReference()) {
            ASSERT_TRUE(screencapture::WritePng(path, screencapture::ImageOf(kWidth, kHeight, shown)));
            return;
        }
        screencapture::RgbImage reference;
        ASSERT_TRUE(screencapture::ReadPng(path, reference)) << path;
        ASSERT_EQ(reference.width, kWidth);
        ASSERT_EQ(reference.height, kHeight);
        EXPECT_EQ(screencapture::Differences(reference, shown), std::vector<std::string>{});
    }
    // The X server's client area against the reference, written to the screenshot folder.
    void ExpectShownEquals(const std::string& folder, const std::string& name)
    {
        screencapture::RgbImage reference;
        ASSERT_TRUE(screencapture::ReadPng(ReferencePath(folder, name), reference)) << ReferencePath(folder, name);
        screencapture::Screenshot captured;
        screencapture::CaptureUntilEqual(*window, reference, captured, [this] { Settle(); });
        ASSERT_EQ(captured.width, reference.width);
        ASSERT_EQ(captured.height, reference.height);
        EXPECT_EQ(screencapture::Differences(reference, [&captured](int x, int y) { return captured.At(x, y); }),
                  std::vector<std::string>{});
        const std::string screenshots = screencapture::ScreenshotFolder();
        if (!screenshots.empty()) {
            const std::string path = screenshots + "/" + name + ".png";
            EXPECT_TRUE(screencapture::WritePng(path, captured)) << path;
        }
    }
    // A press at one client point, a slow move to the other and the release, with the real
    // mouse; the pointer ends off the window.
    void RealDrag(CVokPoint start, CVokPoint end)
    {
        window->ClientToScreen(start);
        window->ClientToScreen(end);
        std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(start.x), std::to_string(start.y),
                                      "sleep", "0.2", "mousedown", "1", "sleep", "0.3"};
        for (int step = 1; step <= 8; ++step) {
            const int x = start.x + (end.x - start.x) * step / 8;
            const int y = start.y + (end.y - start.y) * step / 8;
            for (const std::string& a : {std::string("mousemove"), std::to_string(x), std::to_string(y),
                                         std::string("sleep"), std::string("0.08")}) {
                argv.push_back(a);
            }
        }
        for (const char* a : {"sleep", "0.2", "mouseup", "1", "sleep", "0.2", "mousemove", "0", "0"}) argv.push_back(a);
        xdisplay::Child xdotool(argv);
        ASSERT_TRUE(xdotool.Started());
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return xdotool.Finished(); }, 15000));
        xdisplay::PumpUntil([] { return false; }, 300);
        Settle();
    }
    static std::string ReferencePath(const std::string& folder, const std::string& name)
    {
        return screencapture::SourcePath(folder + "/reference/" + name + ".png");
    }

private:
    bool m_oleStarted = false;
};

}  // namespace pagetest

// The two reference tests of a page shown whole: composed headless, the client area equals the
// reference kShot of kFolder (with ZT5_UPDATE_REFERENCE=1 it is written and the test skips), and
// the X server shows the same picture with the pointer off the window. page is the fixture's
// accessor of the page, null until the page is made.
#define DISPLAY_PAGE_REFERENCE_TESTS(Fixture, page)                                                        \
    TEST_F(Fixture, ComposedHeadlessEqualsTheReference)                                                  \
    {                                                                                                    \
        Open();                                                                                          \
        ASSERT_NE(page(), nullptr);                                                                      \
        ExpectComposedEquals(kFolder, kShot);                                                            \
        if (screencapture::UpdatingReference()) GTEST_SKIP() << "reference written: look at it before committing"; \
    }                                                                                                    \
    TEST_F(Fixture, TheXServerShowsTheReference)                                                         \
    {                                                                                                    \
        if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";    \
        if (screencapture::UpdatingReference()) GTEST_SKIP() << "the reference is being written";        \
        native::ScopedWindowBackend gtk(native::GetGtkBackend());                                        \
        if (xdisplay::HaveXdotool()) screencapture::RunCommand({"xdotool", "mousemove", "0", "0"});      \
        Open(300, 300);                                                                                  \
        ASSERT_NE(page(), nullptr);                                                                      \
        ExpectShownEquals(kFolder, kShot);                                                               \
    }
