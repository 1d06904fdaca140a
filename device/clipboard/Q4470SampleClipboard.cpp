// The sample's clipboard block "ZT5S": a little-endian image of the sample as held in memory.

#include "device/data/Q4470SampleData.h"
#include "device/bytes/ByteOrder.h"

#include <cstring>

namespace {

// Offsets of the fields of the block.
constexpr size_t kTagOffset = 0;
constexpr size_t kBankOffset = 4;
constexpr size_t kChannelsOffset = 8;
constexpr size_t kRateOffset = 12;
constexpr size_t kBitsOffset = 16;
constexpr size_t kFrameSizeOffset = 20;
constexpr size_t kBufferFramesOffset = 24;
constexpr size_t kTempoModeOffset = 28;
constexpr size_t kSlicesOffset = 32;
constexpr size_t kTempoOffset = 64;
constexpr size_t kBeatIndexOffset = 72;
constexpr size_t kLevelOffset = 76;
constexpr size_t kStartOffset = 80;
constexpr size_t kEndOffset = 84;
constexpr size_t kPlayLengthOffset = 88;
constexpr size_t kSampleFramesOffset = 92;
constexpr size_t kSampleBytesOffset = 96;
constexpr size_t kPcmSizeOffset = 100;
constexpr size_t kFlagAOffset = 104;
constexpr size_t kFlagBOffset = 105;

int32_t Field(const uint8_t* block, size_t offset)
{
    return ReadLittleEndianInt32(block + offset);
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}

// Only the form this editor writes is taken, with every size agreeing with the others: another
// program may have put the block there. The PCM is the whole buffer and ends the block. End and
// play length are not looked at: a paste computes them again.
bool HasConsistentSizes(const uint8_t* block, size_t size)
{
    using Sample = CQ4470SampleData;
    const int32_t rate = Field(block, kRateOffset);
    const int32_t frames = Field(block, kSampleFramesOffset);
    const uint64_t pcmSize = ReadLittleEndian32(block + kPcmSizeOffset);
    const uint64_t bufferBytes = uint64_t{Sample::kCapacity} * Sample::kFrameSize;
    return Field(block, kChannelsOffset) == Sample::kChannels && Field(block, kBitsOffset) == Sample::kBitsPerSample &&
           Field(block, kFrameSizeOffset) == Sample::kFrameSize &&
           (rate == Sample::kDeviceSampleRate || rate == Sample::kImportSampleRate) &&
           Field(block, kBufferFramesOffset) == Sample::kCapacity && pcmSize == bufferBytes &&
           size - Sample::kClipboardHeaderSize == pcmSize && InRange(frames, 0, Sample::kCapacity) &&
           int64_t{Field(block, kSampleBytesOffset)} == int64_t{frames} * Sample::kFrameSize &&
           InRange(Field(block, kStartOffset), 0, Sample::kCapacity);
}

}  // namespace

size_t CQ4470SampleData::GetClipboardSize()
{
    return kClipboardHeaderSize + static_cast<size_t>(GetByteCount());
}

