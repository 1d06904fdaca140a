#pragma once

#include "device/model/ParameterAddress.h"
#include "device/model/YmQ4470Data.h"
#include "device/model/YmTypeTag.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CVokFile;

// One program memory of the unit: a 702-byte dump (the effect program, its settings and a
// recorded motion sequence) kept unchanged. The editor reads and writes only the program number
// and the motion's start and end, through an 8-row parameter table.
class CQ4470ProgramMemoryData : public CYmQ4470Data {
public:
    static constexpr uint32_t kTypeTag = MakeTypeTag("ZT5P");
    static constexpr size_t kDumpSize = 702;
    static constexpr size_t kClipboardSize = 712;
    static constexpr int32_t kParameterRows = 8;
    // Rows of the parameter table.
    static constexpr int32_t kProgramRow = 0;
    static constexpr int32_t kMotionStartRow = 6;
    static constexpr int32_t kMotionEndRow = 7;
    // The motion positions count in units of 6 ms.
    static constexpr int64_t kMotionUnitMs = 6;

    using Dump = std::array<uint8_t, kDumpSize>;

    CQ4470ProgramMemoryData();
    ~CQ4470ProgramMemoryData() override;

    // All bytes 0 except byte 6 = 127.
    void Reset() override;
    // The chunk size + 512; only the set has a file of its own.
    uint64_t GetFileSize() override { return GetChunkSize() + 512; }
    size_t GetClipboardSize() override { return kClipboardSize; }
    using CYmQ4470Data::GetClipboardBlock;
    // Writes the "ZT5P" block recording the memory index; false when the buffer is null or small.
    virtual bool GetClipboardBlock(void* buffer, size_t size, int32_t memory);
    bool SetClipboardBlock(const void* block, size_t size) override;
    bool IsBlockDataValid(const void* block, size_t size) override;
    uint32_t GetTypeTag() const override { return kTypeTag; }

    // Reset, then the default program of memory 0..7.
    virtual void ResetToDefault(int32_t memory);
    virtual bool Copy(const CQ4470ProgramMemoryData* other);
    // One "PROG" chunk at the file's position; throw CQ4470FileException.
    virtual bool LoadChunk(CVokFile* file);
    virtual bool SaveChunk(CVokFile* file);
    virtual uint64_t GetChunkSize() { return 1024; }

    // Rows outside 0..7 change nothing and read 0; rows 2 and 3 read as signed 16-bit values.
    virtual void SetParameter(ParameterAddress address, int32_t value);
    virtual int32_t GetParameter(ParameterAddress address);

    const Dump& GetDump() const { return m_dump; }
    // Replaces the dump when source is not null.
    void SetBlock(const uint8_t* source);

    // The motion length in milliseconds: (end - start) x 6.
    int64_t GetRecordedLength();

private:
    Dump m_dump{};
};
