/*
 * Reduces a stretch of PCM audio to one maximum and minimum per channel for each pixel column.
 * ScanWaveColumns reads the buffer's bytes itself when CanReadDirectly accepts the format, and
 * otherwise hands the whole request to ScanWaveColumnsBySample. On the direct path each column
 * goes through ExtremesInt16, which works in ever smaller steps and merges each step's result into
 * the same running extremes. Both paths start a column's extremes at 0 and carry one frame
 * position from column to column, so they divide the frames alike.
 */
#include "controls/wave/WaveColumnScan.h"

#include "device/data/YmAudioData.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// The number of frames that are really present: never more than the block holds.
int32_t FramesPresent(const CYmAudioData& data)
{
    const int32_t frames = std::max(data.GetFrameCount(), 0);
    const int32_t frameSize = data.GetFrameSize();
    // This test has to come before the division below, which needs a positive frame size.
    if (!data.HasData() || frameSize <= 0) return 0;
    // Rounds down to whole frames: 10 bytes of 4-byte frames hold 2, and the odd 2 bytes are never
    // read.
    const uint64_t held = data.GetByteCount() / static_cast<uint64_t>(frameSize);
    return static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(frames), held));
}

// Brings the end into 0 .. frame count. The inner max keeps the upper bound from dropping below 0,
// since std::clamp is undefined when its bounds are reversed.
int32_t ClampedEnd(const CYmAudioData& data, int32_t endFrame)
{
    return std::clamp(endFrame, 0, std::max(data.GetFrameCount(), 0));
}

// Folds the lanes of the vector extremes into the channels' extremes. Lanes start on a frame
// boundary, so with two channels the even lanes are channel 0.
void FoldLanes(const int16_t* lanesMax, const int16_t* lanesMin, int lanes, int32_t stride, int32_t& max0,
               int32_t& min0, int32_t& max1, int32_t& min1)
{
    for (int lane = 0; lane < lanes; ++lane) {
        const bool second = stride == 2 && (lane & 1) != 0;
        int32_t& mx = second ? max1 : max0;
        int32_t& mn = second ? min1 : min0;
        mx = std::max<int32_t>(mx, lanesMax[lane]);
        mn = std::min<int32_t>(mn, lanesMin[lane]);
    }
}

#if defined(__x86_64__) || defined(__i386__)
#define WAVE_SCAN_AVX2 1

// The extremes of the first count / 16 x 16 samples, 16 lanes at a time; returns how many it read.
__attribute__((target("avx2"))) int32_t ExtremesInt16Avx2(const uint8_t* bytes, int32_t count, int32_t stride,
                                                          int32_t& max0, int32_t& min0, int32_t& max1,
                                                          int32_t& min1)
{
    // Starting from zero matches the scalar extremes, so folding these in after no iteration at
    // all changes nothing.
    __m256i vmax = _mm256_setzero_si256();
    __m256i vmin = _mm256_setzero_si256();
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // The unaligned load is needed because a column can begin at any frame, not just on a
        // 32-byte boundary.
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 2 * i));
        vmax = _mm256_max_epi16(vmax, v);
        vmin = _mm256_min_epi16(vmin, v);
    }
    int16_t lanesMax[16];
    int16_t lanesMin[16];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanesMax), vmax);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanesMin), vmin);
    FoldLanes(lanesMax, lanesMin, 16, stride, max0, min0, max1, min1);
    return i;
}

// The AVX2 function is compiled for that instruction set whatever the rest of the build targets,
// so it may be called only after this test. The answer is kept after the first call.
bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Extremes of count interleaved 16-bit samples; lanes alternate between the channels when
// stereo. The samples are little-endian, as is this machine.
void ExtremesInt16(const uint8_t* bytes, int32_t count, int32_t stride, WaveExtent* out)
{
    // i is the count of samples already read and passes from stage to stage. With 45 samples, AVX2
    // takes 32, SSE2 the next 8 and the scalar loop the last 5; without AVX2, SSE2 takes 40.
    int32_t i = 0;
    int32_t max0 = 0, min0 = 0, max1 = 0, min1 = 0;
#if defined(WAVE_SCAN_AVX2)
    if (HasAvx2()) i = ExtremesInt16Avx2(bytes, count, stride, max0, min0, max1, min1);
#endif
#if defined(__SSE2__)
    __m128i vmax = _mm_setzero_si128();
    __m128i vmin = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 2 * i));
        vmax = _mm_max_epi16(vmax, v);
        vmin = _mm_min_epi16(vmin, v);
    }
    int16_t lanesMax[8];
    int16_t lanesMin[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanesMax), vmax);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanesMin), vmin);
    FoldLanes(lanesMax, lanesMin, 8, stride, max0, min0, max1, min1);
