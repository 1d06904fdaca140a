#pragma once

#include "native/media/DecodedAudio.h"

#include <cstddef>
#include <string>

namespace native {

// The environment variable that switches compressed audio off when set to a value other than
// "" or "0", so that both the decoding and the fallback paths can be exercised. While it is set
// the decoder module is not opened.
inline constexpr const char* kDisableCompressedAudioVariable = "ZT5_DISABLE_COMPRESSED_AUDIO";

// True when the decoder module beside the executable loads, FFmpeg has the MP3 and AAC decoders
// and the environment does not switch compressed audio off. The first call opens the module
// (CompressedAudioModule::Shared); it is never asked during start-up.
bool IsCompressedAudioAvailable();

// Decodes the best audio stream of a local MP3 or MP4/M4A file into at most maxFrames frames at
// kDecodedSampleRate and stops reading the file as soon as that many are decoded. The path is
// always taken as a local file name: no other protocol, container or referenced file is opened.
// On failure the output is left empty.
DecodeStatus DecodeAudioFile(const std::string& path, size_t maxFrames, DecodedAudio& audio);

}  // namespace native
