#pragma once

#include "controls/composite/YmControlPopupParameter.h"

#include <cstdint>

class CVokBmp;

struct Q4470PopupParameterDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t textWidth = 0;
    int32_t height = 0;  // not read: the height follows from the font and the strip
    char fontName[kNameCapacity] = {};
    char buttonBitmapName[kNameCapacity] = {};
    CVokBmp* background = nullptr;
    int32_t textMaximumLength = 0;
    int32_t maximum = 0;
    char listKey[kNameCapacity] = {};
};

// The application's popup parameter: strip and font by name, the value centred over a white
// line with the button to its right, and the wheel turning the other way (towards the user
// goes back one entry).
class CQ4470PopupParameter : public CYmControlPopupParameter {
public:
    static constexpr int kGap = 3;

    struct Geometry {
        int width = 0;
        int height = 0;
        int buttonX = 0;
        int textWidth = 0;  // of the value text
    };
    static Geometry Layout(int textWidth, int cellHeight, int buttonWidth, int buttonHeight);

    CQ4470PopupParameter() = default;
    ~CQ4470PopupParameter() override = default;

    // False when the strip or the font named in the record does not exist.
    bool Create(const Q4470PopupParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
    int WheelStep(int delta) const override { return delta < 1 ? -1 : 1; }

protected:
    CYmControlStaticText* MakeValueText(const StaticTextDescriptor& layout, int32_t id,
                                        const ControlBinding* binding) override;
};
