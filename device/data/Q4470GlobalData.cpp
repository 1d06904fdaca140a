/*
 * Stores the global settings as one raw 256-byte block and gives access to single bit fields
 * inside it. SetParameter and GetParameter turn a row and item into a byte, shift and mask, then
 * go through Store and Load, so both directions share the same tables. External-control entries
 * can also be moved as whole 32-bit records, and the clipboard carries the block behind a
 * four-byte tag. Construction, Reset and ResetExtCtrlEntry all take their bytes from one shared
 * default image.
 */
#include "device/data/Q4470GlobalData.h"

#include "device/bytes/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace {

// The mask is given unshifted: it applies to the value after it has been moved down by shift.
struct Field {
    int32_t byte;
    int32_t shift;
    int32_t mask;
};

// Rows whose content is one field of one byte; the rest address enables and numbers (11 to 20)
// or four-byte external-control entries (22 to 45).
constexpr int32_t kFirstEnableRow = 11;
// The ten rows 11 to 20 map to bytes 33 to 42, one byte each.
constexpr int32_t kLastEnableRow = 20;
constexpr int32_t kFirstEntryRow = 22;
// Rows 22 to 37 cover bytes 80 to 143, and rows 38 to 45 cover bytes 192 to 223.
constexpr int32_t kLastEntryRow = 45;
constexpr int32_t kFirstPadEntryRow = 38;

// Rows handled elsewhere give byte -1, which must not be used as an index. Callers therefore check
// the row range and branch off the enable and entry rows first; what remains of 0 to 46 has a case
// here.
Field PlainField(int32_t row)
{
    switch (row) {
    case 0: return {0, 0, 0x03};
    case 1: return {1, 0, 0x0F};
    case 2: return {2, 0, 0x7F};
    case 3: return {13, 0, 0x01};
    case 4: return {14, 0, 0x07};
    case 5: return {16, 4, 0x01};
    case 6: return {16, 3, 0x01};
    case 7: return {16, 2, 0x01};
    case 8: return {16, 1, 0x01};
    case 9: return {17, 0, 0x03};
    case 10: return {32, 0, 0x0F};
    case 21: return {64, 0, 0x0F};
    case 46: return {22, 0, 0x01};
    default: return {-1, 0, 0};
    }
}

// The fields of a four-byte external-control entry by item: {byte of the entry, shift, mask}.
constexpr std::array<Field, 8> kEntryFields{{
    {0, 7, 0x01},  // enable
    {1, 0, 0x7F},  // note or control number
    {0, 6, 0x01},  // switch type
    {0, 0, 0x0F},  // MIDI channel
    {1, 7, 0x01},  // assign type: 0 note, 1 control change
    {2, 0, 0x7F},  // minimum or off value
    {3, 0, 0x7F},  // maximum or on value
    {0, 4, 0x03},  // real-time message
}};

int32_t EntryOffsetOfRow(int32_t row)
{
    if (row < kFirstPadEntryRow) return 80 + 4 * (row - kFirstEntryRow);
    return 192 + 4 * (row - kFirstPadEntryRow);
}

// Controllers 0 to 15 share their bytes with rows 22 to 37: controller 3 and row 25 both lead to
// offset 92. The pad gives the start of its own group at 192.
int32_t EntryOffsetOfController(int32_t controller)
{
    return controller == CQ4470GlobalData::kPadController ? 192 : 80 + 4 * controller;
}

// Replaces one field and keeps the other bits of the byte. Bits of value above the mask are
// dropped, not clamped. With byte 0x80, shift 4, mask 3 and value 2, clearing leaves 0x80 and the
// result is 0xA0.
void Store(uint8_t& byte, int32_t shift, int32_t mask, int32_t value)
{
    const auto cleared = static_cast<uint32_t>(byte) & ~(static_cast<uint32_t>(mask) << shift);
    byte = static_cast<uint8_t>(cleared | ((static_cast<uint32_t>(value) & static_cast<uint32_t>(mask)) << shift));
}

int32_t Load(uint8_t byte, int32_t shift, int32_t mask)
{
    return (byte >> shift) & mask;
}

