#pragma once

#include <cstddef>
#include <string>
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
    kUnavailable,     // built without the decoders, or switched off
    kOpenFailed,      // not a local MP3 or MP4/M4A file, or the file cannot be read
    kNoAudioStream,   // the container holds no audio stream
    kDecoderFailed,   // no decoder for the stream, or nothing decodable in it
    kOutOfMemory,
};

// The environment variable that switches compressed audio off when set to a value other than
// "" or "0", so that both the decoding and the fallback paths can be exercised.
inline constexpr const char* kDisableCompressedAudioVariable = "ZT5_DISABLE_COMPRESSED_AUDIO";

// True when the MP3 and AAC decoders are both present and the environment does not switch
// compressed audio off.
bool IsCompressedAudioAvailable();

// Decodes the best audio stream of a local MP3 or MP4/M4A file into at most maxFrames frames at
// kDecodedSampleRate and stops reading the file as soon as that many are decoded. The path is
// always taken as a local file name: no other protocol, container or referenced file is opened.
// On failure the output is left empty.
DecodeStatus DecodeAudioFile(const std::string& path, size_t maxFrames, DecodedAudio& audio);

}  // namespace native
