/*
 * Converts the sample rate of several channels by a ratio L / M with a polyphase filter. Setup
 * designs the filter once and lays the same taps out three ways: phase tables for the scalar
 * reference, a reversed bank for the vector kernels, and optional groups of eight outputs. Process
 * and Flush both go through Run, which loads a block behind each channel's history, calls a
 * kernel, then slides the history along. The up-sampled position m_phase links one block to the
 * next, and the input and output frame counts tell Flush how much is still owed. Setup must
 * succeed before anything is converted.
 */
#include "device/resampler/FsConverter.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <limits>
#include <new>

#include "platform/VokCpuFeatures.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace {

// Input frames converted per pass: the windows stay in the processor's caches, and the vector
// kernels find many whole periods of outputs in each pass.
constexpr size_t kBlockFrames = 32768;
constexpr size_t kCoefficientAlignment = 32;
// Eight floats fill one 32-byte alignment unit, so a stride that is a multiple of eight keeps the
// start of each phase aligned.
constexpr size_t kStrideMultiple = 8;
// The eight-output groups are built only while they take at most this many floats (2 MiB).
constexpr size_t kGroupBudget = size_t{1} << 19;

// Flushes denormal results to zero (and, when asked, reads denormal inputs as zero) for the
// lifetime of the object, then restores the caller's floating-point control word.
class CFsFlushToZeroScope {
public:
    explicit CFsFlushToZeroScope(bool denormalsAreZero)
    {
#if defined(__x86_64__) || defined(__i386__)
        constexpr unsigned kFlushToZero = 0x8000;
        constexpr unsigned kDenormalsAreZero = 0x0040;
        m_saved = _mm_getcsr();
        unsigned word = m_saved | kFlushToZero;
        // Setting the denormals-are-zero bit on a processor that lacks it raises a fault, so the
        // feature is tested first.
        if (denormalsAreZero && (VokGetCpuFeatures() & kVokCpuDenormalsAreZero))
            word |= kDenormalsAreZero;
        _mm_setcsr(word);
#else
        (void)denormalsAreZero;
#endif
    }
    // A copy would write the saved control word back a second time, at the end of its own
    // lifetime.
    CFsFlushToZeroScope(const CFsFlushToZeroScope&) = delete;
    CFsFlushToZeroScope& operator=(const CFsFlushToZeroScope&) = delete;
    ~CFsFlushToZeroScope()
    {
#if defined(__x86_64__) || defined(__i386__)
        _mm_setcsr(m_saved);
#endif
    }

private:
    unsigned m_saved = 0;
};

FsKernelFunction KernelFunction(FsKernel kernel)
{
    switch (kernel) {
#if defined(__x86_64__) || defined(__i386__)
    case FsKernel::kAvx2Fma:
        return FsKernelAvx2Fma;
    case FsKernel::kSse2:
        return FsKernelSse2;
#endif
    // Where the vector kernels are not compiled in, their enumerators also land here.
    default:
        return FsKernelPortable;
    }
}

// Every channel needs its input, and its output as soon as the block completes an output.
bool HasBuffers(const float* const* inputs, float* const* outputs, size_t channels, bool writes)
{
    if (inputs == nullptr || (writes && outputs == nullptr))
        return false;
    for (size_t c = 0; c < channels; ++c)
        if (inputs[c] == nullptr || (writes && outputs[c] == nullptr))
            return false;
    return true;
}

// Rounds up without forming numerator + denominator - 1, which could wrap around for large
// numerators.
uint64_t CeilDivide(uint64_t numerator, uint64_t denominator)
{
    return numerator / denominator + (numerator % denominator != 0 ? 1 : 0);
}

}  // namespace

// The block came from the aligned form of operator new[], so it has to go back through the
// matching aligned delete.
void CFsConverter::AlignedDelete::operator()(float* block) const
{
    ::operator delete[](block, std::align_val_t{kCoefficientAlignment});
}

CFsConverter::AlignedFloats CFsConverter::AllocateFloats(size_t count)
{
    float* block = static_cast<float*>(
        ::operator new[](count * sizeof(float), std::align_val_t{kCoefficientAlignment}));
    // The zeros matter: BuildTables and BuildGroups write only the real taps and leave the padding
    // as it is.
    std::fill_n(block, count, 0.0f);
    return AlignedFloats(block);
}

