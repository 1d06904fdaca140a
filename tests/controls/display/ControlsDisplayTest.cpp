// The basic controls against a real X server (Xvfb in the test runs): a page of them read back
// from the server equals the reference image, and an edit text takes a dead key and refuses a
// letter its fonts cannot show.
//
// The reference image, reference/ControlsPage.png, is the page composed headless. It is written
// again only when the tests run with ZT5_UPDATE_REFERENCE=1 (then the headless test writes it
// and skips); look at the new image before committing it.

#include "ControlsPage.h"

#include "native/core/Clock.h"
#include "native/window/GtkBackend.h"
#include "native/window/HeadlessBackend.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"

#include <gtest/gtest.h>

#include "support/ScreenCapture.h"
#include "support/XDisplay.h"

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using screencapture::Hex;
using screencapture::RunCommand;

using screencapture::Differences;
using screencapture::ReadPng;
using screencapture::RgbImage;
using screencapture::UpdatingReference;

// Both tests of the page go through this path, so the image the headless test writes is the one
// the X server test reads.
std::string ReferencePath()
{
    return screencapture::SourcePath("tests/controls/display/reference/ControlsPage.png");
}

TEST(ControlsPage, ComposedHeadlessEqualsTheReference)
{
    native::HeadlessBackend backend;
    native::ScopedWindowBackend install(backend);
    // A clock that moves only by hand keeps anything timed from changing a pixel between runs. The
    // backend and the clock are each declared before the scope that installs them, so they outlive
    // their installation.
    native::ManualClock clock(100000);
    native::ScopedClock installClock(clock);
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Controls", 0, 0, page::kWidth, page::kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
    page::ControlsPage controls;
    ASSERT_TRUE(controls.Build(window));
    controls.RedrawAll();
    window.RecomposeRect(CVokRect{0, 0, page::kWidth, page::kHeight}, true);
    auto& native = *static_cast<native::HeadlessWindow*>(window.GetNativeWindow());
    native.PaintNow();
    // The top byte is dropped so that the colour alone is compared: 0xFF2E333B becomes 0x002E333B.
    const auto shown = [&native](int x, int y) { return native.PixelAt(x, y) & 0x00FFFFFFu; };
    // Page and window are destroyed inside this branch because GTEST_SKIP returns from the test,
    // so the calls at its end are not reached.
    if (UpdatingReference()) {
        ASSERT_TRUE(screencapture::WritePng(ReferencePath(), screencapture::ImageOf(page::kWidth, page::kHeight, shown)));
        controls.Destroy();
        window.Destroy();
        GTEST_SKIP() << "reference written to " << ReferencePath() << ": look at it before committing";
    }
    RgbImage reference;
    ASSERT_TRUE(ReadPng(ReferencePath(), reference)) << ReferencePath();
    ASSERT_EQ(reference.width, page::kWidth);
    ASSERT_EQ(reference.height, page::kHeight);
    // Comparing with an empty list rather than a count makes a failure print the entries that
    // Differences returned.
    EXPECT_EQ(Differences(reference, shown), std::vector<std::string>{});
    controls.Destroy();
    window.Destroy();
}

TEST(ControlsPage, TheXServerShowsTheReference)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    // In an updating run the file may still hold the old image, so a comparison would say nothing
    // about the page.
    if (UpdatingReference()) GTEST_SKIP() << "the reference is being written";
    RgbImage reference;
    ASSERT_TRUE(ReadPng(ReferencePath(), reference)) << ReferencePath();
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Controls", 40, 40, page::kWidth, page::kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
    page::ControlsPage controls;
    ASSERT_TRUE(controls.Build(window));
    controls.RedrawAll();
    window.RecomposeRect(CVokRect{0, 0, page::kWidth, page::kHeight}, true);
    window.Show();
    screencapture::Screenshot shot;
    // The outcome is judged by the checks below on what shot holds, so a page that never matches
    // is reported with its differences.
    screencapture::CaptureUntilEqual(window, reference, shot);
    ASSERT_EQ(shot.width, reference.width);
    ASSERT_EQ(shot.height, reference.height);
    EXPECT_EQ(Differences(reference, [&shot](int x, int y) { return shot.At(x, y); }), std::vector<std::string>{});
    controls.Destroy();
    window.Destroy();
    // The condition is never true, so this pumps events for the whole time given. It runs while
    // the GTK backend is still installed, which ends with the scope.
    xdisplay::PumpUntil([] { return false; }, 50);
}

