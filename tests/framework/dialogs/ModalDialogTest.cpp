/*
 * Runs the modal dialog class against headless windows, covering results, input blocking, item
 * access, posted messages, timers and languages. Since a modal run blocks its caller, a test first
 * queues a script with OnNextDialog; the script then plays the user while RunModal waits, and has
 * to end the dialog. Modeless tests call ShowModalWindow instead and act on the window directly
 * afterwards. What reaches the dialog is kept in the lists of RecordingDialog, which the tests
 * compare once the run is over.
 */
#include "framework/dialogs/YmModalDialog.h"

#include "native/core/EventLoop.h"
#include "native/dialogs/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using native::HeadlessDialogWindow;

namespace {

constexpr int kInput = 8000;
constexpr int kAuto = 8006;
constexpr int kOk = 8004;
constexpr int kCancel = 8005;
// Lies above 0x400, the limit below which DialogProcHook ignores a message.
constexpr uint32_t kUserMessage = 0x5F7;

// A dialog over the preferences template that records what reaches it.
class RecordingDialog : public CYmModalDialog {
public:
    std::string templateName = "Preferences";
    bool cancelAllowed = true;
    int cancels = 0;
    // Stays -1 unless OnInitDialog runs, which lets a test prove that it did not.
    int32_t initParameter = -1;
    std::vector<int> commands;
    std::vector<std::pair<uint32_t, uintptr_t>> posted;
    std::vector<uint32_t> timerTicks;
    std::function<void(RecordingDialog&)> onInit;
    std::function<void(RecordingDialog&, uint32_t, uintptr_t)> onPosted;

    // An empty name is passed on as null, to reach the case of a dialog without a template.
    const char* GetTemplateName() override { return templateName.empty() ? nullptr : templateName.c_str(); }
    void OnInitDialog(int32_t parameter) override
    {
        initParameter = parameter;
        if (onInit) onInit(*this);
    }
    void OnCommand(int id, int, int32_t) override
    {
        // Recorded before EndModal, so the command that ends the dialog is in the list too. Other
        // ids leave the dialog running.
        commands.push_back(id);
        if (id == kOk) EndModal(7);
        if (id == kCancel) EndModal(-1);
    }
    bool OnCancel() override
    {
        // Counts refused attempts as well as accepted ones.
        ++cancels;
        return cancelAllowed;
    }
    int DialogProcHook(uint32_t message, uintptr_t wParam, intptr_t) override
    {
        // Tested ahead of the 0x400 limit, so that ticks go to their own list and never into
        // posted.
        if (message == kYmDialogMessageTimer) {
            timerTicks.push_back(static_cast<uint32_t>(wParam));
            return 1;
        }
        if (message < 0x400) return 0;
        posted.emplace_back(message, wParam);
        // Called after the message is stored, so the callback already finds it in posted.
        if (onPosted) onPosted(*this, message, wParam);
        return 1;
    }
    using CYmModalDialog::StartDialogTimer;
};

class ModalDialogTest : public ::testing::Test {
protected:
    // Ends a dialog that a broken test would leave running, so the test fails instead of hanging.
    int32_t RunModal(RecordingDialog& dialog, int32_t parameter = 0)
    {
        // The watchdog has a window registration of its own, so its timer does not depend on the
        // dialog under test.
        const native::WindowId watchdog = native::EventLoop::Instance().RegisterWindow({});
        native::EventLoop::Instance().StartTimer(watchdog, 5000, [&dialog](uint32_t) {
            ADD_FAILURE() << "dialog still running";
            // A value no test expects, so the comparison of the result fails as well.
            dialog.EndModal(-99);
        });
        const int32_t result = dialog.DoModal(&parent, parameter);
        // The timer callback holds a reference to dialog, so it is removed before control returns
        // to the caller that owns the object.
        native::EventLoop::Instance().UnregisterWindow(watchdog);
        return result;
    }

