/*
 * Drives the modal preferences dialog without a screen and checks what it shows and what it
 * stores. The fixture keeps the preferences in a file of a temporary directory and offers loopback
 * MIDI ports. Preferences and ports must be set before Run, which builds the dialog and blocks in
 * DoModal while the given step works its controls. Control states are checked inside the step,
 * results and stored values after Run returns: 1 for OK, -1 for Cancel or the close box.
 */
#include "app/preferences/Q4470PreferencesData.h"
#include "app/preferences/Q4470PreferencesDialog.h"

#include "native/core/EventLoop.h"
#include "native/dialogs/HeadlessDialogs.h"
#include "native/midi/MidiLoopback.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using native::HeadlessDialogWindow;
using Dialog = CQ4470PreferencesDialog;

namespace {

// Gives an empty string when the file cannot be opened, so comparing two reads also holds for a
// file that exists at neither time.
std::string ReadAll(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("ZT5_MIDI_SOCKETS");  // only this test's loopback ports are listed
        prefs = std::make_unique<CQ4470PreferencesData>(dir.File("prefs.conf"));
        prefs->Load();
    }
    // The environment belongs to the whole process, so a variable set by one test would otherwise
    // reach the tests after it.
    void TearDown() override { unsetenv("ZT5_MIDI_SOCKETS"); }

    void AddPorts(std::initializer_list<const char*> names)
    {
        for (const char* name : names) ports.push_back(std::make_unique<native::midi::MidiLoopback>(name));
    }

    // Runs the dialog with the step; a step that does not end the dialog fails the test.
    int32_t Run(std::function<void(HeadlessDialogWindow&)> step)
    {
        Dialog dialog(prefs.get());
        // The step must be queued before DoModal, which does not return until something ends the
        // dialog.
        dialogs.OnNextDialog(std::move(step));
        const native::WindowId watchdog = native::EventLoop::Instance().RegisterWindow({});
        // The callback holds a reference to the local dialog, so the watchdog is unregistered
        // before Run returns. Its -99 matches no result the tests expect.
        native::EventLoop::Instance().StartTimer(watchdog, 5000, [&dialog](uint32_t) {
            ADD_FAILURE() << "dialog still running";
            dialog.EndModal(-99);
        });
        const int32_t result = dialog.DoModal(&parent, 0);
        native::EventLoop::Instance().UnregisterWindow(watchdog);
        return result;
    }

    static std::vector<std::string> Entries(HeadlessDialogWindow& window, int id)
    {
        return window.GetComboEntries(id);
    }

    // Declared first, so it is destroyed last, after the preferences that name a file in it.
    TempDir dir;
    std::unique_ptr<CQ4470PreferencesData> prefs;
    native::HeadlessDialogs dialogs;
    native::HeadlessDialogParent parent;
    std::vector<std::unique_ptr<native::midi::MidiLoopback>> ports;
};

TEST_F(PreferencesDialogTest, ShowsThePreferencesAndThePorts)
{
    AddPorts({"Alpha", "Beta"});
    prefs->SetWarnBeforeTransmit(false);
    const int32_t result = Run([](HeadlessDialogWindow& window) {
        EXPECT_EQ(window.GetCheck(Dialog::kWarnCheck), 0);
        EXPECT_EQ(window.GetCheck(Dialog::kDirectAccessCheck), 0);
        EXPECT_FALSE(window.IsItemVisible(Dialog::kDirectAccessCheck));
        EXPECT_EQ(window.GetCheck(Dialog::kAutoDetectCheck), 1);
        // Entry 0 stands for no port, so device n is entry n + 1.
        EXPECT_EQ(Entries(window, Dialog::kInputList),
                  (std::vector<std::string>{"Not use MIDI In port", "Alpha", "Beta"}));
        EXPECT_EQ(Entries(window, Dialog::kOutputList),
                  (std::vector<std::string>{"Not use MIDI Out port", "Alpha", "Beta"}));
        EXPECT_EQ(window.GetComboSelection(Dialog::kInputList), 0);
        // Automatic detection on: both lists are disabled.
        EXPECT_FALSE(window.IsItemEnabled(Dialog::kInputList));
        EXPECT_FALSE(window.IsItemEnabled(Dialog::kOutputList));
        window.Click(Dialog::kCancelButton);
    });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(parent.IsInputEnabled());
}

TEST_F(PreferencesDialogTest, SavedNameSharedByTwoPortsPrefersTheSavedIndex)
{
    AddPorts({"Twin", "Twin", "Other"});
    prefs->SetMidiDeviceAutoDetect(false);
    prefs->SetMidiInDeviceName("Twin");
    struct Case {
        int32_t savedIndex;
        int expectedEntry;
    };
    // Devices 0 and 1 are both Twin. Saved index 1 is a Twin and gives entry 2; index 5 does not
    // exist, so the first Twin wins with entry 1; index 0 gives entry 1 directly.
    for (const Case c : {Case{1, 2}, Case{5, 1}, Case{0, 1}}) {
        prefs->SetMidiInDeviceIndex(c.savedIndex);
        Run([&](HeadlessDialogWindow& window) {
            EXPECT_EQ(window.GetComboSelection(Dialog::kInputList), c.expectedEntry) << c.savedIndex;
            EXPECT_TRUE(window.IsItemEnabled(Dialog::kInputList));
            EXPECT_EQ(window.GetFocus(), Dialog::kInputList);
            window.Click(Dialog::kCancelButton);
        });
    }
}

