#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

struct VokVuMeterParameters {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;   // 0: the bar's width
    int32_t height = 0;  // 0: the bar's height
    CVokBmp* bar = nullptr;         // the full-scale bar; required
    CVokBmp* background = nullptr;  // optional
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    float minimum = 0.0f;  // dB of the empty bar
    float maximum = 0.0f;  // dB of the full bar; above the minimum
    float direct = 0.0f;   // 0: levels are amplitudes, converted to dB; else they are dB
    float decay = 0.0f;    // fall rate, dB per second
    int32_t peakHold = 0;  // ms the peak marker stays
};

// A horizontal level meter: the bar revealed from the left in proportion to the level in dB, a
// level that only rises on updates and falls at the decay rate with the layer's ticks, and a
// one-pixel peak marker held for the peak-hold time. The level is the control's float value.
class CVokCtrlHorizontalVuMeter : public CVokControl {
public:
    CVokCtrlHorizontalVuMeter() = default;
    ~CVokCtrlHorizontalVuMeter() override;

    // False without a block or bar, or when the bounds are not ordered (they divide the bar).
    bool Create(const VokVuMeterParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Raises the level (never lowers it); a level that is not a number is ignored.
    void SetFloatValue(float level, bool redraw) override;
    void OnTick(uint32_t elapsedMs) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;

    float GetPeak() const { return m_peak; }
    int32_t GetPeakCountdown() const { return m_peakCountdown; }
    // Pixels of the bar shown for the current level, and the peak column (-1 when none).
    int BarLength() const;
    int PeakColumn() const;
    const VokVuMeterParameters& GetParameters() const { return m_parameters; }

protected:
    void DrawMeter(CVokDrawContext* context, float opacity);

private:
    VokVuMeterParameters m_parameters;
    float m_peak = -40.0f;
    int32_t m_peakCountdown = 0;
    bool m_pressed = false;
};
