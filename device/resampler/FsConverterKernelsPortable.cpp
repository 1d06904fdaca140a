/*
 * Computes the outputs in plain C++, each as one dot product of its phase's coefficient row with
 * the input window. Every channel restarts the stepper at the same position, so the channels stay
 * in step.
 */
#include "device/resampler/FsConverterKernels.h"
#include "device/resampler/FsPhaseStepper.h"

namespace {

// Four running sums, combined as (0 + 2) + (1 + 3) like the lanes of the SSE2 kernel.
float Dot(const float* coefficients, const float* samples, uint32_t count)
{
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        for (uint32_t lane = 0; lane < 4; ++lane)
            sums[lane] += coefficients[k + lane] * samples[k + lane];
    }
    // k is a multiple of 4 here, so leftovers go on in lane order: with 6 taps, products 4 and 5
    // join sums 0 and 1.
    for (; k < count; ++k)
        sums[k & 3] += coefficients[k] * samples[k];
    return (sums[0] + sums[2]) + (sums[1] + sums[3]);
}

}  // namespace

void FsKernelPortable(const FsPolyphaseBank& bank, const float* const* windows,
                      float* const* outputs, size_t channels, uint64_t position, size_t count)
{
    for (size_t c = 0; c < channels; ++c) {
        CFsPhaseStepper step(bank, position);
        for (size_t o = 0; o < count; ++o, step.Next()) {
            const uint32_t p = step.Phase();
            outputs[c][o] = Dot(bank.coefficients + p * bank.stride,
                                windows[c] + step.Input() + bank.offsets[p], bank.counts[p]);
        }
    }
}
