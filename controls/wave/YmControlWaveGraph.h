#pragma once

#include "controls/wave/WaveColumnScan.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <cstdint>
#include <vector>

class CVokBmp;
class CYmAudioData;

struct WaveGraphDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;  // not used: the background is taken at the control's own position
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char bitmapName[kNameCapacity] = {};  // not used by the graph itself
    CVokBmp* bitmap = nullptr;
    CVokBmp* background = nullptr;
    uint32_t waveColour = 0;
};

// Draws the waveform of a PCM buffer as one strip per channel, one min/max column per pixel;
// its value is the first frame shown. The buffer belongs to the owner, which sets it again
// whenever it changes.
class CYmControlWaveGraph : public CVokControl, public CYmControl {
public:
    static constexpr int kKind = 19;
    static constexpr int32_t kDefaultSamplesPerPixel = 128;

    CYmControlWaveGraph() = default;
    ~CYmControlWaveGraph() override;

    // Does not fail (false only without a record).
    bool Create(const WaveGraphDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }

    // A null buffer is ignored.
    virtual void SetAudioData(const CYmAudioData* data, bool redraw);
    virtual void SetSamplesPerPixel(int32_t count, bool redraw);
    virtual int32_t GetSamplesPerPixel() const { return m_samplesPerPixel; }
    virtual void SetStartFrame(int32_t frame, bool redraw) { SetValue(frame, redraw); }
    virtual int32_t GetStartFrame() const { return m_startFrame; }

    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;
    void DrawBackground(CVokDrawContext* context) override;
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;

    using CVokControl::GetMax;
    using CVokControl::GetMin;
    using CVokControl::GetValue;
    using CYmControl::SetListener;
    using CVokControl::SetMax;
    using CVokControl::SetMin;

    const CYmAudioData* GetAudioData() const { return m_data; }
    int32_t GetChannels() const { return m_channels; }
    int32_t GetStripHeight() const { return m_stripHeight; }
    const WaveGraphDescriptor& GetLayout() const { return m_layout; }

protected:
    // Where the drawn frames end (exclusive): the buffer's frame count here.
    virtual int32_t DrawEndFrame() const;
    // A bitmap whose 1-pixel slices replace the column lines; none here.
    virtual CVokBmp* ColumnBitmap() const { return nullptr; }
    // Takes the buffer's channels (1 or 2) and strip height; used by the variants' refresh.
    void AdoptAudioData(const CYmAudioData* data);
    // The first frame drawn, leaving the value as it is.
    void SetDrawStartFrame(int32_t frame) { m_startFrame = frame; }
    void SetSamplesPerPixelDirect(int32_t count) { m_samplesPerPixel = count; }

private:
    WaveGraphDescriptor m_layout;
    const CYmAudioData* m_data = nullptr;
    int32_t m_channels = 1;
    int32_t m_stripHeight = 0;
    int32_t m_samplesPerPixel = kDefaultSamplesPerPixel;
    int32_t m_startFrame = 0;
    std::vector<WaveExtent> m_extents;  // reused from drawing to drawing
};
