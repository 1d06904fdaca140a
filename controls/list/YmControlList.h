#pragma once

#include "controls/list/VokCtrlList.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

class CVokBmp;

// The list's own layout record; the fonts are looked up by name when their pointers are null.
struct ListDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    char normalFontName[kNameCapacity] = {};
    char selectedFontName[kNameCapacity] = {};
    char disabledFontName[kNameCapacity] = {};
    CVokBmp* normalFont = nullptr;
    CVokBmp* selectedFont = nullptr;
    CVokBmp* disabledFont = nullptr;
    CVokBmp* background = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t maximum = 0;
    int32_t columns = 1;
    int32_t rows = 1;
    int32_t marginX = 0;
    int32_t marginY = 0;
    int32_t textX = 0;
    int32_t textY = 0;
    uint8_t columnMajor = 0;
    uint8_t multipleSelection = 0;
    uint8_t drag = 0;
    uint8_t icons = 0;
    uint32_t selectedColour = 0;
    uint32_t markedColour = 0;
    uint32_t frameColour = 0;
    uint32_t gridColour = 0;  // 0: no grid lines
};

// The editor list: fonts by name, grid lines, key navigation through key focus, and a press
// that takes key focus.
class CYmControlList : public CVokCtrlList, public CYmControl {
public:
    static constexpr int kKind = 12;

    ~CYmControlList() override;

    // False when the normal font cannot be found or the widget refuses the record.
    bool Create(const ListDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }
    const ListDescriptor& GetLayout() const { return m_layout; }

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    using CVokCtrlList::OnKeyDown;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;

protected:
    void DrawItem(CVokDrawContext* context, const CVokCtrlListItem& item, int index, int width, int height) override;

private:
    void DrawGrid(CVokDrawContext* context, int index, int width, int height);

    ListDescriptor m_layout;
};
