/*
 * Blends or lightens rows of four-byte pixels, choosing at run time between AVX2, SSE2 and plain
 * code that compute the same bytes. The public row functions ignore counts of 0 or less and call
 * through the table that ActiveKernels returns. A wide kernel does whole groups and passes the
 * rest of the row to the next narrower one, except the opacity kernel, which reports how far it
 * got and leaves the rest to VokBlendOpacityRow. The reference functions work out single pixels by
 * the wider formula, independently of the kernels. The only shared state that changes is the flag
 * forcing the plain kernels.
 */
#include "platform/graphics/VokPixelBlend.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Without this macro the vector kernels are not compiled and the scalar table is the only choice.
#define VOK_BLEND_X86 1
#endif

namespace {

// The sum is at most 255 x 255 + 255 + 254 = 65534, which is why the vector forms can use 16-bit
// lanes. With s 200, d 100 and a 128 it is 38754, giving 151. At a 255 the result is exactly s,
// but at a 0 it need not be d: s 0 over d 255 gives 65279 >> 8 = 254.
inline uint8_t BlendChannel(uint32_t s, uint32_t d, uint32_t a)
{
    return static_cast<uint8_t>((s * a + d * (255 - a) + s + 254) >> 8);
}

// A source alpha of 0 is not skipped: the target alpha still rises by 1 and the colours go through
// the formula. A shortcut for transparent pixels would make the bytes differ from those of the
// vector kernels.
inline void BlendPixel(uint8_t* d, const uint8_t* s, uint32_t a)
{
    d[0] = BlendChannel(s[0], d[0], a);
    d[1] = BlendChannel(s[1], d[1], a);
    d[2] = BlendChannel(s[2], d[2], a);
    d[3] = static_cast<uint8_t>(std::min<uint32_t>(255, uint32_t{d[3]} + a + 1));
}

void BlendAlphaScalar(uint8_t* target, const uint8_t* source, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, target += 4, source += 4) BlendPixel(target, source, source[3]);
}

void LightenScalar(uint8_t* target, const uint8_t* source, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, target += 4, source += 4) {
        // With alpha 0 the colour bytes are ignored, however bright. Otherwise alpha joins in the
        // maximum: source 10, 200, 30, 1 on target 50, 50, 50, 0 gives 50, 200, 50, 1.
        if (source[3] == 0) continue;
        for (int c = 0; c < 4; ++c) target[c] = std::max(target[c], source[c]);
    }
}

#ifdef VOK_BLEND_X86

// Blends the four pixels of s over d (16-bit lanes, two pixels per half).
inline __m128i BlendFour(__m128i s, __m128i d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i c254 = _mm_set1_epi16(254);
    // Alpha is the fourth byte in memory, so on this little-endian processor it is the top byte of
    // each 32-bit lane.
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i sl = _mm_unpacklo_epi8(s, zero);
    const __m128i sh = _mm_unpackhi_epi8(s, zero);
    const __m128i dl = _mm_unpacklo_epi8(d, zero);
    const __m128i dh = _mm_unpackhi_epi8(d, zero);
    // Selector 0xFF repeats lane 3, the alpha, over the four lanes of its pixel; the low shuffle
    // serves the first pixel of the half and the high shuffle the second.
    const __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF);
    const __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
    // The low 16 bits of each product are the whole product, as 255 x 255 is 65025. The full sum
    // also stays below 65536, so the logical shift must treat the lanes as unsigned.
    __m128i rl = _mm_add_epi16(_mm_mullo_epi16(sl, al), _mm_mullo_epi16(dl, _mm_sub_epi16(c255, al)));
    __m128i rh = _mm_add_epi16(_mm_mullo_epi16(sh, ah), _mm_mullo_epi16(dh, _mm_sub_epi16(c255, ah)));
    rl = _mm_srli_epi16(_mm_add_epi16(rl, _mm_add_epi16(sl, c254)), 8);
    rh = _mm_srli_epi16(_mm_add_epi16(rh, _mm_add_epi16(sh, c254)), 8);
    // After the shift each lane is at most 255, so packing narrows it without changing the value.
    const __m128i colour = _mm_packus_epi16(rl, rh);
    // Two saturating additions give min(255, s + d + 1). They run on the colour bytes too, and the
    // masks below keep only the alpha from here.
    const __m128i alpha = _mm_adds_epu8(_mm_adds_epu8(s, d), _mm_set1_epi8(1));
    return _mm_or_si128(_mm_andnot_si128(alphaMask, colour), _mm_and_si128(alphaMask, alpha));
}

void BlendAlphaSse2(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), BlendFour(s, d));
    }
    // At most three pixels are left. The scalar form uses the same formula, so a pixel's result
    // does not depend on its place in the row.
    BlendAlphaScalar(target + i * 4, source + i * 4, count - i);
}

void LightenSse2(uint8_t* target, const uint8_t* source, int32_t count)
{
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i * 4));
        // Lanes with source alpha 0 become all ones; the and/andnot pair below then keeps the
        // target there and takes the maximum elsewhere.
        const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128());
        const __m128i larger = _mm_max_epu8(s, d);
        const __m128i result = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, larger));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i * 4), result);
    }
    LightenScalar(target + i * 4, source + i * 4, count - i);
}

