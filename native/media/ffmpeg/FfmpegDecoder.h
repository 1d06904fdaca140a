#pragma once

#include "native/media/DecodedAudio.h"

#include <cstddef>
#include <string>

// The decoder module's FFmpeg side: only the MP3 and MP4/M4A demuxers, local files only (the
// "file" protocol), the best audio stream, converted to kDecodedSampleRate with libswresample's
// soxr engine. Built into zt5_compressed_audio.so, never into the editor.
namespace native::ffmpeg {

// FFmpeg has both the MP3 and the AAC decoder.
bool DecodersPresent();

// Decodes the best audio stream of a local MP3 or MP4/M4A file into at most maxFrames frames and
// stops reading the file as soon as that many are decoded. Regular files only; the path is
// always a file name ("concat:..." or "http://..." are names too). On failure the output is
// left empty. May throw std::bad_alloc.
DecodeStatus DecodeFile(const std::string& path, size_t maxFrames, DecodedAudio& audio);

}  // namespace native::ffmpeg
