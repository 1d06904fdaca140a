#pragma once

#include <cstdint>
#include <functional>

#include "device/resampler/FsConverter.h"

// Conversion of a sample bank's audio from 44.1 kHz to 48 kHz: interleaved 16-bit stereo frames
// in, interleaved 16-bit stereo frames out, with the converter's filter (15,361 taps, 160 / 147,
// Kaiser window for 120 dB) and its delay compensated, so that input frame i lies at output
// i * 160 / 147 and an impulse at input 0 lands at output 0.

// Called after each step with the steps done (1 .. total) and the total; false cancels.
using FsProgressCallback = std::function<bool(uint64_t stepsDone, uint64_t stepsTotal)>;

enum class FsConversionResult {
    kDone,
    kCancelled,         // the callback returned false; the output holds a partial result
    kOutputTooSmall,    // nothing written
    kInvalidArgument,   // a null buffer, or more frames than 64-bit arithmetic allows; nothing written
};

constexpr uint32_t kFsConversionInputRate = 44100;
constexpr uint32_t kFsConversionOutputRate = 48000;
constexpr uint64_t kFsConversionBlockFrames = 32768;

// Frames that `inputFrames` frames become: ceil(n * 160 / 147). 617,164 frames (the most a bank
// holds at 44.1 kHz) become 671,744, the bank's capacity.
uint64_t FsConvertedFrameCount(uint64_t inputFrames);
// floor(n * 48000 / 44100) + 1, never less than FsConvertedFrameCount: the output buffer the
// sample bank allocates for a conversion.
uint64_t FsConversionBufferFrames(uint64_t inputFrames);
// Steps the callback is told of: n / 32768 + 1, one per block of 32,768 input frames, the end of
// the stream counting with the last block (or alone when n is a multiple of 32,768).
uint64_t FsConversionProgressSteps(uint64_t inputFrames);

// Converts `inputFrames` frames from `input` into `output`, which must hold
// FsConvertedFrameCount(inputFrames) frames (2 int16 values each); samples are read as value /
// 32767 and written as the output * 32767 rounded to the nearest integer, limited to +-32767.
// `framesWritten` (optional) receives the frames written. The callback may be empty. `kernel`
// chooses the vector kernel (kAuto: the best the processor has).
FsConversionResult FsConvert44100To48000(const int16_t* input, uint64_t inputFrames,
                                         int16_t* output, uint64_t outputCapacityFrames,
                                         uint64_t* framesWritten,
                                         const FsProgressCallback& progress,
                                         FsKernel kernel = FsKernel::kAuto);
