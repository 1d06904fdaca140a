#pragma once

#include "device/data/Q4470SampleData.h"
#include "device/model/YmQ4470DataSet.h"

#include <cstdint>
#include <memory>

// The unit's four sample banks, A to D at indices 0 to 3. The set has no file or clipboard form
// of its own.
class CQ4470SampleSet : public CYmQ4470DataSet {
public:
    static constexpr int32_t kBankCount = 4;

    // Four banks, each reset (48 kHz, empty, full capacity allocated) unless resetBanks is false
    // (for a reader that replaces every buffer anyway).
    explicit CQ4470SampleSet(bool resetBanks = true);
    ~CQ4470SampleSet() override;

    // Resets every bank.
    void Initialize() override;
    // Clear, then a copy of every bank of other.
    virtual bool Copy(const CQ4470SampleSet* other);

    // New banks are not reset: their buffers stay empty until Reset or Copy.
    CQ4470SampleData* AddNew();
    CQ4470SampleData* InsertNew(int index);
    // The bank, or null outside 0..count-1.
    CQ4470SampleData* Get(int index) const;

protected:
    std::unique_ptr<CYmData> NewElement() override;
};
