/*
 * Translates the application's short check box record into the framework's full CheckBoxDescriptor
 * and hands it to the base Create, which does the rest.
 */
#include "controls/variants/Q4470CheckBox.h"

#include "controls/composite/RecordName.h"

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
    CopyRecordName(base.buttonBitmapName, layout->buttonBitmapName);
    CopyRecordName(base.labelFontName, layout->labelFontName);
    // Bitmap and glyphs go down as null here, as does the font below; only the names copied above
    // say which ones are wanted.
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
    // The base record is a local, so it lives only for the duration of the base Create call.
    CopyRecordName(base.label, layout->label);
    return CYmControlCheckBox::Create(&base, layer, id, userValue, binding);
}