// The initialisers rely on the order of declaration in the class: m_kernel is set before its
// function is looked up, and m_channels is clamped before it sizes m_windows. An unknown mode
// becomes the scalar one.
CFsConverter::CFsConverter(int32_t channels, int32_t mode)
    : m_mode(mode == kModeSimd || mode == kModeSimdDenormalsAreZero ? mode : kModeScalar),
      m_channels(std::clamp(channels, 1, kMaxChannels)),
      m_kernel(GetBestKernel()),
      m_kernelFunction(KernelFunction(m_kernel)),
      m_windows(static_cast<size_t>(m_channels))
{
    m_coefficients.SetAttenuation(100.0);
    m_coefficients.SetTerms(15);
    Reset();
}

CFsConverter::~CFsConverter() = default;

double CFsConverter::SetAttenuation(double decibels)
{
    return m_coefficients.SetAttenuation(decibels);
}

int32_t CFsConverter::SetTerms(int32_t terms)
{
    return m_coefficients.SetTerms(terms);
}

bool CFsConverter::Setup(int32_t taps, int32_t rate, int32_t cutoff, int32_t up, int32_t down)
{
    // The old filter goes before the arguments are checked, so a refused Setup leaves the
    // converter without a filter rather than with the previous one.
    ClearTables();
    up = std::min(up, kMaxUpFactor);
    if (taps < 1 || rate < 1 || cutoff < 0 || up < 1 || down < 1)
        return false;
    const int64_t upsampledRate = static_cast<int64_t>(rate) * up;
    // Taps per phase are N / L rounded up, then rounded up again to a multiple of four. For N =
    // 100 and L = 3 that is 34, then 36.
    const int64_t tapsPerPhase = ((static_cast<int64_t>(taps) + up - 1) / up + 3) & ~int64_t{3};
    // The filter is designed at the up-sampled rate, which SetSampleRate takes as a 32-bit
    // integer. The product is therefore formed in 64 bits and checked before it is narrowed.
    if (upsampledRate > std::numeric_limits<int32_t>::max() || tapsPerPhase > kMaxTapsPerPhase)
        return false;

    m_up = up;
    m_down = down;
    // Each output uses just one phase, about one tap in L, so the filter is given a gain of L to
    // keep the signal level.
    m_coefficients.SetGain(up);
    m_coefficients.SetLength(taps);
    m_coefficients.SetSampleRate(static_cast<int32_t>(upsampledRate));
    m_coefficients.SetCutoff(cutoff);
    BuildTables(static_cast<int32_t>(tapsPerPhase));
    // This has to precede Reset, which applies the delay compensation only when a filter is ready.
    m_ready = true;
    Reset();
    return true;
}

void CFsConverter::ClearTables()
{
    m_ready = false;
    m_up = 0;
    m_down = 0;
    m_taps = 0;
    m_phaseTables.clear();
    m_bankCoefficients.reset();
    m_bankOffsets.clear();
    m_bankCounts.clear();
    m_groups.reset();
    m_groupOffsets.clear();
    m_groupWidths.clear();
    // The bank holds plain pointers into the tables released above, so it is emptied together with
    // them.
    m_bank = FsPolyphaseBank{};
    for (std::vector<float>& window : m_windows)
        window.clear();
}

