#include "device/audiofiles/Q4470WaveFileIO.h"

#include "device/audiofiles/AudioChunkReader.h"
#include "device/audiofiles/PcmConversion.h"
#include "device/audiofiles/TempoGuess.h"
#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/model/YmTypeTag.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kRiff = MakeTypeTag("RIFF");
constexpr uint32_t kWave = MakeTypeTag("WAVE");
constexpr uint32_t kFmt = MakeTypeTag("fmt ");
constexpr uint32_t kData = MakeTypeTag("data");
constexpr uint32_t kAcid = MakeTypeTag("acid");

constexpr uint16_t kPcmFormatTag = 1;
constexpr uint16_t kExtensibleFormatTag = 0xFFFE;
// The plain fields, then the extensible header's: extension size, valid bits, channel mask and
// the sub-format's identifier.
constexpr size_t kFmtReadSize = 40;
constexpr size_t kExtensionSizeOffset = 16;
constexpr size_t kValidBitsOffset = 18;
constexpr size_t kSubFormatOffset = 24;
constexpr uint16_t kExtensionSize = 22;
// Integer PCM as the identifier 00000001-0000-0010-8000-00aa00389b71 is stored.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr size_t kAcidReadSize = 24;
constexpr size_t kAcidBeatsOffset = 12;
constexpr size_t kHeaderSize = 44;

// An extensible header that stands for plain PCM: the whole extension, the PCM sub-format and
// no more valid bits than the container. Its rate, channels and bits are then checked as a
// plain PCM header's are.
bool IsExtensiblePcm(const uint8_t (&fields)[kFmtReadSize], uint64_t chunkSize, uint16_t bits)
{
    if (chunkSize < kFmtReadSize || ReadLittleEndian16(fields + kExtensionSizeOffset) < kExtensionSize) return false;
    if (!std::equal(std::begin(kPcmSubFormat), std::end(kPcmSubFormat), fields + kSubFormatOffset)) return false;
    return ReadLittleEndian16(fields + kValidBitsOffset) <= bits;
}

}  // namespace

struct CQ4470WaveFileIO::Format {
    bool seen = false;
    PcmLayout layout;
    int32_t sampleRate = CQ4470SampleData::kDeviceSampleRate;
};

struct CQ4470WaveFileIO::DataChunk {
    bool seen = false;
    int64_t start = 0;
    uint64_t size = 0;  // as its header announces; a file that holds less fails to read
};

bool CQ4470WaveFileIO::Read(CQ4470SampleData* sample, CVokFile* file)
{
    if (file == nullptr || sample == nullptr) return false;
    SampleScope sampleScope(m_sample, sample);
    m_fileFrameCount = 0;
    m_acidFlag = 0;
    m_acidBeats = 0;

    AudioChunkReader reader(*file, AudioChunkReader::ByteOrder::kLittle);
    uint8_t header[12] = {};
    if (reader.ReadFormHeader(header) < sizeof header) Fail(CQ4470FileException::kReadFailed);
    if (ReadChunkId(header) != kRiff || ReadChunkId(header + 8) != kWave) Fail(CQ4470FileException::kWrongFormat);

    Format format;
    DataChunk data;
    ReadChunks(reader, format, data);
    ReadData(reader, format, data);
    DetectBpm();
    m_sample->UpdateLength();
    return true;
}

void CQ4470WaveFileIO::ReadChunks(AudioChunkReader& reader, Format& format, DataChunk& data)
{
    AudioChunkReader::Chunk chunk;
    while (reader.Next(chunk)) {
        if (chunk.id == kFmt && !data.seen) {
            uint8_t fields[kFmtReadSize] = {};  // fields missing from a short chunk count as 0
            const size_t wanted = std::min<uint64_t>(chunk.size, kFmtReadSize);
            if (reader.ReadAt(chunk.dataStart, fields, wanted) != wanted) Fail(CQ4470FileException::kReadFailed);
            const uint16_t tag = ReadLittleEndian16(fields);
            const uint16_t channels = ReadLittleEndian16(fields + 2);
            const uint32_t rate = ReadLittleEndian32(fields + 4);
            const uint16_t bits = ReadLittleEndian16(fields + 14);
            const bool pcm = tag == kPcmFormatTag ||
                             (tag == kExtensibleFormatTag && IsExtensiblePcm(fields, chunk.size, bits));
            if (!pcm) Fail(CQ4470FileException::kUnsupportedWaveFormat);
            CheckPcmFormat(rate, channels, bits);
            format.seen = true;
            format.layout = PcmLayout{bits, channels, false};
            format.sampleRate = static_cast<int32_t>(rate);
        } else if (chunk.id == kData && !data.seen) {
            // Without its format the PCM cannot be read.
            if (!format.seen) Fail(CQ4470FileException::kWrongFormat);
            data = DataChunk{true, chunk.dataStart, chunk.size};
        } else if (chunk.id == kAcid) {
            ReadAcid(reader, chunk);
        }
    }
    // Without both there is no sound: the bank must not be emptied for such a file.
    if (!format.seen || !data.seen) Fail(CQ4470FileException::kWrongFormat);
}

