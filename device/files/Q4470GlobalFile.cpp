// The global data's "GLOB" chunk and the global-data file (".t5g", earlier model ".ztg").

#include "device/data/Q4470GlobalData.h"
#include "device/files/Q4470DeviceFile.h"
#include "platform/VokFile.h"

namespace DF = Q4470DeviceFile;

// False means only that there is no file; a short write throws instead.
bool CQ4470GlobalData::SaveChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::WriteChecksummedChunk(*file, DF::kGlobalTag, m_block.data(), kBlockSize);
    return true;
}

// Reads straight into the live block: it is replaced only after the checksum matched, so LoadFile
// needs no fresh object to survive a failure.
bool CQ4470GlobalData::LoadChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::ReadChecksummedChunk(*file, DF::kGlobalTag, m_block.data(), kBlockSize);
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
    // Called for its checks and to move the file to the chunk; the returned counts are not needed.
    DF::ReadFileHeader(*file, DF::Kind::kGlobalData);
    return LoadChunk(file);
}
