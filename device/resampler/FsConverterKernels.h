#pragma once

#include <cstddef>
#include <cstdint>

// The inner loops of the polyphase converter, one per instruction set, chosen at run time.
//
// Every phase p of the filter is stored as its non-zero taps only, oldest input first:
// coefficients + p * stride holds h(p + (n - 1) L), ..., h(p + L), h(p) for the n = counts[p] taps
// of that phase, starting at a 32-byte boundary. An output at up-sampled position f (relative to the
// current block) has its newest input at i = f / L and phase p = f % L; its value is
//     sum over k < n of coefficients[p][k] * window[i + offsets[p] + k]
// where window[K - 1 + j] is input j of the block and the K - 1 samples before it are the history.
struct FsPolyphaseBank {
    const float* coefficients = nullptr;
    const uint32_t* offsets = nullptr;  // K - counts[p]
    const uint32_t* counts = nullptr;
    size_t stride = 0;                  // floats from one phase to the next, a multiple of 8
    uint32_t up = 1;                    // L
    uint32_t down = 1;                  // M
    // Outputs after which the phases repeat, L / gcd(L, M), and the inputs they span, M / gcd(L, M):
    // outputs o and o + period share their coefficients, their inputs `periodInputs` apart.
    uint32_t period = 1;
    uint32_t periodInputs = 1;

    // The same filter for eight consecutive outputs at once (absent when it would be too large).
    // For each phase s of the first of eight outputs, group s is `groupWidths[s]` rows of eight
    // coefficients, one column per output: row j multiplies window[i + groupOffsets[s] + j], i the
    // newest input of the first output. A column holds its output's taps, oldest first, at the rows
    // of their inputs and zeros elsewhere, so that each output's sum runs over its own taps in the
    // same order as a single output's. Groups recur every `groupPeriod` groups, their inputs
    // `groupPeriodInputs` apart.
    const float* groups = nullptr;
    const uint32_t* groupOffsets = nullptr;
    const uint32_t* groupWidths = nullptr;
    size_t groupStride = 0;  // floats from one group to the next
    uint32_t groupPeriod = 1;
    uint32_t groupPeriodInputs = 1;
};

constexpr uint32_t kFsGroupOutputs = 8;

// Computes `count` outputs for every channel, the first at up-sampled position `position`, the
// following ones M apart, and writes them to outputs[c][0 .. count). The windows must reach the
// newest input of the last output.
using FsKernelFunction = void (*)(const FsPolyphaseBank& bank, const float* const* windows,
                                  float* const* outputs, size_t channels, uint64_t position,
                                  size_t count);

// Plain C++; also the fallback on processors without the vector units below.
void FsKernelPortable(const FsPolyphaseBank& bank, const float* const* windows,
                      float* const* outputs, size_t channels, uint64_t position, size_t count);

#if defined(__x86_64__) || defined(__i386__)
// The SSE2 kernel computes up to four outputs of one phase (a period apart) for two channels at
// once, so that each coefficient is loaded once for eight sums; four lanes, multiply then add, the
// lanes combined as (0 + 2) + (1 + 3).
void FsKernelSse2(const FsPolyphaseBank& bank, const float* const* windows, float* const* outputs,
                  size_t channels, uint64_t position, size_t count);
// Eight lanes, fused multiply-add. With the groups of the bank, eight consecutive outputs fill
// the eight lanes, each input broadcast to all of them, up to four groups of one phase for two
// channels at once; each output is then one running fused sum over its taps, oldest first.
// Without them, it runs like the SSE2 kernel.
void FsKernelAvx2Fma(const FsPolyphaseBank& bank, const float* const* windows,
                     float* const* outputs, size_t channels, uint64_t position, size_t count);
#endif
