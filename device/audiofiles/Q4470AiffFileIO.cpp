/*
 * Reads big-endian PCM into a sample bank as 16-bit stereo and writes a bank back at its own
 * width. Reading first walks all chunks to collect the format and the place of the sound data,
 * then converts the frames into a separate buffer, hands that to the bank and guesses a tempo.
 * m_sample and m_fileFrameCount carry the bank and the file's frame count between these steps, so
 * their order is fixed. The code after each Fail relies on it not returning. Writing uses neither
 * member and converts the PCM block by block.
 */
#include "device/audiofiles/Q4470AiffFileIO.h"

#include "device/audiofiles/AiffExtended.h"
#include "device/audiofiles/PcmConversion.h"
#include "device/audiofiles/TempoGuess.h"
#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/model/YmTypeTag.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr uint32_t kForm = MakeTypeTag("FORM");
constexpr uint32_t kAiff = MakeTypeTag("AIFF");
constexpr uint32_t kAifc = MakeTypeTag("AIFC");
constexpr uint32_t kComm = MakeTypeTag("COMM");
constexpr uint32_t kSsnd = MakeTypeTag("SSND");

// Channels (2 bytes), frame count (4), bits (2) and the extended sample rate (10).
constexpr size_t kCommReadSize = 18;
constexpr size_t kSsndHeaderSize = 8;
// The form header (12), the COMM chunk with its header (8 + 18), and the SSND chunk's header with
// its offset and block size (8 + 8).
constexpr size_t kHeaderSize = 54;

// The buffer's little-endian samples as big-endian ones; 8-bit samples become signed.
void ToBigEndian(const uint8_t* __restrict input, size_t samples, size_t width, uint8_t* __restrict output)
{
    // Flipping the top bit moves the zero level: 128 becomes 0, and 0 becomes 0x80, which is -128.
    if (width == 1) {
        for (size_t i = 0; i < samples; ++i) output[i] = static_cast<uint8_t>(input[i] ^ 0x80);
    } else if (width == 2) {
        for (size_t i = 0; i < samples; ++i) {
            output[2 * i] = input[2 * i + 1];
            output[2 * i + 1] = input[2 * i];
        }
    } else {
        // Reverses the bytes of each sample: 01 02 03 becomes 03 02 01.
        for (size_t i = 0; i < samples; ++i) {
            for (size_t b = 0; b < width; ++b) output[i * width + b] = input[i * width + width - 1 - b];
        }
    }
}

// Bytes converted per write.
constexpr size_t kWriteBlockBytes = 65536;

}  // namespace

// What the first COMM chunk says. The values count only once seen is set; until then they are
// defaults.
struct CQ4470AiffFileIO::Common {
    bool seen = false;
    PcmLayout layout{16, 2, true};
    int32_t sampleRate = CQ4470SampleData::kDeviceSampleRate;
    uint32_t frames = 0;
};

struct CQ4470AiffFileIO::SoundData {
    bool seen = false;
    AudioChunkReader::Chunk chunk;
};

bool CQ4470AiffFileIO::Read(CQ4470SampleData* sample, CVokFile* file)
{
    if (file == nullptr || sample == nullptr) return false;
    // ReadSoundData and DetectBpm reach the bank through m_sample, so it has to be set for the
    // whole read.
    SampleScope sampleScope(m_sample, sample);
    m_fileFrameCount = 0;

    AudioChunkReader reader(*file, AudioChunkReader::ByteOrder::kBig);
    uint8_t header[12] = {};
    if (reader.ReadFormHeader(header) < sizeof header) Fail(CQ4470FileException::kReadFailed);
    if (ReadChunkId(header) != kForm) Fail(CQ4470FileException::kWrongFormat);
    // Tested before the general mismatch, so that a compressed file gets its own error code.
    if (ReadChunkId(header + 8) == kAifc) Fail(CQ4470FileException::kCompressedAiff);
    if (ReadChunkId(header + 8) != kAiff) Fail(CQ4470FileException::kWrongFormat);

    Common common;
    SoundData sound;
    ReadChunks(reader, common, sound);
    ReadSoundData(reader, common, sound);
    // Needs the frame count that ReadSoundData has stored.
    DetectBpm();
    m_sample->UpdateLength();
    return true;
}

void CQ4470AiffFileIO::ReadChunks(AudioChunkReader& reader, Common& common, SoundData& sound)
{
    // The sound data may come before its description: both are found first and read afterwards.
    AudioChunkReader::Chunk chunk;
    while (reader.Next(chunk)) {
        // The first COMM chunk wins; later ones are skipped, as are later SSND chunks.
        if (chunk.id == kComm && !common.seen) {
            uint8_t fields[kCommReadSize] = {};  // fields missing from a short chunk count as 0
            const size_t wanted = std::min<uint64_t>(chunk.size, kCommReadSize);
            if (reader.ReadAt(chunk.dataStart, fields, wanted) != wanted) Fail(CQ4470FileException::kReadFailed);
            const int16_t channels = static_cast<int16_t>(ReadBigEndian16(fields));
            const int16_t bits = static_cast<int16_t>(ReadBigEndian16(fields + 6));
            uint8_t extended[kExtendedSize];
            std::copy_n(fields + 8, kExtendedSize, extended);
            const double rate = ExtendedToDouble(extended);
            // Must come before the cast to int32_t below: ExtendedToDouble can return infinity,
            // and casting that is undefined.
            CheckPcmFormat(rate, channels, bits);
            common.seen = true;
            common.layout = PcmLayout{bits, channels, true};
            common.sampleRate = static_cast<int32_t>(rate);
            common.frames = ReadBigEndian32(fields + 2);
        } else if (chunk.id == kSsnd && !sound.seen) {
            sound.seen = true;
            sound.chunk = chunk;
        }
    }
}

