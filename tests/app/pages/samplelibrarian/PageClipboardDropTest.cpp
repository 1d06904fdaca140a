/*
 * Drives the sample page through the clipboard commands, drags between bank buttons, and data or
 * files dropped from outside. Each test starts with four banks carrying distinct marks and
 * lengths, so the marks alone show which bank moved where. Drags are scripted through the headless
 * drag service, and the message loop must then be run with Deliver before results that arrive
 * later can be checked. Refused input is checked by one shared test: all four marks and the
 * modified flag are as they were at the start.
 */
#include "PageFixture.h"

#include "app/host/Q4470DialogFlag.h"
#include "device/bytes/ByteOrder.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "platform/VokClipboard.h"
#include "support/UnwrittenFifo.h"

#include <limits>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace samplelibrarian;
using Point = native::HeadlessDragService::Point;

constexpr const char* kSampleTarget = "ZT5-SampleData";

class PageClipboardDrop : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before the banks are touched.
        if (HasFatalFailure()) return;
        // Bank 0 gets mark 1000 and 4800 frames, bank 3 gets mark 1003 and 19200 frames, so a swap
        // or copy shows in both mark and length.
        for (int32_t bank = 0; bank < 4; ++bank) Fill(bank, 1000 + bank, 4800 * (bank + 1));
        // Filling may not count as a change: ExpectUntouched relies on the flag starting out
        // false.
        host->SetModified(false);
    }
    uint32_t Format() const { return static_cast<uint32_t>(GetYmClipboardType("SampleData")); }
    void PutOnClipboard(const std::vector<uint8_t>& block)
    {
        CVokClipboard board;
        ASSERT_TRUE(board.Open());
        ASSERT_TRUE(board.SetData(Format(), block.data(), static_cast<uint32_t>(block.size())));
        board.Close();
    }
    std::vector<uint8_t> FromClipboard()
    {
        CVokClipboard board;
        EXPECT_TRUE(board.Open());
        // The size is asked first to allocate the buffer; without data in this format the result
        // is an empty vector and no read is tried.
        std::vector<uint8_t> block(board.GetDataSize(Format()));
        if (!block.empty()) {
            EXPECT_TRUE(board.GetData(Format(), block.data(), static_cast<uint32_t>(block.size())));
        }
        board.Close();
        return block;
    }
    void ExpectMarks(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        EXPECT_EQ(Mark(0), a);
        EXPECT_EQ(Mark(1), b);
        EXPECT_EQ(Mark(2), c);
        EXPECT_EQ(Mark(3), d);
    }
    void ExpectUntouched()
    {
        ExpectMarks(1000, 1001, 1002, 1003);
        EXPECT_FALSE(host->IsModified());
    }
    // A press on a bank button and a move far enough to start its drag, which the script
    // drops on the target button.
    void DragBank(const char* from, const char* onto, uint32_t modifiers)
    {
        // The answer has to be scripted before the mouse moves, because the drag starts, runs and
        // ends inside the move that follows the press.
        drags.AnswerDragOntoWindow(MainNative(), {PointOf(onto)}, modifiers);
        const Point start = PointOf(from);
        MainNative().MouseMove(start.x, start.y);
        MainNative().MouseDown(native::MouseButton::kLeft, start.x, start.y);
        Pump();
        MainNative().MouseMove(start.x + 10, start.y + 4);
        Pump();
        MainNative().MouseUp(native::MouseButton::kLeft, start.x + 10, start.y + 4);
        Deliver();
        clock.Advance(1000);
    }
    // Damaged copies of a good block, as another program might offer them.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> ForeignBlocks()
    {
        // Each entry below starts from this one good block and spoils one aspect of it, so a block
        // that gets through points at the check that let it pass. The text in each pair names the
        // case in the failure trace.
        const std::vector<uint8_t> good = BlockOf(0, 0);
        auto damaged = [&](size_t offset, int32_t value) {
            std::vector<uint8_t> block = good;
            WriteLittleEndianInt32(block.data() + offset, value);
            return block;
        };
        auto withTempo = [&](double tempo) {
            std::vector<uint8_t> block = good;
            WriteLittleEndianDouble(block.data() + 64, tempo);
            return block;
        };
        // The full capacity announced, 1,000 frames carried and counted as the PCM size.
        std::vector<uint8_t> cut(good.begin(), good.begin() + 112 + 1000 * 4);
        // The count at offset 100 becomes 4000, matching the 4000 bytes that follow the first 112.
        // The block is thus consistent about its PCM size and can be refused only for carrying
        // fewer frames than its capacity.
        WriteLittleEndianInt32(cut.data() + 100, 1000 * 4);
        return {
            {"short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
            {"wrong tag", damaged(0, 0x50355A54)},  // "ZT5P"
            {"rate", damaged(12, 22050)},
            {"capacity", damaged(24, 4800)},
            {"PCM size beyond the block", damaged(100, 0x7FFFFF00)},
            {"1,000 of 671,744 frames", cut},
            {"sample bytes", damaged(96, 7)},
            {"NaN tempo", withTempo(std::numeric_limits<double>::quiet_NaN())},
            {"tempo 500", withTempo(500.0)},
            {"beat index 99", damaged(72, 99)},
            {"level -5", damaged(76, -5)},
            {"tempo mode 3", damaged(28, 3)},
        };
    }
};