// BlendFour on twice the width. The unpack and pack instructions both work within each 128-bit
// half, so the pixels come back in order without a permute. Its callers carry the same avx2
// target, which inlining it requires.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendEight(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i c255 = _mm256_set1_epi16(255);
    const __m256i c254 = _mm256_set1_epi16(254);
    const __m256i one = _mm256_set1_epi8(1);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i sl = _mm256_unpacklo_epi8(s, zero);
    const __m256i sh = _mm256_unpackhi_epi8(s, zero);
    const __m256i dl = _mm256_unpacklo_epi8(d, zero);
    const __m256i dh = _mm256_unpackhi_epi8(d, zero);
    const __m256i al = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sl, 0xFF), 0xFF);
    const __m256i ah = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sh, 0xFF), 0xFF);
    __m256i rl = _mm256_add_epi16(_mm256_mullo_epi16(sl, al), _mm256_mullo_epi16(dl, _mm256_sub_epi16(c255, al)));
    __m256i rh = _mm256_add_epi16(_mm256_mullo_epi16(sh, ah), _mm256_mullo_epi16(dh, _mm256_sub_epi16(c255, ah)));
    rl = _mm256_srli_epi16(_mm256_add_epi16(rl, _mm256_add_epi16(sl, c254)), 8);
    rh = _mm256_srli_epi16(_mm256_add_epi16(rh, _mm256_add_epi16(sh, c254)), 8);
    const __m256i colour = _mm256_packus_epi16(rl, rh);
    const __m256i alpha = _mm256_adds_epu8(_mm256_adds_epu8(s, d), one);
    return _mm256_or_si256(_mm256_andnot_si256(alphaMask, colour), _mm256_and_si256(alphaMask, alpha));
}

__attribute__((target("avx2"))) void BlendAlphaAvx2(uint8_t* target, const uint8_t* source, int32_t count)
{
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i * 4), BlendEight(s, d));
    }
    // Up to seven pixels remain: a row of 15 is done as 8 here, 4 in SSE2 and 3 in scalar code.
    BlendAlphaSse2(target + i * 4, source + i * 4, count - i);
}

// The opacity blend with the scaled alpha computed in the register: the same single-precision
// product and truncation as the scalar form, so the results are identical.
__attribute__((target("avx2"))) int32_t BlendOpacityAvx2(uint8_t* target, const uint8_t* source, int32_t count,
                                                        float opacity)
{
    const __m256 scale = _mm256_set1_ps(opacity);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 top = _mm256_set1_ps(255.0f);
    const __m256i colourMask = _mm256_set1_epi32(0x00FFFFFF);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i * 4));
        // The shift leaves the alpha alone in each lane as 0 to 255; opacity 0.5 on alpha 255
        // gives 127.5, truncated to 127 below.
        const __m256 product = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(s, 24)), scale);
        // max takes the second operand for NaN, so NaN becomes 0 as in the scalar form.
        const __m256i scaled = _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(product, zero), top));
        const __m256i scaledSource = _mm256_or_si256(_mm256_and_si256(s, colourMask), _mm256_slli_epi32(scaled, 24));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i * 4), BlendEight(scaledSource, d));
    }
    // A multiple of 8. The remaining pixels are still untouched and are the caller's to blend.
    return i;
}

__attribute__((target("avx2"))) void LightenAvx2(uint8_t* target, const uint8_t* source, int32_t count)
{
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i * 4));
        const __m256i clear = _mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), _mm256_setzero_si256());
        // The blend takes its second operand, the target, where the mask is set, so pixels with
        // source alpha 0 stay unchanged.
        const __m256i result = _mm256_blendv_epi8(_mm256_max_epu8(s, d), d, clear);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i * 4), result);
    }
    LightenSse2(target + i * 4, source + i * 4, count - i);
}

#endif

using RowKernel = void (*)(uint8_t*, const uint8_t*, int32_t);

// Blends the leading pixels it can and returns how many it did.
using OpacityKernel = int32_t (*)(uint8_t*, const uint8_t*, int32_t, float);

// Reporting 0 pixels done sends the whole row through the general path of VokBlendOpacityRow.
int32_t BlendOpacityNone(uint8_t*, const uint8_t*, int32_t, float)
{
    return 0;
}

// One set of kernels that is chosen as a whole, so the name always matches the functions that run.
struct Kernels {
    RowKernel blend;
    RowKernel lighten;
    OpacityKernel opacity;
    const char* name;
};

Kernels DetectKernels()
{
#ifdef VOK_BLEND_X86
    // Needed before the feature test if a blend is first called during static initialisation. The
    // AVX2 functions may only be entered after that test, since a processor without AVX2 would
    // fault on them.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {BlendAlphaAvx2, LightenAvx2, BlendOpacityAvx2, "avx2"};
    return {BlendAlphaSse2, LightenSse2, BlendOpacityNone, "sse2"};
#else
    return {BlendAlphaScalar, LightenScalar, BlendOpacityNone, "scalar"};
#endif
}