TEST_F(PreferencesDialogTest, MissingPortIsShownAndKeptOnOk)
{
    AddPorts({"Alpha"});
    prefs->SetMidiDeviceAutoDetect(false);
    prefs->SetMidiInDeviceName("Gone");
    prefs->SetMidiInDeviceIndex(4);
    const int32_t result = Run([](HeadlessDialogWindow& window) {
        const auto entries = Entries(window, Dialog::kInputList);
        // A failed ASSERT leaves just this lambda, before the click on OK; the watchdog then ends
        // the dialog.
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(entries.back(), "Gone (Not Connected)");
        EXPECT_EQ(window.GetComboSelection(Dialog::kInputList), 2);
        window.Click(Dialog::kOkButton);
    });
    EXPECT_EQ(result, 1);
    // The suffix is display text: the bare name and the saved index 4 survive, not the entry's
    // place in the list.
    EXPECT_STREQ(prefs->GetMidiInDeviceName(), "Gone");
    EXPECT_EQ(prefs->GetMidiInDeviceIndex(), 4);
}

TEST_F(PreferencesDialogTest, OkStoresTheChoices)
{
    AddPorts({"Alpha", "Beta"});
    // A saved output port, so that choosing entry 0 has something to clear.
    prefs->SetMidiOutDeviceName("Beta");
    prefs->SetMidiOutDeviceIndex(1);
    const int32_t result = Run([](HeadlessDialogWindow& window) {
        EXPECT_TRUE(window.Click(Dialog::kAutoDetectCheck));  // off: the lists come alive at once
        EXPECT_TRUE(window.IsItemEnabled(Dialog::kInputList));
        EXPECT_TRUE(window.IsItemEnabled(Dialog::kOutputList));
        EXPECT_TRUE(window.Select(Dialog::kInputList, 2));
        EXPECT_TRUE(window.Select(Dialog::kOutputList, 0));  // "Not use MIDI Out port"
        EXPECT_TRUE(window.Click(Dialog::kWarnCheck));
        window.Click(Dialog::kOkButton);
    });
    EXPECT_EQ(result, 1);
    // A second object reads the file, which shows that the choices reached the disk and not just
    // memory.
    CQ4470PreferencesData stored(prefs->GetPath());
    stored.Load();
    EXPECT_FALSE(stored.GetMidiDeviceAutoDetect());
    EXPECT_FALSE(stored.GetWarnBeforeTransmit());
    EXPECT_STREQ(stored.GetMidiInDeviceName(), "Beta");
    EXPECT_EQ(stored.GetMidiInDeviceIndex(), 1);
    EXPECT_STREQ(stored.GetMidiOutDeviceName(), "");
    // No port is stored as an empty name with index -2.
    EXPECT_EQ(stored.GetMidiOutDeviceIndex(), -2);
}

TEST_F(PreferencesDialogTest, CancelAndCloseBoxStoreNothing)
{
    AddPorts({"Alpha"});
    const std::string before = ReadAll(prefs->GetPath());
    for (bool useCloseBox : {false, true}) {
        const int32_t result = Run([&](HeadlessDialogWindow& window) {
            window.Click(Dialog::kAutoDetectCheck);
            // Both rounds share the preferences: had the first leaked its click, this one would
            // switch detection back on and the list would be disabled.
            EXPECT_TRUE(window.IsItemEnabled(Dialog::kInputList));
            window.Select(Dialog::kInputList, 1);
            window.Click(Dialog::kWarnCheck);
            if (useCloseBox) {
                window.PressCloseBox();
            } else {
                window.Click(Dialog::kCancelButton);
            }
        });
        EXPECT_EQ(result, -1);
    }
    EXPECT_EQ(ReadAll(prefs->GetPath()), before);
    EXPECT_TRUE(prefs->GetMidiDeviceAutoDetect());
}

TEST_F(PreferencesDialogTest, PortPluggedInWhileOpenDoesNotShiftTheStoredPort)
{
    AddPorts({"Alpha", "Beta"});
    prefs->SetMidiDeviceAutoDetect(false);
    const std::string socket = dir.File("Inserted");
    const int32_t result = Run([&](HeadlessDialogWindow& window) {
        window.Select(Dialog::kInputList, 2);  // "Beta", device 1 when the dialog opened
        // A socket port appears: it is listed before the loopbacks, so Beta is now device 2.
        setenv("ZT5_MIDI_SOCKETS", socket.c_str(), 1);
        window.Click(Dialog::kOkButton);
    });
    EXPECT_EQ(result, 1);
    // The ports are now Inserted, Alpha, Beta. Looking entry 2 up again at OK would give device 1,
    // now Alpha; the stored pair must come from the list as it was when the dialog opened.
    EXPECT_STREQ(prefs->GetMidiInDeviceName(), "Beta");
    EXPECT_EQ(prefs->GetMidiInDeviceIndex(), 1);
}

}  // namespace
