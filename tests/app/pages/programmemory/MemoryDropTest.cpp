/*
 * Checks the rules for dropping a program memory block on one of eight memories: whether the drop
 * swaps or copies, what each does, and which blocks are refused. A block carries the index of the
 * memory it came from; a swap needs that index to find the other side, a copy ignores it. The
 * tests take dumps of the whole set before and after, so a change to a memory that was not
 * involved shows as well.
 */
#include "app/pages/programmemory/ProgramMemoryDrop.h"
#include "device/data/Q4470ProgramMemorySet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace programmemory;

// Holds a plain memory set with no page or window, so the drop functions are tested on data alone.
class MemoryDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 8; ++i) {
            CQ4470ProgramMemoryData::Dump dump{};
            // The cast wraps at 256. Memory 2 starts with 62, 63 and so on, and no two memories
            // have the same byte at the same offset, so a mixed-up dump cannot go unnoticed.
            for (size_t b = 0; b < dump.size(); ++b) dump[b] = static_cast<uint8_t>(i * 31 + b);
            memories.Get(i)->SetBlock(dump.data());
        }
    }
    // The recorded index is separate from the memory that supplies the content, so a test can
    // build a block that names a different source or one outside the set.
    std::vector<uint8_t> BlockOf(int memory, int32_t recorded)
    {
        std::vector<uint8_t> block(CQ4470ProgramMemoryData::kClipboardSize);
        EXPECT_TRUE(memories.Get(memory)->GetClipboardBlock(block.data(), block.size(), recorded));
        return block;
    }
    std::vector<CQ4470ProgramMemoryData::Dump> Dumps() const
    {
        std::vector<CQ4470ProgramMemoryData::Dump> dumps;
        for (int i = 0; i < 8; ++i) dumps.push_back(memories.Get(i)->GetDump());
        return dumps;
    }

    CQ4470ProgramMemorySet memories;
};

// A swap needs both conditions: the drag started in the same place and Ctrl is up. The other three
// combinations copy.
TEST_F(MemoryDrop, TheActionFollowsWhereTheDragStartedAndCtrl)
{
    EXPECT_EQ(ChooseMemoryDropAction(true, false), MemoryDropAction::kSwap);
    EXPECT_EQ(ChooseMemoryDropAction(true, true), MemoryDropAction::kCopy);
    EXPECT_EQ(ChooseMemoryDropAction(false, false), MemoryDropAction::kCopy);
    EXPECT_EQ(ChooseMemoryDropAction(false, true), MemoryDropAction::kCopy);
}

TEST_F(MemoryDrop, ASwapTradesTheTwoMemories)
{
    const auto before = Dumps();
    const std::vector<uint8_t> block = BlockOf(2, 2);
    ASSERT_TRUE(SwapBlockIntoMemory(memories, 5, block.data(), block.size()));
    EXPECT_EQ(memories.Get(5)->GetDump(), before[2]);
    EXPECT_EQ(memories.Get(2)->GetDump(), before[5]);
    for (int i : {0, 1, 3, 4, 6, 7}) {
        EXPECT_EQ(memories.Get(i)->GetDump(), before[static_cast<size_t>(i)]) << i;
    }
}

// A block that fails its checks, or records no memory of the set, changes no memory at all: the
// source is never overwritten before the block is known good.
TEST_F(MemoryDrop, RefusedBlocksChangeNoMemory)
{
    struct Row {
        const char* what;
        int32_t recorded;
        int cut;   // bytes left; 0 whole
        char tag;  // replaces the first tag byte; 0 keeps it
        int32_t target;
        bool swapOk;
        bool copyOk;
    };
    // The first three rows hold good content with a source outside 0 to 7: a swap has no memory to
    // trade with and refuses, while a copy goes ahead. In the other rows the block or the target
    // is bad, and both refuse.
    const Row rows[] = {
        {"recorded -1", -1, 0, 0, 5, false, true},
        {"recorded 8", 8, 0, 0, 5, false, true},
        {"recorded huge", 100000, 0, 0, 5, false, true},
        {"short", 2, 300, 0, 5, false, false},
        {"too short for the index", 2, 6, 0, 5, false, false},
        {"foreign tag", 2, 0, 'Y', 5, false, false},
        {"target outside", 2, 0, 0, 8, false, false},
        {"target negative", 2, 0, 0, -1, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Refills the memories for each row, because a row whose copy succeeds leaves memory 5
        // overwritten.
        SetUp();
        const auto before = Dumps();
        std::vector<uint8_t> block = BlockOf(2, row.recorded);
        if (row.cut > 0) block.resize(static_cast<size_t>(row.cut));
        if (row.tag != 0) block[0] = static_cast<uint8_t>(row.tag);
        // The swap comes first, while the set is untouched. As each swap here must fail without a
        // change, the copy that follows still starts from the same data.
        EXPECT_EQ(SwapBlockIntoMemory(memories, row.target, block.data(), block.size()), row.swapOk);
        EXPECT_EQ(Dumps(), before);
        EXPECT_EQ(CopyBlockIntoMemory(memories, row.target, block.data(), block.size()), row.copyOk);
        if (row.copyOk) {
            EXPECT_EQ(memories.Get(row.target)->GetDump(), before[2]);
        } else {
            EXPECT_EQ(Dumps(), before);
        }
    }
    // A null block gives -1 even with a length that claims data.
    EXPECT_EQ(RecordedMemoryOfBlock(nullptr, 100), -1);
}

// Source and target are both memory 3. The swap reports success and leaves the whole set as it
// was.
TEST_F(MemoryDrop, ABlockRecordingTheTargetItselfIsTakenAsItIs)
{
    const auto before = Dumps();
    const std::vector<uint8_t> block = BlockOf(3, 3);
    EXPECT_TRUE(SwapBlockIntoMemory(memories, 3, block.data(), block.size()));
    EXPECT_EQ(Dumps(), before);
}

}  // namespace
