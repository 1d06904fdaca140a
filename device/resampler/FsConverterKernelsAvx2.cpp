/*
 * Computes filtered, rate-converted outputs with AVX2 and FMA: eight consecutive outputs at once
 * when the bank carries group tables, otherwise one dot product per output through the shared
 * driver. On the grouped path the outputs are taken in ever smaller units: four group periods
 * together, then up to three, then single groups, then single outputs. Each stage builds its own
 * phase stepper from the position of its first output, so a stage hands on only the count of
 * outputs done.
 */
#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cmath>
#include <cstddef>

#include "device/resampler/FsConverterKernels.h"
#include "device/resampler/FsPhaseStepper.h"

namespace {

// Lets these functions use AVX2 and FMA whatever the flags of the build; the processor must have
// both when FsKernelAvx2Fma is called.
#define FS_TARGET __attribute__((target("avx2,fma")))

// Sums of all lanes of up to eight vectors, in order, as one vector.
FS_TARGET inline __m256 ReduceEight(__m256 a0, __m256 a1, __m256 a2, __m256 a3, __m256 a4,
                                    __m256 a5, __m256 a6, __m256 a7)
{
    const __m256 t0 = _mm256_hadd_ps(a0, a1);
    const __m256 t1 = _mm256_hadd_ps(a2, a3);
    const __m256 t2 = _mm256_hadd_ps(a4, a5);
    const __m256 t3 = _mm256_hadd_ps(a6, a7);
    // Horizontal adds stay within 128-bit halves, so a vector's sum arrives in two parts, four
    // lanes apart. With a0 = 1 .. 8, lane 0 of u0 is 10 and lane 4 is 26; the permutes line the
    // parts up and lane 0 of the result is 36.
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
    // All eight are cleared, even for fewer rows, because ReduceEight reads them all.
    for (size_t r = 0; r < 8; ++r)
        acc[r] = _mm256_setzero_ps();
    uint32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        // Aligned load: h must lie on a 32-byte boundary, while a window may start at any sample.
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

// Eight consecutive outputs of each row: one coefficient row per input, the input broadcast to all
// lanes. `rows` are the windows at the group's first input, `targets` the outputs.
template <size_t Rows>
FS_TARGET inline void GroupRows(const float* group, uint32_t width, const float* const* rows,
                                float* const* targets)
{
    __m256 acc[Rows];
    for (size_t r = 0; r < Rows; ++r)
        acc[r] = _mm256_setzero_ps();
    for (uint32_t j = 0; j < width; ++j) {
        // Row j of the table holds what each of the eight outputs applies to input j, so a lane
        // gathers one output and needs no horizontal sum.
        const __m256 coefficients = _mm256_load_ps(group + kFsGroupOutputs * j);
        for (size_t r = 0; r < Rows; ++r)
            acc[r] = _mm256_fmadd_ps(coefficients, _mm256_broadcast_ss(rows[r] + j), acc[r]);
    }
    for (size_t r = 0; r < Rows; ++r)
        _mm256_storeu_ps(targets[r], acc[r]);
}

// `count` groups of eight outputs from output `first`, each with the groups `Periods - 1` group
// periods after it, for `Channels` channels.
template <size_t Periods, size_t Channels>
FS_TARGET inline void RunGroups(const FsPolyphaseBank& bank, const float* const* windows,
                                float* const* outputs, uint64_t position, size_t first, size_t count)
{
    constexpr size_t kRows = Periods * Channels;
    const size_t span = static_cast<size_t>(bank.groupPeriod) * kFsGroupOutputs;
    const size_t advance = bank.groupPeriodInputs;
    // One step is a whole group. At 160 / 147 that is 8 * 147 = 1176 = 7 * 160 + 56, so from
    // position 0 the phases run 0, 56, 112, 8 and the inputs 0, 7, 14, 22.
    CFsPhaseStepper step(bank.up, static_cast<uint64_t>(bank.down) * kFsGroupOutputs, position);
    for (size_t g = 0; g < count; ++g, step.Next()) {
        const uint32_t s = step.Phase();
        const size_t start = static_cast<size_t>(step.Input()) + bank.groupOffsets[s];
        const float* rows[kRows];
        float* targets[kRows];
        for (size_t n = 0; n < Periods; ++n) {
            for (size_t c = 0; c < Channels; ++c) {
                // The phase is the same n group periods later, so one coefficient table serves all
                // rows; only input and target move. Both arrays must use the same row order.
                rows[n * Channels + c] = windows[c] + start + n * advance;
                targets[n * Channels + c] = outputs[c] + first + kFsGroupOutputs * g + n * span;
            }
        }
        GroupRows<kRows>(bank.groups + s * bank.groupStride, bank.groupWidths[s], rows, targets);
    }
}

// Outputs one at a time, each one running fused sum over its taps, oldest first: the same
// arithmetic as its lane of a group.
template <size_t Channels>
FS_TARGET inline void RunFusedSingles(const FsPolyphaseBank& bank, const float* const* windows,
                                      float* const* outputs, uint64_t position, size_t first,
                                      size_t count)
{
    CFsPhaseStepper step(bank, position);
    for (size_t o = 0; o < count; ++o, step.Next()) {
        const uint32_t p = step.Phase();
        const float* h = bank.coefficients + p * bank.stride;
        const size_t start = static_cast<size_t>(step.Input()) + bank.offsets[p];
        for (size_t c = 0; c < Channels; ++c) {
            const float* x = windows[c] + start;
            // One rounding per tap, as in fmadd; a separate multiply and add could change the last
            // bit of an output according to where a block ended.
            float sum = 0.0f;
            for (uint32_t k = 0; k < bank.counts[p]; ++k)
                sum = std::fma(h[k], x[k], sum);
            outputs[c][first + o] = sum;
        }
    }
}

template <size_t Channels>
FS_TARGET inline void RunGroupedChannels(const FsPolyphaseBank& bank, const float* const* windows,
                                         float* const* outputs, uint64_t position, size_t count)
{
    const size_t groups = bank.groupPeriod;
    const size_t span = groups * kFsGroupOutputs;
    const uint64_t down = bank.down;
    size_t done = 0;
    // With a span of 160 and 1005 outputs, this loop takes 640, the switch 320, the groups below
    // 40 and the singles 5. The span must not be zero.
    for (; count - done >= 4 * span; done += 4 * span)
        RunGroups<4, Channels>(bank, windows, outputs, position + done * down, done, groups);
    switch ((count - done) / span) {
    case 3:
        RunGroups<3, Channels>(bank, windows, outputs, position + done * down, done, groups);
        done += 3 * span;
        break;
    case 2:
        RunGroups<2, Channels>(bank, windows, outputs, position + done * down, done, groups);
        done += 2 * span;
        break;
    case 1:
        RunGroups<1, Channels>(bank, windows, outputs, position + done * down, done, groups);
        done += span;
        break;
    default:
        break;
    }
    const size_t rest = (count - done) / kFsGroupOutputs;
    RunGroups<1, Channels>(bank, windows, outputs, position + done * down, done, rest);
    done += rest * kFsGroupOutputs;
    RunFusedSingles<Channels>(bank, windows, outputs, position + done * down, done, count - done);
}

}  // namespace

FS_TARGET void FsKernelAvx2Fma(const FsPolyphaseBank& bank, const float* const* windows,
                               float* const* outputs, size_t channels, uint64_t position,
                               size_t count)
{
    if (bank.groups == nullptr) {
        RunKernel(bank, windows, outputs, channels, position, count);
        return;
    }
    size_t c = 0;
    // Three channels run as the pair 0, 1 and then channel 2 alone.
    for (; c + 1 < channels; c += 2)
        RunGroupedChannels<2>(bank, windows + c, outputs + c, position, count);
    if (c < channels)
        RunGroupedChannels<1>(bank, windows + c, outputs + c, position, count);
}

#endif
