/*
 * Presses the page's load, save, receive and transmit commands and checks what happens to the
 * eight program memories, the modified flag and the busy state. File tests answer the file chooser
 * in advance and compare dumps or file bytes; transfer tests talk to a simulated unit and are
 * skipped when it cannot be started. Loading and receiving mark the document when they succeed,
 * while saving, transmitting, cancelling and failing leave the flag alone. The answers to choosers
 * and message boxes must be set before the button is pressed, because the command runs during the
 * press.
 */
#include "app/pages/programmemory/ProgramMemoryControls.h"
#include "app/pages/programmemory/ProgramMemoryTexts.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "app/pages/support/PageFixture.h"
#include "controls/text/YmControlStaticText.h"
#include "device/data/Q4470ProgramCategories.h"
#include "framework/managers/YmStringTableSingleton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace programmemory;
using native::MessageAnswer;

// A file that cannot be opened gives an empty vector, so a check for "not empty" also proves that
// the file exists.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountSteps(const std::vector<std::string>& steps, const std::string& prefix)
{
    int count = 0;
    // rfind with start position 0 can match at the beginning alone, which makes this a test for
    // the prefix and not for a match further inside the step.
    for (const std::string& step : steps) count += step.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

class ProgramMemoryFiles : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page = ShowPage<CQ4470ProgramMemoryLayer>(CQ4470Host::kProgramMemoryPage);
        ASSERT_NE(page, nullptr);
        Messages();
    }
    // Finds the command's place in the table by its name and clicks 10 pixels inside it. A name
    // that is not in the table clicks nothing.
    void Press(const char* name)
    {
        for (const CommandSpec& command : kCommands) {
            if (std::string(command.name) == name) Click(command.x + 10, kCommandY + 10);
        }
    }
    std::vector<CQ4470ProgramMemoryData::Dump> Dumps()
    {
        std::vector<CQ4470ProgramMemoryData::Dump> dumps;
        for (int i = 0; i < 8; ++i) dumps.push_back(Document().GetProgramMemory(i)->GetDump());
        return dumps;
    }
    std::string NameText(int i)
    {
        auto* text = dynamic_cast<CYmControlStaticText*>(page->GetControlByName(kNameTexts[static_cast<size_t>(i)]));
        return text != nullptr ? text->GetText() : "";
    }
    // Fills the document directly, so the modified flag stays clear. The same seed gives the same
    // contents again.
    void FillMemories(uint32_t seed)
    {
        transfertest::FillDocument(Document(), seed, 0);
        // Programs the unit knows, so the names show them.
        for (int i = 0; i < 8; ++i) {
            ParameterAddress program;
            program.group = CQ4470ProgramMemoryData::kProgramRow;
            // Written after the general fill so that this value stands. The remainder keeps it
            // within 0 to 149: seed 5 and memory 4 give 35 + 44 = 79.
            Document().GetProgramMemory(i)->SetParameter(program, static_cast<int32_t>(seed * 7 + i * 11) % 150);
        }
    }

    CQ4470ProgramMemoryLayer* page = nullptr;
};

