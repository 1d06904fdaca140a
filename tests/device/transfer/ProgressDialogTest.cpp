/*
 * Opens the progress dialog on headless windows and checks its bar, its Cancel handling and its
 * use through the CQ4470Progress interface. Show sets the listener, opens the dialog over the
 * parent and returns the headless window, through which the tests click and read items. Cancel
 * marks the listener and leaves the dialog open: closing is up to the code doing the work, and
 * until then the parent takes no input.
 */
#include "device/transfer/Q4470ProgressDialog.h"

#include "native/dialogs/HeadlessDialogs.h"

#include <gtest/gtest.h>

namespace {

using Dialog = CQ4470ProgressDialog;

class ProgressDialogTest : public ::testing::Test {
protected:
    native::HeadlessDialogWindow& Show(Dialog& dialog)
    {
        dialog.SetListener(&listener);
        dialog.ShowModalWindow(&parent, true, 0);
        native::HeadlessDialogWindow* window = dialogs.Find("DialogProgress");
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_NE(window, nullptr);
        return *window;
    }

    native::HeadlessDialogs dialogs;
    native::HeadlessDialogParent parent;
    CQ4470ProgressDialogListener listener;
};

TEST_F(ProgressDialogTest, BarShowsThePositionInPercentOfTheMaximum)
{
    Dialog dialog;
    native::HeadlessDialogWindow& window = Show(dialog);
    struct Case {
        int32_t position, maximum, bar;
    };
    // Percentages are cut, not rounded: 3 of 8 is 37.5 and shows 37, and 1 of 409 shows 0. A
    // maximum of zero or less gives 0 instead of a division.
    const Case cases[] = {{0, 100, 0}, {50, 100, 50}, {1, 409, 0}, {205, 409, 50}, {409, 409, 100},
                          {3, 8, 37},  {5, 0, 0},     {7, -1, 0}};
    for (const Case& c : cases) {
        dialog.SetMaximum(c.maximum);
        dialog.SetPosition(c.position);
        EXPECT_EQ(window.GetProgress(Dialog::kProgressBar), c.bar) << c.position << "/" << c.maximum;
    }
    // Changing the maximum alone redraws the bar from the position.
    dialog.SetPosition(4);
    dialog.SetMaximum(8);
    EXPECT_EQ(window.GetProgress(Dialog::kProgressBar), 50);
    dialog.CloseModeless();
}

TEST_F(ProgressDialogTest, CancelReachesTheListenerAndTheDialogStays)
{
    Dialog dialog;
    native::HeadlessDialogWindow& window = Show(dialog);
    EXPECT_EQ(window.GetItemText(Dialog::kTextLine), "Processing...");
    EXPECT_TRUE(window.Click(Dialog::kCancelButton));
    EXPECT_TRUE(listener.IsCancelled());
    EXPECT_TRUE(dialog.HasDialog());

    // The close box does nothing.
    listener.ClearCancel();
    EXPECT_TRUE(window.PressCloseBox());
    EXPECT_TRUE(dialog.HasDialog());
    EXPECT_FALSE(listener.IsCancelled());
    EXPECT_FALSE(parent.IsInputEnabled());
    dialog.CloseModeless();
    EXPECT_TRUE(parent.IsInputEnabled());
}

TEST_F(ProgressDialogTest, EscapeIsCancelOnlyWhileCancelIsEnabled)
{
    Dialog dialog;
    native::HeadlessDialogWindow& window = Show(dialog);
    dialog.EnableCancel(false);
    // The key counts as handled even when it does nothing, so the return value cannot tell a
    // cancel from an ignored press.
    EXPECT_TRUE(window.PressEscape());
    EXPECT_FALSE(listener.IsCancelled());
    EXPECT_TRUE(dialog.HasDialog());

    dialog.EnableCancel(true);
    EXPECT_TRUE(window.PressEscape());
    EXPECT_TRUE(listener.IsCancelled());
    EXPECT_TRUE(dialog.HasDialog());  // the work goes on until it closes the dialog
    dialog.CloseModeless();
}

TEST_F(ProgressDialogTest, ServesTheDeviceCodesProgressInterface)
{
    InstallQ4470ProgressDialogFactory(&parent);
    std::unique_ptr<CQ4470Progress> progress = CreateQ4470Progress();
    ASSERT_NE(progress, nullptr);
    progress->Open("Resampling...", 10, true, &listener);
    native::HeadlessDialogWindow* window = dialogs.Find("DialogProgress");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(parent.IsInputEnabled());
    EXPECT_EQ(window->GetItemText(Dialog::kTextLine), "Resampling...");
    EXPECT_TRUE(window->IsItemEnabled(Dialog::kCancelButton));
    // Three steps of a maximum of 10 give the 30 percent read below.
    for (int i = 0; i < 3; ++i) progress->Step();
    progress->Pump();
    EXPECT_EQ(window->GetProgress(Dialog::kProgressBar), 30);
    progress->SetText("Saving...");
    EXPECT_EQ(window->GetItemText(Dialog::kTextLine), "Saving...");
    progress->Close();
    EXPECT_TRUE(dialogs.OpenDialogs().empty());
    EXPECT_TRUE(parent.IsInputEnabled());

    // Without a listener the Cancel button is off.
    progress->Open("Loading...", 5, true, nullptr);
    EXPECT_FALSE(dialogs.Find("DialogProgress")->IsItemEnabled(Dialog::kCancelButton));
    progress.reset();  // closes what is still open
    EXPECT_TRUE(dialogs.OpenDialogs().empty());
    EXPECT_TRUE(parent.IsInputEnabled());
    // The factory is global and was given this fixture's parent, so it is removed before the
    // parent is destroyed.
    InstallQ4470ProgressDialogFactory(nullptr);
    EXPECT_EQ(CreateQ4470Progress(), nullptr);
}

}  // namespace
