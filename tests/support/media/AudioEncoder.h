#pragma once

#include <string>
#include <vector>

namespace mediatest {

// Writes compressed audio files with the system's own encoders. The editor only reads such
// files; the tests and benchmarks make their MP3 and M4A inputs with this (library
// zt5_test_media, linked to FFmpeg; the editor does not link it).

enum class EncodedFormat { kMp3, kM4a };

struct EncodeOptions {
    int bitRate = 192000;
    // MP3 only: puts a small PNG cover picture into the tag, as the file's first stream.
    bool coverArtFirst = false;
};

// True when an encoder and a muxer for the format exist.
bool HasAudioEncoder(EncodedFormat format);

// Encodes planar float audio (channels[c][frame], 1.0 full scale, every channel of the same
// length) at the given rate into a new file. False on any failure; a partial file may remain.
bool EncodeAudioFile(const std::string& path, EncodedFormat format, int sampleRate,
                     const std::vector<std::vector<float>>& channels, const EncodeOptions& options = {});

}  // namespace mediatest
