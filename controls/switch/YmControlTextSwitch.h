#pragma once

#include "controls/switch/VokCtrlTextSwitch.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

struct TextSwitchDescriptor : ControlDescriptor {
    int32_t states = 1;
    uint8_t singleFrame = 0;
    uint8_t disabledFrame = 0;
    const CVokBmpFontInfo* font = nullptr;
    const char* text = nullptr;
    uint32_t textColour = 0;
    int32_t horizontalAlignment = 1;
    int32_t horizontalMargin = 0;
    int32_t verticalAlignment = 1;
    int32_t verticalMargin = 0;
};

// The editor text switch: the space key presses it like the mouse (down shows the pressed look
// and requests the value with the pressed bit, any key up requests the plain value).
class CYmControlTextSwitch : public CVokCtrlTextSwitch, public CYmControl {
public:
    static constexpr int kKind = 3;

    ~CYmControlTextSwitch() override;

    bool Create(const TextSwitchDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    using CVokCtrlTextSwitch::OnKeyDown;
    using CVokCtrlTextSwitch::OnKeyUp;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyUp(uint32_t key, uint32_t zero, uint32_t modifiers) override;

private:
    TextSwitchDescriptor m_layout;
};