void CFsConverter::BuildTables(int32_t taps)
{
    const int32_t length = m_coefficients.GetLength();
    const size_t k = static_cast<size_t>(taps);
    m_taps = taps;
    // The windowed sinc is symmetric about its centre: h(i) = h(N - 1 - i), bit for bit.
    std::vector<float> filter(static_cast<size_t>(length));
    // Computes the first half and mirrors it. With an odd length the middle tap is simply written
    // onto itself.
    for (int32_t i = 0; i <= (length - 1) / 2; ++i) {
        filter[i] = static_cast<float>(m_coefficients.GetCoefficient(i));
        filter[length - 1 - i] = filter[i];
    }
    // One table more than there are phases: table L is table 0 moved on by one tap, so it starts
    // at h(L).
    m_phaseTables.assign(static_cast<size_t>(m_up + 1) * k, 0.0f);
    for (int32_t table = 0; table <= m_up; ++table) {
        for (int32_t tap = 0; tap < taps; ++tap) {
            const int64_t index = table + static_cast<int64_t>(tap) * m_up;
            if (index >= length)
                break;
            m_phaseTables[table * k + tap] = filter[static_cast<size_t>(index)];
        }
    }

    // The vector kernels see only the taps inside the filter, newest input last.
    m_bankOffsets.resize(static_cast<size_t>(m_up));
    m_bankCounts.resize(static_cast<size_t>(m_up));
    uint32_t longest = 0;
    for (int32_t phase = 0; phase < m_up; ++phase) {
        // Counts the taps phase, phase + L, ... that lie below N. With N = 10 and L = 3 the phases
        // have 4, 3 and 3 taps. A filter shorter than L leaves some phases with none.
        const uint32_t count =
            phase < length ? static_cast<uint32_t>((length - phase + m_up - 1) / m_up) : 0;
        m_bankCounts[phase] = count;
        // Skips the zero padding at the old end, so that the last stored tap meets the newest
        // input at window index i + K - 1.
        m_bankOffsets[phase] = static_cast<uint32_t>(taps) - count;
        longest = std::max(longest, count);
    }
    const size_t stride = std::max<size_t>(
        kStrideMultiple, (longest + kStrideMultiple - 1) / kStrideMultiple * kStrideMultiple);
    m_bankCoefficients = AllocateFloats(stride * static_cast<size_t>(m_up));
    for (int32_t phase = 0; phase < m_up; ++phase) {
        const uint32_t count = m_bankCounts[phase];
        // The phase table runs from the newest input to the oldest; reading it backwards lets a
        // kernel walk coefficients and window upwards together.
        for (uint32_t tap = 0; tap < count; ++tap)
            m_bankCoefficients[phase * stride + tap] = m_phaseTables[phase * k + (count - 1 - tap)];
    }
    // These pointers hold as long as the vectors and blocks are not resized or replaced, which
    // happens only in ClearTables and this rebuild.
    m_bank.coefficients = m_bankCoefficients.get();
    m_bank.offsets = m_bankOffsets.data();
    m_bank.counts = m_bankCounts.data();
    m_bank.stride = stride;
    m_bank.up = static_cast<uint32_t>(m_up);
    m_bank.down = static_cast<uint32_t>(m_down);
    // With L = 4 and M = 6 the common divisor is 2, so the phases repeat after 2 outputs, which
    // span 3 inputs.
    const int32_t common = std::gcd(m_up, m_down);
    m_bank.period = static_cast<uint32_t>(m_up / common);
    m_bank.periodInputs = static_cast<uint32_t>(m_down / common);
    BuildGroups();

    // Run loads at most kBlockFrames per pass, so this size covers the history and the largest
    // block without reallocation.
    for (std::vector<float>& window : m_windows)
        window.assign(k - 1 + kBlockFrames, 0.0f);
}

