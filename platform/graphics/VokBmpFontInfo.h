#pragma once

#include <cstdint>

class CVokBmp;

// The metrics of one proportional bitmap font: a strip of 128 glyph cells stacked vertically
// (cell k, character code k, at y = k x cell height; the strip's width is the cell width), the
// drawn width and the advance of every cell, and the heights by which text is placed.
// Character codes 128 and above have no cell: they are neither drawn nor measured.
struct CVokBmpFontInfo {
    static constexpr int kGlyphCount = 128;

    CVokBmp* bitmap = nullptr;  // not owned
    int32_t width[kGlyphCount] = {};
    int32_t advance[kGlyphCount] = {};
    int32_t cellHeight = 0;
    int32_t textHeight = 0;
};

// Whether a character code has a cell in the fonts.
inline bool VokHasGlyph(unsigned char code)
{
    return code < CVokBmpFontInfo::kGlyphCount;
}

// The sum of the advances of the text's characters; 0 for a null record or text.
int VokGetTextWidth(const CVokBmpFontInfo* font, const char* text);

// Fills the width and advance tables and the heights of one of the program's three fonts,
// named by its glyph strip ("TrebuchetMS12P", "TrebuchetMS13P", "TrebuchetMS12with7Seg");
// the glyph bitmap is left for the caller to set. False for any other name.
bool VokGetBuiltinFontMetrics(const char* stripName, CVokBmpFontInfo& record);
