#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "device/resampler/FsConverterKernels.h"
#include "device/resampler/OversamplingFilterCoeffs.h"

// The vector kernel that the SIMD modes run; kAuto picks the best the processor has.
enum class FsKernel { kAuto, kPortable, kSse2, kAvx2Fma };

// A polyphase rational sample-rate converter for up to eight channels of float samples: raises
// the rate by L, low-passes with a Kaiser-windowed sinc of N taps and lowers the rate by M,
// processing any number of blocks in a row with its filter state carried over.
//
// Output o of a stream is the sum over inputs i of x[i] * h(o M + D - i L). With delay
// compensation (the default) D is the filter's half length N / 2, so that input i lands at output
// i L / M and an impulse at input 0 at output 0; the last outputs then wait for input beyond the
// end, which `Flush` supplies as silence, and a stream of n input frames yields ceil(n L / M)
// outputs in all. Without it D is 0 and the outputs lag the input by N / 2 up-sampled samples.
class CFsConverter {
public:
    enum Mode : int32_t {
        kModeScalar = 0,                // the reference: one running single-precision sum
        kModeSimd = 1,                  // vector kernel, denormal results flushed to zero
        kModeSimdDenormalsAreZero = 2,  // also denormal inputs read as zero
    };
    static constexpr int32_t kMaxChannels = 8;
    static constexpr int32_t kMaxUpFactor = 511;
    static constexpr int32_t kMaxTapsPerPhase = 1024;

    // Channels are clamped to 1 .. 8. Attenuation 100 dB, 15 series terms; no filter until Setup.
    CFsConverter(int32_t channels, int32_t mode);
    CFsConverter(const CFsConverter&) = delete;
    CFsConverter& operator=(const CFsConverter&) = delete;
    virtual ~CFsConverter();

    // Passed to the Kaiser window; they take effect at the next Setup.
    virtual double SetAttenuation(double decibels);
    virtual int32_t SetTerms(int32_t terms);
    // N taps at input rate fs, cut-off fc, up-sampling L (at most 511) and down-sampling M: builds
    // the phase tables and resets. False (and no filter) when a value is out of range or a phase
    // would need more than 1024 taps.
    virtual bool Setup(int32_t taps, int32_t rate, int32_t cutoff, int32_t up, int32_t down);
    // Consumes `frames` frames of every channel and writes the outputs they complete, returning
    // their number (GetOutputCount(frames) beforehand tells it). Consumes nothing and returns 0
    // without a filter or without a buffer it needs (outputs may be null while none completes).
    virtual size_t Process(const float* const* inputs, float* const* outputs, size_t frames);
    // Starts a new stream with the same tables: silent history, output 0 next.
    virtual void Reset();
    // The filter's half length, N / 2, in seconds and in samples of the up-sampled rate.
    virtual double GetDelaySeconds() const;
    virtual int32_t GetDelaySamples() const;
    // Process with the vector kernel, denormal results flushed to zero and, when asked, denormal
    // inputs read as zero; the processor's floating-point state is restored afterwards.
    virtual size_t ProcessSimd(const float* const* inputs, float* const* outputs, size_t frames,
                               bool denormalsAreZero);

    // Ends the stream: writes the outputs that still wait for input beyond the end, computed with
    // silence there, and returns their number (GetFlushCount beforehand). Reset starts anew.
    size_t Flush(float* const* outputs);
    uint64_t GetFlushCount() const;
    // Outputs that Process would write for `frames` more input frames from the current state.
    uint64_t GetOutputCount(uint64_t frames) const;

    // Delay compensation (on by default) takes effect at the next Reset or Setup.
    void SetDelayCompensation(bool compensate) { m_compensateDelay = compensate; }
    bool GetDelayCompensation() const { return m_compensateDelay; }

    // Chooses the vector kernel of the SIMD modes; false (and no change) when the processor lacks it.
    bool SetSimdKernel(FsKernel kernel);
    FsKernel GetSimdKernel() const { return m_kernel; }
    static bool IsKernelAvailable(FsKernel kernel);
    static FsKernel GetBestKernel();

    int32_t GetChannels() const { return m_channels; }
    int32_t GetMode() const { return m_mode; }
    bool IsSetUp() const { return m_ready; }
    int32_t GetTapsPerPhase() const { return m_taps; }
    int32_t GetUpFactor() const { return m_up; }
    int32_t GetDownFactor() const { return m_down; }
    // Table j (0 .. L) of K floats: h(j), h(j + L), h(j + 2L), ... zero-padded; null when absent.
    const float* GetPhaseTable(int32_t table) const;
    // Up-sampled position of the next output relative to the next input block.
    uint64_t GetPhase() const { return m_phase; }
    const COversamplingFilterCoeffs& GetCoefficients() const { return m_coefficients; }

private:
    struct AlignedDelete {
        void operator()(float* block) const;
    };
    using AlignedFloats = std::unique_ptr<float[], AlignedDelete>;
    // Zeroed, aligned for the vector kernels.
    static AlignedFloats AllocateFloats(size_t count);

    void ClearTables();
    void BuildTables(int32_t taps);
    void BuildGroups();
    size_t Run(const float* const* inputs, float* const* outputs, uint64_t frames,
               uint64_t maxOutputs, bool vector);
    void LoadBlock(const float* const* inputs, size_t offset, size_t frames);
    void SlideHistory(size_t frames);
    void ReferenceKernel(float* const* outputs, uint64_t position, size_t count) const;

    int32_t m_mode;
    int32_t m_channels;
    COversamplingFilterCoeffs m_coefficients;
    bool m_ready = false;
    bool m_compensateDelay = true;
    FsKernel m_kernel;
    FsKernelFunction m_kernelFunction;

    int32_t m_up = 0;
    int32_t m_down = 0;
    int32_t m_taps = 0;  // K
    std::vector<float> m_phaseTables;  // (L + 1) tables of K floats
    AlignedFloats m_bankCoefficients;  // non-zero taps of each phase, oldest input first
    std::vector<uint32_t> m_bankOffsets;
    std::vector<uint32_t> m_bankCounts;
    AlignedFloats m_groups;  // eight outputs at once, for the kernels that use them
    std::vector<uint32_t> m_groupOffsets;
    std::vector<uint32_t> m_groupWidths;
    FsPolyphaseBank m_bank;

    // Per channel: K - 1 samples of history followed by the block being converted.
    std::vector<std::vector<float>> m_windows;
    uint64_t m_phase = 0;
    uint64_t m_inputFrames = 0;
    uint64_t m_outputFrames = 0;
};
