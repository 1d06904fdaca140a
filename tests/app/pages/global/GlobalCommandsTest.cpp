/*
 * Drives the Load, Save, Receive and Transmit buttons of the Global page's header and checks the
 * data block, the host's modified and busy flags and the messages sent. File choosers and message
 * boxes are scripted: a test sets the path or the answers first, then presses the button, then
 * looks at what was shown. Receive and Transmit talk to a simulated unit, and those tests are
 * skipped when it cannot be started. Reading the recorded messages also empties the record, so
 * each count covers only what happened since the last read.
 */
#include "app/host/Q4470DialogFlag.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "app/pages/support/PageFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using native::MessageAnswer;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers check
// for content before comparing.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountSteps(const std::vector<std::string>& steps, const std::string& prefix)
{
    int count = 0;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    for (const std::string& step : steps) count += step.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

// Item -1 addresses a group that is one value, such as group 5; rows with several items pass an
// item number.
ParameterAddress Row(int32_t group, int32_t item = -1)
{
    ParameterAddress address;
    address.group = group;
    address.item = item;
    return address;
}

class GlobalCommands : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // Chosen before the page is shown, so that the settings sub-page exists and tests can read
        // its controls.
        host->SetGlobalSubPage(0);
        container = ShowPage<CQ4470GlobalContainer>(CQ4470Host::kGlobalPage);
        ASSERT_NE(container, nullptr);
        // Drops the messages caused by the setup, so that the tests count from zero.
        Messages();
    }
    void Press(const char* name)
    {
        const CVokRect& rect = container->GetHeader()->GetControlByName(name)->GetWidget()->GetRect();
        Click(rect.left + 10, rect.top + 10);
    }
    CQ4470GlobalData& Global() { return *Document().GetGlobalData(); }
    void Fill(uint32_t seed)
    {
        transfertest::FillDocument(Document(), seed, 0);
        // Set after the fill, which could otherwise overwrite it.
        Global().SetParameter(Row(5), 1);  // System Exclusive stays on
    }

    CQ4470GlobalContainer* container = nullptr;
};

TEST_F(GlobalCommands, SaveThenLoadRoundTripsAndEveryPageHearsOfIt)
{
    Fill(4);
    // A known value, looked up again in the P.PadY control once the load has refreshed the page.
    Global().SetParameter(Row(16, 1), 77);
    const CQ4470GlobalData::Block saved = Global().GetBlock();
    const std::string path = dir.File("global.t5g");
    backend.ChooseFile(path);
    Press("BtnSave");
    ASSERT_FALSE(ReadBytes(path).empty());
    // Writing straight into the data does not raise the modified flag, and a save must not raise
    // it either.
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    EXPECT_EQ(Count(Messages(), CQ4470Host::kGlobalDataLoaded), 0);

    // Without the reset, a load that did nothing would still leave the block equal to the saved
    // one.
    Global().Reset();
    backend.ChooseFile(path);
    Press("BtnLoad");
    EXPECT_EQ(Global().GetBlock(), saved);
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    EXPECT_EQ(Count(Messages(), CQ4470Host::kGlobalDataLoaded), 1);
    EXPECT_EQ(container->GetSettingsPage()->GetControlByName("P.PadY")->GetValue(), 77);

    const std::string again = dir.File("again.t5g");
    backend.ChooseFile(again);
    Press("BtnSave");
    // The block came from the first file, so saving it again must give the same bytes.
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
    // Saving never clears the flag.
    EXPECT_TRUE(host->IsModified());
}

TEST_F(GlobalCommands, ADamagedOrCancelledLoadChangesNothing)
{
    Fill(6);
    const CQ4470GlobalData::Block before = Global().GetBlock();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: cancelled
        size_t messages;
    };
    // Content that is wrong and content that is too short each bring up one message box;
    // cancelling the chooser is no error and shows none.
    const Case cases[] = {{"damaged", std::vector<uint8_t>(1024, 0x33), 1},
                          {"short", std::vector<uint8_t>(10, 0), 1},
                          {"cancelled", {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Forget();
        if (c.bytes.empty()) backend.CancelFileChooser();
        else backend.ChooseFile(WriteFile("bad.t5g", c.bytes));
        Press("BtnLoad");
        EXPECT_EQ(boxes.Shown().size(), c.messages);
        EXPECT_EQ(Global().GetBlock(), before);
        EXPECT_FALSE(host->IsModified());
        EXPECT_FALSE(host->IsBusy());
        const std::vector<int32_t> messages = Messages();
        EXPECT_EQ(Count(messages, CQ4470Host::kGlobalDataLoaded), 0);
        // A flag raised and lowered again would pass the check above, but it would leave a message
        // here.
        EXPECT_EQ(Count(messages, CQ4470Host::kModifiedChanged), 0);
    }
}

TEST_F(GlobalCommands, ReceiveTakesTheUnitsGlobalBlock)
{
    auto sim = StartUnit({"--seed", "5"});
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    Press("BtnReceive");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(Count(Messages(), CQ4470Host::kGlobalDataLoaded), 1);
    sim->Stop();
    // The unit is stopped before its memory is read; an empty string means that no difference was
    // found.
    EXPECT_EQ(transfertest::Differences(Document(), sim->ReadMemory(), false, false, true), "");
    // The seed decides the channel, so the expected value is taken from the received data.
    const int32_t channel = Global().GetParameter(Row(10));
    EXPECT_EQ(container->GetSettingsPage()->GetControlByName("P.GlobalCh")->GetValue(), channel);
}

TEST_F(GlobalCommands, AFailedReceiveLeavesTheBlockAndTheFlag)
{
    // The unit stays silent when asked for its global data, so the receive has to give up with one
    // message box.
    auto sim = StartUnit({"--fault", "silence:global-request"});
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    Fill(8);
    const CQ4470GlobalData::Block before = Global().GetBlock();
    Press("BtnReceive");
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Global().GetBlock(), before);
    EXPECT_FALSE(host->IsModified());
    EXPECT_EQ(Count(Messages(), CQ4470Host::kGlobalDataLoaded), 0);
}

