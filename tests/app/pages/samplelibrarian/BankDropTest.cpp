/*
 * Checks how a sample block dropped on a bank changes the document, and how dropped files are
 * picked and held for import. The fixture marks four banks, writes one of them into clipboard
 * bytes and hands these to SwapBlockIntoBank or CopyBlockIntoBank, then reads the marks of all
 * four banks again. The bank number recorded in the block decides whether a swap exchanges two
 * banks or falls back to a copy. The later tests feed CQ4470SampleBankDrop with made-up received
 * items, which it classifies and searches, and follow a path from RememberFile to TakeFile.
 */
#include "app/pages/samplelibrarian/SampleBankDrop.h"

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"
#include "platform/dragdrop/VokDragData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace samplelibrarian;

namespace {

// A document whose banks are told apart by their first sample and their tempo.
class BankDropTest : public ::testing::Test {
protected:
    // Also called from a test body to put the marks back between rounds, so it has to work on
    // banks that already hold changed data; Reset comes first for that reason.
    void SetUp() override
    {
        for (int32_t bank = 0; bank < 4; ++bank) {
            CQ4470SampleData* sample = Bank(bank);
            sample->Reset();
            sample->SetSampleFrames(1000);
            sample->SetSample(0, 0, 1000 + bank);
            sample->SetTempo(100.0 + bank);
        }
    }

    CQ4470SampleData* Bank(int32_t bank) { return m_document.GetSampleData(bank); }
    int32_t Mark(int32_t bank) { return Bank(bank)->GetSample(0, 0); }

    // The recorded bank is passed apart from the source, so a block can hold bank 0's audio and
    // still claim to come from bank 99. EXPECT is used because gtest's ASSERT macros return void
    // and do not compile in a function that returns a value.
    std::vector<uint8_t> BlockOf(int32_t bank, int32_t recordedBank)
    {
        std::vector<uint8_t> block(Bank(bank)->GetClipboardSize());
        EXPECT_TRUE(Bank(bank)->GetClipboardBlock(block.data(), block.size(), recordedBank));
        return block;
    }

    // Takes the expected mark of banks 0 to 3 in order. Checking all four also catches a write
    // into a bank that was not part of the drop.
    void ExpectMarks(int32_t a, int32_t b, int32_t c, int32_t d)
    {
        EXPECT_EQ(Mark(0), a);
        EXPECT_EQ(Mark(1), b);
        EXPECT_EQ(Mark(2), c);
        EXPECT_EQ(Mark(3), d);
    }

    CQ4470AllData m_document;
};

}  // namespace

// The first argument says whether the drag began on this page, the second whether Ctrl is held.
// Only one of the four combinations swaps.
TEST(BankDropAction, SwapsOnlyForADragOfThisPageWithoutCtrl)
{
    EXPECT_EQ(ChooseBankDropAction(true, false), BankDropAction::kSwap);
    EXPECT_EQ(ChooseBankDropAction(true, true), BankDropAction::kCopy);
    EXPECT_EQ(ChooseBankDropAction(false, false), BankDropAction::kCopy);
    EXPECT_EQ(ChooseBankDropAction(false, true), BankDropAction::kCopy);
}

TEST_F(BankDropTest, SwapExchangesTheRecordedBankAndTheTarget)
{
    std::vector<uint8_t> block = BlockOf(0, 0);
    ASSERT_TRUE(SwapBlockIntoBank(m_document, 2, block.data(), block.size()));
    // Bank 0's block lands in bank 2 and bank 2's old content goes to bank 0, so marks 1000 and
    // 1002 change places. The tempos below show that the settings travel with the audio.
    ExpectMarks(1002, 1001, 1000, 1003);
    EXPECT_DOUBLE_EQ(Bank(0)->GetTempo(), 102.0);
    EXPECT_DOUBLE_EQ(Bank(2)->GetTempo(), 100.0);
}

TEST_F(BankDropTest, CopyLeavesTheSourceBank)
{
    std::vector<uint8_t> block = BlockOf(0, 0);
    ASSERT_TRUE(CopyBlockIntoBank(m_document, 2, block.data(), block.size()));
    ExpectMarks(1000, 1001, 1000, 1003);
}

