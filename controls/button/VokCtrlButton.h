#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What a push button is made from, copied into the control.
struct VokButtonParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: the bitmap's width
    int32_t height = 0;  // 0: the bitmap's height / (2 x states)
    CVokBmp* bitmap = nullptr;      // the frame strip; required
    CVokBmp* background = nullptr;  // optional, drawn under the button
    int32_t backgroundX = 0;        // source point of the background slice
    int32_t backgroundY = 0;
    int32_t states = 1;  // number of values, at least 1
};

// A push button drawn from a vertical strip holding, for each state (value 0 .. states - 1),
// a normal frame and below it the pressed frame. A click that is released on the button
// reports the current value; dragging off cancels it and dragging back re-arms it.
class CVokCtrlButton : public CVokControl {
public:
    static constexpr uint32_t kPressedMark = 0x80000000u;

    CVokCtrlButton() = default;
    ~CVokCtrlButton() override;

    // False without a block, without a bitmap with pixels, with fewer than 1 state, or when the
    // resolved size is empty.
    bool Create(const VokButtonParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Clamped to 0 .. states - 1.
    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;

    bool IsPressed() const { return m_pressed != 0; }
    // The strip frame drawn now: value x 2, plus 1 while pressed.
    int GetFrameIndex() const;
    const VokButtonParameters& GetParameters() const { return m_parameters; }

protected:
    // The background slice and the strip frame, at the disabled opacity when disabled; no focus
    // frame.
    void DrawButton(CVokDrawContext* context);
    void SetPressed(bool pressed);
    // Completes a click: the pressed mark is cleared and the value reported.
    void CompleteClick();

private:
    VokButtonParameters m_parameters;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_pressed = 0;
};
