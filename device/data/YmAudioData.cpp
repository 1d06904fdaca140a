/*
 * Holds interleaved PCM audio in one heap block together with the format that describes it. Format
 * changes go through UpdateFormat, which recomputes the frame size, drops the block and allocates
 * a new one on request, so the format is set before audio is written. Resize is the path that
 * keeps existing audio. Blocks are obtained in AllocateBytes, which records their size in
 * m_byteCount; GetSample and SetSample check every position against that size through
 * SampleOffset.
 */
#include "device/data/YmAudioData.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <utility>

// Blocks come from malloc or calloc, so they must go back through free rather than delete.
void CYmAudioData::FreeBlock::operator()(uint8_t* block) const
{
    std::free(block);
}

CYmAudioData::~CYmAudioData() = default;

void CYmAudioData::Reset()
{
    Free();
    m_channels = kDefaultChannels;
    m_sampleRate = kDefaultSampleRate;
    m_bitsPerSample = kDefaultBitsPerSample;
    m_frameSize = kDefaultBitsPerSample / 8 * kDefaultChannels;
    m_frameCount = 0;
}

bool CYmAudioData::CopyFrom(const CYmAudioData* other)
{
    if (other == nullptr) return false;
    if (other == this) return true;
    // The qualified name avoids the virtual call: a derived Reset may do more, as that of
    // CQ4470SampleData also resets its parameters.
    CYmAudioData::Reset();
    m_channels = other->m_channels;
    m_sampleRate = other->m_sampleRate;
    m_bitsPerSample = other->m_bitsPerSample;
    m_frameSize = other->m_frameSize;
    m_frameCount = other->m_frameCount;
    // A source without a block still passes on its format and frame count, and that is a success.
    if (!other->HasData()) return true;
    // All bytes are announced as filled, which skips zeroing memory that the memcpy overwrites at
    // once.
    if (!AllocateBytes(other->m_byteCount, other->m_byteCount)) return false;
    if (m_byteCount > 0) std::memcpy(m_data.get(), other->m_data.get(), static_cast<size_t>(m_byteCount));
    return true;
}

bool CYmAudioData::SetChannels(int32_t channels, bool allocate)
{
    if (channels != 1 && channels != 2) return false;
    m_channels = channels;
    return UpdateFormat(allocate);
}

bool CYmAudioData::SetSampleRate(int32_t rate, bool allocate)
{
    // The rate does not affect the frame size, yet UpdateFormat still discards the audio. Set it
    // before filling the buffer.
    m_sampleRate = rate;
    return UpdateFormat(allocate);
}

bool CYmAudioData::SetBitsPerSample(int32_t bits, bool allocate)
{
    if (bits <= 0 || bits % 8 != 0) return false;
    m_bitsPerSample = bits;
    return UpdateFormat(allocate);
}

bool CYmAudioData::SetFrameCount(int32_t count, bool allocate)
{
    if (count < 0) return false;
    m_frameCount = count;
    return UpdateFormat(allocate);
}

bool CYmAudioData::Resize(int32_t count)
{
    // A count of zero or less ends in Reallocate as an empty buffer with a frame count of 0.
    m_frameCount = count;
    return Reallocate();
}

int32_t CYmAudioData::GetFullScale() const
{
    if (m_bitsPerSample <= 0 || m_bitsPerSample > 32) return 0;
    // The shift is done in 64 bits so that 32-bit audio fits: 16 bits give 32767, 32 bits give
    // 2147483647.
    return static_cast<int32_t>((int64_t{1} << (m_bitsPerSample - 1)) - 1);
}

bool CYmAudioData::Allocate()
{
    Free();
    const uint64_t bytes = static_cast<uint64_t>(std::max(m_frameCount, 0)) * static_cast<uint64_t>(m_frameSize);
    return AllocateBytes(bytes, 0);
}

bool CYmAudioData::Free()
{
    m_data.reset();
    m_byteCount = 0;
    return true;
}

bool CYmAudioData::Reallocate()
{
    if (m_frameCount <= 0) {
        m_frameCount = 0;
        return Free();
    }
    const uint64_t bytes = static_cast<uint64_t>(m_frameCount) * static_cast<uint64_t>(m_frameSize);
    if (bytes == m_byteCount && HasData()) return true;
    // AllocateBytes frees m_data first, so the old block is moved out to survive until its audio
    // is copied. A larger block gets zeros after the old bytes, a smaller one cuts them off.
    BlockPtr old = std::move(m_data);
    const uint64_t oldBytes = m_byteCount;
    if (!AllocateBytes(bytes, old != nullptr ? std::min(oldBytes, bytes) : 0)) return false;
    if (old != nullptr) std::memcpy(m_data.get(), old.get(), static_cast<size_t>(std::min(oldBytes, bytes)));
    return true;
}

int64_t CYmAudioData::SampleOffset(int32_t frame, int32_t channel) const
{
    if (!HasData() || frame < 0 || frame >= m_frameCount || channel < 0 || channel >= m_channels) return -1;
    const int64_t bytesPerSample = m_bitsPerSample / 8;
    const int64_t offset = static_cast<int64_t>(frame) * m_frameSize + channel * bytesPerSample;
    // The frame count alone is no proof of memory, since CopyFormatFrom can change it without
    // touching the block.
    if (offset + bytesPerSample > static_cast<int64_t>(m_byteCount)) return -1;
    return offset;
}

