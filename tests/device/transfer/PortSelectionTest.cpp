// Choosing the port pair: by name and index, or by detection on every output in turn.

#include "TransferFixture.h"

#include "device/transfer/Q4470ProgressDialog.h"
#include "native/midi/MidiLoopback.h"

#include <memory>
#include <string>
#include <vector>

namespace transfertest {
namespace {

using Code = CQ4470MidiException;

// Tests set up loopback ports or simulator sockets, fill in host.settings, start the manager and
// then receive the global data. That transfer serves as the probe: it opens the stored pair or
// scans for one before it asks for data, so its error code and the changed settings show what the
// selection did.
class PortSelectionTest : public TransferTest {
protected:
    // The order of the names gives the device indices, counted from 0. The vector keeps the ports
    // alive for the whole test.
    void AddLoopbacks(std::initializer_list<const char*> names)
    {
        for (const char* name : names) loopbacks.push_back(std::make_unique<native::midi::MidiLoopback>(name));
    }
    // The texts the progress dialogs showed when they opened.
    void RecordDialogTexts()
    {
        dialogs.OnEveryDialog("DialogProgress", [this](native::HeadlessDialogWindow& window) {
            // A dialog without the text line still adds an entry, so the number of texts equals
            // the number of dialogs opened.
            texts.push_back(window.GetItemText(CQ4470ProgressDialog::kTextLine).value_or(""));
        });
    }
    bool ReceiveGlobal()
    {
        return manager->ReceiveGlobalData(document->GetGlobalData());
    }

    std::vector<std::unique_ptr<native::midi::MidiLoopback>> loopbacks;
    std::vector<std::string> texts;
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
};

TEST_F(PortSelectionTest, PortsOfOneNameAreTakenByTheStoredIndex)
{
    AddLoopbacks({"Other", "Twin", "Solo", "Twin"});
    StartManager();
    struct Case {
        const char* name;
        int32_t index;
        bool opens;
        int32_t opened;  // -1: nothing open
    };
    // Twin sits at 1 and 3. Index 3 matches the name and is taken; index 2 is Solo, so the search
    // falls back to the first Twin, at 1. In the same way Solo with index 0 opens 2. An empty name
    // or index -2 means no port is wanted: the call succeeds and leaves nothing open.
    const Case cases[] = {
        {"Twin", 3, true, 3}, {"Twin", 2, true, 1}, {"Twin", 1, true, 1}, {"Solo", 0, true, 2},
        {"twin", 1, false, -1},  // names are compared exactly
        {"Missing", 0, false, -1}, {"", 0, true, -1}, {"Twin", -2, true, -1},
    };
    // The cases share one manager, so -1 after a case that opened a port also shows that the old
    // port was closed, even when the new name is not found.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.index));
        EXPECT_EQ(manager->MidiInOpenByNameAndIndex(c.name, c.index), c.opens);
        EXPECT_EQ(manager->GetPort()->GetMidiInDeviceIndex(), c.opened);
        EXPECT_EQ(manager->MidiOutOpenByNameAndIndex(c.name, c.index), c.opens);
        EXPECT_EQ(manager->GetPort()->GetMidiOutDeviceIndex(), c.opened);
    }
    manager->ClosePorts();
    EXPECT_FALSE(manager->ArePortsOpen());
}

TEST_F(PortSelectionTest, WithoutAChosenPairNothingIsOpened)
{
    AddLoopbacks({"Solo"});
    StartManager();
    host.settings.autoDetect = false;
    EXPECT_FALSE(manager->IsPortConfigured());
    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kNoPortConfigured);
    host.settings.inName = "Solo";
    host.settings.inIndex = 0;
    EXPECT_FALSE(manager->IsPortConfigured());  // the output is still missing
    // The missing choice is found before any dialog opens.
    EXPECT_TRUE(dialogs.ShownLog().empty());
    ExpectCleanEnd();
}

TEST_F(PortSelectionTest, StoredPortThatIsGoneFailsToOpen)
{
    AddLoopbacks({"Solo"});
    StartManager();
    host.settings.Choose("Unplugged");
    // A pair is stored here, so the failure is in opening it and has a different code from having
    // no pair at all.
    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kOpenPortFailed);
    ExpectCleanEnd();
}