TEST_F(ProgramMemoryFiles, SaveThenLoadRoundTripsByteForByte)
{
    FillMemories(5);
    const auto saved = Dumps();
    const std::string path = dir.File("memories.t5p");
    backend.ChooseFile(path);
    Press(kSaveButton);
    ASSERT_FALSE(ReadBytes(path).empty());
    EXPECT_FALSE(host->IsModified());  // saving never marks the document
    EXPECT_FALSE(host->IsBusy());
    EXPECT_EQ(backend.FileChoosers().back().title, "Save ZT5+ Program Memory Data File");

    // Without this reset the memories would already equal the saved ones, and a load that did
    // nothing would pass.
    Document().ResetProgramMemories();
    backend.ChooseFile(path);
    Press(kLoadButton);
    EXPECT_EQ(Dumps(), saved);
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    const std::string shown = NameText(4);
    // Has the page fill its texts again; a name that changed here would mean the load had left an
    // old one on show.
    page->OnYmAddLayer(false);
    EXPECT_EQ(NameText(4), shown);  // the page showed the loaded memories already

    // Saving the loaded memories must give the same file again, which also covers what the dumps
    // may not contain.
    const std::string again = dir.File("again.t5p");
    backend.ChooseFile(again);
    Press(kSaveButton);
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(ProgramMemoryFiles, ADamagedOrCancelledLoadChangesNothing)
{
    FillMemories(9);
    const auto before = Dumps();
    const std::string names = NameText(2);
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;  // empty: the chooser is cancelled
        size_t messages;
    };
    std::vector<uint8_t> damaged(600, 0x5A);
    // An empty vector stands for a cancelled chooser, so the "empty file" row holds one byte. Both
    // bad files show one message box; cancelling shows none.
    const Row rows[] = {{"damaged", damaged, 1}, {"empty file", std::vector<uint8_t>{'P'}, 1}, {"cancelled", {}, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.Forget();
        if (row.bytes.empty()) backend.CancelFileChooser();
        else backend.ChooseFile(WriteFile("bad.t5p", row.bytes));
        Press(kLoadButton);
        EXPECT_EQ(boxes.Shown().size(), row.messages);
        EXPECT_EQ(Dumps(), before);
        EXPECT_FALSE(host->IsModified());
        EXPECT_FALSE(host->IsBusy());
        EXPECT_EQ(NameText(2), names);
        // Stricter than the flag itself: a load that set the flag and cleared it again would post
        // this message and fail.
        EXPECT_EQ(Count(Messages(), CQ4470Host::kModifiedChanged), 0);
    }
}

TEST_F(ProgramMemoryFiles, ReceiveTakesTheUnitsEightMemories)
{
    auto sim = StartUnit({"--seed", "11"});
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    Press(kReceiveButton);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    // The unit is stopped before its memory is read and compared; an empty text from the
    // comparison means no difference.
    sim->Stop();
    EXPECT_EQ(transfertest::Differences(Document(), sim->ReadMemory(), false, true, false), "");
    ParameterAddress program;
    program.group = CQ4470ProgramMemoryData::kProgramRow;
    for (int i = 0; i < 8; ++i) {
        const int32_t p = Document().GetProgramMemory(i)->GetParameter(program);
        // The page shows at most kNameCharacters characters of a name, so the expected name is cut
        // to the same length.
        EXPECT_EQ(NameText(i), FormatMemoryName(p, GetYmStringTable()).substr(0, kNameCharacters)) << i;
    }
}

TEST_F(ProgramMemoryFiles, ASilentUnitLeavesTheMemoriesAndTheFlag)
{
    auto sim = StartUnit({"--fault", "silence:program-request"});
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    // Gives the memories known contents that a failed receive could damage, without setting the
    // modified flag.
    FillMemories(3);
    const auto before = Dumps();
    Press(kReceiveButton);
    // One message box tells the user about the missing answer; the old memories stay complete,
    // with none of them partly replaced.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Dumps(), before);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
}

TEST_F(ProgramMemoryFiles, TransmitAsksWhenWarnedAndSendsTheEightMemories)
{
    auto sim = StartUnit();
    if (!sim) GTEST_SKIP() << "the simulated unit was not built";
    // answers holds the replies queued for the message boxes, and questions the numbers of the
    // boxes that must have appeared. Closing the question counts as no.
    struct Row {
        const char* what;
        bool warn;
        std::vector<MessageAnswer> answers;
        std::vector<int> questions;
        bool sent;
    };
    const Row rows[] = {
        {"warned, no", true, {MessageAnswer::kNo}, {30}, false},
        {"warned, closed", true, {MessageAnswer::kClosed}, {30}, false},
        {"warned, yes", true, {MessageAnswer::kYes}, {30}, true},
        {"not warned", false, {}, {}, true},
    };
    // A running total, because the log of received steps grows over all rows: it stays 0 for the
    // two refused rows, then reaches 8 and 16.
    int dumps = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.Forget();
        Messages();
        host->GetPreferences()->SetWarnBeforeTransmit(row.warn);
        for (MessageAnswer answer : row.answers) boxes.Answer(answer);
        // The seed depends on what was sent so far: 20 for the first three rows and 28 for the
        // last. The two transmissions therefore carry different contents, and the comparison at
        // the end can match only if the last one arrived.
        FillMemories(static_cast<uint32_t>(20 + dumps));
        Press(kTransmitButton);
        EXPECT_EQ(Shown(), row.questions);
        if (row.sent) dumps += 8;
        EXPECT_EQ(CountSteps(UnitReceived(), "program-dump"), dumps);
        EXPECT_EQ(Count(Messages(), CQ4470Host::kTransferStarting), row.sent ? 1 : 0);
        EXPECT_FALSE(host->IsModified());
        EXPECT_FALSE(host->IsBusy());
    }
    sim->Stop();
    EXPECT_EQ(transfertest::Differences(Document(), sim->ReadMemory(), false, true, false), "");
}

}  // namespace
}  // namespace pagetest
