/*
 * Checks that the desktop queries answer from the installed window backend, first against a
 * headless one given known values, then against a real GTK display when there is one.
 */
#include "framework/core/YmUtilities.h"
#include "native/window/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(YmDesktop, WorkAreaAndModifiersComeFromTheWindowSystem)
{
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installed(backend);
    backend.SetDesktopWorkArea({0, 32, 1920, 1080});
    backend.SetModifierKeys(1 | 2);
    CVokRect area;
    GetDesktopWorkArea(area);
    EXPECT_EQ(area, (CVokRect{0, 32, 1920, 1080}));
    EXPECT_EQ(GetModifierKeys(), 3);
}

TEST(YmDesktop, RealDesktopHasAWorkArea)
{
    if (getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    if (std::string(native::GetWindowBackend().Name()) != "gtk") GTEST_SKIP() << "no GTK display";
    CVokRect area;
    GetDesktopWorkArea(area);
    EXPECT_GT(area.Width(), 0);
    EXPECT_GT(area.Height(), 0);
    // Just the three low bits may be set, so 0 to 7 pass whichever modifier keys are held.
    EXPECT_EQ(GetModifierKeys() & ~7, 0);
}

}  // namespace
