#pragma once

// Skin bitmaps for control tests: vertical strips whose frames (or glyph cells) each have one
// distinct colour, so a probe of a drawn pixel tells which frame was drawn, and fonts over them.

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstdint>
#include <memory>

namespace support {

// The opaque colour of frame i (0 to 4095): distinct for every frame, never a grey.
constexpr uint32_t FrameColour(int frame)
{
    return 0xFF000000u | (static_cast<uint32_t>((frame + 0x10) & 0xFF) << 16) |
           (static_cast<uint32_t>(0x80 + ((frame >> 8) & 0x0F)) << 8) | 0x33u;
}

// The frame whose colour this is (alpha ignored), or -1.
constexpr int FrameOfColour(uint32_t argb)
{
    const uint32_t red = (argb >> 16) & 0xFF;
    const uint32_t green = (argb >> 8) & 0xFF;
    if ((argb & 0xFF) != 0x33 || green < 0x80 || green > 0x8F) return -1;
    const int low = static_cast<int>((red - 0x10) & 0xFF);
    return static_cast<int>((green - 0x80) << 8) | low;
}

inline std::unique_ptr<CVokBmp> MakeSolid(int width, int height, uint32_t argb)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, height)) return nullptr;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, argb);
    }
    return bitmap;
}

// frames frames of width x frameHeight stacked from the top, frame i filled with FrameColour(i)
// at the given alpha.
inline std::unique_ptr<CVokBmp> MakeFrameStrip(int width, int frameHeight, int frames, uint32_t alpha = 0xFF)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, frameHeight * frames)) return nullptr;
    for (int f = 0; f < frames; ++f) {
        const uint32_t colour = (FrameColour(f) & 0x00FFFFFFu) | (alpha << 24);
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < width; ++x) bitmap->SetPixel(x, f * frameHeight + y, colour);
        }
    }
    return bitmap;
}

// A glyph strip of 128 cells: cell 0 and the space transparent (as the skin's are), every other
// cell c filled with FrameColour(c), so drawn text reads back as character codes.
inline std::unique_ptr<CVokBmp> MakeGlyphStrip(int cellWidth, int cellHeight)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(cellWidth, cellHeight * CVokBmpFontInfo::kGlyphCount)) return nullptr;
    for (int c = 1; c < CVokBmpFontInfo::kGlyphCount; ++c) {
        if (c == ' ') continue;
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) bitmap->SetPixel(x, c * cellHeight + y, FrameColour(c));
        }
    }
    return bitmap;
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
    return IsBlank(argb) ? 0 : FrameOfColour(argb);
}

// A proportional font over an opaque white strip of 128 cells of the given width: every glyph
// is as wide as its advance, and every code advances by the same width unless set after.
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
