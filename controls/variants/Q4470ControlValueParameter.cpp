/*
 * Adapts the framework's value parameter to the application's look and numbering. Create looks up
 * both strips and the font by name, has Layout work out the size and button positions from them,
 * and passes a completed record to the base class. MakeEditText supplies the application's own
 * edit field for the number. FormatValue and ParseValue convert between stored and displayed
 * numbers through m_displayOffset, which Create takes from the record.
 */
#include "controls/variants/Q4470ControlValueParameter.h"

#include "controls/composite/RecordName.h"
#include "controls/text/YmControlEditText.h"
#include "controls/variants/Q4470EditText.h"
#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstring>

namespace {

// Finds a strip from a fixed-size name field. The field may be full with no terminator, so it is
// copied into a buffer one byte longer whose last byte stays zero. An empty name, an unknown one
// and an empty bitmap all give null, so callers need a single test.
template <size_t N>
CVokBmp* StripByName(const char (&name)[N])
{
    char terminated[N + 1] = {};
    std::memcpy(terminated, name, N);
    CVokBmp* bitmap = terminated[0] != '\0' ? GetYmBitmap(terminated) : nullptr;
    return bitmap != nullptr && !bitmap->IsEmpty() ? bitmap : nullptr;
}

}  // namespace

CQ4470ControlValueParameter::Geometry CQ4470ControlValueParameter::Layout(int editWidth, int cellHeight,
                                                                        int incrementWidth, int incrementHeight,
                                                                        int decrementWidth, int decrementHeight)
{
    // With an edit width of 40 and two strips 16 wide, the gap of 3 gives a width of 75,
    // decrementX 43 and incrementX 59.
    Geometry g;
    g.width = editWidth + kGap + incrementWidth + decrementWidth;
    // The font's cell height, unless a strip is taller: then the strips' width (their frames
    // are square).
    g.height = cellHeight;
    if (g.height < incrementHeight) g.height = incrementWidth;
    if (g.height < decrementHeight) g.height = decrementWidth;
    g.decrementX = editWidth + kGap;
    g.incrementX = editWidth + kGap + decrementWidth;
    return g;
}

bool CQ4470ControlValueParameter::Create(const Q4470ValueParameterDescriptor* layout, CVokWindowLayer* layer,
                                         int32_t id, int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    CVokBmp* increment = StripByName(layout->incrementBitmapName);
    CVokBmp* decrement = StripByName(layout->decrementBitmapName);
    char fontName[Q4470ValueParameterDescriptor::kNameCapacity + 1] = {};
    std::memcpy(fontName, layout->fontName, Q4470ValueParameterDescriptor::kNameCapacity);
    const CVokBmpFontInfo* font = GetYmFont(fontName);
    // Layout below reads the font and both strips without further checks, so this test has to come
    // first.
    if (increment == nullptr || decrement == nullptr || font == nullptr) return false;

    ValueParameterDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    const Geometry g = Layout(layout->editWidth, font->cellHeight, increment->GetWidth(), increment->GetHeight(),
                              decrement->GetWidth(), decrement->GetHeight());
    base.width = g.width;
    base.height = g.height;
    base.decrementX = g.decrementX;
    base.incrementX = g.incrementX;
    base.incrementBitmap = increment;
    base.decrementBitmap = decrement;
    base.editWidth = layout->editWidth;
    base.editHeight = layout->editHeight;
    CopyRecordName(base.fontName, layout->fontName);
    base.background = layout->background;
    base.characters = layout->characters;
    base.minimum = layout->minimum;
    base.maximum = layout->maximum;
    base.proportional = 1;
    base.font = font;
    base.textColour = 0xFFFFFFFF;
    base.reserved1 = layout->reserved1;
    base.reserved2 = layout->reserved2;
    base.selectionColour = 0xAAAA3333;
    base.backgroundColour = 0;
    base.caretColour = 0xFFFFFFFF;
    // Stored before the base Create, so that any number formatted or parsed during creation
    // already uses this record's offset.
    m_displayOffset = layout->displayOffset;
    return CYmControlValueParameter::Create(&base, layer, id, userValue, binding);
}

// Replaces the base class's edit field: its record is carried over into the application's own,
// with the number centred, and the new field is made a child of this control.
CYmControlEditText* CQ4470ControlValueParameter::MakeEditText(const EditTextDescriptor& layout, int32_t id)
{
    Q4470EditTextDescriptor own;
    own.x = layout.x;
    own.y = layout.y;
    own.backgroundX = layout.backgroundX;
    own.backgroundY = layout.backgroundY;
    own.width = layout.width;
    own.height = layout.height;
    CopyRecordName(own.fontName, layout.fontName);
    own.background = layout.background;
    own.characters = layout.characters;
    own.minimum = layout.minimum;
    own.maximum = layout.maximum;
    own.textColour = layout.textColour;
    own.centred = 1;
    return CreateChild(new CQ4470EditText(), own, id, 6, nullptr);
}

void CQ4470ControlValueParameter::FormatValue(char* buffer, int value, int size) const
{
    // With an offset of 1, a stored 0 is shown as 1. The sign flag follows the record's minimum
    // before the offset is added.
    FormatSignedValue(buffer, value + m_displayOffset, size, GetLayout().minimum < 0);
}

int CQ4470ControlValueParameter::ParseValue(const char* text) const
{
    const int number = ParseLeadingInteger(text);
    // With an offset of 1, a typed 5 becomes 4. The result is not held to the record's range here.
    return number <= 0 ? 0 : number - m_displayOffset;
}

void CQ4470ControlValueParameter::SetText(const char* text, bool redraw)
{
    if (CYmControlEditText* edit = GetEditText()) edit->SetText(text, redraw);
}
