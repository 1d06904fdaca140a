#pragma once

#include "controls/wave/YmControlWaveGraph.h"

#include <cstdint>

class CQ4470SampleData;

// The application's waveform view: bound to a sample slot, it shows the slot's frames from its
// start to its end, one column per play length / width frames, each column a 1-pixel slice of a
// column bitmap (the view's colour gradient) when one is set.
class CQ4470ControlWaveGraph : public CYmControlWaveGraph {
public:
    CQ4470ControlWaveGraph() = default;
    ~CQ4470ControlWaveGraph() override = default;

    // A null bitmap is ignored.
    void SetColumnBitmap(CVokBmp* bitmap, bool redraw);
    CVokBmp* GetColumnBitmap() const { return m_columnBitmap; }
    // A null slot is ignored. The slot belongs to the owner, which sets it again after changes.
    virtual void SetSampleData(const CQ4470SampleData* slot, bool redraw);
    const CQ4470SampleData* GetSampleData() const { return m_slot; }
    int32_t GetEndFrame() const { return m_endFrame; }

protected:
    int32_t DrawEndFrame() const override;
    CVokBmp* ColumnBitmap() const override { return m_columnBitmap; }

private:
    const CQ4470SampleData* m_slot = nullptr;
    int32_t m_endFrame = 0;
    CVokBmp* m_columnBitmap = nullptr;
};