CQ4470GlobalData::Block MakeDefaultBlock()
{
    // The braces zero the whole block, so bytes that no later line writes are 0 in the default
    // image.
    CQ4470GlobalData::Block block{};
    // There is no range check here: offset plus the list length must stay within the 256 bytes.
    auto put = [&block](size_t offset, std::initializer_list<uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, {0x00, 0x0A});
    // Exactly ten characters are copied, without the terminator; byte 12 is written by the next
    // line.
    std::memcpy(block.data() + 2, "VIRLO PAD ", 10);
    put(12, {0x00, 0x01, 0x01, 0x00});
    // 0x1E sets bits 4 to 1 of byte 16, so rows 5 to 8 all read 1 by default.
    put(16, {0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x02});
    // The top bit is clear in all ten bytes, which means switched on, because the enable bit is
    // inverted.
    put(33, {0x24, 0x25, 0x26, 0x27, 0x0C, 0x0D, 0x5C, 0x5E, 0x5D, 0x5F});
    // Controllers 0 to 3 are enabled with notes 36 to 39, off value 64 and on value 100.
    for (uint8_t i = 0; i < 4; ++i) put(80 + 4u * i, {0x80, static_cast<uint8_t>(0x24 + i), 0x40, 0x64});
    // Controllers 4 to 11 follow. The top bit of the second byte selects control change, so 0xB1
    // means control number 49, and the numbers run up to 56.
    for (uint8_t i = 0; i < 8; ++i) put(96 + 4u * i, {0xC0, static_cast<uint8_t>(0xB1 + i), 0x00, 0x7F});
    put(128, {0x80, 0xDF, 0x00, 0x7F, 0x80, 0xDC, 0x00, 0x7F, 0x80, 0x5E, 0x00, 0x7F, 0x80, 0x5D, 0x00, 0x7F});
    for (uint8_t i = 0; i < 8; ++i) put(192 + 4u * i, {0x80, static_cast<uint8_t>(0x46 + i), 0x00, 0x00});
    return block;
}

}  // namespace

const CQ4470GlobalData::Block& CQ4470GlobalData::DefaultBlock()
{
    // Built on the first call and shared from then on; the language makes this initialization
    // thread-safe.
    static const Block block = MakeDefaultBlock();
    return block;
}

CQ4470GlobalData::CQ4470GlobalData() : m_block(DefaultBlock()) {}

void CQ4470GlobalData::Reset()
{
    m_block = DefaultBlock();
}

bool CQ4470GlobalData::Copy(const CQ4470GlobalData* other)
{
    if (other == nullptr) return false;
    m_block = other->m_block;
    return true;
}

void CQ4470GlobalData::SetBlock(const uint8_t* source)
{
    // The source must provide all 256 bytes, since no length is passed.
    if (source != nullptr) std::memcpy(m_block.data(), source, kBlockSize);
}

void CQ4470GlobalData::SetParameter(ParameterAddress address, int32_t value)
{
    const int32_t row = address.group;
    const int32_t item = address.item;
    if (row < 0 || row >= kParameterRows) return;
    if (row >= kFirstEnableRow && row <= kLastEnableRow) {
        uint8_t& byte = m_block[static_cast<size_t>(33 + row - kFirstEnableRow)];
        // The enable bit is stored inverted: the bit is 0 while the switch is on.
        if (item == 0) Store(byte, 7, 1, value != 0 ? 0 : 1);
        // Only the low seven bits change, so the enable bit in the same byte survives. Items other
        // than 0 and 1 are ignored.
        if (item == 1) Store(byte, 0, 0x7F, value);
        return;
    }
    if (row >= kFirstEntryRow && row <= kLastEntryRow) {
        if (item < 0 || item >= static_cast<int32_t>(kEntryFields.size())) return;
        const Field field = kEntryFields[static_cast<size_t>(item)];
        Store(m_block[static_cast<size_t>(EntryOffsetOfRow(row) + field.byte)], field.shift, field.mask, value);
        return;
    }
    // Plain rows hold a single field, so the item is not looked at.
    const Field field = PlainField(row);
    Store(m_block[static_cast<size_t>(field.byte)], field.shift, field.mask, value);
}

