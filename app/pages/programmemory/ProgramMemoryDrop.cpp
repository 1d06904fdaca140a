#include "app/pages/programmemory/ProgramMemoryDrop.h"

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470ProgramMemorySet.h"

namespace programmemory {

namespace {

constexpr size_t kRecordedMemoryOffset = 4;

}  // namespace

MemoryDropAction ChooseMemoryDropAction(bool dragStartedOnThisPage, bool ctrlHeld)
{
    return dragStartedOnThisPage && !ctrlHeld ? MemoryDropAction::kSwap : MemoryDropAction::kCopy;
}

int32_t RecordedMemoryOfBlock(const void* block, size_t size)
{
    if (block == nullptr || size < kRecordedMemoryOffset + 4) return -1;
    return ReadLittleEndianInt32(static_cast<const uint8_t*>(block) + kRecordedMemoryOffset);
}

bool CopyBlockIntoMemory(CQ4470ProgramMemorySet& memories, int32_t target, const void* block, size_t size)
{
    CQ4470ProgramMemoryData* memory = memories.Get(target);
    if (memory == nullptr || !memory->IsBlockDataValid(block, size)) return false;
    return memory->SetClipboardBlock(block, size);
}

bool SwapBlockIntoMemory(CQ4470ProgramMemorySet& memories, int32_t target, const void* block, size_t size)
{
    CQ4470ProgramMemoryData* memory = memories.Get(target);
    if (memory == nullptr || !memory->IsBlockDataValid(block, size)) return false;
    const int32_t recorded = RecordedMemoryOfBlock(block, size);
    CQ4470ProgramMemoryData* source = memories.Get(recorded);
    if (source == nullptr) return false;
    // The source takes the target's old contents only now that the block is known good.
    if (source != memory) source->Copy(memory);
    return memory->SetClipboardBlock(block, size);
}

}  // namespace programmemory
