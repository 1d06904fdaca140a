#pragma once

#include "controls/scrollbar/VokCtrlScrollBar.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

struct ScrollBarDescriptor : ControlDescriptor {
    int32_t width = 0;   // a vertical bar with width 0 takes the strip's width
    int32_t height = 0;  // a horizontal bar with height 0 takes the strip's height / 8
    uint8_t vertical = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t visibleSpan = 0;
    int32_t lineStep = 0;
    int32_t pageStep = 0;
    uint32_t lineColour = 0;
};

// The editor scroll bar: value and range pass through unscaled, keys are ignored, and the wheel
// steps by a page (a line with Shift), towards the maximum when turned towards the user on a
// vertical bar.
class CYmControlScrollBar : public CVokCtrlScrollBar, public CYmControl {
public:
    static constexpr int kKind = 11;

    ~CYmControlScrollBar() override;

    bool Create(const ScrollBarDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }
    const ScrollBarDescriptor& GetLayout() const { return m_layout; }

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlScrollBar::OnKeyDown;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    using CVokCtrlScrollBar::OnMouseWheel;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;

private:
    ScrollBarDescriptor m_layout;
};
