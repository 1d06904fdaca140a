/*
 * Declares an indicator that joins two bases: CVokCtrlBitmapList supplies the value and the frame
 * drawing, CYmControl the binding and the listener. The using declarations choose the CYmControl
 * versions of the value and range methods, whose names would otherwise be ambiguous between the
 * bases.
 */
#pragma once

#include "controls/switch/VokCtrlBitmapList.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

struct BitmapListDescriptor : ControlDescriptor {
    // The strip is divided by this count, and the value runs from 0 to frames - 1.
    int32_t frames = 1;
};

// The editor bitmap list: presses, releases and drags go to the listener (it has no input of its
// own); the frame is drawn at the disabled opacity when disabled.
class CYmControlBitmapList : public CVokCtrlBitmapList, public CYmControl {
public:
    static constexpr int kKind = 9;

    ~CYmControlBitmapList() override;

    // Returns false for a null layout, an unresolved bitmap or a frame count below 1.
    bool Create(const BitmapListDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }
    void SetListener(CVokControlListener* listener) override;

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    // Draws the focus frame only when GetFocusFrame() allows it and the control has the key focus.
    void Draw(CVokDrawContext* context) override;
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlBitmapList::OnDragEnter;
    using CVokCtrlBitmapList::OnDragLeave;
    using CVokCtrlBitmapList::OnDragOver;
    using CVokCtrlBitmapList::OnDrop;
    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokDragSource* source) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
};