TEST_F(GlobalCommands, TransmitAsksItsQuestionsBeforeAnythingIsSent)
{
    auto sim = StartUnit();
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    struct Case {
        const char* what;
        bool warn;
        int32_t sysExFilter;
        std::vector<MessageAnswer> answers;
        std::vector<int> questions;
        bool sent;
    };
    // Question 31 depends on the warning preference and 33 on group 5 being 0, in that order. Only
    // Yes goes on: with both due, No to 31 means that 33 is not asked, while Yes then No shows
    // both and still sends nothing. Closing the box counts as No.
    const Case cases[] = {
        {"warned, no", true, 1, {MessageAnswer::kNo}, {31}, false},
        {"warned, closed", true, 1, {MessageAnswer::kClosed}, {31}, false},
        {"warned, yes", true, 1, {MessageAnswer::kYes}, {31}, true},
        {"filter off, no", false, 0, {MessageAnswer::kNo}, {33}, false},
        {"filter off, yes", false, 0, {MessageAnswer::kYes}, {33}, true},
        {"both, yes then no", true, 0, {MessageAnswer::kYes, MessageAnswer::kNo}, {31, 33}, false},
        {"both, no", true, 0, {MessageAnswer::kNo}, {31}, false},
        {"both, yes then yes", true, 0, {MessageAnswer::kYes, MessageAnswer::kYes}, {31, 33}, true},
        {"no questions", false, 1, {}, {}, true},
    };
    // The unit's log keeps growing over the cases, so the dumps are compared with a running total,
    // which ends at 4.
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Forget();
        Messages();
        host->GetPreferences()->SetWarnBeforeTransmit(c.warn);
        Global().SetParameter(Row(5), c.sysExFilter);
        // Queued before the press, because the boxes take their answers while the command runs.
        for (MessageAnswer answer : c.answers) boxes.Answer(answer);
        Press("BtnTransmit");
        EXPECT_EQ(Shown(), c.questions);
        if (c.sent) ++sent;
        EXPECT_EQ(CountSteps(UnitReceived(), "global-dump"), sent);
        const std::vector<int32_t> messages = Messages();
        EXPECT_EQ(Count(messages, CQ4470Host::kTransferStarting), c.sent ? 1 : 0);
        EXPECT_EQ(Count(messages, CQ4470Host::kGlobalDataLoaded), 0);
        EXPECT_FALSE(host->IsModified());
        EXPECT_FALSE(host->IsBusy());
    }
    sim->Stop();
    // The last case sends, so unit and document must agree although group 5 changed from case to
    // case.
    EXPECT_EQ(transfertest::Differences(Document(), sim->ReadMemory(), false, false, true), "");
}

TEST_F(GlobalCommands, WithoutGlobalDataTransmitEndsBeforeAnyQuestion)
{
    host->GetPreferences()->SetWarnBeforeTransmit(true);
    CQ4470GlobalLayer orphan;
    // A data set id with no global data behind it. The warning is on, so a transmit that got as
    // far as its questions would show a box.
    ASSERT_TRUE(orphan.Create(0, 0, 700, 81, window, host->GetDataSetId() + 100));
    orphan.TransmitGlobalData();
    orphan.ReceiveGlobalData();
    orphan.LoadGlobalData();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(backend.FileChoosers().empty());
    EXPECT_TRUE(Messages().empty());
    orphan.Destroy();
}

TEST_F(GlobalCommands, CommandsWaitWhileAnotherDialogRuns)
{
    // While this object holds the dialog flag, the commands must return without opening a box or a
    // file chooser.
    CQ4470DialogFlag other;
    ASSERT_TRUE(other.Begin());
    host->GetPreferences()->SetWarnBeforeTransmit(true);
    Press("BtnLoad");
    Press("BtnSave");
    Press("BtnTransmit");
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(backend.FileChoosers().empty());
}

}  // namespace
}  // namespace pagetest