// For each phase s of a group's first output: lane l is the output at s + l M, its newest input
// d = (s + l M) / L after the first output's, its phase (s + l M) % L. Its taps, newest first, meet
// the inputs d, d - 1, ...; the group's rows run from the oldest input any lane needs to the
// newest (lane 7's).
void CFsConverter::BuildGroups()
{
    const uint64_t up = static_cast<uint64_t>(m_up);
    const uint64_t down = static_cast<uint64_t>(m_down);
    const size_t taps = static_cast<size_t>(m_taps);
    std::vector<int64_t> oldest(up), newest(up);
    size_t widest = 0;
    for (uint64_t s = 0; s < up; ++s) {
        oldest[s] = 0;
        for (uint64_t lane = 0; lane < kFsGroupOutputs; ++lane) {
            const uint64_t position = s + lane * down;
            const int64_t input = static_cast<int64_t>(position / up);
            const uint32_t count = m_bankCounts[position % up];
            // A phase without taps reads no input and must not widen the range of rows.
            if (count != 0)
                oldest[s] = std::min(oldest[s], input - static_cast<int64_t>(count) + 1);
            // Positions grow with the lane, so the value left after the loop is that of the last
            // lane, the largest.
            newest[s] = input;
        }
        widest = std::max(widest, static_cast<size_t>(newest[s] - oldest[s] + 1));
    }
    // All groups are spaced by the widest one, so a group is found by multiplication alone. The
    // factor of eight also keeps each group aligned.
    const size_t stride = widest * kFsGroupOutputs;
    // Dividing the budget avoids overflow in stride * up. On this return the bank's group pointer
    // stays null, as ClearTables left it, and the per-phase layout remains in use.
    if (stride > kGroupBudget / up)
        return;

    m_groups = AllocateFloats(stride * up);
    m_groupOffsets.resize(up);
    m_groupWidths.resize(up);
    for (uint64_t s = 0; s < up; ++s) {
        float* group = m_groups.get() + s * stride;
        for (uint64_t lane = 0; lane < kFsGroupOutputs; ++lane) {
            const uint64_t position = s + lane * down;
            const int64_t input = static_cast<int64_t>(position / up);
            const size_t phase = static_cast<size_t>(position % up);
            for (uint32_t tap = 0; tap < m_bankCounts[phase]; ++tap) {
                // Not negative, because oldest[s] is the minimum over all lanes and their taps.
                const size_t row = static_cast<size_t>(input - tap - oldest[s]);
                group[row * kFsGroupOutputs + lane] = m_phaseTables[phase * taps + tap];
            }
        }
        // The oldest input lies at most K - 1 before the first output's newest one, so the sum
        // cannot fall below zero and fits the unsigned offset.
        m_groupOffsets[s] = static_cast<uint32_t>(oldest[s] + static_cast<int64_t>(taps) - 1);
        m_groupWidths[s] = static_cast<uint32_t>(newest[s] - oldest[s] + 1);
    }
    const uint64_t groupStep = kFsGroupOutputs * down;
    // Counts the groups until the starting phase recurs. For L = 160 and M = 147 a group advances
    // 1176 positions, 56 modulo 160; the divisor is 8, so 20 groups recur after 147 inputs. When
    // the step is a multiple of L, gcd(0, L) is L and the period is 1.
    const uint64_t groupPeriod = up / std::gcd(groupStep % up, up);
    m_bank.groups = m_groups.get();
    m_bank.groupOffsets = m_groupOffsets.data();
    m_bank.groupWidths = m_groupWidths.data();
    m_bank.groupStride = stride;
    m_bank.groupPeriod = static_cast<uint32_t>(groupPeriod);
    m_bank.groupPeriodInputs = static_cast<uint32_t>(groupPeriod * groupStep / up);
}

void CFsConverter::Reset()
{
    for (std::vector<float>& window : m_windows)
        std::fill(window.begin(), window.end(), 0.0f);
    // Starting at the half length makes the first output wait for later input. With N = 100 and L
    // = 3 the position is 50, so output 0 needs input 16 and the first 16 frames complete nothing.
    m_phase = m_ready && m_compensateDelay ? static_cast<uint64_t>(GetDelaySamples()) : 0;
    m_inputFrames = 0;
    m_outputFrames = 0;
}

double CFsConverter::GetDelaySeconds() const
{
    return m_coefficients.GetDelaySeconds();
}

int32_t CFsConverter::GetDelaySamples() const
{
    return m_coefficients.GetDelaySamples();
}

size_t CFsConverter::Process(const float* const* inputs, float* const* outputs, size_t frames)
{
    // The SIMD modes share one path with direct callers of ProcessSimd, which does its own checks
    // and counting.
    if (m_mode != kModeScalar)
        return ProcessSimd(inputs, outputs, frames, m_mode == kModeSimdDenormalsAreZero);
    // Buffers are checked before Run touches the history or the position, so a refused call leaves
    // the stream unchanged.
    if (!m_ready || frames == 0 ||
        !HasBuffers(inputs, outputs, static_cast<size_t>(m_channels), GetOutputCount(frames) != 0))
        return 0;
    const size_t written = Run(inputs, outputs, frames, std::numeric_limits<uint64_t>::max(), false);
    m_inputFrames += frames;
    m_outputFrames += written;
    return written;
}

size_t CFsConverter::ProcessSimd(const float* const* inputs, float* const* outputs, size_t frames,
                                 bool denormalsAreZero)
{
    if (!m_ready || frames == 0 ||
        !HasBuffers(inputs, outputs, static_cast<size_t>(m_channels), GetOutputCount(frames) != 0))
        return 0;
    // The scope lasts until the function returns, so it covers the whole conversion and restores
    // the control word afterwards.
    CFsFlushToZeroScope scope(denormalsAreZero);
    const size_t written = Run(inputs, outputs, frames, std::numeric_limits<uint64_t>::max(), true);
    m_inputFrames += frames;
    m_outputFrames += written;
    return written;
}

