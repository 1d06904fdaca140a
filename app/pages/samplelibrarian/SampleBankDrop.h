#pragma once

#include <cstddef>
#include <cstdint>

class CQ4470AllData;

// What a "ZT5S" block dropped on a bank button does to the document's banks. The block may come
// from another program or another editor: it is first taken into a temporary bank with the
// device layer's full check, so a refused block changes no bank.
namespace samplelibrarian {

enum class BankDropAction { kCopy, kSwap };

// A drag from another window or program copies, and so does one with Ctrl held; a drag started
// on this page without Ctrl swaps the two banks.
BankDropAction ChooseBankDropAction(bool dragStartedOnThisPage, bool ctrlHeld);

// The bank recorded in a block (the bank it was copied or dragged from), or -1 for a block too
// short to record one.
int32_t RecordedBankOfBlock(const void* block, size_t size);

// Bank `target` takes the block; false (nothing changed) when the block is refused or the bank
// does not exist.
bool CopyBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size);

// Bank `target` takes the block and the bank the block records gets target's old sample; a
// recorded bank outside 0..3, or target itself, makes it a copy. False, with every bank as it
// was, when the block is refused or the target does not exist.
bool SwapBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size);

}  // namespace samplelibrarian
