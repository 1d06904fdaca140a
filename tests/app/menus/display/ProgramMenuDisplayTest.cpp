// The program menu as GTK shows it on the X server of the test run (Xvfb), walked by keyboard.

#include "app/Q4470StringTable.h"
#include "app/menus/Q4470ProgramMemoryMenu.h"
#include "native/window/GtkBackend.h"
#include "native/window/InputTranslator.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "support/XDisplay.h"

namespace {

TEST(ProgramMenuOnTheServer, TheKeyboardWalksToJetPlus)
{
    if (!xdisplay::HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    native::GetKeyboardState().Clear();
    VokMouseInit();
    VokKeyInit();
    CVokWindow window;
    ASSERT_TRUE(window.Create("Program", 60, 60, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
    window.Show();
    xdisplay::PumpUntil([] { return false; }, 300);
    CQ4470StringTable strings;
    ASSERT_TRUE(strings.Create());
    CQ4470ProgramMemoryMenu menu(&strings);
    menu.SetCurrentProgram(0);
    // The third category (Modulation), into its submenu, two down: program 24, "Jet + ".
    xdisplay::Child keys({"xdotool", "sleep", "0.6", "key", "--delay", "120", "Down", "Down", "Down", "Right", "Down",
                          "Down", "Return"});
    ASSERT_TRUE(keys.Started());
    EXPECT_EQ(menu.Show(20, 20, &window), 24);
    window.Destroy();
    xdisplay::PumpUntil([] { return false; }, 50);
    VokKeyExit();
    VokMouseExit();
}

}  // namespace
