/*
 * Pairs a button with a caption so that the two act as one control with a value of 0 or 1. A
 * CheckBoxDescriptor carries the geometry, bitmaps, font and caption, and the control holds a
 * record of that type by value. Presses arrive through OnMouseLDown and lead to a request for the
 * other value, while SetValue is where a value comes in.
 */
#pragma once

#include "controls/composite/YmCompositeControl.h"

#include <cstdint>

class CVokBmp;
class CYmControlButton;
class CYmControlStaticText;
struct ButtonDescriptor;
struct CVokBmpFontInfo;
struct StaticTextDescriptor;

struct CheckBoxDescriptor {
    static constexpr int kNameCapacity = 32;
    static constexpr int kLabelCapacity = 64;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char buttonBitmapName[kNameCapacity] = {};
    char labelFontName[kNameCapacity] = {};
    CVokBmp* buttonBitmap = nullptr;
    CVokBmp* labelGlyphs = nullptr;
    CVokBmp* background = nullptr;
    int32_t labelMaximumLength = 0;
    int32_t labelX = 0;
    int32_t labelY = 0;
    int32_t buttonX = 0;
    int32_t buttonY = 0;
    uint8_t proportional = 0;
    const CVokBmpFontInfo* font = nullptr;
    uint32_t textColour = 0;
    // Room for 63 characters and the terminator, against 31 for the two names above.
    char label[kLabelCapacity] = {};
};

// A two-state box with a label: a click on either requests the other state.
class CYmControlCheckBox : public CYmCompositeControl {
public:
    static constexpr int kKind = 21;
    enum ChildIndex { kButton = 0, kLabel = 1 };

    CYmControlCheckBox() = default;
    ~CYmControlCheckBox() override;

    bool Create(const CheckBoxDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int GetControlType() const override { return kKind; }

    void SetValue(int value, bool redraw) override;
    // Stores the bound only: the value is not moved into the new range and no redraw is asked for.
    // SetMax works the same way.
    void SetMin(int value, bool) override { m_min = value; }
    void SetMax(int value, bool) override { m_max = value; }
    // Requests 1 - value.
    virtual void Toggle();

    bool OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    // The button's click report is not a request: the press already asked for the toggle.
    void OnValueChange(CVokControl*, int) override {}

    CYmControlButton* GetButton() const { return m_button; }
    CYmControlStaticText* GetLabel() const { return m_label; }

protected:
    virtual CYmControlButton* MakeButton(const ButtonDescriptor& layout, int32_t id);
    virtual CYmControlStaticText* MakeLabel(const StaticTextDescriptor& layout, int32_t id, const ControlBinding* binding);
    void OnShown() override;

private:
    CheckBoxDescriptor m_layout;
    // Both pointers are null in a control that has only been constructed, so GetButton and
    // GetLabel can answer null.
    CYmControlButton* m_button = nullptr;
    CYmControlStaticText* m_label = nullptr;
};
