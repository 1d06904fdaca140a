#pragma once

#include "controls/button/VokCtrlButton.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

// The layout record of the editor button.
struct ButtonDescriptor : ControlDescriptor {
    int32_t states = 1;
};

// The editor push button (kind 1): the space key presses it and any key release completes the
// click, a press takes key focus (with the focus frame flag), drags over it go to the owner,
// and its editor range is always 0 to 1. Check boxes, parameter popups and the application's
// buttons are built from it.
class CYmControlButton : public CVokCtrlButton, public CYmControl {
public:
    static constexpr int kKind = 1;
    static constexpr uint32_t kSpace = 32;

    CYmControlButton() = default;
    ~CYmControlButton() override;

    // False without a record or a skin bitmap, or when the widget refuses the record.
    bool Create(const ButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    // The default binding back, then the widget's Destroy.
    void Destroy() override;

    int GetControlType() const override { return kKind; }
    void SetListener(CVokControlListener* listener) override;
    // The editor range whatever the states.
    int GetMin() const override { return 0; }
    int GetMax() const override { return 1; }
    using CVokCtrlButton::GetValue;
    using CVokCtrlButton::SetMax;
    using CVokCtrlButton::SetMin;
    using CVokCtrlButton::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlButton::OnKeyDown;
    using CVokCtrlButton::OnKeyUp;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyUp(uint32_t key, uint32_t zero, uint32_t modifiers) override;

    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokDragSource* source) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    void Draw(CVokDrawContext* context) override;
    // The layout's background where set, else the cleared rect.
    void DrawBackground(CVokDrawContext* context) override;

    const ButtonDescriptor& GetLayout() const { return m_layout; }

private:
    ButtonDescriptor m_layout;
};