uint64_t CFsConverter::GetOutputCount(uint64_t frames) const
{
    if (!m_ready)
        return 0;
    // The frames cover up-sampled positions 0 to limit - 1, and outputs lie M apart from m_phase
    // on. With L = 3, M = 2, m_phase = 1 and 4 frames, they are at 1, 3, 5, 7, 9 and 11, six in
    // all.
    const uint64_t limit = frames * static_cast<uint64_t>(m_up);
    return m_phase < limit ? CeilDivide(limit - m_phase, static_cast<uint64_t>(m_down)) : 0;
}

uint64_t CFsConverter::GetFlushCount() const
{
    if (!m_ready)
        return 0;
    // A stream of n inputs owes n L / M outputs, rounded up. Without delay compensation Process
    // has already written them all, and the result is zero.
    const uint64_t total =
        CeilDivide(m_inputFrames * static_cast<uint64_t>(m_up), static_cast<uint64_t>(m_down));
    return total > m_outputFrames ? total - m_outputFrames : 0;
}

size_t CFsConverter::Flush(float* const* outputs)
{
    const uint64_t remaining = GetFlushCount();
    if (remaining == 0 || outputs == nullptr)
        return 0;
    for (int32_t c = 0; c < m_channels; ++c)
        if (outputs[c] == nullptr)
            return 0;
    // Enough silent frames to complete the last output, which lies (remaining - 1) * M further on.
    const uint64_t lastPosition = m_phase + (remaining - 1) * static_cast<uint64_t>(m_down);
    // With L = 3, M = 2, N = 100 and 10 frames processed, m_phase is 20 and 15 outputs remain. The
    // last lies at 48, so 17 silent frames are needed.
    const uint64_t silence = lastPosition / static_cast<uint64_t>(m_up) + 1;
    size_t written = 0;
    if (m_mode == kModeScalar) {
        // The silence can complete more outputs than are owed, 16 instead of 15 in that example,
        // so the count is capped at remaining.
        written = Run(nullptr, outputs, silence, remaining, false);
    } else {
        CFsFlushToZeroScope scope(m_mode == kModeSimdDenormalsAreZero);
        written = Run(nullptr, outputs, silence, remaining, true);
    }
    // The silent frames are not added to m_inputFrames, so a second Flush finds nothing left to
    // write.
    m_outputFrames += written;
    return written;
}

bool CFsConverter::SetSimdKernel(FsKernel kernel)
{
    if (kernel == FsKernel::kAuto)
        kernel = GetBestKernel();
    if (!IsKernelAvailable(kernel))
        return false;
    // Kernel and function change together. The tables and the history do not depend on the kernel,
    // so it can be switched between blocks.
    m_kernel = kernel;
    m_kernelFunction = KernelFunction(kernel);
    return true;
}

bool CFsConverter::IsKernelAvailable(FsKernel kernel)
{
    const uint32_t features = VokGetCpuFeatures();
    switch (kernel) {
    case FsKernel::kAuto:
    case FsKernel::kPortable:
        return true;
#if defined(__x86_64__) || defined(__i386__)
    case FsKernel::kSse2:
        return (features & kVokCpuSse2) != 0;
    case FsKernel::kAvx2Fma:
        // The kernel uses fused multiply-add as well as 256-bit vectors, so both features must be
        // present.
        return (features & kVokCpuAvx2) != 0 && (features & kVokCpuFma) != 0;
#endif
    default:
        return false;
    }
}

FsKernel CFsConverter::GetBestKernel()
{
    if (IsKernelAvailable(FsKernel::kAvx2Fma))
        return FsKernel::kAvx2Fma;
    if (IsKernelAvailable(FsKernel::kSse2))
        return FsKernel::kSse2;
    return FsKernel::kPortable;
}

const float* CFsConverter::GetPhaseTable(int32_t table) const
{
    // Table L is valid as well, hence the test against m_up with greater than.
    if (!m_ready || table < 0 || table > m_up)
        return nullptr;
    return m_phaseTables.data() + static_cast<size_t>(table) * static_cast<size_t>(m_taps);
}

