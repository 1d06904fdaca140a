#pragma once

#include "controls/composite/YmControlValueParameter.h"

#include <cstdint>

class CVokBmp;

struct Q4470ValueParameterDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t editWidth = 0;
    int32_t editHeight = 0;
    char fontName[kNameCapacity] = {};
    char incrementBitmapName[kNameCapacity] = {};
    char decrementBitmapName[kNameCapacity] = {};
    CVokBmp* background = nullptr;
    int32_t characters = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t displayOffset = 0;  // added to the value for display (1 shows 0..15 as 1..16)
};

// The application's value parameter: strips and font by name, the buttons to the right of the
// number (decrement, then increment), an application edit field as the number, a slower repeat
// (1300 ms, then every 255 ms) and a display offset for 1-based numbers.
class CQ4470ControlValueParameter : public CYmControlValueParameter {
public:
    static constexpr int kGap = 3;  // between the number and the buttons

    // Where the parts go for an edit width, the font's cell height and the two strips' sizes.
    struct Geometry {
        int width = 0;
        int height = 0;
        int decrementX = 0;
        int incrementX = 0;
    };
    static Geometry Layout(int editWidth, int cellHeight, int incrementWidth, int incrementHeight, int decrementWidth,
                           int decrementHeight);

    CQ4470ControlValueParameter() = default;
    ~CQ4470ControlValueParameter() override = default;

    // False when a strip or the font named in the record does not exist.
    bool Create(const Q4470ValueParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int GetRepeatDelay() const override { return 1300; }
    int GetRepeatInterval() const override { return 255; }
    void FormatValue(char* buffer, int value, int size) const override;
    // 0 for nothing readable or a number of 0 or less; else the number less the display offset.
    int ParseValue(const char* text) const override;
    void SetText(const char* text, bool redraw) override;
    int32_t GetDisplayOffset() const { return m_displayOffset; }

protected:
    CYmControlEditText* MakeEditText(const EditTextDescriptor& layout, int32_t id) override;

private:
    int32_t m_displayOffset = 0;
};
