/*
 * Declares the layout record and the control that joins a knob to a typed number field. The number
 * field, its formatting and its typing mode come from CYmNumberFieldComposite, and this class adds
 * the knob and the routing between the two. Child reports come in through OnValueChange and
 * OnTextEnter, and accepted values come back through SetValue.
 */
#pragma once

#include "controls/composite/YmNumberFieldComposite.h"

#include <cstdint>

class CVokBmp;
class CYmControlEditText;
class CYmControlKnob;
struct CVokBmpFontInfo;
struct EditTextDescriptor;
struct KnobDescriptor;

// Create copies this record, so the caller's may be temporary. Bitmaps and font are copied as
// pointers only, not duplicated.
struct ValueKnobDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char knobBitmapName[kNameCapacity] = {};
    char fontName[kNameCapacity] = {};
    char secondBitmapName[kNameCapacity] = {};
    CVokBmp* knobBitmap = nullptr;
    CVokBmp* glyphBitmap = nullptr;
    CVokBmp* secondBitmap = nullptr;
    CVokBmp* background = nullptr;
    int32_t frames = 0;
    int32_t characters = 0;
    // Besides limiting the value, a minimum below zero makes the number field use signed
    // formatting.
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t knobField = 0;  // also the edit text's first reserved field
    int32_t reserved = 0;
    uint32_t selectionColour = 0;
    uint32_t backgroundColour = 0;
    uint32_t caretColour = 0;
    int32_t knobX = 0;
    int32_t knobY = 0;
    int32_t editX = 0;
    int32_t editY = 0;
    uint8_t proportional = 0;
    const CVokBmpFontInfo* font = nullptr;
    uint32_t textColour = 0;
};

// A knob with its number beside it: both request values, and a click on the number opens it for
// typing with everything selected.
class CYmControlValueKnob : public CYmNumberFieldComposite {
public:
    static constexpr int kKind = 15;
    enum ChildIndex { kKnob = 0, kEdit = 1 };

    CYmControlValueKnob() = default;
    ~CYmControlValueKnob() override;

    bool Create(const ValueKnobDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int GetControlType() const override { return kKind; }

    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;

    bool OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    // Accepts reports from the knob and the number field and ignores those of other controls.
    void OnValueChange(CVokControl* control, int value) override;
    // Requests the typed number only when it differs from the current value.
    void OnTextEnter(CVokControl* control, const char* text) override;

    CYmControlKnob* GetKnob() const { return m_knob; }

protected:
    virtual CYmControlKnob* MakeKnob(const KnobDescriptor& layout, int32_t id, const ControlBinding* binding);
    void OnShown() override;

private:
    ValueKnobDescriptor m_layout;
    // Null until Create has made the knob, and null again if the number field then fails.
    CYmControlKnob* m_knob = nullptr;
};