bool CQ4470SampleData::GetClipboardBlock(void* buffer, size_t size, int32_t bank)
{
    const size_t needed = GetClipboardSize();
    if (buffer == nullptr || size < needed) return false;
    auto* block = static_cast<uint8_t*>(buffer);
    // The bytes that carry no field are zero.
    std::memset(block, 0, kClipboardHeaderSize);
    WriteLittleEndian32(block + kTagOffset, kTypeTag);
    WriteLittleEndianInt32(block + kBankOffset, bank);
    WriteLittleEndianInt32(block + kChannelsOffset, GetChannels());
    WriteLittleEndianInt32(block + kRateOffset, GetSampleRate());
    WriteLittleEndianInt32(block + kBitsOffset, GetBitsPerSample());
    WriteLittleEndianInt32(block + kFrameSizeOffset, GetFrameSize());
    WriteLittleEndianInt32(block + kBufferFramesOffset, GetFrameCount());
    WriteLittleEndianInt32(block + kTempoModeOffset, m_tempoMode);
    for (int32_t i = 0; i < kSliceCount; ++i) {
        WriteLittleEndianInt32(block + kSlicesOffset + 4 * static_cast<size_t>(i), m_slices[static_cast<size_t>(i)]);
    }
    WriteLittleEndianDouble(block + kTempoOffset, m_tempo);
    WriteLittleEndianInt32(block + kBeatIndexOffset, m_beatIndex);
    WriteLittleEndianInt32(block + kLevelOffset, m_level);
    WriteLittleEndianInt32(block + kStartOffset, m_startFrame);
    WriteLittleEndianInt32(block + kEndOffset, m_endFrame);
    WriteLittleEndianInt32(block + kPlayLengthOffset, m_playLength);
    WriteLittleEndianInt32(block + kSampleFramesOffset, m_sampleFrames);
    WriteLittleEndianInt32(block + kSampleBytesOffset, m_sampleByteCount);
    WriteLittleEndian32(block + kPcmSizeOffset, static_cast<uint32_t>(GetByteCount()));
    block[kFlagAOffset] = m_flagA;
    block[kFlagBOffset] = m_flagB;
    if (GetByteCount() > 0) std::memcpy(block + kClipboardHeaderSize, GetData(), static_cast<size_t>(GetByteCount()));
    return true;
}

bool CQ4470SampleData::IsBlockDataValid(const void* block, size_t size)
{
    if (block == nullptr || size < kClipboardHeaderSize + 1) return false;
    return ReadLittleEndian32(static_cast<const uint8_t*>(block) + kTagOffset) == kTypeTag;
}

bool CQ4470SampleData::TakeClipboardParameters(const uint8_t* block)
{
    const int32_t mode = Field(block, kTempoModeOffset);
    const double tempo = ReadLittleEndianDouble(block + kTempoOffset);
    const int32_t beatIndex = Field(block, kBeatIndexOffset);
    const int32_t level = Field(block, kLevelOffset);
    // A tempo of 0 or less stands for none: the sample keeps its own.
    const bool carriesTempo = !(tempo <= 0.0);
    m_startFrame = Field(block, kStartOffset);
    // The setters refuse or bound each value as they do for the unit's files: a value they
    // would change is out of its range.
    if (!SetTempoMode(mode) || (carriesTempo && !SetTempo(tempo)) || !SetBeatIndex(beatIndex) ||
        !SetSampleFrames(Field(block, kSampleFramesOffset))) {
        return false;
    }
    SetLevel(level);
    if ((carriesTempo && m_tempo != tempo) || m_beatIndex != beatIndex || m_level != level) return false;
    for (int32_t i = 0; i < kSliceCount; ++i) {
        const int32_t on = Field(block, kSlicesOffset + 4 * static_cast<size_t>(i));
        if (on != 0 && on != 1) return false;
        m_slices[static_cast<size_t>(i)] = on;
    }
    if (block[kFlagAOffset] > 1 || block[kFlagBOffset] > 1) return false;
    m_flagA = block[kFlagAOffset];
    m_flagB = block[kFlagBOffset];
    UpdateLength();
    return true;
}

bool CQ4470SampleData::SetClipboardBlock(const void* data, size_t size)
{
    if (!IsBlockDataValid(data, size)) return false;
    const auto* block = static_cast<const uint8_t*>(data);
    if (!HasConsistentSizes(block, size)) return false;

    // Built aside from the sample's own parameters (a block without a tempo keeps this one's),
    // and taken only when every field passed.
    CQ4470SampleData pasted;
    pasted.CopyParameters(this);
    pasted.SetChannels(kChannels, false);
    pasted.SetSampleRate(Field(block, kRateOffset), false);
    pasted.SetBitsPerSample(kBitsPerSample, false);
    pasted.SetFrameCount(kCapacity, false);
    if (!pasted.TakeClipboardParameters(block)) return false;
    // The PCM fills the whole buffer.
    if (!pasted.AllocateForFill(pasted.GetByteCount())) return false;
    std::memcpy(pasted.GetData(), block + kClipboardHeaderSize, static_cast<size_t>(pasted.GetByteCount()));
    TakeFrom(pasted);
    return true;
}
