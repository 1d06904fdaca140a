// The all-data file (".t5a", earlier model ".zta"): "GLOB", 8 x "PROG" and 4 x "SMPL".

#include "device/data/Q4470AllData.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/files/Q4470DeviceFile.h"
#include "device/progress/Q4470Progress.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <memory>

namespace DF = Q4470DeviceFile;

namespace {

// The "Loading..." display, closed whatever way the read ends.
class CLoadingProgress {
public:
    // CreateQ4470Progress may return null: the guards in this class then make every call a no-op
    // and the file is read without a display.
    explicit CLoadingProgress(int32_t steps) : m_progress(CreateQ4470Progress())
    {
        if (m_progress == nullptr) return;
        m_progress->Open("Loading...", steps, false, nullptr);
        m_progress->Pump();
    }
    CLoadingProgress(const CLoadingProgress&) = delete;
    CLoadingProgress& operator=(const CLoadingProgress&) = delete;
    ~CLoadingProgress()
    {
        if (m_progress != nullptr) m_progress->Close();
    }

    void Step()
    {
        if (m_progress == nullptr) return;
        m_progress->Step();
        m_progress->Pump();
    }

private:
    std::unique_ptr<CQ4470Progress> m_progress;
};

}  // namespace

// Adds in 64 bits so that the sum cannot wrap before SaveFile compares it with the 32-bit limit of
// the header field.
uint64_t CQ4470AllData::GetChunkSize()
{
    uint64_t size = m_global->GetChunkSize() + m_programs->GetChunkSize();
    for (int32_t bank = 0; bank < m_samples->GetCount(); ++bank) size += m_samples->Get(bank)->GetChunkSize();
    return size;
}

uint64_t CQ4470AllData::GetFileSize()
{
    return GetChunkSize() + DF::kHeaderSize;
}

// Writes no file header, so SaveFile must have put it in place first. A null file or a missing
// bank gives false, while a short write throws from WriteChunk; either way the chunks already
// written stay in the file.
bool CQ4470AllData::SaveChunks(CVokFile* file)
{
    if (file == nullptr || !m_global->SaveChunk(file) || !m_programs->SaveChunks(file)) return false;
    for (int32_t bank = 0; bank < CQ4470SampleSet::kBankCount; ++bank) {
        CQ4470SampleData* sample = GetSampleData(bank);
        if (sample == nullptr || !sample->SaveChunk(file)) return false;
    }
    return true;
}

bool CQ4470AllData::SaveFile(CVokFile* file)
{
    if (file == nullptr) return false;
    // Every bank is converted once, before the size is computed; a cancelled or failed
    // conversion writes nothing.
    if (!ResampleAll(true)) return false;
    const uint64_t total = GetFileSize();
    // The header stores the total in 32 bits: without this test 4294967808 bytes would be recorded
    // as 512.
    if (total > UINT32_MAX) return false;
    const DF::FileHeader header = DF::HeaderFor(DF::Kind::kAllData, static_cast<uint32_t>(total));
    if (!DF::WriteFileHeader(*file, header)) return false;
    return SaveChunks(file);
}

// Kinds may come in any order; within a kind the order of appearance gives the index, so the first
// "SMPL" fills bank 0 even when it stands before "GLOB".
bool CQ4470AllData::LoadChunks(CVokFile* file, int32_t chunkCount)
{
    if (file == nullptr) return false;
    CLoadingProgress progress(chunkCount);
    int32_t samplesRead = 0;
    int32_t programsRead = 0;
    bool globalRead = false;
    for (int32_t chunk = 0; chunk < chunkCount; ++chunk) {
        const int64_t start = DF::Position(*file);
        DF::ChunkHeader header;
        if (!DF::TryReadChunkHeader(*file, header)) return false;
        // The header was only peeked at: each LoadChunk reads it again itself and takes the
        // current position as the chunk's start.
        if (!file->Seek(start, CVokFile::kFromStart)) throw CQ4470FileException(CQ4470FileException::kReadFailed);

        if (header.tag == DF::kSampleTag && samplesRead < CQ4470SampleSet::kBankCount) {
            CQ4470SampleData* sample = GetSampleData(samplesRead);
            if (sample == nullptr) return false;
            // The result needs no test: with a file given, the LoadChunk methods called here
            // return true or throw.
            sample->LoadChunk(file);
            ++samplesRead;
        } else if (header.tag == DF::kProgramTag && programsRead < CQ4470ProgramMemorySet::kMemoryCount) {
            CQ4470ProgramMemoryData* memory = GetProgramMemory(programsRead);
            if (memory == nullptr) return false;
            memory->LoadChunk(file);
            ++programsRead;
        } else if (header.tag == DF::kGlobalTag && !globalRead) {
            m_global->LoadChunk(file);
            globalRead = true;
        } else {
            // Another tag, or a kind that has all it needs: skipped by its block count, which must
            // at least cover its own header.
            DF::CheckChunkBlocks(header, 0);
            // The check asks for (16 + 0 + 511) / 512 = 1 block at least; with 0 the skip would
            // land on this same chunk again.
            DF::SkipChunk(*file, start, header);
            continue;
        }
        progress.Step();
    }
    // The header's counts only limit the loop, so what was really read decides whether the
    // document is complete.
    if (samplesRead < CQ4470SampleSet::kBankCount || programsRead < CQ4470ProgramMemorySet::kMemoryCount ||
        !globalRead) {
        throw CQ4470FileException(CQ4470FileException::kNotEnoughData);
    }
    return true;
}

bool CQ4470AllData::LoadFile(CVokFile* file)
{
    if (file == nullptr) return false;
    const DF::FileHeader header = DF::ReadFileHeader(*file, DF::Kind::kAllData);
    // Just the sum of the three counts matters here. Each is one byte, so it is at most 765 before
    // the cap.
    const int32_t chunks = std::min<int32_t>(header.globalCount + header.programCount + header.sampleCount, kMaxChunks);
    // Read into a fresh document: a failure leaves this one as it was.
    std::unique_ptr<CQ4470AllData> loaded(new CQ4470AllData(ForLoading{}));
    if (!loaded->LoadChunks(file, chunks)) return false;
    // Reached only after a complete read; an exception from LoadChunks passes by it and the
    // unique_ptr frees the partial document.
    TakeFrom(*loaded);
    return true;
}
