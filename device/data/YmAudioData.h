#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

// An interleaved PCM buffer with its format. Samples are little-endian, frame by frame; 8-bit
// samples are unsigned with 128 as zero, wider ones two's complement.
//
// Every format change (channels, rate, bits, frame count) discards the content: the block is
// freed and, when asked, a fresh zero-filled one of the new size is allocated. Only Resize and
// Reallocate keep the content. Set the whole format first, then fill the samples.
class CYmAudioData {
public:
    static constexpr int32_t kDefaultChannels = 2;
    static constexpr int32_t kDefaultSampleRate = 44100;
    static constexpr int32_t kDefaultBitsPerSample = 16;
    // Blocks above this size are refused like a failed allocation.
    static constexpr uint64_t kMaxByteCount = uint64_t{1} << 32;

    CYmAudioData() = default;
    CYmAudioData(const CYmAudioData&) = delete;
    CYmAudioData& operator=(const CYmAudioData&) = delete;
    // Moves format and block; the source is left with the defaults and no block.
    CYmAudioData(CYmAudioData&& other) noexcept { SwapContents(other); }
    CYmAudioData& operator=(CYmAudioData&& other) noexcept
    {
        if (this != &other) {
            CYmAudioData taken(std::move(other));
            SwapContents(taken);
        }
        return *this;
    }
    virtual ~CYmAudioData();

    // Frees the block and restores the default format {2, 44100, 16, 4, 0}.
    virtual void Reset();
    // Takes the other's format and a copy of its block (none when it has none). False when other
    // is null or the copy cannot be allocated (this buffer is then without a block).
    virtual bool CopyFrom(const CYmAudioData* other);

    virtual int32_t GetChannels() const { return m_channels; }
    // False unless the count is 1 or 2.
    virtual bool SetChannels(int32_t channels, bool allocate);
    virtual int32_t GetSampleRate() const { return m_sampleRate; }
    virtual bool SetSampleRate(int32_t rate, bool allocate);
    virtual int32_t GetBitsPerSample() const { return m_bitsPerSample; }
    // False unless bits is a positive multiple of 8.
    virtual bool SetBitsPerSample(int32_t bits, bool allocate);
    virtual int32_t GetFrameSize() const { return m_frameSize; }
    virtual int32_t GetFrameCount() const { return m_frameCount; }
    // False for a negative count (nothing changes).
    virtual bool SetFrameCount(int32_t count, bool allocate);
    // Changes the frame count keeping the content (frames added are zero).
    virtual bool Resize(int32_t count);
    // 2^(bits-1) - 1: 32767 for 16 bits, 127 for 8 bits.
    virtual int32_t GetFullScale() const;

    // Replaces the block by a zero-filled one of frame count x frame size bytes.
    virtual bool Allocate();
    // Like Allocate, for a caller that writes the first filledByCaller bytes itself before the
    // block is used: only the rest is zeroed.
    bool AllocateForFill(uint64_t filledByCaller);
    virtual bool Free();
    virtual bool HasData() const { return m_data != nullptr; }
    // Resizes the block keeping its content, zero-filling what is added. A frame count of 0 or
    // less sets the count to 0 and frees the block.
    virtual bool Reallocate();
    virtual uint64_t GetByteCount() const { return m_byteCount; }
    virtual uint8_t* GetData() { return m_data.get(); }
    virtual const uint8_t* GetData() const { return m_data.get(); }

    // The sample as an integer; 0 without a block or out of range.
    virtual int32_t GetSample(int32_t frame, int32_t channel) const;
    // Stores the low bits of the value; nothing happens without a block or out of range.
    virtual void SetSample(int32_t frame, int32_t channel, int32_t value);

    // Recomputes the frame size, frees the block and, when asked, allocates a new one.
    virtual bool UpdateFormat(bool allocate);

    // Zeroes the whole block.
    void ClearData();
    // Takes the other's channels, rate, bits, frame size and frame count, keeping this block.
    // For a caller that then fills a block of the matching size.
    void CopyFormatFrom(const CYmAudioData& other);
    // Exchanges format and block with other (no allocation, cannot fail).
    void SwapContents(CYmAudioData& other) noexcept;
    // The byte offset of a sample, or -1 when there is no block or an index is out of range.
    int64_t SampleOffset(int32_t frame, int32_t channel) const;

private:
    struct FreeBlock {
        void operator()(uint8_t* block) const;
    };
    using BlockPtr = std::unique_ptr<uint8_t[], FreeBlock>;

    // A block of bytes whose first filledByCaller bytes the caller writes at once; the rest is zero.
    bool AllocateBytes(uint64_t bytes, uint64_t filledByCaller);

    int32_t m_channels = kDefaultChannels;
    int32_t m_sampleRate = kDefaultSampleRate;
    int32_t m_bitsPerSample = kDefaultBitsPerSample;
    int32_t m_frameSize = kDefaultBitsPerSample / 8 * kDefaultChannels;
    int32_t m_frameCount = 0;
    BlockPtr m_data;
    uint64_t m_byteCount = 0;
};
