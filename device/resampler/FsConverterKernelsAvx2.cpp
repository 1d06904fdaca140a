#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstddef>

#include "device/resampler/FsConverterKernels.h"
#include "device/resampler/FsPhaseStepper.h"

namespace {

#define FS_TARGET __attribute__((target("avx2,fma")))

// Sums of all lanes of up to eight vectors, in order, as one vector.
FS_TARGET inline __m256 ReduceEight(__m256 a0, __m256 a1, __m256 a2, __m256 a3, __m256 a4,
                                    __m256 a5, __m256 a6, __m256 a7)
{
    const __m256 t0 = _mm256_hadd_ps(a0, a1);
    const __m256 t1 = _mm256_hadd_ps(a2, a3);
    const __m256 t2 = _mm256_hadd_ps(a4, a5);
    const __m256 t3 = _mm256_hadd_ps(a6, a7);
    const __m256 u0 = _mm256_hadd_ps(t0, t1);  // quads of a0..a3: low halves | high halves
    const __m256 u1 = _mm256_hadd_ps(t2, t3);
    return _mm256_add_ps(_mm256_permute2f128_ps(u0, u1, 0x20), _mm256_permute2f128_ps(u0, u1, 0x31));
}

template <size_t Rows>
FS_TARGET inline void DotRows(const float* h, uint32_t count, const float* const* rows, float* sums)
{
    // One running sum per row, whatever the number of rows, so that an output's value does not
    // depend on how the outputs of a block were grouped.
    __m256 acc[8];
    for (size_t r = 0; r < 8; ++r)
        acc[r] = _mm256_setzero_ps();
    uint32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256 coefficients = _mm256_load_ps(h + k);
        for (size_t r = 0; r < Rows; ++r)
            acc[r] = _mm256_fmadd_ps(coefficients, _mm256_loadu_ps(rows[r] + k), acc[r]);
    }
    alignas(32) float reduced[8];
    _mm256_store_ps(reduced, ReduceEight(acc[0], acc[1], acc[2], acc[3], acc[4], acc[5], acc[6], acc[7]));
    for (size_t r = 0; r < Rows; ++r) {
        float tail = 0.0f;
        for (uint32_t t = k; t < count; ++t)
            tail += h[t] * rows[r][t];
        sums[r] = reduced[r] + tail;
    }
}

#include "device/resampler/FsKernelDriver.h"

}  // namespace

FS_TARGET void FsKernelAvx2Fma(const FsPolyphaseBank& bank, const float* const* windows,
                               float* const* outputs, size_t channels, uint64_t position,
                               size_t count)
{
    RunKernel(bank, windows, outputs, channels, position, count);
}

#endif
