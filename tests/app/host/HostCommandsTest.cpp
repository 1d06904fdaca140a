/*
 * Runs the host's menu commands through ExecuteCommand and checks the questions, framework
 * messages and document state they leave behind. The tests queue answers to message boxes before a
 * command starts, because the command consumes them while it runs, and read the boxes shown
 * afterwards. A probe window collects message types, which Messages() delivers and drains, so a
 * test can look at one command's messages by draining first. HostReceive adds a simulated MIDI
 * unit in its own process, which the host reaches through an environment variable and the device
 * names in the preferences.
 */
#include "app/about/Q4470AboutWindow.h"
#include "app/host/Q4470Host.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/preferences/Q4470PreferencesDialog.h"
#include "app/support/HostFixture.h"
#include "device/data/Q4470GlobalData.h"
#include "device/transfer/Q4470MidiManager.h"
#include "device/transfer/TransferFixture.h"
#include "framework/application/YmAccessors.h"
#include "framework/menus/YmMenuBar.h"
#include "platform/VokClipboard.h"

#include <gtest/gtest.h>

namespace hosttest {
namespace {

using native::MessageAnswer;

// A window that records the types of the framework messages it receives.
class MessageProbe : public CYmWindow {
public:
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        types.push_back(message.type);
        return false;
    }
    std::vector<int32_t> types;
};

// The probe is created after the main window and destroyed before the base fixture is torn down,
// so it can receive messages for the whole of a test body.
class HostCommands : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        OpenMainWindow();
        probe = std::make_unique<MessageProbe>();
        // A fatal failure here keeps the test body from running, so no test works with a probe
        // that has no window.
        ASSERT_TRUE(probe->Create("probe", 0, 0, 10, 10, CVokWindow::kStyleCaption, nullptr, nullptr));
    }
    void TearDown() override
    {
        probe.reset();
        HostFixture::TearDown();
    }
    // Pumps first so that messages still queued reach the probe, then hands the collected types
    // over and leaves the list empty. Two calls in a row therefore never return the same message
    // twice.
    std::vector<int32_t> Messages()
    {
        Pump();
        return std::exchange(probe->types, {});
    }
    // Sets the one global parameter that decides about question 33 in the transmit cases: 0 brings
    // the question, 1 does not. The other address fields keep their defaults.
    void SetSysExFilter(int32_t value)
    {
        ParameterAddress address;
        address.group = 5;
        Document().GetGlobalData()->SetParameter(address, value);
    }
    // The menu cases vary only the type key, so the four bytes of content are arbitrary. A failed
    // assertion leaves this helper but not the calling test.
    void PutOnClipboard(const char* key)
    {
        CVokClipboard board;
        ASSERT_TRUE(board.Open());
        const uint8_t bytes[4] = {1, 2, 3, 4};
        ASSERT_TRUE(board.SetData(static_cast<uint32_t>(GetYmClipboardType(key)), bytes, sizeof bytes));
        board.Close();
    }

    std::unique_ptr<MessageProbe> probe;
};

TEST_F(HostCommands, TransmitAllAsksItsQuestionsBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        bool warn;
        int32_t sysExFilter;
        std::vector<MessageAnswer> answers;
        // The ids of the boxes expected, in order. The field after it tells whether sending was
        // attempted, not whether it succeeded.
        std::vector<int> questions;
        bool sent;
    };
    // Each row stops at the first answer other than Yes. In "both, yes then no", box 32 is
    // answered Yes and box 33 No, so {32, 33} is shown and no transfer starts.
    const std::vector<Case> cases = {
        {"warning, no", true, 1, {MessageAnswer::kNo}, {32}, false},
        {"warning, closed", true, 1, {MessageAnswer::kClosed}, {32}, false},
        {"warning, yes", true, 1, {MessageAnswer::kYes}, {32}, true},
        {"filter off, no", false, 0, {MessageAnswer::kNo}, {33}, false},
        {"filter off, yes", false, 0, {MessageAnswer::kYes}, {33}, true},
        {"both, yes then no", true, 0, {MessageAnswer::kYes, MessageAnswer::kNo}, {32, 33}, false},
        {"no questions", false, 1, {}, {}, true},
    };
    for (const Case& c : cases) {
        boxes.Forget();
        // Drops what earlier rows or the setup left, so the count below belongs to this command.
        Messages();
        host->GetPreferences()->SetWarnBeforeTransmit(c.warn);
        SetSysExFilter(c.sysExFilter);
        for (MessageAnswer answer : c.answers) boxes.Answer(answer);
        host->ExecuteCommand(CQ4470Host::kCmdTransmitAll);
        std::vector<int> shown = Shown();
        // Sending without a configured port ends with its own failure message.
        const bool tried = shown.size() > c.questions.size();
        // Cuts off the failure box before the comparison. For "warning, yes", two boxes against
        // one expected question make tried true, and the list shrinks to {32}. Taking the minimum
        // keeps resize from padding a short list with zeros, so a question that did not come shows
        // up as a difference in length.
        shown.resize(std::min(shown.size(), c.questions.size()));
        EXPECT_EQ(shown, c.questions) << c.name;
        EXPECT_EQ(tried, c.sent) << c.name;
        const std::vector<int32_t> messages = Messages();
        // The starting message is sent once per attempt, even though the attempt then fails for
        // want of a port, and not at all when a question is declined.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), CQ4470Host::kTransferStarting), c.sent ? 1 : 0) << c.name;
        EXPECT_FALSE(host->IsModified()) << c.name;
        EXPECT_FALSE(host->IsBusy()) << c.name;
    }
}

