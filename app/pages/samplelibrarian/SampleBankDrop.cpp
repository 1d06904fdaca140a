#include "app/pages/samplelibrarian/SampleBankDrop.h"

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"

namespace samplelibrarian {

namespace {

// The block's second field: the bank it was taken from, little-endian.
constexpr size_t kRecordedBankOffset = 4;

// The block in a bank of its own, or false when the device layer refuses it.
bool TakeIntoTemporary(CQ4470SampleData& temporary, const void* block, size_t size)
{
    return temporary.IsBlockDataValid(block, size) && temporary.SetClipboardBlock(block, size);
}

}  // namespace

BankDropAction ChooseBankDropAction(bool dragStartedOnThisPage, bool ctrlHeld)
{
    return dragStartedOnThisPage && !ctrlHeld ? BankDropAction::kSwap : BankDropAction::kCopy;
}

int32_t RecordedBankOfBlock(const void* block, size_t size)
{
    if (block == nullptr || size < kRecordedBankOffset + 4) return -1;
    return ReadLittleEndianInt32(static_cast<const uint8_t*>(block) + kRecordedBankOffset);
}

bool CopyBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size)
{
    CQ4470SampleData* bank = document.GetSampleData(target);
    if (bank == nullptr) return false;
    CQ4470SampleData temporary;
    if (!TakeIntoTemporary(temporary, block, size)) return false;
    bank->TakeFrom(temporary);
    return true;
}

bool SwapBlockIntoBank(CQ4470AllData& document, int32_t target, const void* block, size_t size)
{
    CQ4470SampleData* bank = document.GetSampleData(target);
    if (bank == nullptr) return false;
    CQ4470SampleData temporary;
    if (!TakeIntoTemporary(temporary, block, size)) return false;
    const int32_t source = RecordedBankOfBlock(block, size);
    CQ4470SampleData* sourceBank = source == target ? nullptr : document.GetSampleData(source);
    // The source bank gets the target's old sample only now that the block is known good.
    if (sourceBank != nullptr) sourceBank->TakeFrom(*bank);
    bank->TakeFrom(temporary);
    return true;
}

}  // namespace samplelibrarian
