#pragma once

#include <cstddef>
#include <vector>

namespace native {

// Every decoded file is delivered at this rate.
inline constexpr int kDecodedSampleRate = 48000;

// Audio decoded from a compressed file: planar 32-bit float at kDecodedSampleRate, 1.0 being
// full scale (values beyond it are kept, not clipped). Mono stays mono; more than two channels
// are mixed down to two.
struct DecodedAudio {
    int channels = 0;                    // 1 or 2
    size_t frames = 0;                   // frames held by each channel
    std::vector<float> channelData[2];   // channelData[c] holds `frames` values for c < channels
};

enum class DecodeStatus {
    kOk,
    kUnavailable,     // built without the decoder module, the module or its decoders missing, or switched off
    kOpenFailed,      // not a local MP3 or MP4/M4A file, or the file cannot be read
    kNoAudioStream,   // the container holds no audio stream
    kDecoderFailed,   // no decoder for the stream, or nothing decodable in it
    kOutOfMemory,
};

}  // namespace native
