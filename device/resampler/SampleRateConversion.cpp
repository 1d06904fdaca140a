/*
 * Converts 16-bit stereo from 44.1 to 48 kHz by streaming it in blocks through one converter. Each
 * block is split into two float channels, filtered, interleaved again and appended behind the
 * frames already written; a final flush delivers what the filter still holds. The arguments are
 * checked before the stream is built, so a rejected call writes no audio and makes no progress
 * report. Blocks must be converted in order and Finish called last, since converter state and
 * write position carry over.
 */
#include "device/resampler/SampleRateConversion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// 48000 / 44100 reduced by 300.
constexpr uint64_t kUp = 160;
constexpr uint64_t kDown = 147;
constexpr int32_t kTaps = 15361;
constexpr int32_t kCutoff = 22050;
constexpr double kAttenuation = 120.0;
constexpr float kFullScale = 32767.0f;
// Largest n for which n * 48000 fits in 64 bits; n * 160 then fits as well.
constexpr uint64_t kMaxInputFrames = std::numeric_limits<uint64_t>::max() / kFsConversionOutputRate;

int16_t ToSample(float value)
{
    // An input of -32768 reads as slightly less than -1 and is limited to -32767 here.
    const float scaled = std::clamp(value * kFullScale, -kFullScale, kFullScale);
    return static_cast<int16_t>(std::lrint(scaled));
}

// Interleaved frames to one float array per channel, each value / 32767.
void Deinterleave(const int16_t* input, size_t frames, float* left, float* right)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(kFullScale);
    for (; i + 4 <= frames; i += 4) {
        const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(input + 2 * i));
        // Each 32-bit lane is one frame with the left sample in its low half. Shifting up and
        // arithmetically down again extends its sign; the right sample needs only the shift down.
        const __m128i lefts = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
        const __m128i rights = _mm_srai_epi32(pairs, 16);
        _mm_storeu_ps(left + i, _mm_div_ps(_mm_cvtepi32_ps(lefts), scale));
        _mm_storeu_ps(right + i, _mm_div_ps(_mm_cvtepi32_ps(rights), scale));
    }
#endif
    for (; i < frames; ++i) {
        left[i] = input[2 * i] / kFullScale;
        right[i] = input[2 * i + 1] / kFullScale;
    }
}

// One float array per channel to interleaved frames: value * 32767 rounded to the nearest
// integer, limited to +-32767.
void Interleave(const float* left, const float* right, size_t frames, int16_t* output)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 scale = _mm_set1_ps(kFullScale);
    const __m128 lowest = _mm_set1_ps(-kFullScale);
    for (; i + 4 <= frames; i += 4) {
        // The limit must come before the conversion: a float too large for int32 converts to the
        // most negative integer, so a loud positive peak would turn negative.
        const __m128 l = _mm_max_ps(lowest, _mm_min_ps(scale, _mm_mul_ps(_mm_loadu_ps(left + i), scale)));
        const __m128 r = _mm_max_ps(lowest, _mm_min_ps(scale, _mm_mul_ps(_mm_loadu_ps(right + i), scale)));
        const __m128i li = _mm_cvtps_epi32(l);
        const __m128i ri = _mm_cvtps_epi32(r);
        // Gives L0 R0 L1 R1 and L2 R2 L3 R3, which the pack narrows to 16 bits in frame order.
        const __m128i frames01 = _mm_unpacklo_epi32(li, ri);
        const __m128i frames23 = _mm_unpackhi_epi32(li, ri);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(output + 2 * i), _mm_packs_epi32(frames01, frames23));
    }
#endif
    for (; i < frames; ++i) {
        output[2 * i] = ToSample(left[i]);
        output[2 * i + 1] = ToSample(right[i]);
    }
}

// Converts a stream of interleaved stereo blocks with one converter and writes the results
// interleaved after the frames written so far.
class CStereoStream {
public:
    explicit CStereoStream(FsKernel kernel)
        : m_converter(2, CFsConverter::kModeSimdDenormalsAreZero),
          m_left(kFsConversionBlockFrames),
          m_right(kFsConversionBlockFrames)
    {
        m_converter.SetSimdKernel(kernel);
        m_converter.SetAttenuation(kAttenuation);
        m_converter.Setup(kTaps, kFsConversionInputRate, kCutoff, kUp, kDown);
        // Sized after Setup, because the counts come from the configured converter. A full block
        // is worth 35,665.85 outputs on average, so the count varies between blocks; EnsureOutputs
        // covers anything larger.
        const size_t outputs = static_cast<size_t>(m_converter.GetOutputCount(kFsConversionBlockFrames)) + 1;
        m_outLeft.resize(std::max<size_t>(outputs, m_converter.GetFlushCount() + 64));
        m_outRight.resize(m_outLeft.size());
    }

