#pragma once

#include "controls/button/VokCtrlOnOffButton.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

// The layout record of the editor on/off button: the common head only.
using OnOffButtonDescriptor = ControlDescriptor;

// The editor on/off button (kind 2): the space key toggles it, a press takes key focus (with
// the focus frame flag), and a disabled button draws its frame at the disabled opacity.
class CYmControlOnOffButton : public CVokCtrlOnOffButton, public CYmControl {
public:
    static constexpr int kKind = 2;
    static constexpr uint32_t kSpace = 32;

    CYmControlOnOffButton() = default;
    ~CYmControlOnOffButton() override;

    bool Create(const OnOffButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;

    int GetControlType() const override { return kKind; }
    using CYmControl::SetListener;
    using CVokCtrlOnOffButton::GetMax;
    using CVokCtrlOnOffButton::GetMin;
    using CVokCtrlOnOffButton::GetValue;
    using CVokCtrlOnOffButton::SetMax;
    using CVokCtrlOnOffButton::SetMin;
    using CVokCtrlOnOffButton::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlOnOffButton::OnKeyDown;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    void Draw(CVokDrawContext* context) override;

    const OnOffButtonDescriptor& GetLayout() const { return m_layout; }

private:
    OnOffButtonDescriptor m_layout;
};
