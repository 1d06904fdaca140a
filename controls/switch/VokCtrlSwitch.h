#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

// What a switch is made from, copied into the control.
struct VokSwitchParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: the bitmap's width
    int32_t height = 0;  // 0: the bitmap's height / frame count
    CVokBmp* bitmap = nullptr;      // frame strip; required
    CVokBmp* background = nullptr;  // optional, drawn under the switch
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t states = 0;          // at least 1
    uint8_t singleFrame = 0;     // 1: one frame per state; 0: a normal and a pressed frame per state
    uint8_t disabledFrame = 0;   // 1: the strip ends with the frames of the disabled look
};

// An N-state switch whose frame shows the current state (and, without single frames, whether it
// is pressed). A press only reports the current state with the pressed bit and, at the release,
// without it: the owner decides which state comes next.
class CVokCtrlSwitch : public CVokControl {
public:
    static constexpr uint32_t kPressedBit = 0x80000000u;

    CVokCtrlSwitch() = default;
    ~CVokCtrlSwitch() override;

    // False without a block or bitmap, or with fewer than 1 state.
    bool Create(const VokSwitchParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;
    void OnParametersReset() override;

    // A value with the top bit set shows the pressed look and stores the minimum.
    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;
    using CVokControl::OnChar;
    bool OnChar(uint32_t character) override;

    // The frame drawn for the current value, pressed look and enabled state; its opacity.
    int CurrentFrame() const;
    int GetFrameCount() const { return m_frameCount; }
    bool IsPressed() const { return m_pressedMark != 0; }
    int32_t GetStates() const { return m_states; }

protected:
    virtual bool CreateSwitch(const VokSwitchParameters& parameters, int32_t id, int32_t userValue);
    // Clear, background slice and frame; the text switch adds its label before the focus frame.
    void DrawSwitch(CVokDrawContext* context);
    void SetPressedMark(bool pressed);
    void ReportValue(bool pressed);

private:
    CVokBmp* m_bitmap = nullptr;
    CVokBmp* m_background = nullptr;
    CVokPoint m_backgroundPoint;
    int32_t m_states = 0;
    bool m_singleFrame = false;
    bool m_disabledFrame = false;
    bool m_spaceKey = false;
    int32_t m_frameCount = 0;
    uint32_t m_pressedMark = 0;
    bool m_gesture = false;  // begin reported, end due
};