    // Google Test builds a new fixture for each test, so the log of shown dialogs starts empty and
    // the parent starts enabled.
    native::HeadlessDialogs dialogs;
    native::HeadlessDialogParent parent;
};

TEST_F(ModalDialogTest, ResultComesFromEndModalOrTheCloseBox)
{
    RecordingDialog dialog;
    dialogs.OnNextDialog([](HeadlessDialogWindow& window) { EXPECT_TRUE(window.Click(kOk)); });
    // The 42 travels through DoModal to OnInitDialog; the 7 comes from OnCommand, which the click
    // on OK reaches.
    EXPECT_EQ(RunModal(dialog, 42), 7);
    EXPECT_EQ(dialog.initParameter, 42);
    EXPECT_EQ(dialog.commands, std::vector<int>{kOk});
    EXPECT_FALSE(dialog.HasDialog());

    // The object runs again; the close box ends it with -1.
    dialogs.OnNextDialog([](HeadlessDialogWindow& window) { EXPECT_TRUE(window.PressCloseBox()); });
    EXPECT_EQ(RunModal(dialog), -1);
    // One entry for each of the two runs, so the second really opened a window again.
    EXPECT_EQ(dialogs.ShownLog().size(), 2u);
    EXPECT_TRUE(dialogs.OpenDialogs().empty());
}

TEST_F(ModalDialogTest, EscapeFollowsOnCancel)
{
    RecordingDialog dialog;
    dialog.cancelAllowed = false;
    dialogs.OnNextDialog([&](HeadlessDialogWindow& window) {
        // PressEscape returns true although the dialog stays open: the key was handled even if the
        // cancel was refused.
        EXPECT_TRUE(window.PressEscape());
        EXPECT_TRUE(dialog.HasDialog());  // refused: still open
        EXPECT_EQ(dialog.cancels, 1);
        dialog.cancelAllowed = true;
        window.PressEscape();
    });
    // The -1 does not come from the Cancel button's branch in OnCommand, as the empty command list
    // below shows.
    EXPECT_EQ(RunModal(dialog), -1);
    EXPECT_EQ(dialog.cancels, 2);
    EXPECT_TRUE(dialog.commands.empty());  // Escape is not a command of the dialog's items
}

TEST_F(ModalDialogTest, ModalRunTakesTheParentsInput)
{
    RecordingDialog dialog;
    dialogs.OnNextDialog([&](HeadlessDialogWindow& window) {
        // Read inside the script, as the parent is blocked just for the length of the run.
        EXPECT_FALSE(parent.IsInputEnabled());
        EXPECT_TRUE(window.IsModal());
        EXPECT_EQ(window.Parent(), &parent);
        window.Click(kCancel);
    });
    EXPECT_EQ(RunModal(dialog), -1);
    EXPECT_TRUE(parent.IsInputEnabled());
    // Closing brings the parent forward once, together with giving its input back.
    EXPECT_EQ(parent.Activations(), 1);
}

TEST_F(ModalDialogTest, ProgrammaticChangesRaiseNoCommands)
{
    RecordingDialog dialog;
    // Runs during initialisation, where a program fills in its items; none of these calls may look
    // like an action of the user.
    dialog.onInit = [](RecordingDialog& self) {
        EXPECT_TRUE(self.SetItemCheck(kAuto, true));
        EXPECT_GE(self.AddComboString(kInput, "first"), 0);
        self.AddComboString(kInput, "second");
        // Returns the index now selected, or -1 if it lies outside the list.
        EXPECT_EQ(self.SetComboSelection(kInput, 1), 1);
        EXPECT_TRUE(self.EnableItem(kInput, true));
        EXPECT_TRUE(self.SetItemText(kOk, "Store"));
    };
    dialogs.OnNextDialog([&](HeadlessDialogWindow& window) {
        // Initialisation is over by now, so an empty list proves that the setters above raised
        // nothing.
        EXPECT_TRUE(dialog.commands.empty());
        EXPECT_TRUE(dialog.IsItemChecked(kAuto));
        EXPECT_TRUE(window.Click(kAuto));  // the user's click toggles and reports
        EXPECT_FALSE(dialog.IsItemChecked(kAuto));
        EXPECT_TRUE(window.Select(kInput, 0));
        EXPECT_EQ(dialog.GetComboSelection(kInput), 0);
        EXPECT_EQ(dialog.GetItemText(kOk), "Store");
        window.Click(kOk);
    });
    EXPECT_EQ(RunModal(dialog), 7);
    // Three user actions gave three commands, in order; the changes made by code are absent.
    EXPECT_EQ(dialog.commands, (std::vector<int>{kAuto, kInput, kOk}));
}

TEST_F(ModalDialogTest, UserCannotUseDisabledOrHiddenItems)
{
    RecordingDialog dialog;
    dialog.onInit = [](RecordingDialog& self) { self.EnableItem(kOk, false); };
    // Each refused action returns false and must leave the dialog open, or the later steps would
    // have no window to work on.
    dialogs.OnNextDialog([&](HeadlessDialogWindow& window) {
        EXPECT_FALSE(window.Click(kOk));
        EXPECT_FALSE(window.PressEnter());  // the default button is disabled
        EXPECT_FALSE(window.Click(8003));   // hidden
        EXPECT_FALSE(window.Click(12345));  // no such item
        EXPECT_FALSE(window.Select(kInput, 0));  // empty list
        // The limit holds for code too: focus cannot be put on a disabled item.
        EXPECT_FALSE(dialog.SetItemFocus(kOk));
        dialog.EnableItem(kOk, true);
        EXPECT_TRUE(window.PressEnter());
    });
    EXPECT_EQ(RunModal(dialog), 7);
    // Enter reports the default button's id just as a click would, and the refused attempts left
    // no trace.
    EXPECT_EQ(dialog.commands, std::vector<int>{kOk});
}

TEST_F(ModalDialogTest, WithoutTemplateNothingIsShown)
{
    RecordingDialog unnamed;
    unnamed.templateName.clear();
    // Called without the watchdog, since no message loop should start here; 0 means that no dialog
    // was shown.
    EXPECT_EQ(unnamed.DoModal(&parent, 0), 0);
    RecordingDialog unknown;
    unknown.templateName = "NoSuchDialog";
    EXPECT_EQ(unknown.DoModal(&parent, 0), 0);
    // Asks for the parent to be disabled, so the check below shows that a failed start does not
    // leave it blocked.
    unknown.ShowModalWindow(&parent, true, 0);
    EXPECT_FALSE(unknown.HasDialog());
    EXPECT_TRUE(parent.IsInputEnabled());
    EXPECT_TRUE(dialogs.ShownLog().empty());
    EXPECT_EQ(unknown.initParameter, -1);
}

TEST_F(ModalDialogTest, ItemOperationsWithoutDialogFail)
{
    RecordingDialog dialog;
    // Filled beforehand to tell an emptied buffer from one that was not touched.
    char buffer[8] = "x";
    EXPECT_FALSE(dialog.GetItemText(kOk, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(dialog.SetItemText(kOk, "a"));
    // The failure value follows the type: false for actions, 0 for numbers and -1 for list
    // positions, where 0 would be a valid entry.
    EXPECT_EQ(dialog.GetItemInt(kOk), 0);
    EXPECT_FALSE(dialog.IsItemChecked(kAuto));
    EXPECT_FALSE(dialog.SetItemCheck(kAuto, true));
    EXPECT_EQ(dialog.GetComboSelection(kInput), -1);
    EXPECT_EQ(dialog.AddComboString(kInput, "a"), -1);
    EXPECT_FALSE(dialog.EnableItem(kOk, true));
    int id = 0;
    EXPECT_FALSE(dialog.GetFocusedItem(id));
    dialog.SetTitle("ignored");
    dialog.EndModal(3);  // stores the result only
    EXPECT_EQ(dialog.GetResult(), 3);
}

TEST_F(ModalDialogTest, TextCopiesAreBoundedAndWholeCharacters)
{
    RecordingDialog dialog;
    dialog.ShowModalWindow(&parent, false, 0);
    ASSERT_TRUE(dialog.HasDialog());
    ASSERT_TRUE(dialog.SetItemText(kCancel, "キャンセル"));  // 3 bytes a character
    // Seven bytes are usable beside the terminator. Two characters take 6 and a third would need
    // 9, so the copy stops at 6 instead of splitting a character.
    char buffer[8];
    EXPECT_TRUE(dialog.GetItemText(kCancel, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "キャ");
    // There is room for the terminator alone, which counts as a failure.
    char tiny[1];
    EXPECT_FALSE(dialog.GetItemText(kCancel, tiny, 1));
    EXPECT_TRUE(dialog.SetItemInt(kOk, -123));
    EXPECT_EQ(dialog.GetItemInt(kOk), -123);
    EXPECT_EQ(dialog.SetComboSelection(kInput, 4), -1);  // outside the list
    dialog.CloseModeless();
}

TEST_F(ModalDialogTest, ModelessCloseBoxGivesTheParentBack)
{
    RecordingDialog dialog;
    // The second argument asks for the parent's input to be disabled while the window is open.
    dialog.ShowModalWindow(&parent, true, 5);
    ASSERT_TRUE(dialog.HasDialog());
    EXPECT_EQ(dialog.GetMode(), CYmModalDialog::kModeless);
    EXPECT_FALSE(parent.IsInputEnabled());
    HeadlessDialogWindow* window = dialogs.Find("Preferences");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsModal());
    // No loop is running: the window closes, the result is stored and the parent is enabled before
    // this call returns.
    EXPECT_TRUE(window->PressCloseBox());
    EXPECT_FALSE(dialog.HasDialog());
    EXPECT_EQ(dialog.GetResult(), -1);
    EXPECT_TRUE(parent.IsInputEnabled());
    EXPECT_EQ(dialogs.Find("Preferences"), nullptr);

    // Without disabling, closing leaves the parent's count alone.
    parent.DisableInput();
    dialog.ShowModalWindow(&parent, false, 0);
    dialog.CloseModeless();
    EXPECT_FALSE(parent.IsInputEnabled());
    parent.EnableInput();
}

TEST_F(ModalDialogTest, ModelessEndModalFromAClickCloses)
{
    RecordingDialog dialog;
    dialog.ShowModalWindow(&parent, true, 0);
    // The click reaches OnCommand, whose EndModal(7) closes a modeless window at once, so the
    // window must not be used after this line.
    ASSERT_TRUE(dialogs.Top()->Click(kOk));
    EXPECT_FALSE(dialog.HasDialog());
    EXPECT_EQ(dialog.GetResult(), 7);
    EXPECT_TRUE(parent.IsInputEnabled());
}

TEST_F(ModalDialogTest, PostsBeforeShowingArriveAfterInitialisationInOrder)
{
    RecordingDialog dialog;
    bool initialised = false;
    dialog.onInit = [&](RecordingDialog&) {
        initialised = true;
        // The messages kept back must not be delivered until this callback has returned.
        EXPECT_TRUE(dialog.posted.empty());
    };
    // Posted from another thread before the dialog exists.
    std::thread worker([&] {
        for (uintptr_t i = 1; i <= 3; ++i) native::EventLoop::Instance().Post(dialog.GetPostTarget(), kUserMessage, i, 0);
    });
    // Waiting for the worker first makes sure all three messages are queued before they are
    // pumped.
    worker.join();
    native::PumpMessages();  // delivered now, but kept until the dialog is initialised
    EXPECT_TRUE(dialog.posted.empty());

    dialog.onPosted = [&](RecordingDialog& self, uint32_t, uintptr_t wParam) {
        EXPECT_TRUE(initialised);
        // Message 4 is posted once the dialog is up and ends it, so the three older ones must have
        // arrived first.
        if (wParam == 4) self.EndModal(11);
    };
    dialogs.OnNextDialog([&](HeadlessDialogWindow&) {
        native::EventLoop::Instance().Post(dialog.GetPostTarget(), kUserMessage, 4, 0);
    });
    EXPECT_EQ(RunModal(dialog), 11);
    ASSERT_EQ(dialog.posted.size(), 4u);
    // The values 1 to 4 sit at positions 0 to 3, so nothing was lost, doubled or reordered.
    for (uintptr_t i = 0; i < 4; ++i) EXPECT_EQ(dialog.posted[i].second, i + 1);
}

TEST_F(ModalDialogTest, EndDuringInitialisationReturnsAtOnce)
{
    RecordingDialog dialog;
    // The end is requested before the window is shown, so the run must notice it and return 5
    // without waiting for a message.
    dialog.onInit = [](RecordingDialog& self) { self.EndModal(5); };
    EXPECT_EQ(RunModal(dialog), 5);
    // Nothing was logged, so the window never appeared on the way.
    EXPECT_TRUE(dialogs.ShownLog().empty());
    EXPECT_TRUE(parent.IsInputEnabled());

    // The loop object is not left in a quitting state: a later run waits for its end again.
    dialog.onInit = nullptr;
    dialogs.OnNextDialog([](HeadlessDialogWindow& window) { window.Click(kOk); });
    EXPECT_EQ(RunModal(dialog), 7);
}

TEST_F(ModalDialogTest, TimersTickIntoTheHookAndEndWithTheWindow)
{
    RecordingDialog dialog;
    uint32_t timer = 0;
    // The timer belongs to the dialog's window, and initialisation is the first point at which the
    // window exists.
    dialog.onInit = [&](RecordingDialog& self) { timer = self.StartDialogTimer(10); };
    dialog.onPosted = nullptr;
    dialogs.OnNextDialog([&](HeadlessDialogWindow&) {
        // Fired by hand, so the test need not wait for the interval.
        native::EventLoop::Instance().FireTimerNow(timer);
        native::EventLoop::Instance().FireTimerNow(timer);
        dialog.EndModal(1);
    });
    EXPECT_EQ(RunModal(dialog), 1);
    ASSERT_NE(timer, 0u);
    // Not an exact count, as the running timer may add ticks of its own.
    EXPECT_GE(dialog.timerTicks.size(), 2u);
    EXPECT_EQ(dialog.timerTicks.front(), timer);
    // The dialog did not stop the timer itself; closing the window did.
    EXPECT_FALSE(native::EventLoop::Instance().IsTimerRunning(timer));
}

TEST_F(ModalDialogTest, TextsFollowTheUserInterfaceLanguage)
{
    for (const auto& [language, title, cancel] :
         {std::tuple{native::UiLanguage::kEnglish, "Preferences", "Cancel"},
          std::tuple{native::UiLanguage::kJapanese, "環境設定", "キャンセル"}}) {
        // Set before the dialog is shown, so that its title and item texts are taken in this
        // language.
        native::ScopedUiLanguage chosen(language);
        RecordingDialog dialog;
        // A null parent is accepted: there is simply no window to block.
        dialog.ShowModalWindow(nullptr, false, 0);
        ASSERT_TRUE(dialog.HasDialog());
        EXPECT_EQ(dialog.GetDialogWindow()->Title(), title);
        EXPECT_EQ(dialog.GetItemText(kCancel), cancel);
        EXPECT_EQ(dialog.GetItemText(kOk), "OK");
        dialog.CloseModeless();
    }
}

TEST_F(ModalDialogTest, FocusFollowsSetItemFocus)
{
    RecordingDialog dialog;
    dialog.ShowModalWindow(nullptr, false, 0);
    int id = 0;
    // No item has the focus right after showing; one gets it when asked for.
    EXPECT_FALSE(dialog.GetFocusedItem(id));
    EXPECT_TRUE(dialog.SetItemFocus(kInput));
    EXPECT_TRUE(dialog.GetFocusedItem(id));
    EXPECT_EQ(id, kInput);
    dialog.EnableItem(kInput, false);  // a disabled item loses the focus
    EXPECT_FALSE(dialog.GetFocusedItem(id));
    dialog.CloseModeless();
}

}  // namespace
