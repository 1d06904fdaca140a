#pragma once

// Fonts for text-control tests: glyph strips of 128 cells whose cells each have one distinct
// colour, so a probe of drawn text tells which character was drawn, and proportional fonts with
// chosen advances. Frame strips of the other controls are in WidgetTesting.h.

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstdint>
#include <memory>

namespace support {

// The opaque colour of glyph cell c (0 to 127): distinct per code, never a grey.
constexpr uint32_t GlyphColour(int code)
{
    return 0xFF000000u | (static_cast<uint32_t>(code & 0x7F) << 17) | 0x8033u;
}

// Whether a pixel is still empty. The offscreen blend adds 1 to the alpha of every pixel it
// blends (alpha = min(255, source + target + 1)), so a transparent cell drawn over a cleared
// pixel leaves alpha 1.
constexpr bool IsBlank(uint32_t argb)
{
    return (argb >> 24) <= 1 && (argb & 0x00FFFFFFu) == 0;
}

// The character code a pixel of fixed-cell text shows: 0 for an empty pixel, -1 for a colour
// that is no glyph's.
constexpr int CodeOfColour(uint32_t argb)
{
    if (IsBlank(argb)) return 0;
    if ((argb & 0x0001FFFFu) != 0x8033u) return -1;
    return static_cast<int>((argb >> 17) & 0x7F);
}

inline std::unique_ptr<CVokBmp> MakeSolid(int width, int height, uint32_t argb)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, height)) return bitmap;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, argb);
    }
    return bitmap;
}

// A glyph strip of 128 cells: cell 0 and the space transparent (as the skin's are), every other
// cell c filled with GlyphColour(c).
inline std::unique_ptr<CVokBmp> MakeGlyphStrip(int cellWidth, int cellHeight)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(cellWidth, cellHeight * CVokBmpFontInfo::kGlyphCount)) return bitmap;
    for (int c = 1; c < CVokBmpFontInfo::kGlyphCount; ++c) {
        if (c == ' ') continue;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) bitmap->SetPixel(x, c * cellHeight + y, GlyphColour(c));
        }
    }
    return bitmap;
}

// A proportional font over an opaque white strip of 128 cells of the given width: every glyph
// is as wide as its advance; codes below 32 take no room, the others the same advance unless
// set after.
struct TestFont {
    std::unique_ptr<CVokBmp> strip;
    CVokBmpFontInfo info;

    TestFont(int cellWidth, int cellHeight, int advance)
    {
        strip = MakeSolid(cellWidth, cellHeight * CVokBmpFontInfo::kGlyphCount, 0xFFFFFFFFu);
        info.bitmap = strip.get();
        info.cellHeight = cellHeight;
        info.textHeight = cellHeight;
        for (int c = 0; c < CVokBmpFontInfo::kGlyphCount; ++c) SetAdvance(c, c < 32 ? 0 : advance);
    }
    void SetAdvance(int code, int advance)
    {
        info.width[code] = advance;
        info.advance[code] = advance;
    }
};

}  // namespace support