const Kernels& BestKernels()
{
    // Detection runs once, on first use, and the language makes that initialisation thread-safe.
    static const Kernels kernels = DetectKernels();
    return kernels;
}

const Kernels kScalarKernels{BlendAlphaScalar, LightenScalar, BlendOpacityNone, "scalar"};
// Relaxed order is enough because the flag guards no other data, and either table gives the same
// pixels.
std::atomic<bool> g_forceScalar{false};

const Kernels& ActiveKernels()
{
    return g_forceScalar.load(std::memory_order_relaxed) ? kScalarKernels : BestKernels();
}

}  // namespace

void VokBlendAlphaRow(uint8_t* target, const uint8_t* source, int32_t count)
{
    if (count > 0) ActiveKernels().blend(target, source, count);
}

namespace {

// trunc(opacity x alpha) kept within the alpha range (NaN gives 0).
inline uint8_t ScaledAlpha(float opacity, uint8_t alpha)
{
    const float product = opacity * static_cast<float>(alpha);
    // The negated comparison sends NaN to 0 along with zero and negative products. The limit comes
    // before the cast because converting an out-of-range float is undefined: opacity 2 on alpha
    // 200 gives 400 and so 255.
    return !(product > 0.0f) ? 0 : product >= 255.0f ? 255 : static_cast<uint8_t>(product);
}

}  // namespace

void VokBlendOpacityRow(uint8_t* target, const uint8_t* source, int32_t count, float opacity)
{
    if (count <= 0) return;
    // With AVX2 at most seven pixels are left after this, so the table path further down serves
    // the SSE2 and scalar kernels.
    const int32_t done = ActiveKernels().opacity(target, source, count, opacity);
    target += done * 4;
    source += done * 4;
    count -= done;
    if (count <= 0) return;
    constexpr int32_t kShortRow = 64;
    // Filling the table costs 256 products whatever the row length, so a short rest is multiplied
    // pixel by pixel.
    if (count < kShortRow) {
        for (int32_t i = 0; i < count; ++i, target += 4, source += 4) BlendPixel(target, source, ScaledAlpha(opacity, source[3]));
        return;
    }
    // The scaled alpha depends only on the source alpha, so one float product per alpha value
    // serves the whole row; the scaled source then takes the ordinary blend.
    uint8_t scaled[256];
    for (int a = 0; a < 256; ++a) scaled[a] = ScaledAlpha(opacity, static_cast<uint8_t>(a));
    constexpr int32_t kChunk = 256;
    uint8_t chunk[kChunk * 4];
    const RowKernel blend = ActiveKernels().blend;
    // The source is read-only, so its alphas are replaced in a stack copy of up to 256 pixels. A
    // rest of 600 pixels goes as 256, 256 and 88; this inner done counts from the start of that
    // rest.
    for (int32_t done = 0; done < count; done += kChunk) {
        const int32_t n = std::min(kChunk, count - done);
        std::memcpy(chunk, source + done * 4, static_cast<size_t>(n) * 4);
        for (int32_t i = 0; i < n; ++i) chunk[i * 4 + 3] = scaled[chunk[i * 4 + 3]];
        blend(target + done * 4, chunk, n);
    }
}

void VokLightenRow(uint8_t* target, const uint8_t* source, int32_t count)
{
    if (count > 0) ActiveKernels().lighten(target, source, count);
}

namespace {

// Takes the alpha already widened, so that both reference functions share it.
uint32_t BlendWidened(uint32_t source, uint32_t target, uint32_t a16)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s16 = ((source >> shift) & 0xFF) * 256 + 255;
        const uint32_t d16 = ((target >> shift) & 0xFF) * 256 + 255;
        // The two weights add up to 65535, so the sum is at most 65535 x 65535 and fits 32
        // unsigned bits. Transparent black over 255 gives 4278189825, just under 255 x 2^24, hence
        // 254 as in BlendChannel.
        const uint32_t c = (s16 * a16 + d16 * (65535 - a16)) >> 24;
        result |= c << shift;
    }
    // The two added 255s make 510, which the shift turns into the extra 1 of the kernels' alpha
    // sum.
    const uint32_t alpha = std::min<uint32_t>(255, ((target >> 24) * 256 + 255 + a16) >> 8);
    return result | alpha << 24;
}

}  // namespace

uint32_t VokBlendAlphaReference(uint32_t source, uint32_t target)
{
    return BlendWidened(source, target, (source >> 24) * 256 + 255);
}

uint32_t VokBlendOpacityReference(uint32_t source, uint32_t target, float opacity)
{
    const float product = opacity * static_cast<float>(source >> 24);
    // There is no clamp as in ScaledAlpha, so the opacity has to lie in [0, 1].
    const uint32_t scaled = static_cast<uint32_t>(product);
    return BlendWidened(source, target, scaled * 256 + 255);
}

const char* VokBlendKernelName()
{
    return ActiveKernels().name;
}

void VokForceScalarBlend(bool scalar)
{
    // Holds for the whole process from the next table lookup on; false brings the detected kernels
    // back.
    g_forceScalar.store(scalar, std::memory_order_relaxed);
}
