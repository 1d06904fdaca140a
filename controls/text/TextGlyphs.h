#pragma once

#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"

#include <cstring>
#include <string>

class CVokBmp;

// The glyphs of a text layout record (edit texts and static texts): with a proportional font
// the record's font, else the font named by the record, and that font's bitmap; otherwise the
// record's glyph strip, else the skin bitmap named by the record. The record keeps the font or
// strip looked up. Null when nothing gives glyphs: the text controls refuse to be created.
template <typename Layout>
CVokBmp* ResolveTextGlyphs(Layout& layout)
{
    const std::string name(layout.fontName, strnlen(layout.fontName, sizeof layout.fontName));
    if (layout.proportional) {
        if (layout.font == nullptr && !name.empty()) layout.font = GetYmFont(name.c_str());
        return layout.font != nullptr ? layout.font->bitmap : nullptr;
    }
    if (layout.glyphs == nullptr && !name.empty()) layout.glyphs = GetYmBitmap(name.c_str());
    return layout.glyphs;
}
