#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What an on/off button is made from, copied into the control.
struct VokOnOffButtonParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: the bitmap's width
    int32_t height = 0;  // 0: the bitmap's height / 2
    CVokBmp* bitmap = nullptr;      // two frames, off above on; required
    CVokBmp* background = nullptr;  // optional, drawn under the button
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
};

// A two-frame toggle (value 0 or 1). Every press is a whole change gesture that asks for the
// opposite value: begin, request, end. There is no capture.
class CVokCtrlOnOffButton : public CVokControl {
public:
    CVokCtrlOnOffButton() = default;
    ~CVokCtrlOnOffButton() override;

    // False without a block, without a bitmap with pixels, or when the resolved size is empty.
    bool Create(const VokOnOffButtonParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Any value other than 0 is 1.
    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    // A double click is a second press.
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;

    const VokOnOffButtonParameters& GetParameters() const { return m_parameters; }

protected:
    // Begin, a request for the opposite value, end; nothing without a listener.
    bool RequestToggle();
    // The background slice, then the value's frame at the opacity.
    void DrawButton(CVokDrawContext* context, float opacity);

private:
    VokOnOffButtonParameters m_parameters;
    int32_t m_height = 0;
};
