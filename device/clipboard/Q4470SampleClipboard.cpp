// The sample's clipboard block "ZT5S": a little-endian image of the sample as held in memory.

#include "device/data/Q4470SampleData.h"
#include "device/bytes/ByteOrder.h"

#include <algorithm>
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

bool CQ4470SampleData::IsClipboardBlockAcceptable(const uint8_t* block, size_t size) const
{
    // Another program may have put the block there: only the form this editor writes is taken.
    const int32_t rate = Field(block, kRateOffset);
    const int32_t sampleFrames = Field(block, kSampleFramesOffset);
    const int32_t start = Field(block, kStartOffset);
    const int64_t pcmSize = Field(block, kPcmSizeOffset);
    return Field(block, kChannelsOffset) == kChannels && Field(block, kBitsOffset) == kBitsPerSample &&
           Field(block, kFrameSizeOffset) == kFrameSize && (rate == kDeviceSampleRate || rate == kImportSampleRate) &&
           Field(block, kBufferFramesOffset) == kCapacity && sampleFrames >= 0 && sampleFrames <= kCapacity &&
           start >= 0 && start <= kCapacity && pcmSize >= 0 &&
           static_cast<uint64_t>(pcmSize) <= size - kClipboardHeaderSize;
}

bool CQ4470SampleData::SetClipboardBlock(const void* data, size_t size)
{
    if (!IsBlockDataValid(data, size)) return false;
    const auto* block = static_cast<const uint8_t*>(data);
    if (!IsClipboardBlockAcceptable(block, size)) return false;

    CYmAudioData audio;
    audio.SetChannels(Field(block, kChannelsOffset), false);
    audio.SetSampleRate(Field(block, kRateOffset), false);
    audio.SetBitsPerSample(Field(block, kBitsOffset), false);
    if (!audio.SetFrameCount(Field(block, kBufferFramesOffset), true)) return false;
    const uint64_t pcmBytes =
        std::min<uint64_t>({static_cast<uint64_t>(Field(block, kPcmSizeOffset)), size - kClipboardHeaderSize,
                            audio.GetByteCount()});
    if (pcmBytes > 0) std::memcpy(audio.GetData(), block + kClipboardHeaderSize, static_cast<size_t>(pcmBytes));

    SetTempoMode(Field(block, kTempoModeOffset));
    SetTempo(ReadLittleEndianDouble(block + kTempoOffset));
    SetBeatIndex(Field(block, kBeatIndexOffset));
    SetLevel(Field(block, kLevelOffset));
    m_startFrame = Field(block, kStartOffset);
    SwapContents(audio);
    SetSampleFrames(Field(block, kSampleFramesOffset));
    for (int32_t i = 0; i < kSliceCount; ++i) {
        m_slices[static_cast<size_t>(i)] = Field(block, kSlicesOffset + 4 * static_cast<size_t>(i));
    }
    m_flagA = block[kFlagAOffset];
    m_flagB = block[kFlagBOffset];
    UpdateLength();
    return true;
}