// Switches the X keyboard to a layout and back to the one it had.
class KeyboardLayout {
public:
    explicit KeyboardLayout(const std::vector<std::string>& arguments)
    {
        // The output is kept in a named string because the match refers to characters inside it.
        const std::string query = RunCommand({"setxkbmap", "-query"}, &m_status);
        std::smatch match;
        if (std::regex_search(query, match, std::regex("layout:\\s*(\\S+)"))) m_layout = match[1];
        if (std::regex_search(query, match, std::regex("variant:\\s*(\\S+)"))) m_variant = match[1];
        // After a failed query m_status is not 0, so Switched() is false and the layout is left
        // alone.
        if (m_status != 0) return;
        std::vector<std::string> argv{"setxkbmap"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        RunCommand(argv, &m_status);
    }
    ~KeyboardLayout()
    {
        // Layout and variant are both named when restoring. A variant the query did not report
        // goes in as an empty string, and a missing layout becomes "us".
        std::vector<std::string> argv{"setxkbmap", "-layout", m_layout.empty() ? "us" : m_layout};
        if (!m_variant.empty()) argv.insert(argv.end(), {"-variant", m_variant});
        else argv.insert(argv.end(), {"-variant", ""});
        RunCommand(argv);
    }
    bool Switched() const { return m_status == 0; }

private:
    // Holds the result of the last setxkbmap call made by the constructor, first the query and
    // then the switch. It starts at -1 so that only a reported 0 counts as switched.
    int m_status = -1;
    std::string m_layout;
    std::string m_variant;
};

TEST(EditTextOnTheServer, ADeadKeyThenSpaceTypesACircumflexAndAnAccentedLetterNothing)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Edit", 80, 80, 200, 80, CVokWindow::kStyleCaption, nullptr, nullptr));
    CVokWindowLayer layer;
    ASSERT_TRUE(layer.Create(0, 0, 200, 80, &window));
    layer.Show(false);
    // Declared before the edit because the edit's descriptor takes the address of a bitmap in it;
    // locals are destroyed in reverse order, so the bitmap goes last.
    page::Skin skin;
    ASSERT_TRUE(skin.Load());
    CYmControlEditText edit;
    EditTextDescriptor d;
    d.x = 20;
    d.y = 20;
    d.glyphs = &skin.segmentStrip;
    d.characters = 8;
    d.maximum = 127;
    ASSERT_TRUE(edit.Create(&d, 0, 0, nullptr));
    ASSERT_TRUE(layer.AddControl(&edit, false));
    edit.Show(true);
    window.Show();
    ASSERT_TRUE(xdisplay::PumpUntil([&] { return screencapture::ClientShown(window); }));
    // Simulated keys go to the window that has the X focus, so the edit's window must have it
    // before any key is sent.
    RunCommand({"xdotool", "windowfocus", "--sync", Hex(screencapture::TopXid(window))});
    xdisplay::PumpUntil([] { return false; }, 200);
    ASSERT_TRUE(edit.BeginEdit(""));
    KeyboardLayout international({"-layout", "us", "-variant", "intl"});
    // Leaving here still runs the destructor of the layout object, which puts the user's keyboard
    // back.
    if (!international.Switched()) GTEST_SKIP() << "setxkbmap cannot switch the layout";
    xdisplay::PumpUntil([] { return false; }, 300);
    {
        // The keys come from a separate process, so this thread stays free to pump the events they
        // cause. The dead key alone types nothing; the space after it yields the single "^" waited
        // for.
        xdisplay::Child keys({"xdotool", "key", "--delay", "100", "dead_circumflex", "space"});
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return std::string(edit.GetEngine().GetText()) == "^"; }))
            << "typed: \"" << edit.GetEngine().GetText() << "\"";
    }
    {
        // The expected result is that nothing changes, so there is no text to wait for. The test
        // waits until the sender has finished and then pumps a little longer, so that a wrongly
        // accepted letter would have had time to arrive.
        xdisplay::Child keys({"xdotool", "key", "--delay", "100", "eacute"});
        xdisplay::PumpUntil([&] { return keys.Finished(); });
        xdisplay::PumpUntil([] { return false; }, 300);
    }
    // Text, caret and editing state are all checked: a refused letter must neither move the caret
    // from 1 nor end the edit.
    EXPECT_STREQ(edit.GetEngine().GetText(), "^");
    EXPECT_EQ(edit.GetEngine().GetCaretPosition(), 1);
    EXPECT_TRUE(edit.IsEditing());
    edit.Destroy();
    layer.Destroy();
    window.Destroy();
    xdisplay::PumpUntil([] { return false; }, 50);
}

}  // namespace
