// The global data's "GLOB" chunk and the global-data file (".t5g", earlier model ".ztg").

#include "device/Q4470FileException.h"
#include "device/data/Q4470GlobalData.h"
#include "device/files/Q4470DeviceFile.h"
#include "platform/VokFile.h"

#include <algorithm>

namespace DF = Q4470DeviceFile;

bool CQ4470GlobalData::SaveChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::WriteChunk(*file, DF::kGlobalTag, kBlockSize, DF::Checksum(m_block.data(), kBlockSize), m_block.data(),
                   kBlockSize);
    return true;
}

bool CQ4470GlobalData::LoadChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    const int64_t start = DF::Position(*file);
    const DF::ChunkHeader header = DF::ReadChunkHeader(*file, DF::kGlobalTag);
    const size_t stored = std::min<size_t>(header.size, kBlockSize);
    DF::CheckChunkBlocks(header, stored);
    // Bytes a short payload does not supply are zero; the checksum still covers the whole block.
    Block block{};
    DF::ReadExactly(*file, block.data(), stored);
    if (DF::Checksum(block.data(), kBlockSize) != header.checksum) {
        throw CQ4470FileException(CQ4470FileException::kChecksumMismatch);
    }
    DF::SkipChunk(*file, start, header);
    m_block = block;
    return true;
}

bool CQ4470GlobalData::SaveFile(CVokFile* file)
{
    if (file == nullptr) return false;
    const auto total = static_cast<uint32_t>(GetFileSize());
    if (!DF::WriteFileHeader(*file, DF::HeaderFor(DF::Kind::kGlobalData, total))) return false;
    return SaveChunk(file);
}

bool CQ4470GlobalData::LoadFile(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::ReadFileHeader(*file, DF::Kind::kGlobalData);
    return LoadChunk(file);
}
