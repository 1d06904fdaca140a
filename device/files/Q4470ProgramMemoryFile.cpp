// The program memory's "PROG" chunk and the program-memory file (".t5p").

#include "device/data/Q4470ProgramMemorySet.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/files/Q4470DeviceFile.h"
#include "platform/VokFile.h"


namespace DF = Q4470DeviceFile;

bool CQ4470ProgramMemoryData::SaveChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::WriteChecksummedChunk(*file, DF::kProgramTag, m_dump.data(), kDumpSize);
    return true;
}

// A failed read throws and leaves this memory's dump as it was, but memories loaded before it in a
// set are already replaced.
bool CQ4470ProgramMemoryData::LoadChunk(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::ReadChecksummedChunk(*file, DF::kProgramTag, m_dump.data(), kDumpSize);
    return true;
}

// Expects the chunks back to back from the current position. Another tag in between throws,
// whereas the all-data loader skips it.
bool CQ4470ProgramMemorySet::LoadChunks(CVokFile* file)
{
    for (int32_t i = 0; i < kMemoryCount; ++i) {
        CQ4470ProgramMemoryData* memory = Get(i);
        if (memory == nullptr || !memory->LoadChunk(file)) return false;
    }
    return true;
}

// Does not test the file itself; a null one is refused by the first memory's SaveChunk.
bool CQ4470ProgramMemorySet::SaveChunks(CVokFile* file)
{
    for (int32_t i = 0; i < kMemoryCount; ++i) {
        CQ4470ProgramMemoryData* memory = Get(i);
        if (memory == nullptr || !memory->SaveChunk(file)) return false;
    }
    return true;
}

bool CQ4470ProgramMemorySet::SaveFile(CVokFile* file)
{
    if (file == nullptr) return false;
    const auto total = static_cast<uint32_t>(GetFileSize());
    if (!DF::WriteFileHeader(*file, DF::HeaderFor(DF::Kind::kProgramMemories, total))) {
        // Throws like a short chunk write does, so both reach the caller the same way.
        throw CQ4470FileException(CQ4470FileException::kWriteFailed);
    }
    return SaveChunks(file);
}

bool CQ4470ProgramMemorySet::LoadFile(CVokFile* file)
{
    if (file == nullptr) return false;
    DF::ReadFileHeader(*file, DF::Kind::kProgramMemories);
    // Read into a fresh set: a failure leaves this one as it was.
    CQ4470ProgramMemorySet loaded;
    // Damaged data leaves by an exception, so Copy runs only with every memory read.
    if (!loaded.LoadChunks(file)) return false;
    return Copy(&loaded);
}