    void Convert(const int16_t* input, size_t frames, int16_t* output)
    {
        Deinterleave(input, frames, m_left.data(), m_right.data());
        const float* inputs[2] = {m_left.data(), m_right.data()};
        // Growing the vectors can move their storage, so the output pointers are taken only
        // afterwards.
        EnsureOutputs(m_converter.GetOutputCount(frames));
        float* outputs[2] = {m_outLeft.data(), m_outRight.data()};
        Store(m_converter.Process(inputs, outputs, frames), output);
    }

    void Finish(int16_t* output)
    {
        EnsureOutputs(m_converter.GetFlushCount());
        float* outputs[2] = {m_outLeft.data(), m_outRight.data()};
        Store(m_converter.Flush(outputs), output);
    }

    uint64_t Written() const { return m_written; }

private:
    void EnsureOutputs(uint64_t count)
    {
        if (count > m_outLeft.size()) {
            m_outLeft.resize(static_cast<size_t>(count));
            m_outRight.resize(static_cast<size_t>(count));
        }
    }

    void Store(size_t count, int16_t* output)
    {
        // output is the start of the whole destination, not of this block; a frame takes two int16
        // values.
        Interleave(m_outLeft.data(), m_outRight.data(), count, output + 2 * m_written);
        m_written += count;
    }

    CFsConverter m_converter;
    std::vector<float> m_left, m_right;
    std::vector<float> m_outLeft, m_outRight;
    uint64_t m_written = 0;
};

}  // namespace

uint64_t FsConvertedFrameCount(uint64_t inputFrames)
{
    // 147 frames give exactly 160; 148 give 23680 / 147 = 161 with remainder 13, hence 162.
    const uint64_t scaled = inputFrames * kUp;
    return scaled / kDown + (scaled % kDown != 0 ? 1 : 0);
}

uint64_t FsConversionBufferFrames(uint64_t inputFrames)
{
    // The added frame makes up for the truncation: 148 frames give 161 + 1 = 162, and 147 give
    // 161, one more than needed.
    return inputFrames * kFsConversionOutputRate / kFsConversionInputRate + 1;
}

uint64_t FsConversionProgressSteps(uint64_t inputFrames)
{
    return inputFrames / kFsConversionBlockFrames + 1;
}

FsConversionResult FsConvert44100To48000(const int16_t* input, uint64_t inputFrames,
                                         int16_t* output, uint64_t outputCapacityFrames,
                                         uint64_t* framesWritten,
                                         const FsProgressCallback& progress, FsKernel kernel)
{
    if (framesWritten != nullptr)
        *framesWritten = 0;
    // The size limit is tested before the frame count is computed, since the product could wrap.
    // Null buffers are accepted for zero frames.
    if (inputFrames > kMaxInputFrames || (inputFrames != 0 && input == nullptr))
        return FsConversionResult::kInvalidArgument;
    const uint64_t needed = FsConvertedFrameCount(inputFrames);
    if (needed != 0 && output == nullptr)
        return FsConversionResult::kInvalidArgument;
    if (outputCapacityFrames < needed)
        return FsConversionResult::kOutputTooSmall;

    CStereoStream stream(kernel);
    const uint64_t steps = FsConversionProgressSteps(inputFrames);
    uint64_t step = 0;
    // Without a callback step stays 0, and the conversion runs on as if each report had returned
    // true.
    auto report = [&]() { return !progress || progress(++step, steps); };
    FsConversionResult result = FsConversionResult::kDone;
    for (uint64_t done = 0; done < inputFrames;) {
        const size_t block =
            static_cast<size_t>(std::min(kFsConversionBlockFrames, inputFrames - done));
        stream.Convert(input + 2 * done, block, output);
        done += block;
        // 40,000 frames make 2 steps: the first block reports 1, the second leaves here and is
        // reported after Finish. 65,536 frames make 3: the blocks report 1 and 2, the end of the
        // stream 3.
        if (done == inputFrames && step + 1 == steps)
            break;  // the last step also covers the end of the stream
        if (!report()) {
            result = FsConversionResult::kCancelled;
            break;
        }
    }
    // A cancel inside the loop skips the flush, so framesWritten then counts only what the
    // finished blocks produced.
    if (result == FsConversionResult::kDone) {
        stream.Finish(output);
        if (!report())
            result = FsConversionResult::kCancelled;
    }
    if (framesWritten != nullptr)
        *framesWritten = stream.Written();
    return result;
}
