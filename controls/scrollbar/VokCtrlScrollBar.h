#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What a scroll bar is made from, copied into the control.
struct VokScrollBarParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    CVokBmp* arrows = nullptr;      // strip of 8 arrow frames; required
    CVokBmp* background = nullptr;  // optional, drawn under the bar
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    uint8_t vertical = 0;  // 0 horizontal, else vertical
    int32_t minimum = 0;   // also the starting value
    int32_t maximum = 0;
    int32_t visibleSpan = 0;  // the visible part of the range; sets the thumb length
    int32_t lineStep = 0;     // arrow step
    int32_t pageStep = 0;     // track step
    uint32_t lineColour = 0;  // track lines and thumb
    uint32_t backgroundColour = 0;  // 0: none
};

// A horizontal or vertical scroll bar: arrows at the ends from an 8-frame strip, a track of two
// lines and a filled thumb whose length shows the visible span. Arrows step by a line, the track
// beside the thumb by a page, the thumb drags; a held arrow or track repeats after 500 ms from
// the layer's ticks. It only requests values.
class CVokCtrlScrollBar : public CVokControl {
public:
    enum Part { kNone = 0, kFirstArrow, kSecondArrow, kTrackBefore, kTrackAfter, kThumb };
    static constexpr int kRepeatDelayMs = 500;
    static constexpr int kRepeatIntervalMs = 16;
    static constexpr int kMinimumThumb = 8;

    CVokCtrlScrollBar() = default;
    ~CVokCtrlScrollBar() override;

    // False without a block or an arrow strip of at least 8 rows.
    bool Create(const VokScrollBarParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;
    void OnTick(uint32_t elapsedMs) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;

    // The part under a local point, from the current value.
    Part HitTestPart(int x, int y) const;
    bool IsVertical() const { return m_parameters.vertical != 0; }
    const VokScrollBarParameters& GetParameters() const { return m_parameters; }
    int GetTrackLength() const { return m_trackLength; }
    int GetThumbLength() const { return m_thumbLength; }
    int GetFreeTrack() const { return m_freeTrack; }
    int GetThumbPosition() const { return m_thumbPosition; }
    Part GetPressedPart() const { return m_pressedPart; }

private:
    void UpdateGeometry();
    void UpdateThumbPosition();
    void StepPart(Part part);
    void DrawArrow(CVokDrawContext* context, int x, int y, bool second);
    bool PressAt(CVokMouse* mouse, int x, int y);

    VokScrollBarParameters m_parameters;
    int32_t m_arrowWidth = 1;
    int32_t m_arrowHeight = 1;
    Part m_pressedPart = kNone;
    int32_t m_trackLength = 1;
    int32_t m_freeTrack = 1;
    int32_t m_thumbLength = 1;
    int32_t m_thumbPosition = 1;
    int32_t m_repeatCountdown = 0;
    CVokPoint m_pressPoint;
    int32_t m_valueAtPress = 0;
    int32_t m_thumbPositionAtPress = 0;
};
