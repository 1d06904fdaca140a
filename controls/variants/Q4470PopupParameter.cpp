/*
 * Adapts the framework's popup parameter to the application's look. Create finds the button strip
 * and the font by name, lets Layout derive the control's size and the button's place from them,
 * and passes a completed record to the base class. MakeValueText then supplies the application's
 * own static text, centred and underlined, for the current value.
 */
#include "controls/variants/Q4470PopupParameter.h"

#include "controls/composite/RecordName.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470StaticText.h"
#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstring>

// With a text width of 80, a cell height of 14 and a 16 by 16 button, the width is 99, the height
// 16 and buttonX 83, which leaves textWidth at 80.
CQ4470PopupParameter::Geometry CQ4470PopupParameter::Layout(int textWidth, int cellHeight, int buttonWidth,
                                                            int buttonHeight)
{
    Geometry g;
    g.width = textWidth + kGap + buttonWidth;
    g.height = cellHeight < buttonHeight ? buttonWidth : cellHeight;
    g.buttonX = textWidth + kGap;
    g.textWidth = g.buttonX - kGap;
    return g;
}

bool CQ4470PopupParameter::Create(const Q4470PopupParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                  int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    char name[Q4470PopupParameterDescriptor::kNameCapacity + 1] = {};
    std::memcpy(name, layout->buttonBitmapName, Q4470PopupParameterDescriptor::kNameCapacity);
    CVokBmp* button = name[0] != '\0' ? GetYmBitmap(name) : nullptr;
    // The buffer is used again for the second name. The copy overwrites all of its first
    // kNameCapacity bytes, so nothing of the strip's name remains, and the extra last byte stays
    // zero as terminator.
    std::memcpy(name, layout->fontName, Q4470PopupParameterDescriptor::kNameCapacity);
    const CVokBmpFontInfo* font = GetYmFont(name);
    // Layout needs the sizes of both, so a missing strip or font ends creation before the base
    // class is touched.
    if (button == nullptr || button->IsEmpty() || font == nullptr) return false;

    PopupParameterDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    const Geometry g = Layout(layout->textWidth, font->cellHeight, button->GetWidth(), button->GetHeight());
    base.width = g.width;
    base.height = g.height;
    base.textX = 0;
    base.textY = 0;
    base.buttonX = g.buttonX;
    base.buttonY = 0;
    CopyRecordName(base.fontName, layout->fontName);
    base.buttonBitmap = button;
    base.background = layout->background;
    base.textMaximumLength = layout->textMaximumLength;
    base.maximum = layout->maximum;
    CopyRecordName(base.listKey, layout->listKey);
    base.proportional = 1;
    base.font = font;
    base.textColour = 0xFFFFFFFF;
    return CYmControlPopupParameter::Create(&base, layer, id, userValue, binding);
}

CYmControlStaticText* CQ4470PopupParameter::MakeValueText(const StaticTextDescriptor& layout, int32_t id,
                                                         const ControlBinding* binding)
{
    Q4470StaticTextDescriptor own;
    own.x = layout.x;
    own.y = layout.y;
    own.backgroundX = layout.backgroundX;
    own.backgroundY = layout.backgroundY;
    // The text and its line end kGap pixels short of the width handed in: 83 becomes 80, the same
    // step Layout takes from buttonX to textWidth.
    own.width = layout.width - kGap;
    own.height = layout.height;
    CopyRecordName(own.fontName, layout.fontName);
    own.background = layout.background;
    own.maximumLength = layout.maximumLength;
    own.textColour = layout.textColour;
    own.centred = 1;
    own.bottomLine = 1;
    return CreateChild(new CQ4470StaticText(), own, id, 5, binding);
}
