/*
 * Shows PCM audio as minimum/maximum columns, reading a buffer it borrows by pointer. SetAudioData
 * adopts the buffer's channels and frame range, and SetValue moves the first frame shown. Draw
 * scans all channels in one pass into m_extents, then paints a strip per channel from that shared
 * array. The end frame and column bitmap come from virtual functions, so a derived class can
 * change them without replacing Draw.
 */
#include "controls/wave/YmControlWaveGraph.h"

#include "controls/wave/WaveDrawing.h"
#include "device/data/YmAudioData.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>

CYmControlWaveGraph::~CYmControlWaveGraph()
{
    if (IsCreated()) Destroy();
}

bool CYmControlWaveGraph::Create(const WaveGraphDescriptor* layout, int32_t id, int32_t userValue,
                                 const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    m_min = 0;
    // This range holds until SetAudioData replaces the maximum with the frame count.
    m_max = 127;
    m_value = 0;
    m_stripHeight = m_layout.height;
    m_channels = 1;
    m_samplesPerPixel = kDefaultSamplesPerPixel;
    m_startFrame = 0;
    m_data = nullptr;
    CVokControl::Create(CVokRect{m_layout.x, m_layout.y, m_layout.x + m_layout.width, m_layout.y + m_layout.height},
                        id, userValue);
    SetDirty(true);
    return true;
}

void CYmControlWaveGraph::Destroy()
{
    ResetBinding();
    // Only the borrowed pointer is dropped; the buffer is not freed, and Draw does nothing until
    // another is set.
    m_data = nullptr;
    CVokControl::Destroy();
}

// The pointer must not be null, as it is used unchecked. The strip height comes from m_rect, so
// the control's rectangle must already be set.
void CYmControlWaveGraph::AdoptAudioData(const CYmAudioData* data)
{
    m_data = data;
    // A buffer claiming another channel count is drawn with the nearest one the view has.
    m_channels = std::clamp(data->GetChannels(), 1, 2);
    m_stripHeight = m_rect.Height() / m_channels;
}

void CYmControlWaveGraph::SetAudioData(const CYmAudioData* data, bool redraw)
{
    if (data == nullptr) return;
    AdoptAudioData(data);
    const int32_t frames = std::max(data->GetFrameCount(), 0);
    // The position survives a change of buffer where it can. Going from frame 5000 to a buffer of
    // 3000 frames gives 3000, where no column has data and just the centre line is drawn.
    m_startFrame = std::clamp(m_startFrame, 0, frames);
    m_value = m_startFrame;
    CVokControl::SetMin(0, true);
    CVokControl::SetMax(frames, true);
    if (redraw) SetDirty(true);
}

void CYmControlWaveGraph::SetSamplesPerPixel(int32_t count, bool redraw)
{
    m_samplesPerPixel = count;
    if (redraw) SetDirty(true);
}

void CYmControlWaveGraph::SetValue(int value, bool redraw)
{
    // The inner max keeps the bounds in order for std::clamp if the maximum lies below the
    // minimum.
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    // Both are compared because SetDrawStartFrame can move the start without the value; testing
    // the value alone would then ignore a call meant to bring them together.
    if (clamped == m_value && clamped == m_startFrame) return;
    m_value = clamped;
    m_startFrame = clamped;
    if (redraw) SetDirty(true);
}

int32_t CYmControlWaveGraph::DrawEndFrame() const
{
    return m_data != nullptr ? m_data->GetFrameCount() : 0;
}

void CYmControlWaveGraph::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr || m_layout.background == nullptr) return;
    context->DrawBitmap(m_rect, m_layout.background, m_rect.left, m_rect.top);
}

void CYmControlWaveGraph::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_data == nullptr) return;
    const int32_t width = m_rect.Width();
    if (width <= 0) return;
    // The scan returns 0 if the array is too small, so it is sized for each drawing: 300 pixels in
    // stereo need 600 entries.
    m_extents.resize(static_cast<size_t>(width) * static_cast<size_t>(m_channels));
    // Entries beyond the returned columns may be left from an earlier drawing, so this count must
    // go along to DrawWaveStrip, which stops there.
    const int32_t columns = ScanWaveColumns(*m_data, m_channels, m_startFrame, DrawEndFrame(), m_samplesPerPixel,
                                            width, m_extents);
    WaveStrip strip;
    strip.left = m_rect.left;
    strip.width = width;
    strip.height = m_stripHeight;
    strip.fullScale = m_data->GetFullScale();
    strip.colour = m_layout.waveColour;
    strip.columnBitmap = ColumnBitmap();
    strip.background = m_layout.background;
    for (int32_t c = 0; c < m_channels; ++c) {
        // Strips are stacked downwards: a stereo control at top 20 with height 100 has them at 20
        // and 70.
        strip.top = m_rect.top + c * m_stripHeight;
        DrawWaveStrip(context, strip, m_extents, columns, c, m_channels);
    }
}

bool CYmControlWaveGraph::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers);
}

bool CYmControlWaveGraph::OnRButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseRDown(this, x, y, modifiers);
}