void CQ4470AiffFileIO::ReadSoundData(AudioChunkReader& reader, const Common& common, const SoundData& sound)
{
    // Sound data without its description cannot be read, and a description without sound data
    // must not empty the bank.
    if (!sound.seen || !common.seen) Fail(CQ4470FileException::kWrongFormat);
    // The count as the file gives it, not the shortened one below, so that the tempo is guessed
    // from the full length.
    m_fileFrameCount = common.frames;

    uint8_t fields[kSsndHeaderSize] = {};
    // The size is checked first because the subtraction below would wrap around for a chunk of
    // less than 8 bytes.
    if (sound.chunk.size < kSsndHeaderSize ||
        reader.ReadAt(sound.chunk.dataStart, fields, kSsndHeaderSize) != kSsndHeaderSize) {
        Fail(CQ4470FileException::kReadFailed);
    }
    // The frames start after the offset; the block size says nothing needed here.
    const uint64_t offset = ReadBigEndian32(fields);
    const uint64_t declared = sound.chunk.size - kSsndHeaderSize;
    // An offset at or past the end of the data leaves 0 frames instead of wrapping. With a chunk
    // size of 1000 and an offset of 16, declared is 992 and 976 bytes remain, or 244 frames of 4
    // bytes.
    const uint64_t inChunk = offset < declared ? declared - offset : 0;
    // A divisor below, so the layout must have at least 8 bits and one channel.
    const auto frameSize = static_cast<uint64_t>(common.layout.FrameSize());
    // COMM's count, within the unit's limit and within what the chunk says it holds; a file
    // that ends before those frames is cut short.
    const auto frames = static_cast<size_t>(std::min(
        {uint64_t{common.frames}, static_cast<uint64_t>(MaxImportFrames(common.sampleRate)), inChunk / frameSize}));
    const int64_t start = sound.chunk.dataStart + static_cast<int64_t>(kSsndHeaderSize + offset);

    // Read into a buffer of its own, which the sample takes only at the end.
    CYmAudioData buffer;
    PrepareBuffer(buffer, common.sampleRate, frames);
    ReadFrames(reader, start, frames, common.layout, buffer);
    // The bank is first changed here, after all frames have been read, so a failed read does not
    // leave it half filled.
    CommitBuffer(*m_sample, buffer, static_cast<int32_t>(frames));
}

void CQ4470AiffFileIO::DetectBpm()
{
    // This method is public and can be called when no read is under way.
    if (m_sample == nullptr) return;
    const TempoGuess tempo = GuessTempo(m_fileFrameCount, m_sample->GetSampleRate());
    if (!tempo.found) return;
    m_sample->SetTempo(tempo.bpm);
    m_sample->SetBeats(tempo.beats);
}

bool CQ4470AiffFileIO::Write(CVokFile* file, CQ4470SampleData* sample)
{
    if (file == nullptr || sample == nullptr) return false;

    const uint32_t frames = static_cast<uint32_t>(FramesToWrite(*sample));
    const uint32_t frameSize = static_cast<uint32_t>(sample->GetFrameSize());
    const int32_t bytesPerSample = sample->GetBitsPerSample() / 8;
    const uint32_t dataSize = frames * frameSize;
    const uint32_t pad = dataSize & 1;
    uint8_t header[kHeaderSize] = {};
    WriteBigEndian32(header, kForm);
    // The form size leaves out its own 8-byte header: 54 - 8 = 46. Three frames of 8-bit mono give
    // 3 data bytes and 1 pad byte, so 50 here and a file of 58 bytes.
    WriteBigEndian32(header + 4, dataSize + pad + 46);
    WriteBigEndian32(header + 8, kAiff);
    WriteBigEndian32(header + 12, kComm);
    WriteBigEndian32(header + 16, 18);
    WriteBigEndian16(header + 20, static_cast<uint32_t>(sample->GetChannels()));
    WriteBigEndian32(header + 22, frames);
    WriteBigEndian16(header + 26, static_cast<uint32_t>(sample->GetBitsPerSample()));
    uint8_t extended[kExtendedSize];
    DoubleToExtended(sample->GetSampleRate(), extended);
    std::copy_n(extended, kExtendedSize, header + 28);
    WriteBigEndian32(header + 38, kSsnd);
    // The 8 bytes are the offset and block size. The pad byte counts in the form size but not in
    // the chunk's own size.
    WriteBigEndian32(header + 42, dataSize + 8);
    // Offset and block size at 46 and 50 stay 0.

    WriteAll(*file, header, 12);
    WriteAll(*file, header + 12, 26);
    WriteAll(*file, header + 38, 16);
    // WritePcm divides by the width, so it must not be 0.
    WritePcm(*file, sample->GetData(), dataSize, bytesPerSample > 0 ? static_cast<size_t>(bytesPerSample) : 1);
    const uint8_t zero = 0;
    if (pad != 0) WriteAll(*file, &zero, 1);
    return true;
}

void CQ4470AiffFileIO::WritePcm(CVokFile& file, const uint8_t* data, size_t bytes, size_t width)
{
    // Blocks of whole samples.
    const size_t blockBytes = kWriteBlockBytes / width * width;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[blockBytes]);
    if (!block) Fail(CQ4470FileException::kOutOfMemory);
    for (size_t done = 0; done < bytes;) {
        const size_t count = std::min(blockBytes, bytes - done);
        // Converted into the block and not in place, as the bank's own data must stay
        // little-endian.
        ToBigEndian(data + done, count / width, width, block.get());
        WriteAll(file, block.get(), count);
        done += count;
    }
}
