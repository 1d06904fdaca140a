#pragma once

#include "device/data/Q4470ProgramMemoryData.h"
#include "device/model/YmQ4470DataSet.h"

#include <cstdint>
#include <memory>

class CVokFile;

// The unit's eight program memories, 1 to 8 at indices 0 to 7.
class CQ4470ProgramMemorySet : public CYmQ4470DataSet {
public:
    static constexpr int32_t kMemoryCount = 8;

    // Eight memories with their default programs.
    CQ4470ProgramMemorySet();
    ~CQ4470ProgramMemorySet() override;

    // Each of the first eight memories reset to the default program of its position.
    void Initialize() override;
    // A program-memory file (".t5p"); they throw CQ4470FileException.
    bool LoadFile(CVokFile* file) override;
    bool SaveFile(CVokFile* file) override;
    uint64_t GetFileSize() override { return GetChunkSize() + 512; }

    // The eight memories from and to the unit (defined in device/transfer): a failure is shown and
    // answers false, leaving the set as it was.
    bool ReceiveFromDevice();
    bool TransmitToDevice();

    // Clear, then a copy of every memory of other.
    virtual bool Copy(const CQ4470ProgramMemorySet* other);
    // The chunks of memories 1 to 8 in order; false when a memory is missing.
    virtual bool LoadChunks(CVokFile* file);
    virtual bool SaveChunks(CVokFile* file);
    // Eight chunks of 1024 bytes.
    virtual uint64_t GetChunkSize() { return 8 * 1024; }

    CQ4470ProgramMemoryData* AddNew();
    CQ4470ProgramMemoryData* InsertNew(int index);
    // The memory, or null outside 0..count-1.
    CQ4470ProgramMemoryData* Get(int index) const;

protected:
    std::unique_ptr<CYmData> NewElement() override;
};
