#include "controls/variants/Q4470CheckBox.h"

#include <cstring>

bool CQ4470CheckBox::Create(const Q4470CheckBoxDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                            int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    CheckBoxDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    base.width = layout->width;
    base.height = layout->height;
    std::memcpy(base.buttonBitmapName, layout->buttonBitmapName, sizeof base.buttonBitmapName);
    std::memcpy(base.labelFontName, layout->labelFontName, sizeof base.labelFontName);
    base.buttonBitmap = nullptr;
    base.labelGlyphs = nullptr;
    base.background = layout->background;
    base.labelMaximumLength = layout->labelMaximumLength;
    base.labelX = kLabelOffset;
    base.labelY = 0;
    base.buttonX = 0;
    base.buttonY = 0;
    base.proportional = 1;
    base.font = nullptr;
    base.textColour = 0xFFFFFFFF;
    std::memcpy(base.label, layout->label, sizeof base.label);
    base.label[sizeof base.label - 1] = '\0';
    return CYmControlCheckBox::Create(&base, layer, id, userValue, binding);
}
