#pragma once

#include <cstddef>
#include <cstdint>

class CQ4470ProgramMemorySet;

// What a "ZT5P" block dropped on a memory button does to the eight memories. The block may come
// from another program or another editor, so it is checked before any memory changes.
namespace programmemory {

enum class MemoryDropAction { kCopy, kSwap };

// A drag from elsewhere copies, and so does one with Ctrl held; a drag started on this page
// without Ctrl swaps the two memories.
MemoryDropAction ChooseMemoryDropAction(bool dragStartedOnThisPage, bool ctrlHeld);

// The memory a block records (the one it was copied or dragged from), or -1 for a block too
// short to record one.
int32_t RecordedMemoryOfBlock(const void* block, size_t size);

// Memory `target` takes the block; false, with nothing changed, for a refused block or a
// target outside 0..7.
bool CopyBlockIntoMemory(CQ4470ProgramMemorySet& memories, int32_t target, const void* block, size_t size);

// Memory `target` takes the block and the memory the block records takes target's old
// contents. False, with every memory as it was, for a refused block, a target outside 0..7 or a
// recorded memory outside 0..7. A block recording the target itself is taken as it is.
bool SwapBlockIntoMemory(CQ4470ProgramMemorySet& memories, int32_t target, const void* block, size_t size);

}  // namespace programmemory
