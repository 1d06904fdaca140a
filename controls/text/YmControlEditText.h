#pragma once

#include "controls/text/VokCtrlCharEditText.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

class CVokBmp;
struct CVokBmpFontInfo;

// The layout record of the editor edit text.
struct EditTextDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;  // the slice of the background for the control's rect
    int32_t backgroundY = 0;
    int32_t width = 0;   // 0: from the cells
    int32_t height = 0;  // 0: from the cells
    char fontName[kNameCapacity] = {};          // the glyph strip or the proportional font, by name
    char secondBitmapName[kNameCapacity] = {};  // not used by the control
    CVokBmp* glyphs = nullptr;                  // fixed cells: used when set, else by name
    CVokBmp* secondBitmap = nullptr;            // not used by the control
    CVokBmp* background = nullptr;              // optional
    int32_t characters = 0;                     // columns of the text
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint32_t selectionColour = 0x7F007FFF;
    uint32_t backgroundColour = 0;  // fill of the frame area without a background bitmap
    uint32_t caretColour = 0xFFFFFFFF;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    bool proportional = false;
    const CVokBmpFontInfo* font = nullptr;  // proportional: used when set, else by name
    uint32_t textColour = 0;
};

// The editor edit text (kind 6): drags one unit per pixel (a tenth with Shift), the wheel a
// twelfth of the range (at least 1; 1 with Shift), and the focus shown as corner marks around
// the frame area. Setting the value or the range ends an edit in progress without reporting.
class CYmControlEditText : public CVokCtrlCharEditText, public CYmControl {
public:
    static constexpr int kKind = 6;

    CYmControlEditText() = default;
    ~CYmControlEditText() override;

    bool Create(const EditTextDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;

    int GetControlType() const override { return kKind; }
    using CYmControl::SetListener;
    // The value and range as the widget has them; setting one leaves edit mode first.
    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;
    using CVokCtrlCharEditText::GetMax;
    using CVokCtrlCharEditText::GetMin;
    using CVokCtrlCharEditText::GetValue;

    bool IsEditing() const override { return IsEditingText(); }
    void EndEditing() override { EndEdit(); }

    // Always handled, so the layer does not take a move over the text as its own.
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
    // Four corner marks at the outer rect, each two 3-pixel arms pointing inwards.
    void DrawFocusFrame(CVokDrawContext* context) override;

    using CVokCtrlCharEditText::GetText;
    void GetText(char* buffer, int size) const;
    virtual int GetDragDivisor() const { return 10; }
    virtual int GetWheelSteps() const { return 12; }

    const EditTextDescriptor& GetLayout() const { return m_layout; }

private:
    EditTextDescriptor m_layout;
};
