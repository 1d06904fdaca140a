#include "app/pages/samplelibrarian/SampleBankDrop.h"

#include "app/layers/PageDrag.h"
#include "controls/variants/Q4470Button.h"
#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"
#include "device/fileio/Q4470ExternalSampleImporter.h"
#include "device/fileio/YmFileIO.h"
#include "framework/application/YmAccessors.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "platform/dragdrop/VokDragData.h"

#include <vector>

namespace samplelibrarian {

namespace {

// The block's second field: the bank it was taken from, little-endian.
constexpr size_t kRecordedBankOffset = 4;

// The block in a bank of its own, or false when the device layer refuses it.
bool TakeIntoTemporary(CQ4470SampleData& temporary, const void* block, size_t size)
{
    return temporary.IsBlockDataValid(block, size) && temporary.SetClipboardBlock(block, size);
}

// A file item whose name has a sample-import type.
bool IsSampleFile(const CVokDragItem& item, const CompressedAudioAnswer& compressedAudio)
{
    if (item.format != CQ4470SampleBankDrop::kFileListFormat || item.path[0] == '\0') return false;
    const std::string name = FileNameOfPath(item.path);
    const CQ4470ExternalSampleImporter importer(compressedAudio.For(name.c_str()));
    return importer.TypeOf(name.c_str()) != CQ4470ExternalSampleImporter::kUnknown;
}

// The index of the first item of the "ZT5S" format, or -1.
int FindSampleBlock(const CVokDragData& data)
{
    const uint32_t format = CQ4470SampleBankDrop::SampleBlockFormat();
    if (format == 0) return -1;
    for (int i = 0; i < data.GetItemCount(); ++i) {
        if (data.GetItemFormat(i) == format) return i;
    }
    return -1;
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

uint32_t CQ4470SampleBankDrop::SampleBlockFormat()
{
    const int32_t format = GetYmClipboardType(kClipboardKey);
    return format > 0 ? static_cast<uint32_t>(format) : 0;
}

bool CQ4470SampleBankDrop::IsButtonDragging(const CYmControl* button)
{
    const auto* bank = dynamic_cast<const CQ4470Button*>(button);
    return bank != nullptr && bank->IsDragging();
}

void CQ4470SampleBankDrop::SetButtonDragging(CYmControl* button, bool dragging)
{
    if (auto* bank = dynamic_cast<CQ4470Button*>(button)) bank->SetDragging(dragging);
}

bool CQ4470SampleBankDrop::DragBankOut(CQ4470SampleData* sample, int32_t bank, CYmControl* button, int x, int y)
{
    const uint32_t format = SampleBlockFormat();
    CVokControl* widget = button != nullptr ? button->GetWidget() : nullptr;
    if (sample == nullptr || format == 0 || widget == nullptr) return false;
    SetButtonDragging(button, true);
    std::vector<uint8_t> block(sample->GetClipboardSize());
    if (!sample->GetClipboardBlock(block.data(), block.size(), bank)) return false;
    m_draggedBank = bank;
    const bool dragged = DragItemOutOfControl(*widget, format, block.data(), static_cast<int32_t>(block.size()), -x, -y);
    m_draggedBank = -1;
    return dragged;
}

bool CompressedAudioAnswer::For(const char* fileName) const
{
    return CQ4470ExternalSampleImporter::IsCompressedName(fileName) && m_ask();
}

DropKind CQ4470SampleBankDrop::Classify(const CVokDragData* data, const CompressedAudioAnswer& compressedAudio)
{
    if (data == nullptr) return kDropNothing;
    const uint32_t format = SampleBlockFormat();
    for (int i = 0; i < data->GetItemCount(); ++i) {
        const CVokDragItem* item = data->GetItem(i);
        if (item == nullptr) continue;
        if (format != 0 && item->format == format) return kDropSampleBlock;
        if (IsSampleFile(*item, compressedAudio)) return kDropSampleFile;
    }
    return kDropNothing;
}

int CQ4470SampleBankDrop::EffectOver(DropKind kind, bool ctrlHeld)
{
    switch (kind) {
    case kDropSampleBlock: return ctrlHeld ? kEffectCopy : kEffectMove;
    case kDropSampleFile: return kEffectCopy;
    default: return kEffectNone;
    }
}

const CVokDragItem* CQ4470SampleBankDrop::FindSampleFile(const CVokDragData* data,
                                                         const CompressedAudioAnswer& compressedAudio)
{
    if (data == nullptr) return nullptr;
    for (int i = 0; i < data->GetItemCount(); ++i) {
        const CVokDragItem* item = data->GetItem(i);
        if (item != nullptr && IsSampleFile(*item, compressedAudio)) return item;
    }
    return nullptr;
}

bool CQ4470SampleBankDrop::TakeBlock(CQ4470AllData& document, int32_t bank, const CVokDragData* data,
                                     BankDropAction action)
{
    const CVokDragItem* item = data != nullptr ? data->GetItem(FindSampleBlock(*data)) : nullptr;
    if (item == nullptr) return false;
    const auto size = static_cast<size_t>(item->size);
    return action == BankDropAction::kCopy ? CopyBlockIntoBank(document, bank, item->data, size)
                                           : SwapBlockIntoBank(document, bank, item->data, size);
}

bool CQ4470SampleBankDrop::RememberFile(const CVokDragData* data, const CompressedAudioAnswer& compressedAudio)
{
    const CVokDragItem* item = FindSampleFile(data, compressedAudio);
    if (item == nullptr) return false;
    m_importPath = item->path;
    m_importPending = true;
    return true;
}

std::optional<std::string> CQ4470SampleBankDrop::TakeFile()
{
    if (!m_importPending) return std::nullopt;
    m_importPending = false;
    return m_importPath;
}

}  // namespace samplelibrarian
