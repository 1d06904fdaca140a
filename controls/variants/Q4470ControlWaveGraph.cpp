/*
 * Binds the framework's waveform view to a sample slot, deriving the drawn range and horizontal
 * scale from it. The end frame is copied when the slot is set, so a changed slot must be set
 * again.
 */
#include "controls/variants/Q4470ControlWaveGraph.h"

#include "device/data/Q4470SampleData.h"

#include <algorithm>

void CQ4470ControlWaveGraph::SetColumnBitmap(CVokBmp* bitmap, bool redraw)
{
    if (bitmap == nullptr) return;
    m_columnBitmap = bitmap;
    if (redraw) SetDirty(true);
}

void CQ4470ControlWaveGraph::SetSampleData(const CQ4470SampleData* slot, bool redraw)
{
    if (slot == nullptr) return;
    m_slot = slot;
    const CYmAudioData* data = slot;
    AdoptAudioData(data);
    const int32_t frames = std::max(data->GetFrameCount(), 0);
    m_endFrame = slot->GetEndFrame();
    // A slot's start beyond its end or the buffer (a block from another program) draws nothing
    // rather than reading past the frames.
    SetDrawStartFrame(std::clamp(slot->GetStartFrame(), 0, std::clamp(m_endFrame, 0, frames)));
    // Both floors matter: a zero width would divide by zero, and a short slot would give a step of
    // 0. A play length of 1000 over 300 pixels gives 3.
    const int32_t width = std::max(m_rect.Width(), 1);
    SetSamplesPerPixelDirect(std::max(slot->GetPlayLength() / width, 1));
    CVokControl::SetMin(0, true);
    CVokControl::SetMax(frames, true);
    if (redraw) SetDirty(true);
}

int32_t CQ4470ControlWaveGraph::DrawEndFrame() const
{
    const CYmAudioData* data = GetAudioData();
    const int32_t frames = data != nullptr ? data->GetFrameCount() : 0;
    // m_endFrame is kept as the slot gave it, so it is limited here to the frames present.
    return std::min(m_endFrame, frames);
}
