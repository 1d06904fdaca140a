#include "device/audiofiles/PcmConversion.h"

#include "platform/VokCpuFeatures.h"

#include <bit>
#include <cstring>

// The kernels are inlined into each processor-specific entry below.
#define ZT5_INLINE [[gnu::always_inline]] inline

namespace {

// Each 16-bit output sample is two bytes of the input sample: the low byte at Low (zero for
// 8-bit input, marked by a negative index) and the high byte at High, its top bit flipped by
// Flip for unsigned 8-bit input. Written sample by sample so that the loops vectorise.
template <int Width, int Low, int High, uint8_t Flip>
ZT5_INLINE void ConvertStereo(const uint8_t* __restrict input, size_t frames, uint8_t* __restrict output)
{
    const size_t samples = frames * 2;
    for (size_t i = 0; i < samples; ++i) {
        if constexpr (Low < 0) {
            output[2 * i] = 0;
        } else {
            output[2 * i] = input[Width * i + Low];
        }
        output[2 * i + 1] = static_cast<uint8_t>(input[Width * i + High] ^ Flip);
    }
}

template <int Width, int Low, int High, uint8_t Flip>
ZT5_INLINE void ConvertMono(const uint8_t* __restrict input, size_t frames, uint8_t* __restrict output)
{
    for (size_t i = 0; i < frames; ++i) {
        uint8_t low = 0;
        if constexpr (Low >= 0) low = input[Width * i + Low];
        const uint8_t high = static_cast<uint8_t>(input[Width * i + High] ^ Flip);
        output[4 * i] = low;
        output[4 * i + 1] = high;
        output[4 * i + 2] = low;
        output[4 * i + 3] = high;
    }
}

// Eight bytes as a little-endian word: one load on a little-endian machine.
ZT5_INLINE uint64_t Load64(const uint8_t* bytes)
{
    uint64_t value = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, bytes, sizeof value);
    } else {
        for (int i = 0; i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return value;
}

ZT5_INLINE void Store64(uint8_t* bytes, uint64_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &value, sizeof value);
    } else {
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// 24-bit stereo, two frames (12 bytes) at a time through 64-bit words; the upper two bytes of
// each sample are at Low and Low + 1 (little-endian) or at 0 and 1, swapped (big-endian).
template <bool BigEndian>
ZT5_INLINE void Convert24Stereo(const uint8_t* input, size_t frames, uint8_t* output)
{
    const size_t pairs = frames / 2;
    for (size_t p = 0; p < pairs; ++p) {
        const uint64_t first = Load64(input + 12 * p);       // bytes 0..7
        const uint64_t second = Load64(input + 12 * p + 4);  // bytes 4..11
        // The 16-bit values of bytes (1, 2), (4, 5), (7, 8), (10, 11) in little-endian, or of
        // (0, 1), (3, 4), (6, 7), (9, 10) in big-endian order.
        uint64_t words = 0;
        if constexpr (BigEndian) {
            const auto swap = [](uint64_t v) { return ((v & 0xFF) << 8) | ((v >> 8) & 0xFF); };
            words = swap(first) | (swap(first >> 24) << 16) | (swap(second >> 16) << 32) | (swap(second >> 40) << 48);
        } else {
            words = ((first >> 8) & 0xFFFF) | (((first >> 32) & 0xFFFF) << 16) | (((second >> 24) & 0xFFFF) << 32) |
                    ((second >> 48) << 48);
        }
        Store64(output + 8 * p, words);
    }
    if (frames % 2 != 0) {
        const uint8_t* in = input + 12 * pairs;
        uint8_t* out = output + 8 * pairs;
        for (int side = 0; side < 2; ++side) {
            // The middle byte is the low one in either order.
            out[2 * side] = in[3 * side + 1];
            out[2 * side + 1] = BigEndian ? in[3 * side] : in[3 * side + 2];
        }
    }
}

template <int Width, int Low, int High, uint8_t Flip>
ZT5_INLINE void Convert(const uint8_t* input, size_t frames, int32_t channels, uint8_t* output)
{
    if (channels == 2) {
        ConvertStereo<Width, Low, High, Flip>(input, frames, output);
    } else {
        ConvertMono<Width, Low, High, Flip>(input, frames, output);
    }
}

// With wide vectors the plain strided loops are fastest; without them, 24-bit stereo goes
// through 64-bit words.
template <bool WideVectors>
ZT5_INLINE void ConvertAny(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
    if (frames == 0) return;
    if (IsStereo16LittleEndian(layout)) {
        // Already the buffer's own form.
        std::memcpy(output, input, frames * 4);
        return;
    }
    if (layout.channels != 1 && layout.channels != 2) return;
    const int32_t channels = layout.channels;
    switch (layout.bitsPerSample) {
    case 8:
        if (layout.bigEndian) {
            Convert<1, -1, 0, 0x00>(input, frames, channels, output);
        } else {
            Convert<1, -1, 0, 0x80>(input, frames, channels, output);
        }
        break;
    case 16:
        if (layout.bigEndian) {
            Convert<2, 1, 0, 0>(input, frames, channels, output);
        } else {
            Convert<2, 0, 1, 0>(input, frames, channels, output);
        }
        break;
    case 24:
        if (!WideVectors && channels == 2) {
            layout.bigEndian ? Convert24Stereo<true>(input, frames, output) : Convert24Stereo<false>(input, frames, output);
        } else if (layout.bigEndian) {
            Convert<3, 1, 0, 0>(input, frames, channels, output);
        } else {
            Convert<3, 1, 2, 0>(input, frames, channels, output);
        }
        break;
    default:
        break;
    }
}

// The same code compiled for processors with AVX2, where the strided byte loops vectorise with
// byte shuffles.
#if defined(__x86_64__)
[[gnu::target("avx2")]] void ConvertAvx2(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
    ConvertAny<true>(input, frames, layout, output);
}
#endif

}  // namespace

void ConvertToStereo16Portable(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
    ConvertAny<false>(input, frames, layout, output);
}

void ConvertToStereo16(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
#if defined(__x86_64__)
    static const bool hasAvx2 = (VokGetCpuFeatures() & kVokCpuAvx2) != 0;
    if (hasAvx2) {
        ConvertAvx2(input, frames, layout, output);
        return;
    }
#endif
    ConvertToStereo16Portable(input, frames, layout, output);
}
