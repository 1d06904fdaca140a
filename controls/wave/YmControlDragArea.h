#pragma once

#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;

struct DragAreaDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char bitmapName[kNameCapacity] = {};
    CVokBmp* bitmap = nullptr;  // looked up by the name when null; not drawn
    CVokBmp* background = nullptr;
};

// An invisible drop target: drags go to the listener, and when the listener leaves them alone
// the area requests 1 while something is over it and 0 when it leaves.
class CYmControlDragArea : public CVokControl, public CYmControl {
public:
    static constexpr int kKind = 20;

    CYmControlDragArea() = default;
    ~CYmControlDragArea() override;

    bool Create(const DragAreaDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }

    void SetValue(int value, bool redraw) override;
    void Draw(CVokDrawContext*) override {}
    void DrawBackground(CVokDrawContext* context) override;
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokDragSource* source) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    using CVokControl::GetMax;
    using CVokControl::GetMin;
    using CVokControl::GetValue;
    using CYmControl::SetListener;
    using CVokControl::SetMax;
    using CVokControl::SetMin;

    const DragAreaDescriptor& GetLayout() const { return m_layout; }

private:
    DragAreaDescriptor m_layout;
};
