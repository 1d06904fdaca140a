#if defined(__x86_64__) || defined(__i386__)

#include <emmintrin.h>

#include <cstddef>

#include "device/resampler/FsConverterKernels.h"
#include "device/resampler/FsPhaseStepper.h"

namespace {

#define FS_TARGET __attribute__((target("sse2")))

// (lane 0 + lane 2) + (lane 1 + lane 3) of each of four vectors, in order, as one vector.
FS_TARGET inline __m128 ReduceFour(__m128 a0, __m128 a1, __m128 a2, __m128 a3)
{
    const __m128 s01 = _mm_add_ps(_mm_unpacklo_ps(a0, a1), _mm_unpackhi_ps(a0, a1));
    const __m128 s23 = _mm_add_ps(_mm_unpacklo_ps(a2, a3), _mm_unpackhi_ps(a2, a3));
    return _mm_add_ps(_mm_movelh_ps(s01, s23), _mm_movehl_ps(s23, s01));
}

template <size_t Rows>
FS_TARGET inline void DotRows(const float* h, uint32_t count, const float* const* rows, float* sums)
{
    // One running sum per row, whatever the number of rows, so that an output's value does not
    // depend on how the outputs of a block were grouped.
    constexpr size_t kPadded = (Rows + 3) / 4 * 4;
    __m128 acc[kPadded];
    for (size_t r = 0; r < kPadded; ++r)
        acc[r] = _mm_setzero_ps();
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        const __m128 coefficients = _mm_load_ps(h + k);
        for (size_t r = 0; r < Rows; ++r)
            acc[r] = _mm_add_ps(acc[r], _mm_mul_ps(coefficients, _mm_loadu_ps(rows[r] + k)));
    }
    alignas(16) float reduced[kPadded];
    for (size_t r = 0; r < kPadded; r += 4)
        _mm_store_ps(reduced + r, ReduceFour(acc[r], acc[r + 1], acc[r + 2], acc[r + 3]));
    for (size_t r = 0; r < Rows; ++r) {
        float tail = 0.0f;
        for (uint32_t t = k; t < count; ++t)
            tail += h[t] * rows[r][t];
        sums[r] = reduced[r] + tail;
    }
}

#include "device/resampler/FsKernelDriver.h"

}  // namespace

FS_TARGET void FsKernelSse2(const FsPolyphaseBank& bank, const float* const* windows,
                            float* const* outputs, size_t channels, uint64_t position, size_t count)
{
    RunKernel(bank, windows, outputs, channels, position, count);
}

#endif