TEST_F(PortSelectionTest, DetectionFindsTheUnitOnOutputKOfN)
{
    auto silent = Sim({"--fault", "silence:inquiry"}, "silent.log");
    auto unit = Sim({}, "unit.log");
    // The unit is third, behind one that opens but never answers the inquiry and a path where no
    // simulator listens. The scan has to get past both kinds of failure to reach index 2.
    UseSockets({silent->socketPath, scratch.File("nobody-listens"), unit->socketPath});
    AddLoopbacks({"Other"});
    host.settings.autoDetect = true;
    StartManager();
    RecordDialogTexts();

    EXPECT_TRUE(ReceiveGlobal());
    ExpectCleanEnd();
    EXPECT_EQ(host.settings.detectedInName, "zt5sim");
    EXPECT_EQ(host.settings.detectedInIndex, 2);
    EXPECT_EQ(host.settings.detectedOutName, "zt5sim");
    EXPECT_EQ(host.settings.detectedOutIndex, 2);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "Detecting...");
    // The unit answered the scan's inquiry and its confirmation, then the transfer's.
    EXPECT_EQ(CountOf(Received("unit.log"), "inquiry"), 3);
    // One unanswered inquiry is enough for the scan to move on.
    EXPECT_EQ(CountOf(Received("silent.log"), "inquiry"), 1);

    // The pair found is used again without a scan.
    texts.clear();
    EXPECT_TRUE(ReceiveGlobal());
    EXPECT_EQ(texts, std::vector<std::string>{"Receiving..."});
    // One more than before: the transfer's own inquiry, with none for scanning or confirming.
    EXPECT_EQ(CountOf(Received("unit.log"), "inquiry"), 4);
    EXPECT_EQ(CountOf(Received("silent.log"), "inquiry"), 1);
    std::string name;
    int32_t index = 0;
    manager->FindDevice(1, name, index);
    EXPECT_EQ(name, "zt5sim");
    EXPECT_EQ(index, 2);
}

TEST_F(PortSelectionTest, DetectionWithoutAUnitFindsNothing)
{
    auto silent = Sim({"--fault", "silence:inquiry"}, "silent.log");
    UseSockets({silent->socketPath});
    AddLoopbacks({"Other"});
    host.settings.autoDetect = true;
    StartManager();
    // Preset to values that are not expected back, so the checks prove that FindDevice writes both
    // even when it has nothing to report.
    std::string name = "x";
    int32_t index = 0;
    manager->FindDevice(1, name, index);  // no scan yet
    EXPECT_EQ(name, "");
    EXPECT_EQ(index, -2);

    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kUnitNotFound);
    ExpectCleanEnd();
    EXPECT_EQ(CountOf(Received("silent.log"), "inquiry"), 1);
    // The settings mark an empty pair with -1, while FindDevice reports -2 when no scan was made.
    EXPECT_EQ(host.settings.detectedInIndex, -1);
    EXPECT_EQ(host.settings.detectedInName, "");
}

TEST_F(PortSelectionTest, LateAnswerDoesNotSelectTheNextOutput)
{
    // The unit answers after 700 ms, when the scan already waits on the next output.
    auto unit = Sim({"--delay", "700"}, "unit.log");
    auto silent = Sim({"--fault", "silence:inquiry"}, "silent.log");
    UseSockets({unit->socketPath, silent->socketPath});
    host.settings.autoDetect = true;
    // The reply time is longer than the 700 ms delay, so the transfer can succeed once the pair is
    // known.
    StartManager(2000);

    EXPECT_TRUE(ReceiveGlobal());
    // Taking the output being waited on when the answer arrived would give 1 here. Both halves of
    // the pair must be 0, the port of the unit that answered.
    EXPECT_EQ(host.settings.detectedOutIndex, 0);
    EXPECT_EQ(host.settings.detectedInIndex, 0);
    ExpectCleanEnd();
}