int32_t CQ4470GlobalData::GetParameter(ParameterAddress address)
{
    const int32_t row = address.group;
    const int32_t item = address.item;
    if (row < 0 || row >= kParameterRows) return 0;
    if (row >= kFirstEnableRow && row <= kLastEnableRow) {
        const uint8_t byte = m_block[static_cast<size_t>(33 + row - kFirstEnableRow)];
        if (item == 0) return Load(byte, 7, 1) == 0 ? 1 : 0;
        if (item == 1) return Load(byte, 0, 0x7F);
        return 0;
    }
    if (row >= kFirstEntryRow && row <= kLastEntryRow) {
        if (item < 0 || item >= static_cast<int32_t>(kEntryFields.size())) return 0;
        const Field field = kEntryFields[static_cast<size_t>(item)];
        return Load(m_block[static_cast<size_t>(EntryOffsetOfRow(row) + field.byte)], field.shift, field.mask);
    }
    const Field field = PlainField(row);
    return Load(m_block[static_cast<size_t>(field.byte)], field.shift, field.mask);
}

void CQ4470GlobalData::GetScrollText(char* text, size_t size) const
{
    if (text == nullptr || size < kScrollTextLength + 1) return;
    std::memcpy(text, m_block.data() + 2, kScrollTextLength);
    text[kScrollTextLength] = '\0';
}

void CQ4470GlobalData::SetScrollText(const char* text)
{
    uint8_t* field = m_block.data() + 2;
    std::memset(field, 0, kScrollTextLength);
    // The null test comes before the first read, so a null text simply leaves the field zeroed.
    // "AB" fills bytes 2 and 3 and leaves 4 to 11 at 0.
    for (size_t i = 0; text != nullptr && i < kScrollTextLength && text[i] != '\0'; ++i) {
        field[i] = static_cast<uint8_t>(text[i]);
    }
    m_block[12] = 0;
}

int32_t CQ4470GlobalData::GetExtCtrlType(int32_t controller)
{
    if (controller < 0 || controller >= kExtCtrlCount) return -1;
    if (controller == kPadController) return kPad;
    return controller >= 14 ? kContinuous : kSwitch;
}

bool CQ4470GlobalData::GetExtCtrlEntry(ExtCtrlEntry* entry, int32_t controller) const
{
    const int32_t kind = GetExtCtrlType(controller);
    if (entry == nullptr || kind < 0 || kind == kPad) return false;
    entry->index = controller;
    entry->kind = kind;
    // The first byte of the entry becomes the lowest byte of the value: the default entry of
    // controller 0, bytes 80 24 40 64 in hex, reads as 0x64402480.
    entry->value = ReadLittleEndian32(m_block.data() + EntryOffsetOfController(controller));
    return true;
}

bool CQ4470GlobalData::SetExtCtrlEntry(int32_t controller, const ExtCtrlEntry* entry)
{
    const int32_t kind = GetExtCtrlType(controller);
    // The kind must match because a switch record and a continuous record are not interchangeable,
    // even though both are four bytes.
    if (entry == nullptr || kind < 0 || kind == kPad || entry->kind != kind) return false;
    WriteLittleEndian32(m_block.data() + EntryOffsetOfController(controller), entry->value);
    return true;
}

void CQ4470GlobalData::ResetExtCtrlEntry(int32_t controller)
{
    if (controller < 0 || controller >= kExtCtrlCount) return;
    const auto offset = static_cast<size_t>(EntryOffsetOfController(controller));
    std::memcpy(m_block.data() + offset, DefaultBlock().data() + offset, 4);
}

bool CQ4470GlobalData::GetClipboardBlock(void* buffer, size_t size)
{
    if (buffer == nullptr || size < kClipboardSize) return false;
    auto* block = static_cast<uint8_t*>(buffer);
    WriteLittleEndian32(block, kTypeTag);
    std::memcpy(block + 4, m_block.data(), kBlockSize);
    return true;
}

bool CQ4470GlobalData::IsBlockDataValid(const void* block, size_t size)
{
    // The size is tested before the tag is read, so a short block is never read past its end.
    // Larger blocks are accepted and the excess is ignored.
    return block != nullptr && size >= kClipboardSize &&
           ReadLittleEndian32(static_cast<const uint8_t*>(block)) == kTypeTag;
}

bool CQ4470GlobalData::SetClipboardBlock(const void* block, size_t size)
{
    if (!IsBlockDataValid(block, size)) return false;
    SetBlock(static_cast<const uint8_t*>(block) + 4);
    return true;
}