TEST_F(HostCommands, EditMenuFollowsThePageAndTheClipboard)
{
    struct Case {
        const char* name;
        int32_t page;
        int32_t subPage;
        int32_t extPage;
        const char* clipboard;
        bool paste;
        bool others;
    };
    // Paste needs the entry type that belongs to the page shown, while the other three commands
    // depend on the page alone. With a program on the clipboard, Paste is off on page 0 and on on
    // page 1. Global settings and the pad layer turn everything off, even with an ExtCtrlData
    // entry present.
    const std::vector<Case> cases = {
        {"samples, empty clipboard", 0, 1, 0, nullptr, false, true},
        {"samples with a sample", 0, 1, 0, "SampleData", true, true},
        {"samples with a program", 0, 1, 0, "ProgramMemory", false, true},
        {"programs with a program", 1, 1, 0, "ProgramMemory", true, true},
        {"global settings", 2, 0, 0, "ExtCtrlData", false, false},
        {"ext ctrl switch", 2, 1, 0, "ExtCtrlData", true, true},
        {"ext ctrl slider, no entry", 2, 1, 1, "SampleData", false, true},
        {"ext ctrl pad", 2, 1, 2, "ExtCtrlData", false, false},
    };
    CYmMenuBar* menu = host->GetMenuBar();
    ASSERT_NE(menu->GetMenu(), nullptr);
    for (const Case& c : cases) {
        // Without this, the entry of the previous row would still be there for a row that names
        // another type or none.
        clipboard.Clear();
        if (c.clipboard != nullptr) PutOnClipboard(c.clipboard);
        host->SetPage(c.page);
        host->SetGlobalSubPage(c.subPage);
        host->SetExtCtrlPage(c.extPage);
        host->UpdateEditMenu();
        EXPECT_EQ(menu->IsItemEnabled(CQ4470Host::kCmdPaste), c.paste) << c.name;
        for (uint32_t id : {CQ4470Host::kCmdCut, CQ4470Host::kCmdCopy, CQ4470Host::kCmdClear}) {
            EXPECT_EQ(menu->IsItemEnabled(id), c.others) << c.name << " " << id;
        }
    }
}

TEST_F(HostCommands, NoOtherCommandRunsWhilePreferencesAreOpen)
{
    // Both start with values the checks below reject, so the test also fails if the dialog
    // callback never runs.
    bool openDuringDialog = true;
    size_t choosersDuringDialog = 99;
    // Registered before the command, because the callback has to act while the dialog is up. Its
    // last step clicks Cancel, which ends the dialog and lets the Preferences command return.
    dialogs.OnNextDialog([&](native::HeadlessDialogWindow& dialog) {
        host->ExecuteCommand(CQ4470Host::kCmdOpen);  // Ctrl+O
        host->ExecuteCommand(CQ4470Host::kCmdNew);
        choosersDuringDialog = backend.FileChoosers().size();
        openDuringDialog = window->HasDropTarget();
        dialog.Click(CQ4470PreferencesDialog::kCancelButton);
    });
    host->ExecuteCommand(CQ4470Host::kCmdPreferences);
    EXPECT_EQ(dialogs.ShownLog(), std::vector<std::string>{"Preferences"});
    EXPECT_EQ(choosersDuringDialog, 0u);
    EXPECT_FALSE(openDuringDialog);  // no drops while the dialog runs
    EXPECT_FALSE(host->IsDialogShown());
    // The same command now gets its chooser. A total of one shows both that the dialog's lock is
    // gone and that the attempt made during the dialog left no chooser behind.
    host->ExecuteCommand(CQ4470Host::kCmdOpen);
    EXPECT_EQ(backend.FileChoosers().size(), 1u);
}

