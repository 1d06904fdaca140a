#pragma once

#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleSet.h"
#include "device/model/ParameterAddress.h"
#include "device/model/YmQ4470Data.h"
#include "framework/core/YmObject.h"

#include <cstdint>

class CVokFile;

// The document: the unit's whole state as one data object, made of the four sample banks, the
// eight program memories and the global block. It is read from and written to all-data files
// (".t5a", earlier model ".zta") and copied as a whole when a load or transfer succeeds.
class CQ4470AllData : public CYmQ4470Data {
public:
    // The most chunks an all-data file is read for: 1 global, 8 program and 4 sample chunks.
    static constexpr int32_t kMaxChunks = 13;

    // Every part with its defaults.
    CQ4470AllData();
    ~CQ4470AllData() override;

    // Both sets become empty and the global data takes its defaults. The document returns to
    // its defaults with Initialize.
    void Reset() override;
    // Every bank reset, every memory with its default program, the default global image.
    void Initialize() override;
    // An all-data file; they throw CQ4470FileException. A failed load leaves the data as it was;
    // a save whose resampling is cancelled or fails writes nothing and yields false.
    bool LoadFile(CVokFile* file) override;
    bool SaveFile(CVokFile* file) override;
    uint64_t GetFileSize() override;

    // The unit's whole state from and to the unit (defined in device/transfer): a failure is shown
    // and answers false, leaving the document as it was.
    bool ReceiveFromDevice();
    bool TransmitToDevice();

    // The sample set, the program-memory set and the global data of other, in this order.
    virtual bool Copy(const CQ4470AllData* other);
    // Reads up to chunkCount chunks from the file's position; false when a chunk header cannot
    // be read whole, code 13 when banks, memories or the global block are missing.
    virtual bool LoadChunks(CVokFile* file, int32_t chunkCount);
    // The global chunk, the eight program chunks and the four sample chunks.
    virtual bool SaveChunks(CVokFile* file);
    // 512 + 8 x 1024 + the sample chunks.
    virtual uint64_t GetChunkSize();
    // Parameters are set on the parts: these do nothing.
    virtual void SetParameter(ParameterAddress address, int32_t value);
    virtual int32_t GetParameter(ParameterAddress address);

    // The bank 0..3 or memory 0..7, null outside the range.
    CQ4470SampleData* GetSampleData(int32_t bank) const;
    CQ4470ProgramMemoryData* GetProgramMemory(int32_t memory) const;
    CQ4470GlobalData* GetGlobalData() const { return m_global.Get(); }
    CQ4470SampleSet* GetSampleSet() const { return m_samples.Get(); }
    CQ4470ProgramMemorySet* GetProgramMemorySet() const { return m_programs.Get(); }
    // Every memory back to its default program (after an earlier-model file, which has none).
    void ResetProgramMemories();

    // Converts every 44.1 kHz bank to 48 kHz; false when a conversion was cancelled or failed.
    bool ResampleAll(bool showProgress);

private:
    // The document a load reads into: its banks stay without buffers until the chunks fill them.
    struct ForLoading {};
    explicit CQ4470AllData(ForLoading);
    // Takes the loaded document's parts, the sample buffers without copying them.
    void TakeFrom(CQ4470AllData& loaded);

    YmRef<CQ4470SampleSet> m_samples;
    YmRef<CQ4470GlobalData> m_global;
    YmRef<CQ4470ProgramMemorySet> m_programs;
};
