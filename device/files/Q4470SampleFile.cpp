// The sample's "SMPL" chunk and the sample file (".t5s", earlier model ".zts").

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/files/Q4470DeviceFile.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace DF = Q4470DeviceFile;

namespace {

// Reads big-endian PCM and turns it little-endian piece by piece, while each piece is in the cache.
void ReadPcm(CVokFile& file, uint8_t* pcm, uint64_t bytes)
{
    constexpr uint64_t kPiece = 256 * 1024;
    for (uint64_t done = 0; done < bytes;) {
        const uint64_t piece = std::min(kPiece, bytes - done);
        DF::ReadExactly(file, pcm + done, static_cast<size_t>(piece));
        CopySwappingBytePairs(pcm + done, pcm + done, piece);
        done += piece;
    }
}

}  // namespace

uint64_t CQ4470SampleData::GetChunkSize()
{
    return DF::BlocksFor(kNativeParameterSize + GetNativePcmSize()) * DF::kBlockSize;
}

uint64_t CQ4470SampleData::GetFileSize()
{
    return GetChunkSize() + DF::kHeaderSize;
}

bool CQ4470SampleData::SaveChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    // A 44.1 kHz PCM in a device file would play at the wrong speed.
    if (GetSampleRate() == kImportSampleRate && !Resample(false)) {
        throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    }
    std::array<uint8_t, kNativeParameterSize> parameters{};
    GetNativeParameters(parameters.data());
    std::vector<uint8_t> pcm(static_cast<size_t>(GetNativePcmSize()));
    GetNativePcm(pcm.data(), pcm.size());
    DF::WriteChunk(*file, DF::kSampleTag, static_cast<uint32_t>(pcm.size()), 0xFFFF, parameters.data(),
                   parameters.size(), pcm.data(), pcm.size());
    return true;
}

bool CQ4470SampleData::LoadChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    const int64_t start = DF::Position(*file);
    const DF::ChunkHeader header = DF::ReadChunkHeader(*file, DF::kSampleTag);
    std::array<uint8_t, kNativeParameterSize> parameters{};
    DF::ReadExactly(*file, parameters.data(), parameters.size());

    // A negative PCM size or length is a damaged chunk, refused as the same header from the
    // unit is; read as nothing it would empty the bank and drop the PCM that follows.
    if (static_cast<int32_t>(header.size) < 0 || static_cast<int32_t>(ReadBigEndian32(parameters.data() + 4)) < 0) {
        throw CQ4470FileException(CQ4470FileException::kWrongFormat);
    }
    const uint64_t pcmSize = header.size;
    // Bounded by what a sample can hold and by what the file holds before anything is allocated.
    if (pcmSize > static_cast<uint64_t>(kCapacity) * kFrameSize) {
        throw CQ4470FileException(CQ4470FileException::kSetSampleDataFailed);
    }
    DF::CheckChunkBlocks(header, kNativeParameterSize + pcmSize);
    if (pcmSize > DF::BytesRemaining(*file)) throw CQ4470FileException(CQ4470FileException::kReadFailed);

    // The PCM is read straight into a new buffer, which the sample takes only when it is whole.
    CYmAudioData audio = NativeBuffer(pcmSize);
    if (!audio.HasData()) throw CQ4470FileException(CQ4470FileException::kSetSampleDataFailed);
    ReadPcm(*file, audio.GetData(), pcmSize);
    DF::SkipChunk(*file, start, header);
    TakeNativePcm(audio, parameters.data(), pcmSize);
    return true;
}

bool CQ4470SampleData::SaveFile(CVokFile* file)
{
    if (file == nullptr) return false;
    // Resampled before the size is computed: the header's total must match what follows.
    if (!Resample(true)) return false;
    const uint64_t total = GetFileSize();
    if (!DF::WriteFileHeader(*file, DF::HeaderFor(DF::Kind::kSample, static_cast<uint32_t>(total)))) return false;
    return SaveChunk(file);
}

bool CQ4470SampleData::LoadFile(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::ReadFileHeader(*file, DF::Kind::kSample);
    // Read into a fresh sample: a failure leaves this one as it was.
    CQ4470SampleData loaded;
    loaded.LoadChunk(file);
    return Copy(&loaded);
}