// Converts `frames` input frames (silence when inputs is null) in passes of kBlockFrames, writing
// at most maxOutputs outputs; the phase moves on by every output the input completes.
size_t CFsConverter::Run(const float* const* inputs, float* const* outputs, uint64_t frames,
                         uint64_t maxOutputs, bool vector)
{
    const uint64_t up = static_cast<uint64_t>(m_up);
    const uint64_t down = static_cast<uint64_t>(m_down);
    const size_t channels = static_cast<size_t>(m_channels);
    const float* windows[kMaxChannels];
    float* targets[kMaxChannels];
    for (size_t c = 0; c < channels; ++c)
        windows[c] = m_windows[c].data();

    uint64_t written = 0;
    for (uint64_t done = 0; done < frames;) {
        const size_t block = static_cast<size_t>(std::min<uint64_t>(kBlockFrames, frames - done));
        // The block must be in the windows before the kernel runs, and the history may slide only
        // after it, since the outputs read both.
        LoadBlock(inputs, static_cast<size_t>(done), block);
        const uint64_t limit = block * up;
        const uint64_t available = m_phase < limit ? CeilDivide(limit - m_phase, down) : 0;
        const uint64_t count = std::min(available, maxOutputs - written);
        // The caller may pass null outputs when none is completed, so the pointers are not touched
        // in that case.
        if (count != 0) {
            for (size_t c = 0; c < channels; ++c)
                targets[c] = outputs[c] + written;
            if (vector)
                m_kernelFunction(m_bank, windows, targets, channels, m_phase,
                                 static_cast<size_t>(count));
            else
                ReferenceKernel(targets, m_phase, static_cast<size_t>(count));
        }
        written += count;
        // Advances by all completed outputs, even those the cap held back, then makes the position
        // relative to the next block. With L = 3, M = 2, m_phase = 0 and 5 frames, 8 outputs reach
        // 16, less 15 leaves 1. Rounding up in CeilDivide keeps the difference from going below
        // zero.
        m_phase = m_phase + available * down - limit;
        SlideHistory(block);
        done += block;
    }
    return static_cast<size_t>(written);
}

void CFsConverter::LoadBlock(const float* const* inputs, size_t offset, size_t frames)
{
    // New samples go right behind the K - 1 old ones, so the first output of a block can reach
    // back across the boundary.
    const size_t history = static_cast<size_t>(m_taps) - 1;
    for (size_t c = 0; c < static_cast<size_t>(m_channels); ++c) {
        float* block = m_windows[c].data() + history;
        if (inputs != nullptr)
            std::memcpy(block, inputs[c] + offset, frames * sizeof(float));
        else
            std::fill_n(block, frames, 0.0f);
    }
}

void CFsConverter::SlideHistory(size_t frames)
{
    // Source and destination overlap when the block is shorter than the history, hence memmove.
    // With K = 36 and a block of 10, 25 old samples stay and 10 new ones join them.
    const size_t history = static_cast<size_t>(m_taps) - 1;
    for (std::vector<float>& window : m_windows)
        std::memmove(window.data(), window.data() + frames, history * sizeof(float));
}

// The reference: for each output, sum = sum + table[k] * x[newest - k] for k = 0 .. K - 1, newest
// input first, each product exact in double and the sum rounded to single after every addition.
void CFsConverter::ReferenceKernel(float* const* outputs, uint64_t position, size_t count) const
{
    const size_t taps = static_cast<size_t>(m_taps);
    for (size_t c = 0; c < static_cast<size_t>(m_channels); ++c) {
        const float* window = m_windows[c].data();
        // Each channel starts again from the same position, so all channels are computed at the
        // same instants.
        uint64_t f = position;
        for (size_t o = 0; o < count; ++o, f += static_cast<uint64_t>(m_down)) {
            // Input j of the block sits at window index K - 1 + j. The furthest tap back then
            // reads index f / L, which is never below zero.
            const uint64_t newest = f / static_cast<uint64_t>(m_up) + taps - 1;
            const float* table = m_phaseTables.data() + (f % static_cast<uint64_t>(m_up)) * taps;
            float sum = 0.0f;
            for (size_t k = 0; k < taps; ++k)
                sum = static_cast<float>(sum + static_cast<double>(table[k]) * window[newest - k]);
            outputs[c][o] = sum;
        }
    }
}