TEST_F(BankDropTest, SwapWithARecordedBankOutsideTheSetOrTheTargetItselfCopies)
{
    // -1, 4 and 99 name no bank of the set 0 to 3, and 2 is the target itself. In these cases
    // there is no second bank to exchange with, so the call still succeeds but bank 0 keeps its
    // mark.
    for (int32_t recorded : {-1, 4, 99, 2}) {
        // The round before left mark 1000 in bank 2; without a fresh start the next copy would
        // pass even if it did nothing.
        SetUp();
        std::vector<uint8_t> block = BlockOf(0, recorded);
        ASSERT_TRUE(SwapBlockIntoBank(m_document, 2, block.data(), block.size())) << recorded;
        ExpectMarks(1000, 1001, 1000, 1003);
    }
}

TEST_F(BankDropTest, ARefusedBlockChangesNoBank)
{
    std::vector<uint8_t> good = BlockOf(0, 0);
    struct Damage {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Each row overwrites one 32-bit field of an otherwise good block. The last size is only 15
    // below the int32 maximum, so adding an offset to it in signed 32-bit arithmetic would
    // overflow.
    const Damage damages[] = {
        {"tag", 0, 0x12345678}, {"channels", 8, 1}, {"rate", 12, 22050}, {"capacity", 24, 1000},
        {"pcm size beyond the block", 100, 0x7FFFFFF0},
    };
    for (const Damage& damage : damages) {
        // Starts again from the good block, so that a refusal comes from this row's field and not
        // from earlier damage.
        std::vector<uint8_t> block = good;
        WriteLittleEndianInt32(block.data() + damage.offset, damage.value);
        EXPECT_FALSE(SwapBlockIntoBank(m_document, 2, block.data(), block.size())) << damage.what;
        EXPECT_FALSE(CopyBlockIntoBank(m_document, 2, block.data(), block.size())) << damage.what;
        ExpectMarks(1000, 1001, 1002, 1003);
    }
    // 60 bytes end before the size field at offset 100, so the block is refused though its bytes
    // are good.
    EXPECT_FALSE(SwapBlockIntoBank(m_document, 2, good.data(), 60));  // short
    EXPECT_FALSE(SwapBlockIntoBank(m_document, 2, nullptr, 0));
    ExpectMarks(1000, 1001, 1002, 1003);
}

TEST_F(BankDropTest, ATargetOutsideTheBanksChangesNothing)
{
    std::vector<uint8_t> block = BlockOf(0, 0);
    // 4 is one past the last bank and -1 is before the first, so both ends of the range are tried.
    EXPECT_FALSE(SwapBlockIntoBank(m_document, 4, block.data(), block.size()));
    EXPECT_FALSE(CopyBlockIntoBank(m_document, -1, block.data(), block.size()));
    ExpectMarks(1000, 1001, 1002, 1003);
}

TEST(RecordedBank, ReadsTheSecondFieldOfTheBlock)
{
    CQ4470SampleData sample;
    sample.Reset();
    std::vector<uint8_t> block(sample.GetClipboardSize());
    ASSERT_TRUE(sample.GetClipboardBlock(block.data(), block.size(), 3));
    EXPECT_EQ(RecordedBankOfBlock(block.data(), block.size()), 3);
    // The second field covers bytes 4 to 7, so 8 bytes are the least that can hold it; with 7 the
    // answer is -1, the value for no bank.
    EXPECT_EQ(RecordedBankOfBlock(block.data(), 7), -1);
    EXPECT_EQ(RecordedBankOfBlock(nullptr, 100), -1);
}

namespace {

// A drop received from another program: files of these paths (an empty path is a file item
// without one).
class ReceivedFiles {
public:
    explicit ReceivedFiles(std::initializer_list<const char*> paths)
    {
        std::vector<native::DragItem> items;
        for (const char* path : paths) {
            native::DragItem item;
            item.format = static_cast<native::ClipboardFormat>(CQ4470SampleBankDrop::kFileListFormat);
            item.path = path;
            // The index is taken before the push, so items are numbered from 0 in the order of the
            // paths.
            item.index = static_cast<int32_t>(items.size());
            items.push_back(item);
        }
        m_data.BeginReceived(items);
    }
    const CVokDragData& Data() const { return m_data; }

private:
    CVokDragData m_data;
};

}  // namespace

TEST(SampleBankDrop, TheFirstFileOfASampleTypeIsTheOneDropped)
{
    // The search goes in list order. Without compressed audio it passes the text file, the item
    // without a path and the mp3, and stops at Beat.WAV, whose capitals do not matter; with
    // compressed audio it stops at the mp3 before it.
    const ReceivedFiles files{"/home/u/notes.txt", "", "/home/u/loop.mp3", "/home/u/Beat.WAV", "/home/u/b.aif"};
    const CVokDragItem* plain = CQ4470SampleBankDrop::FindSampleFile(&files.Data(), false);
    ASSERT_NE(plain, nullptr);
    EXPECT_STREQ(plain->path, "/home/u/Beat.WAV");
    // Compressed audio counts only where it can be imported.
    const CVokDragItem* compressed = CQ4470SampleBankDrop::FindSampleFile(&files.Data(), true);
    ASSERT_NE(compressed, nullptr);
    EXPECT_STREQ(compressed->path, "/home/u/loop.mp3");
    EXPECT_EQ(CQ4470SampleBankDrop::Classify(&files.Data(), false), kDropSampleFile);

    // Only the mp3 can match here, so the same drag is nothing or a sample file depending on the
    // flag alone.
    const ReceivedFiles others{"/home/u/notes.txt", "/home/u/loop.mp3", ""};
    EXPECT_EQ(CQ4470SampleBankDrop::FindSampleFile(&others.Data(), false), nullptr);
    EXPECT_EQ(CQ4470SampleBankDrop::Classify(&others.Data(), false), kDropNothing);
    EXPECT_EQ(CQ4470SampleBankDrop::Classify(&others.Data(), true), kDropSampleFile);
    EXPECT_EQ(CQ4470SampleBankDrop::Classify(nullptr, true), kDropNothing);
    EXPECT_EQ(CQ4470SampleBankDrop::FindSampleFile(nullptr, true), nullptr);
}

TEST(SampleBankDrop, ABlockMovesUnlessCtrlIsHeldAndAFileCopies)
{
    struct Case {
        DropKind kind;
        bool ctrl;
        int effect;
    };
    // The effect depends on the kind and Ctrl only. A block without Ctrl therefore reports a move,
    // while ActionFor below still answers copy when the drag did not start on the page.
    const Case cases[] = {
        {kDropSampleBlock, false, CQ4470SampleBankDrop::kEffectMove},
        {kDropSampleBlock, true, CQ4470SampleBankDrop::kEffectCopy},
        {kDropSampleFile, false, CQ4470SampleBankDrop::kEffectCopy},
        {kDropSampleFile, true, CQ4470SampleBankDrop::kEffectCopy},
        {kDropNothing, false, CQ4470SampleBankDrop::kEffectNone},
        {kDropNothing, true, CQ4470SampleBankDrop::kEffectNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CQ4470SampleBankDrop::EffectOver(c.kind, c.ctrl), c.effect) << c.kind << " " << c.ctrl;
    }
    // No drag of the page runs: every block is copied.
    const CQ4470SampleBankDrop drop;
    EXPECT_FALSE(drop.IsDragFromPage());
    EXPECT_EQ(drop.ActionFor(false), BankDropAction::kCopy);
}

TEST(SampleBankDrop, ADroppedFileWaitsWholeUntilItIsTakenOnce)
{
    CQ4470SampleBankDrop drop;
    const ReceivedFiles none{"/home/u/notes.txt"};
    EXPECT_FALSE(drop.RememberFile(&none.Data(), true));
    EXPECT_FALSE(drop.IsImportPending());
    EXPECT_FALSE(drop.TakeFile().has_value());

    // The path is 8 + 900 + 4 = 912 characters long, so storage in a short fixed buffer would cut
    // it and fail the comparison below.
    const std::string longPath = "/home/u/" + std::string(900, 'a') + ".wav";
    const ReceivedFiles files{"/home/u/first.aiff", longPath.c_str()};
    ASSERT_TRUE(drop.RememberFile(&files.Data(), false));
    EXPECT_TRUE(drop.IsImportPending());
    // Both files are of a sample type; the first one is kept.
    EXPECT_EQ(drop.GetImportPath(), "/home/u/first.aiff");

    // A second drop before the first was taken replaces the waiting path. Taking it clears the
    // pending state, so the second TakeFile returns no value.
    const ReceivedFiles later{longPath.c_str()};
    ASSERT_TRUE(drop.RememberFile(&later.Data(), false));
    EXPECT_EQ(drop.TakeFile(), longPath);
    EXPECT_FALSE(drop.IsImportPending());
    EXPECT_FALSE(drop.TakeFile().has_value());
}