TEST_F(PageClipboardDrop, CopyAndPasteMoveABankThroughTheClipboard)
{
    host->SetSampleBank(0);
    host->CmdCopy();
    EXPECT_EQ(FromClipboard(), BlockOf(0, 0));
    EXPECT_FALSE(host->IsModified());
    Click("BtnSampleBankC");
    host->CmdPaste();
    ExpectMarks(1000, 1001, 1000, 1003);
    // Bank 2 held 14400 frames before, so 4800 proves that the length came along with the
    // contents.
    EXPECT_EQ(Bank(2).GetSampleFrames(), 4800);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(PageClipboardDrop, CutAndClearEmptyTheBankWithoutAQuestion)
{
    host->SetSampleBank(1);
    host->CmdCut();
    EXPECT_EQ(FromClipboard().size(), BlockOf(0, 0).size());
    EXPECT_EQ(Bank(1).GetSampleFrames(), 0);
    EXPECT_TRUE(host->IsModified());
    // Reset so that the later check shows CmdClear itself setting the flag, not the cut before it.
    host->SetModified(false);
    host->SetSampleBank(3);
    host->CmdClear();
    EXPECT_EQ(Bank(3).GetSampleFrames(), 0);
    EXPECT_EQ(Mark(3), 0);
    EXPECT_TRUE(host->IsModified());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PageClipboardDrop, ForeignBlocksOnTheClipboardChangeNothing)
{
    // The page is not rebuilt between blocks; checking after each paste ties a change to the block
    // that caused it.
    for (const auto& [what, block] : ForeignBlocks()) {
        PutOnClipboard(block);
        host->CmdPaste();
        SCOPED_TRACE(what);
        ExpectUntouched();
    }
}

TEST_F(PageClipboardDrop, CutPasteAndClearWaitWhileTheHostIsBusy)
{
    // The block is a valid one, so only the busy state can hold back the paste. With bank 0
    // current, a paste that went through would change its mark from 1000 to 1003.
    PutOnClipboard(BlockOf(3, 3));
    host->SetBusy(true);
    host->CmdPaste();
    host->CmdCut();
    host->CmdClear();
    host->SetBusy(false);
    ExpectUntouched();
}

TEST_F(PageClipboardDrop, ABlockFromAnotherProgramCopiesIntoTheBankAndSelectsIt)
{
    const std::vector<uint8_t> block = BlockOf(3, 3);
    // Unlike a drag between the page's own banks, Ctrl makes no difference here: both passes
    // expect bank 1 to become 1003 while bank 3 keeps its contents.
    for (uint32_t modifiers : {0u, kCtrl}) {
        const int effect =
            drags.DragIn(MainNative(), {{kSampleTarget, block}}, {PointOf("BtnSampleBankB")}, modifiers);
        Deliver();
        EXPECT_EQ(effect, 2);
        ExpectMarks(1000, 1003, 1002, 1003);
        EXPECT_EQ(host->GetSampleBank(), 1);
        EXPECT_EQ(Value("BtnSampleBankB"), 1);
        EXPECT_TRUE(host->IsModified());
        // The fixture is rebuilt by hand so that the second modifier meets fresh banks. The order
        // matters, and SetUp also runs after the last pass, which leaves a complete fixture for
        // the TearDown that googletest calls itself. The block is a vector of its own and outlives
        // the rebuild.
        TearDown();
        SetUp();
    }
}

TEST_F(PageClipboardDrop, ForeignBlocksDroppedChangeNothingAndAreNotReportedAsTaken)
{
    for (const auto& [what, block] : ForeignBlocks()) {
        SCOPED_TRACE(what);
        const int effect = drags.DragIn(MainNative(), {{kSampleTarget, block}}, {PointOf("BtnSampleBankC")}, 0);
        Deliver();
        // Effect 0 tells the drag's source that nothing was taken, so it has no reason to treat
        // its data as moved.
        EXPECT_EQ(effect, 0);
        ExpectUntouched();
        EXPECT_EQ(host->GetSampleBank(), 0);
    }
}

TEST_F(PageClipboardDrop, ABankDraggedOntoAnotherSwapsThemAndWithCtrlCopies)
{
    DragBank("BtnSampleBankA", "BtnSampleBankC", 0);
    // A plain drag swaps: 1000 goes to bank 2 and 1002 comes back to bank 0, along with its 14400
    // frames. The target becomes the current bank.
    ExpectMarks(1002, 1001, 1000, 1003);
    EXPECT_EQ(Bank(0).GetSampleFrames(), 3 * 4800);
    EXPECT_EQ(host->GetSampleBank(), 2);
    EXPECT_EQ(Value("BtnSampleBankC"), 1);
    EXPECT_EQ(Value("BtnSampleBankA"), 0);
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(drags.DragsRun(), 1);
    EXPECT_TRUE(drags.LastHadImage());
    EXPECT_EQ(drags.LastImage().width, 150);
    EXPECT_EQ(drags.LastImage().height, 46);

    host->SetModified(false);
    DragBank("BtnSampleBankD", "BtnSampleBankB", kCtrl);
    // With Ctrl the source stays: bank 1 turns from 1001 to 1003 and bank 3 still holds 1003.
    // Banks 0 and 2 show the result of the earlier swap.
    ExpectMarks(1002, 1003, 1000, 1003);
    EXPECT_EQ(host->GetSampleBank(), 1);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(PageClipboardDrop, AfterADragTheNextClickSelectsItsBank)
{
    // The drag's release went elsewhere: the flag it left does not swallow the next click.
    drags.AnswerDragCancelled();
    const Point start = PointOf("BtnSampleBankB");
    MainNative().MouseMove(start.x, start.y);
    MainNative().MouseDown(native::MouseButton::kLeft, start.x, start.y);
    Pump();
    MainNative().MouseMove(start.x + 12, start.y);
    Pump();
    MainNative().MouseUp(native::MouseButton::kLeft, 650, 87 + 420);
    Deliver();
    clock.Advance(1000);
    // A cancelled drag must not count as a click on B, so the selection is still the initial bank;
    // the real click that follows then has something to change.
    EXPECT_EQ(host->GetSampleBank(), 0);
    Click("BtnSampleBankB");
    EXPECT_EQ(host->GetSampleBank(), 1);
}

TEST_F(PageClipboardDrop, ADroppedWaveFileImportsAfterTheDragIntoTheBankItFell)
{
    const std::string path = WaveFile("loop.wav", 960);
    const int effect = drags.DragFilesIn(MainNative(), {path}, {PointOf("BtnSampleBankB")}, 0);
    EXPECT_EQ(effect, 2);
    EXPECT_EQ(Mark(1), 1001);  // not yet: the import waits for the message loop
    Deliver();
    EXPECT_EQ(Bank(1).GetSampleFrames(), 960);
    EXPECT_EQ(host->GetSampleBank(), 1);
    EXPECT_EQ(Value("BtnSampleBankB"), 1);
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(page->IsImportPending());
    EXPECT_EQ(Mark(0), 1000);
}

// The drop point lies on no bank button, so the target falls back to the host's current bank. Bank
// 3 is chosen because it differs from the initial bank 0.
TEST_F(PageClipboardDrop, AFileDroppedOnThePageImportsIntoTheCurrentBank)
{
    host->SetSampleBank(3);
    const std::string path = WaveFile("loop.wav", 480);
    EXPECT_EQ(drags.DragFilesIn(MainNative(), {path}, {{650, 87 + 420}}, 0), 2);
    Deliver();
    EXPECT_EQ(Bank(3).GetSampleFrames(), 480);
    EXPECT_EQ(Mark(2), 1002);
}

TEST_F(PageClipboardDrop, NoDropWhileADialogRunsOrTheHostIsBusy)
{
    const std::string path = WaveFile("loop.wav", 480);
    {
        // The flag object lives only in this block, and Deliver runs inside it, so an import that
        // was queued in spite of the dialog would still show. The second half then tests the busy
        // state alone.
        CQ4470DialogFlag preferences;  // as while the Preferences dialog is open
        ASSERT_TRUE(preferences.Begin());
        drags.DragFilesIn(MainNative(), {path}, {PointOf("BtnSampleBankB")}, 0);
        Deliver();
    }
    host->SetBusy(true);
    drags.DragIn(MainNative(), {{kSampleTarget, BlockOf(3, 3)}}, {PointOf("BtnSampleBankB")}, 0);
    Deliver();
    host->SetBusy(false);
    // One check serves both drops: either one going through would change the mark of bank 1 and
    // set the modified flag.
    ExpectUntouched();
}

TEST_F(PageClipboardDrop, ADroppedFileThatIsDamagedShowsItsMessageAndLeavesTheBank)
{
    const std::string path = WriteFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    drags.DragFilesIn(MainNative(), {path}, {PointOf("BtnSampleBankD")}, 0);
    Deliver();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    ExpectUntouched();
}

// A dropped file that cannot be opened, a named pipe among them, is told once and changes no
// bank; the pipe is refused at once, so the window keeps answering.
TEST_F(PageClipboardDrop, ADroppedFileThatCannotBeOpenedIsToldAndThePageKeepsAnswering)
{
    // The name ends in .wav so that the pipe gets past the check of the file type. Opening a pipe
    // for reading normally blocks until a writer appears, and none does here, which would freeze
    // the window.
    UnwrittenFifo fifo(dir.File("song.wav"));
    ASSERT_TRUE(fifo.Created());
    const std::string gone = dir.File("gone.aif");
    for (const std::string& path : {fifo.Path(), gone}) {
        boxes.Forget();
        // The drop is reported as taken even for a file that does not exist, since the file is
        // opened only later, when the loop runs the import.
        EXPECT_EQ(drags.DragFilesIn(MainNative(), {path}, {PointOf("BtnSampleBankB")}, 0), 2) << path;
        EXPECT_TRUE(LoopAnswersWithin(std::chrono::seconds(5))) << path;
        EXPECT_FALSE(fifo.ReleasedABlockedReader()) << path;
        ASSERT_EQ(boxes.Shown().size(), 1u) << path;
        EXPECT_EQ(boxes.Shown().front().text, "Failed to open the file.") << path;
        ExpectUntouched();
        EXPECT_EQ(host->GetSampleBank(), 0) << path;
        EXPECT_FALSE(page->IsImportPending()) << path;
        EXPECT_FALSE(host->IsBusy()) << path;
    }
}

TEST_F(PageClipboardDrop, AFileWithoutASampleTypeIsNotTaken)
{
    const std::string path = WriteFile("notes.txt", {'x'});
    // Effect 0, where files with a sample extension give 2: the type is judged during the drag,
    // before any import is queued.
    EXPECT_EQ(drags.DragFilesIn(MainNative(), {path}, {PointOf("BtnSampleBankB")}, 0), 0);
    Deliver();
    ExpectUntouched();
}

}  // namespace
}  // namespace pagetest
