#pragma once

#include "controls/composite/YmNumberFieldComposite.h"

#include <cstdint>

class CVokBmp;
class CYmControlButton;
class CYmControlEditText;
struct CVokBmpFontInfo;
struct EditTextDescriptor;
struct ButtonDescriptor;

struct ValueParameterDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char incrementBitmapName[kNameCapacity] = {};
    char decrementBitmapName[kNameCapacity] = {};
    char fontName[kNameCapacity] = {};
    char secondBitmapName[kNameCapacity] = {};
    CVokBmp* incrementBitmap = nullptr;
    CVokBmp* decrementBitmap = nullptr;
    CVokBmp* glyphBitmap = nullptr;
    CVokBmp* secondBitmap = nullptr;
    CVokBmp* background = nullptr;  // of the composite and every child
    int32_t characters = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    uint32_t selectionColour = 0;
    uint32_t backgroundColour = 0;
    uint32_t caretColour = 0;
    int32_t incrementX = 0;  // offsets from the composite's position
    int32_t incrementY = 0;
    int32_t decrementX = 0;
    int32_t decrementY = 0;
    int32_t editX = 0;
    int32_t editY = 0;
    int32_t editWidth = 0;  // 0: from the cells
    int32_t editHeight = 0;
    uint8_t proportional = 0;
    const CVokBmpFontInfo* font = nullptr;
    uint32_t textColour = 0;
};

// A number with increment and decrement buttons: a click on the number opens it for typing with
// everything selected, the buttons request one step and repeat while held (after the repeat
// delay, every repeat interval, from the layer's ticks).
class CYmControlValueParameter : public CYmNumberFieldComposite {
public:
    static constexpr int kKind = 17;
    enum ChildIndex { kIncrement = 0, kDecrement = 1, kEdit = 2 };

    CYmControlValueParameter() = default;
    ~CYmControlValueParameter() override;

    // False when a child cannot be created; then nothing reaches the layer.
    bool Create(const ValueParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int GetControlType() const override { return kKind; }

    void SetValue(int value, bool redraw) override;
    void SetMin(int value, bool redraw) override;
    void SetMax(int value, bool redraw) override;
    void OnTick(uint32_t elapsedMs) override;

    virtual int GetRepeatDelay() const { return 350; }
    virtual int GetRepeatInterval() const { return 30; }
    // Requests one step up or down, also when the limit leaves the value as it is.
    void Increment();
    void Decrement();

    // Listener face for the children's reports.
    bool OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseLDblClk(CVokControl* control, int x, int y, uint32_t modifiers) override;
    void OnValueChange(CVokControl* control, int value) override;
    void OnTextEnter(CVokControl* control, const char* text) override;

    CYmControlButton* GetIncrementButton() const;
    CYmControlButton* GetDecrementButton() const;
    const ValueParameterDescriptor& GetLayout() const { return m_layout; }

protected:
    // The buttons' factory (the number field's is MakeEditText): a variant replaces a child by
    // overriding one. Each answers a created control or null.
    virtual CYmControlButton* MakeButton(const ButtonDescriptor& layout, int32_t id);
    void OnShown() override;

private:
    ValueParameterDescriptor m_layout;
    int32_t m_heldMs = 0;
    int32_t m_sinceRepeatMs = 0;
    CYmControlButton* m_increment = nullptr;
    CYmControlButton* m_decrement = nullptr;
};
