#include "framework/dialogs/YmModalDialog.h"
#include "framework/dialogs/YmWindowDialogParent.h"

#include "native/dialogs/HeadlessDialogs.h"
#include "native/window/HeadlessBackend.h"
#include "native/window/WindowBackend.h"
#include "platform/window/VokWindow.h"

#include <gtest/gtest.h>

namespace {

class OkDialog : public CYmModalDialog {
public:
    const char* GetTemplateName() override { return "Preferences"; }
    void OnCommand(int id, int, int32_t) override
    {
        if (id == 8004) EndModal(1);
    }
};

class WindowParentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create("Main", 50, 50, 200, 100, CVokWindow::kStyleCaption, nullptr, nullptr));
    }
    void TearDown() override { window.Destroy(); }
    bool WindowTakesInput() const { return window.GetNativeWindow()->IsInputEnabled(); }

    native::HeadlessBackend backend;
    native::ScopedWindowBackend installBackend{backend};
    native::HeadlessDialogs dialogs;
    CVokWindow window;
};

TEST_F(WindowParentTest, ModalDialogOverAWindowTakesItsInputForTheRun)
{
    OkDialog dialog;
    bool disabledMeanwhile = false;
    dialogs.OnNextDialog([&](native::HeadlessDialogWindow& shown) {
        disabledMeanwhile = !WindowTakesInput();
        EXPECT_NE(shown.Parent(), nullptr);
        shown.Click(8004);
    });
    EXPECT_EQ(dialog.DoModalWithWindow(&window, 0), 1);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_TRUE(WindowTakesInput());
}

TEST_F(WindowParentTest, ModelessDialogHoldsTheInputUntilItCloses)
{
    OkDialog dialog;
    dialog.ShowModalWindowWithWindow(&window, true, 0);
    ASSERT_TRUE(dialog.HasDialog());
    EXPECT_FALSE(WindowTakesInput());
    dialogs.Top()->PressCloseBox();
    EXPECT_FALSE(dialog.HasDialog());
    EXPECT_TRUE(WindowTakesInput());
}

TEST_F(WindowParentTest, NestedTakersGiveTheInputBackOnceAllAreDone)
{
    CYmWindowDialogParent transfer(&window);
    CYmWindowDialogParent dialogOwner(&window);
    transfer.DisableInput();
    dialogOwner.DisableInput();  // the window was already off: this one took nothing
    dialogOwner.EnableInput();
    EXPECT_FALSE(WindowTakesInput());
    transfer.DisableInput();
    transfer.EnableInput();
    EXPECT_FALSE(WindowTakesInput());
    transfer.EnableInput();
    EXPECT_TRUE(WindowTakesInput());
    transfer.EnableInput();  // unmatched: nothing happens
    EXPECT_TRUE(WindowTakesInput());
    {
        CYmWindowDialogParent forgotten(&window);
        forgotten.DisableInput();
        EXPECT_FALSE(forgotten.IsInputEnabled());
    }
    EXPECT_TRUE(WindowTakesInput());  // given back when the taker went
}

}  // namespace