#endif
    // The vector stages advance by even counts, so an odd i still means channel 1 in stereo.
    for (; i < count; ++i) {
        int16_t s;
        // Copying the bytes avoids reading an int16_t through a pointer that may not be aligned
        // for it.
        std::memcpy(&s, bytes + 2 * i, sizeof s);
        const bool second = stride == 2 && (i & 1) != 0;
        int32_t& mx = second ? max1 : max0;
        int32_t& mn = second ? min1 : min0;
        mx = std::max<int32_t>(mx, s);
        mn = std::min<int32_t>(mn, s);
    }
    out[0] = {max0, min0};
    if (stride == 2) out[1] = {max1, min1};
}

// The raw path steps through tightly packed 16-bit samples, so padded frames are refused. The
// requested channel count must equal the buffer's: reading stereo data with a stride of 1 would
// mix both channels into one extent.
bool CanReadDirectly(const CYmAudioData& data, int32_t channels)
{
    const int32_t dataChannels = data.GetChannels();
    return std::endian::native == std::endian::little && data.GetBitsPerSample() == 16 && data.HasData() &&
           (dataChannels == 1 || dataChannels == 2) && data.GetFrameSize() == 2 * dataChannels &&
           channels == dataChannels;
}

bool ValidRequest(int32_t channels, int32_t columns, std::span<WaveExtent> extents)
{
    // The factors are widened before multiplying, so a large column count cannot overflow the size
    // check.
    return channels >= 1 && channels <= 2 && columns > 0 &&
           extents.size() >= static_cast<size_t>(columns) * static_cast<size_t>(channels);
}

}  // namespace

// The last column may be short: frames 0 to 10 at 4 per column give columns of 4, 4 and 2 frames,
// and the result is 3 if that many columns were asked for.
int ScanWaveColumnsBySample(const CYmAudioData& data, int32_t channels, int32_t start, int32_t endFrame,
                            int32_t framesPerColumn, int32_t columns, std::span<WaveExtent> extents)
{
    if (!ValidRequest(channels, columns, extents)) return 0;
    const int32_t end = ClampedEnd(data, endFrame);
    int32_t j = std::max(start, 0);
    int k = 0;
    for (; k < columns && j < end; ++k) {
        WaveExtent* column = &extents[static_cast<size_t>(k) * channels];
        for (int32_t c = 0; c < channels; ++c) column[c] = {};
        for (int32_t n = 0; n < framesPerColumn && j < end; ++n, ++j) {
            for (int32_t c = 0; c < channels; ++c) {
                const int32_t s = data.GetSample(j, c);
                column[c].max = std::max(column[c].max, s);
                column[c].min = std::min(column[c].min, s);
            }
        }
    }
    return k;
}

int ScanWaveColumns(const CYmAudioData& data, int32_t channels, int32_t start, int32_t endFrame,
                    int32_t framesPerColumn, int32_t columns, std::span<WaveExtent> extents)
{
    if (!CanReadDirectly(data, channels))
        return ScanWaveColumnsBySample(data, channels, start, endFrame, framesPerColumn, columns, extents);
    if (!ValidRequest(channels, columns, extents)) return 0;
    // Frames the block does not hold read as silence, as GetSample gives them.
    const int32_t end = ClampedEnd(data, endFrame);
    const int32_t present = std::min(end, FramesPresent(data));
    const uint8_t* bytes = data.GetData();
    const int32_t frameSize = data.GetFrameSize();
    int32_t j = std::max(start, 0);
    int k = 0;
    for (; k < columns && j < end; ++k) {
        WaveExtent* column = &extents[static_cast<size_t>(k) * channels];
        // take never exceeds the frames left before end, so j cannot run past it.
        const int32_t take = framesPerColumn > 0 ? static_cast<int32_t>(std::min<int64_t>(framesPerColumn, end - j)) : 0;
        // Only the held part of the column is read. With present 6, j 4 and take 4, readable is 2;
        // the other two frames are silence, which cannot move extremes that start at 0. Past the
        // held data the difference is negative and clamps to 0.
        const int32_t readable = std::clamp(present - j, 0, take);
        if (readable > 0) {
            ExtremesInt16(bytes + static_cast<size_t>(j) * frameSize, readable * channels, channels, column);
        } else {
            for (int32_t c = 0; c < channels; ++c) column[c] = {};
        }
        // Advances by take, not readable, so missing frames still occupy their place on the time
        // axis.
        j += take;
    }
    return k;
}
