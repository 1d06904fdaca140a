#pragma once

#include "device/audiofiles/AudioChunkReader.h"
#include "device/audiofiles/YmAudioFileIO.h"

#include <cstdint>

// Reads uncompressed PCM WAVE files (44.1 or 48 kHz, mono or stereo, 8, 16 or 24 bits; plain
// headers or extensible ones whose sub-format is PCM) into a sample bank as 16-bit stereo at the
// file's rate, keeping at most about 14 seconds, and writes a sample bank's play length as a
// plain PCM WAVE file. A file without a "fmt " or "data" chunk is refused. The tempo and beat
// count come from the "acid" chunk's beat count when it names a usable one, otherwise from the
// tempo guess.
class CQ4470WaveFileIO : public CYmAudioFileIO {
public:
    bool Read(CQ4470SampleData* sample, CVokFile* file) override;
    bool Write(CVokFile* file, CQ4470SampleData* sample) override;

    // Gives the sample of the current read its tempo and beat count; nothing outside a read.
    void DetectBpm();

private:
    struct Format;
    struct DataChunk;
    void ReadChunks(AudioChunkReader& reader, Format& format, DataChunk& data);
    void ReadAcid(AudioChunkReader& reader, const AudioChunkReader::Chunk& chunk);
    void ReadData(AudioChunkReader& reader, const Format& format, const DataChunk& data);

    CQ4470SampleData* m_sample = nullptr;
    // The whole data chunk in frames, also beyond what the sample keeps (for the tempo guess).
    uint32_t m_fileFrameCount = 0;
    uint8_t m_acidFlag = 0;
    int32_t m_acidBeats = 0;
};
