#pragma once

#include "device/audiofiles/AudioChunkReader.h"
#include "device/audiofiles/YmAudioFileIO.h"

#include <cstddef>
#include <cstdint>

// The big-endian twin of the WAVE reader and writer: AIFF files (44.1 or 48 kHz, mono or
// stereo, 8, 16 or 24 bits) into a sample bank as 16-bit stereo, with the same limit of about
// 14 seconds and the same tempo guess; compressed files ("AIFC") and files without both "COMM"
// and "SSND" are refused. Writes a sample bank's play length as an AIFF file.
class CQ4470AiffFileIO : public CYmAudioFileIO {
public:
    bool Read(CQ4470SampleData* sample, CVokFile* file) override;
    bool Write(CVokFile* file, CQ4470SampleData* sample) override;

    // Gives the sample of the current read its tempo and beat count; nothing outside a read.
    void DetectBpm();

private:
    struct Common;
    struct SoundData;
    void ReadChunks(AudioChunkReader& reader, Common& common, SoundData& sound);
    void ReadSoundData(AudioChunkReader& reader, const Common& common, const SoundData& sound);
    // The buffer's little-endian samples, big-endian and (8-bit) signed, in blocks.
    static void WritePcm(CVokFile& file, const uint8_t* data, size_t bytes, size_t width);

    CQ4470SampleData* m_sample = nullptr;
    // The sample frames of the COMM chunk, also beyond what the sample keeps.
    uint32_t m_fileFrameCount = 0;
};
