#pragma once

#include "controls/composite/RecordName.h"
#include "controls/text/YmControlEditText.h"

#include <cstdint>

// A composite's children take their layout records from the composite's own record: each child
// sits at an offset from the composite's corner, on the same background.

// Position and background of a child at (offsetX, offsetY) inside the composite.
template <typename ChildLayout, typename Layout>
void PlaceChildLayout(ChildLayout& child, const Layout& composite, int32_t offsetX, int32_t offsetY)
{
    child.x = composite.x + offsetX;
    child.y = composite.y + offsetY;
    child.backgroundX = composite.backgroundX + offsetX;
    child.backgroundY = composite.backgroundY + offsetY;
    child.background = composite.background;
}

// The number field of a value composite (value parameter, value knob) at (editX, editY): its
// font, glyphs, colours and range come from the composite's record; the caller sets the size
// and the reserved fields, which the records name differently.
template <typename Layout>
EditTextDescriptor NumberFieldLayout(const Layout& d)
{
    EditTextDescriptor edit;
    PlaceChildLayout(edit, d, d.editX, d.editY);
    CopyRecordName(edit.fontName, d.fontName);
    CopyRecordName(edit.secondBitmapName, d.secondBitmapName);
    edit.glyphs = d.glyphBitmap;
    edit.secondBitmap = d.secondBitmap;
    edit.characters = d.characters;
    edit.minimum = d.minimum;
    edit.maximum = d.maximum;
    edit.selectionColour = d.selectionColour;
    edit.backgroundColour = d.backgroundColour;
    edit.caretColour = d.caretColour;
    edit.proportional = d.proportional != 0;
    edit.font = d.font;
    edit.textColour = d.textColour;
    return edit;
}
