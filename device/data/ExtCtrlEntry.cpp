/*
 * Converts a controller entry to and from its fixed little-endian record, refusing records of the
 * wrong size or with an index out of range.
 */
#include "device/data/ExtCtrlEntry.h"

#include "device/bytes/ByteOrder.h"

namespace {
constexpr int32_t kLastController = 16;
}

void ExtCtrlEntry::ToRecord(uint8_t* record) const
{
    if (record == nullptr) return;
    WriteLittleEndianInt32(record, index);
    WriteLittleEndianInt32(record + 4, kind);
    WriteLittleEndian32(record + 8, value);
}

bool ExtCtrlEntry::FromRecord(const void* record, size_t size, ExtCtrlEntry& entry)
{
    if (record == nullptr || size != kRecordSize) return false;
    const auto* bytes = static_cast<const uint8_t*>(record);
    const int32_t index = ReadLittleEndianInt32(bytes);
    // Checked before entry is touched, so a refused record leaves it unchanged; kind and value are
    // taken as they come.
    if (index < 0 || index > kLastController) return false;
    entry.index = index;
    entry.kind = ReadLittleEndianInt32(bytes + 4);
    entry.value = ReadLittleEndian32(bytes + 8);
    return true;
}