void CQ4470WaveFileIO::ReadAcid(AudioChunkReader& reader, const AudioChunkReader::Chunk& chunk)
{
    // The beat count at offset 12; the tempo at offset 20 is not used. A chunk shorter than 24
    // bytes, or one the file cuts short, is ignored.
    uint8_t fields[kAcidReadSize] = {};
    if (chunk.size < kAcidReadSize || reader.ReadAt(chunk.dataStart, fields, kAcidReadSize) != kAcidReadSize) return;
    const int32_t beats = static_cast<int32_t>(ReadLittleEndian32(fields + kAcidBeatsOffset));
    if (std::find(CQ4470SampleData::kBeatCounts.begin(), CQ4470SampleData::kBeatCounts.end(), beats) ==
        CQ4470SampleData::kBeatCounts.end()) {
        return;
    }
    m_acidFlag = 1;
    m_acidBeats = beats;
}

void CQ4470WaveFileIO::ReadData(AudioChunkReader& reader, const Format& format, const DataChunk& data)
{
    const auto frameSize = static_cast<uint64_t>(format.layout.FrameSize());
    const auto maxFrames = static_cast<uint64_t>(MaxImportFrames(format.sampleRate));
    const uint64_t bytes = std::min(maxFrames * frameSize, data.size);
    const auto frames = static_cast<size_t>(bytes / frameSize);
    m_fileFrameCount = static_cast<uint32_t>(data.size / frameSize);

    // Everything is read and converted into a buffer of its own; the sample takes it only at
    // the end, so that a failure leaves the sample as it was.
    CYmAudioData buffer;
    PrepareBuffer(buffer, format.sampleRate, frames);
    ReadFrames(reader, data.start, frames, format.layout, buffer);
    CommitBuffer(*m_sample, buffer, static_cast<int32_t>(frames));
}

void CQ4470WaveFileIO::DetectBpm()
{
    if (m_sample == nullptr) return;
    const int32_t rate = m_sample->GetSampleRate();
    TempoGuess tempo;
    if (m_acidFlag != 0) {
        m_sample->SetBeats(m_acidBeats);
        // Without frames there is no length to take a tempo from.
        tempo = TempoFromBeats(m_acidBeats, m_sample->GetSampleFrames(), rate);
        if (tempo.found) m_sample->SetTempo(tempo.bpm);
        return;
    }
    tempo = GuessTempo(m_fileFrameCount, rate);
    if (!tempo.found) return;
    m_sample->SetTempo(tempo.bpm);
    m_sample->SetBeats(tempo.beats);
}

bool CQ4470WaveFileIO::Write(CVokFile* file, CQ4470SampleData* sample)
{
    if (file == nullptr || sample == nullptr) return false;

    const uint32_t frameSize = static_cast<uint32_t>(sample->GetFrameSize());
    const uint32_t dataSize = static_cast<uint32_t>(FramesToWrite(*sample)) * frameSize;
    const uint32_t pad = dataSize & 1;
    uint8_t header[kHeaderSize] = {};
    WriteBigEndian32(header, kRiff);
    WriteLittleEndian32(header + 4, dataSize + pad + 36);
    WriteBigEndian32(header + 8, kWave);
    WriteBigEndian32(header + 12, kFmt);
    WriteLittleEndian32(header + 16, 16);
    WriteLittleEndian16(header + 20, kPcmFormatTag);
    WriteLittleEndian16(header + 22, static_cast<uint32_t>(sample->GetChannels()));
    WriteLittleEndian32(header + 24, static_cast<uint32_t>(sample->GetSampleRate()));
    WriteLittleEndian32(header + 28, static_cast<uint32_t>(sample->GetSampleRate()) * frameSize);
    WriteLittleEndian16(header + 32, frameSize);
    WriteLittleEndian16(header + 34, static_cast<uint32_t>(sample->GetBitsPerSample()));
    WriteBigEndian32(header + 36, kData);
    WriteLittleEndian32(header + 40, dataSize);

    WriteAll(*file, header, 12);
    WriteAll(*file, header + 12, 24);
    WriteAll(*file, header + 36, 8);
    // The buffer holds little-endian interleaved PCM: the file's own form.
    WriteAll(*file, sample->GetData(), dataSize);
    const uint8_t zero = 0;
    if (pad != 0) WriteAll(*file, &zero, 1);
    return true;
}
