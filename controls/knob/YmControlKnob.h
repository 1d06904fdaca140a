#pragma once

#include "controls/knob/VokCtrlKnob.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

// The layout record of the editor knob.
struct KnobDescriptor : ControlDescriptor {
    int32_t frames = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
};

// The editor knob (kind 0): 8 widget units per editor unit, so a vertical drag moves one editor
// unit per pixel and Shift an eighth of one; arrow keys move one unit and the wheel a twelfth of
// the range (one unit with Shift). It applies its own requests and reports editor units. A
// disabled knob takes no input and draws its frame at the disabled opacity.
class CYmControlKnob : public CVokCtrlKnob, public CYmControl {
public:
    static constexpr int kKind = 0;
    static constexpr int kScale = 8;

    CYmControlKnob() = default;
    ~CYmControlKnob() override;

    // False without a record or a skin bitmap, or when the widget refuses the record.
    bool Create(const KnobDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;

    int GetControlType() const override { return kKind; }
    int GetValueScale() const override { return kScale; }
    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlKnob::OnKeyDown;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    using CVokCtrlKnob::OnMouseWheel;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
    void Draw(CVokDrawContext* context) override;

    const KnobDescriptor& GetLayout() const { return m_layout; }

private:
    KnobDescriptor m_layout;
};
