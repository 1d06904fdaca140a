#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What a fader is made from, copied into the control.
struct VokFaderParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // control size
    int32_t height = 0;
    CVokBmp* thumb = nullptr;       // required
    CVokBmp* background = nullptr;  // optional, drawn under the fader
    int32_t backgroundX = 0;        // source point of the background slice
    int32_t backgroundY = 0;
    int32_t thumbX = 0;       // offset of the travel from the control's left
    int32_t thumbY = 0;       // offset of the travel from the control's top
    int32_t thumbWidth = 0;   // 0: the thumb bitmap's width
    int32_t thumbHeight = 0;  // 0: the thumb bitmap's height
    int32_t travel = 0;       // length of the travel in pixels, thumb included
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t value = 0;       // starting value
    int32_t coarseStep = 0;  // value change per pixel of drag
    int32_t fineStep = 0;    // per pixel with Shift; also the editor fader's arrow-key step
};

// A slider: a thumb bitmap moving along a straight travel. A press on the thumb grabs it, a
// press elsewhere on the travel jumps there, and dragging requests a coarse (or, with Shift, a
// fine) step per pixel. The vertical fader has its minimum at the bottom, the horizontal one at
// the left; the horizontal fader also asks for a default value on Ctrl+click. It only requests
// values; a gesture is framed by begin and end reports.
class CVokCtrlFader : public CVokControl {
public:
    ~CVokCtrlFader() override;

    // False without a block or thumb bitmap, with a range below 0, or when the travel is no
    // longer than the thumb (there would be nowhere to move).
    bool Create(const VokFaderParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;

    bool IsVertical() const { return m_vertical; }
    const VokFaderParameters& GetParameters() const { return m_parameters; }
    // Pixels along the travel from its start to the thumb, kept in step with the value.
    int GetThumbOffset() const { return m_thumbOffset; }
    bool IsDragging() const { return m_dragging; }

protected:
    explicit CVokCtrlFader(bool vertical);

    // Background slice (or a cleared rect), then the thumb at the given opacity.
    void DrawFader(CVokDrawContext* context, float thumbOpacity);

private:
    // The free length of the travel: travel minus the thumb's extent along it.
    int FreeTravel() const;
    int Range() const { return GetMax() - GetMin(); }
    void UpdateThumbOffset();
    int ClampToRange(int64_t value) const;
    void EndGesture();

    bool m_vertical;
    VokFaderParameters m_parameters;
    int32_t m_thumbOffset = 0;
    int64_t m_runningValue = 0;
    int32_t m_lastPointer = 0;
    bool m_dragging = false;
    bool m_changing = false;  // a begin was reported and its end is due
};

class CVokCtrlVerticalFader : public CVokCtrlFader {
public:
    CVokCtrlVerticalFader() : CVokCtrlFader(true) {}
};

class CVokCtrlHorizontalFader : public CVokCtrlFader {
public:
    CVokCtrlHorizontalFader() : CVokCtrlFader(false) {}
};
