#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What a knob is made from, copied into the control.
struct VokKnobParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: the bitmap's width
    int32_t height = 0;  // 0: the bitmap's height / frames
    CVokBmp* bitmap = nullptr;      // the frame strip; required
    CVokBmp* background = nullptr;  // optional, drawn under the knob
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t frames = 0;    // frames of the strip, at least 1
    int32_t minimum = 0;   // the starting range; also the span of the angle mode
    int32_t maximum = 0;
    int32_t dragStep = 0;  // value change per pixel of vertical drag (below 1 counts as 1)
};

// A rotary knob drawn from a vertical strip of frames. Dragging turns it: the value follows
// vertical movement (a drag step per pixel, one unit per pixel with Shift), or, with Alt held at
// the press, the pointer's angle around the centre over a 312-degree arc whose 48-degree gap is
// at the bottom. It only requests values; a gesture is framed by begin and end reports. Ctrl+
// click asks the owner for the default value and requests it.
class CVokCtrlKnob : public CVokControl {
public:
    static constexpr float kStartDegrees = 246.0f;
    static constexpr float kSweepDegrees = 312.0f;
    static constexpr float kGapSplitDegrees = 336.0f;  // straight down

    CVokCtrlKnob() = default;
    ~CVokCtrlKnob() override;

    // False without a block, without a bitmap with pixels, with fewer than 1 frame, or when the
    // resolved size is empty. The value is not touched.
    bool Create(const VokKnobParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Clamped to the range.
    void SetValue(int value, bool redraw) override;
    void SetBackgroundBitmap(CVokBmp* bitmap, bool redraw) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;

    // The strip frame the value shows: computed in float, 0 for a strip of one frame or a
    // maximum of 0 or less.
    int GetFrameIndex() const;
    // Where a local point lies on the arc: 0 at the start, 1 at the end; the gap splits at
    // straight down.
    float AngleFraction(int x, int y) const;
    bool IsAngleMode() const { return m_dragMode == DragMode::kAngle; }
    const VokKnobParameters& GetParameters() const { return m_parameters; }

protected:
    // Clears, draws the background slice and the value's frame at the opacity.
    void DrawKnob(CVokDrawContext* context, float opacity);

private:
    enum class DragMode { kAngle = 0, kVertical = 2 };

    void MoveByAngle(int x, int y);
    void MoveVertically(int y, uint32_t modifiers);
    void Request(int value);

    VokKnobParameters m_parameters;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int64_t m_runningValue = 0;
    int32_t m_lastReported = 0;
    DragMode m_dragMode = DragMode::kVertical;
    float m_lastFraction = 0.0f;
    bool m_changing = false;  // a begin was reported and its end is due
};
