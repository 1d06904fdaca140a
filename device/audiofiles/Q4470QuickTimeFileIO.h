#pragma once

#include <string>

class CQ4470SampleData;
namespace native {
struct DecodedAudio;
}

// Imports MP3 and M4A files into a sample bank: the file's best audio stream is decoded to float
// at 48 kHz, at most 671,744 frames (about 14 seconds; decoding stops there), scaled down when
// its peak exceeds full scale, and stored as 16-bit stereo (a mono file on both channels) with
// 120 BPM over 16 beats.
class CQ4470QuickTimeFileIO {
public:
    CQ4470QuickTimeFileIO() = default;
    CQ4470QuickTimeFileIO(const CQ4470QuickTimeFileIO&) = delete;
    CQ4470QuickTimeFileIO& operator=(const CQ4470QuickTimeFileIO&) = delete;
    virtual ~CQ4470QuickTimeFileIO() = default;

    // Whether compressed files can be imported: the decoder module beside the executable loads,
    // FFmpeg has the MP3 and AAC decoders, and the environment variable
    // ZT5_DISABLE_COMPRESSED_AUDIO does not switch them off. The first call opens the module.
    static bool IsAvailable();

    // True when the sample holds the decoded audio. Otherwise throws CQ4470FileException: code 14
    // when the file cannot be decoded (or compressed audio is unavailable), 5 when memory runs
    // out. A failure leaves the sample as it was.
    virtual bool Read(CQ4470SampleData* sample, const char* path);

    // Stores decoded audio into the sample as a successful read does (peak rule, 16 bits, both
    // channels, 120 BPM, 16 beats); throws code 5 when the sample's memory cannot be had.
    static void StoreDecodedAudio(CQ4470SampleData& sample, const native::DecodedAudio& audio);
};
