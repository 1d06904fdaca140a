/*
 * Swaps the two bytes of each 16-bit value in a buffer. On x86 a vector loop handles the whole
 * blocks and returns how many bytes it did; the portable loop finishes from there, or does
 * everything elsewhere. Each step loads its input before storing, which is what lets out equal in.
 */
#include "device/bytes/ByteOrder.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZT5_BYTE_ORDER_X86 1
#endif

namespace {

void SwapPairsPortable(uint8_t* out, const uint8_t* in, uint64_t begin, uint64_t bytes)
{
    constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
    uint64_t i = begin;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t word;
        std::memcpy(&word, in + i, 8);
        // Swaps four pairs at once: 0x1122 becomes 0x2211 in each 16-bit lane, on hosts of either
        // byte order.
        word = ((word & kLowBytes) << 8) | ((word >> 8) & kLowBytes);
        std::memcpy(out + i, &word, 8);
    }
    // An odd last byte has no partner and is not written to out.
    for (; i + 1 < bytes; i += 2) {
        const uint8_t first = in[i];
        out[i] = in[i + 1];
        out[i + 1] = first;
    }
}

#if defined(ZT5_BYTE_ORDER_X86)
__attribute__((target("avx2"))) uint64_t SwapPairsAvx2(uint8_t* out, const uint8_t* in, uint64_t bytes)
{
    // The shuffle picks bytes within each 128-bit half, so the indexes 0 to 15 appear twice.
    const __m256i order = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7,
                                           6, 9, 8, 11, 10, 13, 12, 15, 14);
    uint64_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i value = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(value, order));
    }
    return i;
}

__attribute__((target("sse2"))) uint64_t SwapPairsSse2(uint8_t* out, const uint8_t* in, uint64_t bytes)
{
    uint64_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_slli_epi16(value, 8), _mm_srli_epi16(value, 8)));
    }
    return i;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

void CopySwappingBytePairs(uint8_t* out, const uint8_t* in, uint64_t bytes)
{
    uint64_t done = 0;
#if defined(ZT5_BYTE_ORDER_X86)
    done = HasAvx2() ? SwapPairsAvx2(out, in, bytes) : SwapPairsSse2(out, in, bytes);
#endif
    // With 70 bytes and AVX2, done is 64 and the last three pairs are swapped here.
    SwapPairsPortable(out, in, done, bytes);
}