TEST_F(HostCommands, AboutTwiceGivesOneWindowAndClosingHidesIt)
{
    host->ExecuteCommand(CQ4470Host::kCmdAbout);
    CQ4470AboutWindow* about = CQ4470AboutWindow::GetShared();
    ASSERT_NE(about, nullptr);
    host->ExecuteCommand(CQ4470Host::kCmdAbout);
    EXPECT_EQ(CQ4470AboutWindow::GetShared(), about);
    EXPECT_EQ(about->GetTitle(), "About ZT5+ Editor");
    EXPECT_TRUE(Native(*about).IsVisible());
    // Closing keeps the shared object and only hides its window, so the pointer stays the same and
    // the next About command shows that window again.
    Native(*about).RequestClose();
    Pump();
    EXPECT_EQ(CQ4470AboutWindow::GetShared(), about);
    EXPECT_FALSE(Native(*about).IsVisible());
    host->ExecuteCommand(CQ4470Host::kCmdAbout);
    EXPECT_TRUE(Native(*about).IsVisible());
    // Since closing does not destroy the window, the test has to, or the next test would find this
    // one still in place.
    CQ4470AboutWindow::DestroyShared();
    EXPECT_EQ(CQ4470AboutWindow::GetShared(), nullptr);
}

TEST_F(HostCommands, AboutWindowIsCentredInTheWorkArea)
{
    // Set before the command, since the window takes its place when it opens. The expected corner
    // fits a window of 300 by 300: (1024 - 300) / 2 = 362 and (738 - 300) / 2 = 219.
    backend.SetDesktopWorkArea({0, 0, 1024, 738});
    host->ExecuteCommand(CQ4470Host::kCmdAbout);
    CVokRect rect;
    ASSERT_TRUE(CQ4470AboutWindow::GetShared()->GetWindowRect(rect));
    EXPECT_EQ(rect.left, 362);
    EXPECT_EQ(rect.top, 219);
    CQ4470AboutWindow::DestroyShared();
}

// Receive All against the simulated unit.
class HostReceive : public HostCommands {
protected:
    // The skip comes before the base setup, so nothing has been built yet when the simulator is
    // absent. The timeouts follow it because they need the host's MIDI manager.
    void SetUp() override
    {
        FindSimulatedUnit();
        if (miditest::SimUnitProcess::ProgramPath().empty()) GTEST_SKIP() << "the simulated unit was not built";
        HostCommands::SetUp();
        host->GetMidiManager()->SetReplyTimeout(600);
        host->GetMidiManager()->SetDumpIdleTickLimit(8);
    }
    // The variable is removed before the early return, so it does not carry over into a later test
    // of the same process, whichever way this one ended.
    void TearDown() override
    {
        ::unsetenv("ZT5_MIDI_SOCKETS");
        if (host == nullptr) return;  // skipped before the fixture was set up
        HostCommands::TearDown();
    }
    // Has to run before the receive command. Detection is switched off and both directions are
    // pinned to the simulator's port, so the test does not depend on the MIDI devices of the
    // machine.
    void Use(const miditest::SimUnitProcess& sim)
    {
        ::setenv("ZT5_MIDI_SOCKETS", sim.socketPath.c_str(), 1);
        CQ4470PreferencesData* preferences = host->GetPreferences();
        preferences->SetMidiDeviceAutoDetect(false);
        preferences->SetMidiInDeviceName("zt5sim");
        preferences->SetMidiInDeviceIndex(0);
        preferences->SetMidiOutDeviceName("zt5sim");
        preferences->SetMidiOutDeviceIndex(0);
    }
};

TEST_F(HostReceive, ReceiveAllTakesTheUnitsMemoryAndMarksTheDocumentModified)
{
    auto sim = transfertest::StartSim({"--frames", "300"}, dir.File("sim.log"));
    ASSERT_TRUE(sim->IsReady());
    Use(*sim);
    // Drained here so that the first message read after the command is the command's own.
    Messages();
    host->ExecuteCommand(CQ4470Host::kCmdReceiveAll);
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    EXPECT_TRUE(boxes.Shown().empty());
    const std::vector<int32_t> messages = Messages();
    EXPECT_EQ(messages.front(), CQ4470Host::kTransferStarting);
    EXPECT_NE(std::find(messages.begin(), messages.end(), CQ4470Host::kDocumentReplaced), messages.end());
    sim->Stop();  // it writes its memory
    // Differences answers with a text, and an empty one means that the document equals the memory
    // the unit wrote.
    EXPECT_EQ(transfertest::Differences(Document(), sim->ReadMemory()), "");
}

TEST_F(HostReceive, ASilentUnitLeavesTheDocumentAndItsFlag)
{
    // The unit is running but does not answer the inquiry, so the command has to end through its
    // failure path, with no data taken over and no replacement announced.
    auto sim = transfertest::StartSim({"--fault", "silence:inquiry"}, dir.File("sim.log"));
    ASSERT_TRUE(sim->IsReady());
    Use(*sim);
    ParameterAddress address;
    address.group = 0;
    const int32_t before = Document().GetGlobalData()->GetParameter(address);
    host->ExecuteCommand(CQ4470Host::kCmdReceiveAll);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    EXPECT_EQ(boxes.Shown().size(), 1u);  // the failure
    EXPECT_EQ(Document().GetGlobalData()->GetParameter(address), before);
    const std::vector<int32_t> messages = Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CQ4470Host::kDocumentReplaced), 0);
}

}  // namespace
}  // namespace hosttest
