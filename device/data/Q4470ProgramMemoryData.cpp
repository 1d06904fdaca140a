/*
 * Keeps one program memory as a raw 702-byte dump and edits a few values inside it in place,
 * leaving the other bytes as they came. Parameter rows are either one-byte fields found through
 * ByteField or big-endian 16-bit and 32-bit numbers handled directly. The clipboard form wraps the
 * dump behind a little-endian tag and memory index. Defaults come from clearing the dump and then
 * setting the program number for the memory's position.
 */
#include "device/data/Q4470ProgramMemoryData.h"

#include "device/data/Q4470ProgramCategories.h"
#include "device/bytes/ByteOrder.h"

#include <cstring>

namespace {

// A clipboard block is the tag at 0, the index at 4 and the dump from 8 to 709; the last two of
// its 712 bytes stay 0.
constexpr size_t kIndexOffset = 4;
constexpr size_t kDumpOffset = 8;

struct Field {
    size_t byte;
    int32_t shift;
    int32_t mask;
};

// Rows 0, 1, 4 and 5 are fields of one byte; 2 and 3 signed 16-bit, 6 and 7 32-bit values.
Field ByteField(int32_t row)
{
    // The default case serves row 5; the callers have already handled rows 2, 3, 6 and 7 and
    // refused those outside the table.
    switch (row) {
    case 0: return {0, 0, 0xFF};
    case 1: return {1, 0, 0x01};
    case 4: return {6, 0, 0x7F};
    default: return {20, 0, 0x7F};
    }
}

}  // namespace

CQ4470ProgramMemoryData::CQ4470ProgramMemoryData()
{
    // The class is named because virtual dispatch does not reach derived classes during
    // construction.
    CQ4470ProgramMemoryData::Reset();
}

CQ4470ProgramMemoryData::~CQ4470ProgramMemoryData() = default;

void CQ4470ProgramMemoryData::Reset()
{
    m_dump.fill(0);
    m_dump[6] = 127;
}

void CQ4470ProgramMemoryData::ResetToDefault(int32_t memory)
{
    Reset();
    // The item is not used by this table, so -1 is only a filler. Memory 3, for example, gets
    // program 67.
    SetParameter(MakeParameterAddress(kProgramRow, -1), GetDefaultProgram(memory));
}

bool CQ4470ProgramMemoryData::Copy(const CQ4470ProgramMemoryData* other)
{
    if (other == nullptr) return false;
    m_dump = other->m_dump;
    return true;
}

void CQ4470ProgramMemoryData::SetBlock(const uint8_t* source)
{
    if (source != nullptr) std::memcpy(m_dump.data(), source, kDumpSize);
}

void CQ4470ProgramMemoryData::SetParameter(ParameterAddress address, int32_t value)
{
    const int32_t row = address.group;
    if (row < 0 || row >= kParameterRows) return;
    switch (row) {
    // A negative value keeps its low 16 bits, so -2 is stored as 0xFFFE; the int16_t cast in
    // GetParameter restores the sign.
    case 2: WriteBigEndian16(m_dump.data() + 2, static_cast<uint32_t>(value)); return;
    case 3: WriteBigEndian16(m_dump.data() + 4, static_cast<uint32_t>(value)); return;
    case kMotionStartRow: WriteBigEndian32(m_dump.data() + 22, static_cast<uint32_t>(value)); return;
    case kMotionEndRow: WriteBigEndian32(m_dump.data() + 26, static_cast<uint32_t>(value)); return;
    default: break;
    }
    const Field field = ByteField(row);
    uint8_t& byte = m_dump[field.byte];
    const uint32_t mask = static_cast<uint32_t>(field.mask) << field.shift;
    byte = static_cast<uint8_t>((byte & ~mask) | ((static_cast<uint32_t>(value) << field.shift) & mask));
}

int32_t CQ4470ProgramMemoryData::GetParameter(ParameterAddress address)
{
    const int32_t row = address.group;
    if (row < 0 || row >= kParameterRows) return 0;
    switch (row) {
    case 2: return static_cast<int16_t>(ReadBigEndian16(m_dump.data() + 2));
    case 3: return static_cast<int16_t>(ReadBigEndian16(m_dump.data() + 4));
    case kMotionStartRow: return static_cast<int32_t>(ReadBigEndian32(m_dump.data() + 22));
    case kMotionEndRow: return static_cast<int32_t>(ReadBigEndian32(m_dump.data() + 26));
    default: break;
    }
    const Field field = ByteField(row);
    return (m_dump[field.byte] >> field.shift) & field.mask;
}

int64_t CQ4470ProgramMemoryData::GetRecordedLength()
{
    // Both ends are widened to 64 bits before subtracting and multiplying, so the result cannot
    // overflow. Start 100 and end 350 give 1500 ms; an end before the start gives a negative
    // length.
    const int64_t start = GetParameter(MakeParameterAddress(kMotionStartRow, -1));
    const int64_t end = GetParameter(MakeParameterAddress(kMotionEndRow, -1));
    return (end - start) * kMotionUnitMs;
}

bool CQ4470ProgramMemoryData::GetClipboardBlock(void* buffer, size_t size, int32_t memory)
{
    if (buffer == nullptr || size < kClipboardSize) return false;
    auto* block = static_cast<uint8_t*>(buffer);
    std::memset(block, 0, kClipboardSize);
    WriteLittleEndian32(block, kTypeTag);
    WriteLittleEndianInt32(block + kIndexOffset, memory);
    std::memcpy(block + kDumpOffset, m_dump.data(), kDumpSize);
    return true;
}

bool CQ4470ProgramMemoryData::IsBlockDataValid(const void* block, size_t size)
{
    return block != nullptr && size >= kClipboardSize &&
           ReadLittleEndian32(static_cast<const uint8_t*>(block)) == kTypeTag;
}

bool CQ4470ProgramMemoryData::SetClipboardBlock(const void* block, size_t size)
{
    if (!IsBlockDataValid(block, size)) return false;
    // The stored memory index is not read back, so a block can be pasted into a memory other than
    // the one it came from.
    SetBlock(static_cast<const uint8_t*>(block) + kDumpOffset);
    return true;
}