// Two units: the first too slow for the scan's first wait, the second quick. The first unit's
// late answer must not be paired with the second unit's output: each transfer on such a pair
// would wait out its time and fail.
TEST_F(PortSelectionTest, TwoUnitsAreNeverCrossPaired)
{
    auto slow = Sim({"--delay", "700"}, "slow.log");
    auto quick = Sim({"--delay", "150"}, "quick.log");
    UseSockets({slow->socketPath, quick->socketPath});
    host.settings.autoDetect = true;
    StartManager(2000);

    EXPECT_TRUE(ReceiveGlobal());
    // Input and output are checked separately, because a crossed pair would have one of them
    // right.
    EXPECT_EQ(host.settings.detectedOutIndex, 1);
    EXPECT_EQ(host.settings.detectedInIndex, 1);
    ExpectCleanEnd();
    // The pair found keeps working.
    EXPECT_TRUE(ReceiveGlobal());
    // Three from the first transfer, for scan, confirmation and the transfer itself, and one from
    // the second. A new scan would add more.
    EXPECT_EQ(CountOf(Received("quick.log"), "inquiry"), 4);
    ExpectCleanEnd();
}

TEST_F(PortSelectionTest, DetectedPairIsForgottenWhenItStopsWorking)
{
    auto first = Sim({}, "first.log");
    UseSockets({first->socketPath});
    host.settings.autoDetect = true;
    StartManager();
    EXPECT_TRUE(ReceiveGlobal());
    EXPECT_EQ(host.settings.detectedOutIndex, 0);

    // Unplugged: the stored pair no longer opens, and is forgotten.
    first->Stop();
    // The failing call clears the pair but does not scan again itself; the next transfer does.
    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kOpenPortFailed);
    ExpectCleanEnd();
    EXPECT_EQ(host.settings.detectedOutIndex, -1);
    EXPECT_EQ(host.settings.detectedOutName, "");

    // Plugged in again elsewhere: found by a new scan, without a restart.
    auto second = Sim({}, "second.log");
    // The unused path in front moves the unit to index 1, so success cannot come from reusing the
    // old index 0. The ports change while the manager runs.
    UseSockets({scratch.File("gone"), second->socketPath});
    EXPECT_TRUE(ReceiveGlobal());
    EXPECT_EQ(host.settings.detectedOutIndex, 1);
    ExpectCleanEnd();
}

TEST_F(PortSelectionTest, DetectedPairIsForgottenWhenTheInquiryTimesOut)
{
    auto silent = Sim({"--fault", "silence:inquiry"});
    UseSockets({silent->socketPath});
    host.settings.autoDetect = true;
    // The pair is written by hand as if an earlier scan had found it, so no scan takes place and
    // the error is kTimeout rather than kUnitNotFound.
    host.settings.detectedInName = host.settings.detectedOutName = "zt5sim";
    host.settings.detectedInIndex = host.settings.detectedOutIndex = 0;
    StartManager();
    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kTimeout);
    // The port did open this time; a unit that does not answer the inquiry is reason enough to
    // drop the pair.
    EXPECT_EQ(host.settings.detectedInIndex, -1);
    EXPECT_EQ(host.settings.detectedOutIndex, -1);
    ExpectCleanEnd();
}

TEST_F(PortSelectionTest, CancelledScanFindsNothing)
{
    auto silent = Sim({"--fault", "silence:inquiry"});
    auto unit = Sim({}, "unit.log");
    UseSockets({silent->socketPath, unit->socketPath});
    host.settings.autoDetect = true;
    StartManager();
    // Registered before the transfer, which does not return until the scan is over. The silent
    // unit comes first, so the scan is still on it when Cancel is clicked.
    dialogs.OnNextDialog([](native::HeadlessDialogWindow& window) {
        EXPECT_TRUE(window.IsItemEnabled(CQ4470ProgressDialog::kCancelButton));
        window.Click(CQ4470ProgressDialog::kCancelButton);
    });
    // A cancelled scan ends with the same code as one that found no unit.
    EXPECT_EQ(CodeOf([&] { return ReceiveGlobal(); }), Code::kUnitNotFound);
    ExpectCleanEnd();
    // The second output would have answered, so zero inquiries prove that the scan stopped without
    // trying it.
    EXPECT_EQ(CountOf(Received("unit.log"), "inquiry"), 0);
}

}  // namespace
}  // namespace transfertest