int32_t CYmAudioData::GetSample(int32_t frame, int32_t channel) const
{
    const int64_t offset = SampleOffset(frame, channel);
    if (offset < 0) return 0;
    const uint8_t* p = m_data.get() + offset;
    switch (m_bitsPerSample) {
    // 8-bit samples are stored unsigned around 128: byte 0 reads as -128 and 255 as 127.
    case 8: return static_cast<int32_t>(p[0]) - 128;
    case 16: return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    case 24: {
        const uint32_t raw = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                             (static_cast<uint32_t>(p[2]) << 16);
        // Flipping the sign bit and subtracting its weight extends the sign: 0xFFFFFF becomes
        // 0x7FFFFF and then -1, while 0x7FFFFF stays 8388607.
        return static_cast<int32_t>(raw ^ 0x800000u) - 0x800000;
    }
    case 32:
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                    (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
    default: return 0;
    }
}

void CYmAudioData::SetSample(int32_t frame, int32_t channel, int32_t value)
{
    const int64_t offset = SampleOffset(frame, channel);
    if (offset < 0) return;
    uint8_t* p = m_data.get() + offset;
    const uint32_t bits = static_cast<uint32_t>(value);
    switch (m_bitsPerSample) {
    // Values are not clamped at any width; the high bits are dropped. Here -128 is stored as 0,
    // but 200 wraps to 72.
    case 8: p[0] = static_cast<uint8_t>(bits + 128u); break;
    // Wider formats write their top byte and fall through to the lower ones, giving little-endian
    // order.
    case 32: p[3] = static_cast<uint8_t>(bits >> 24); [[fallthrough]];
    case 24: p[2] = static_cast<uint8_t>(bits >> 16); [[fallthrough]];
    case 16:
        p[1] = static_cast<uint8_t>(bits >> 8);
        p[0] = static_cast<uint8_t>(bits);
        break;
    default: break;
    }
}

bool CYmAudioData::UpdateFormat(bool allocate)
{
    m_frameSize = m_bitsPerSample / 8 * m_channels;
    Free();
    if (allocate) return Allocate();
    return true;
}

void CYmAudioData::ClearData()
{
    if (HasData() && m_byteCount > 0) std::memset(m_data.get(), 0, static_cast<size_t>(m_byteCount));
}

// Neither the block nor m_byteCount changes here, so the caller has to provide a block that suits
// the new format.
void CYmAudioData::CopyFormatFrom(const CYmAudioData& other)
{
    m_channels = other.m_channels;
    m_sampleRate = other.m_sampleRate;
    m_bitsPerSample = other.m_bitsPerSample;
    m_frameSize = other.m_frameSize;
    m_frameCount = other.m_frameCount;
}

void CYmAudioData::SwapContents(CYmAudioData& other) noexcept
{
    std::swap(m_channels, other.m_channels);
    std::swap(m_sampleRate, other.m_sampleRate);
    std::swap(m_bitsPerSample, other.m_bitsPerSample);
    std::swap(m_frameSize, other.m_frameSize);
    std::swap(m_frameCount, other.m_frameCount);
    // Block and byte count move together. A pointer obtained earlier stays with its audio, which
    // the other object now owns.
    std::swap(m_data, other.m_data);
    std::swap(m_byteCount, other.m_byteCount);
}

bool CYmAudioData::AllocateBytes(uint64_t bytes, uint64_t filledByCaller)
{
    Free();
    // The old block is already gone, so a refused size leaves the buffer empty. The test comes
    // before the casts to size_t, which could cut a large value short.
    if (bytes > kMaxByteCount) return false;
    const uint64_t prefix = std::min(filledByCaller, bytes);
    // At least one byte is requested, because calloc may answer null for zero bytes and null has
    // to mean failure.
    if (prefix == 0) {
        // calloc keeps the untouched pages of a large fresh block free until they are written.
        m_data.reset(static_cast<uint8_t*>(std::calloc(std::max<size_t>(static_cast<size_t>(bytes), 1), 1)));
    } else {
        m_data.reset(static_cast<uint8_t*>(std::malloc(static_cast<size_t>(bytes))));
        // What the caller does not fill is zero: no stale memory reaches files or the unit.
        if (m_data != nullptr) std::memset(m_data.get() + prefix, 0, static_cast<size_t>(bytes - prefix));
    }
    if (m_data == nullptr) return false;
    m_byteCount = bytes;
    return true;
}

// The caller must write the first filledByCaller bytes itself, as they hold indeterminate memory
// until then. Frame count and format have to be set beforehand, since they give the block's size.
bool CYmAudioData::AllocateForFill(uint64_t filledByCaller)
{
    Free();
    const uint64_t bytes = static_cast<uint64_t>(std::max(m_frameCount, 0)) * static_cast<uint64_t>(m_frameSize);
    return AllocateBytes(bytes, filledByCaller);
}
