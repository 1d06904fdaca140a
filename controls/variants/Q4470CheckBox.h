#pragma once

#include "controls/composite/YmControlCheckBox.h"

#include <cstdint>

class CVokBmp;

struct Q4470CheckBoxDescriptor {
    static constexpr int kNameCapacity = 32;
    static constexpr int kLabelCapacity = 64;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char labelFontName[kNameCapacity] = {};
    char buttonBitmapName[kNameCapacity] = {};
    CVokBmp* background = nullptr;
    int32_t labelMaximumLength = 0;
    char label[kLabelCapacity] = {};
};

// The application's check box: the box at the left, the label 20 pixels in, in a white
// proportional font looked up by name.
class CQ4470CheckBox : public CYmControlCheckBox {
public:
    static constexpr int kLabelOffset = 20;

    CQ4470CheckBox() = default;
    ~CQ4470CheckBox() override = default;

    bool Create(const Q4470CheckBoxDescriptor* layout, CVokWindowLayer* layer, int32_t id, int32_t userValue,
                const ControlBinding* binding);
};
