/*
 * Checks the built-in font metrics, text measuring and glyph drawing. Metrics are looked up by
 * strip name, and the drawing fixture then attaches its own strip image, a column of 128 cells in
 * character code order. Proportional text takes widths and advances from the metrics and is
 * tinted, while fixed text takes its cell size from the arguments or the strip and keeps the
 * strip's colours. Results are read back from an offscreen target that starts transparent.
 */
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <gtest/gtest.h>

namespace {

CVokBmpFontInfo Font(const char* strip)
{
    CVokBmpFontInfo font;
    // EXPECT is used because ASSERT cannot return from a function with a result; after a failure
    // the caller goes on with the font as it stands.
    EXPECT_TRUE(VokGetBuiltinFontMetrics(strip, font)) << strip;
    return font;
}

TEST(FontTables, HoldTheThreeFontsMetrics)
{
    const CVokBmpFontInfo p12 = Font("TrebuchetMS12P");
    const CVokBmpFontInfo p13 = Font("TrebuchetMS13P");
    const CVokBmpFontInfo seg = Font("TrebuchetMS12with7Seg");
    // Codes 0, 31 and 127 probe the ends of the table and the last control code, where an index
    // shifted by one would show. The digits tell two of the fonts apart: '0' is 7 wide in p12 and
    // 8 in seg.
    const struct {
        const CVokBmpFontInfo* font;
        int code, width;
    } cases[] = {
        {&p12, 0, 11}, {&p12, 31, 11}, {&p12, ' ', 4}, {&p12, 'A', 8}, {&p12, 'W', 10}, {&p12, '0', 7},
        {&p12, 127, 9}, {&p13, 0, 12}, {&p13, 15, 12}, {&p13, 16, 8}, {&p13, 17, 9}, {&p13, 20, 7},
        {&p13, 22, 5}, {&p13, 23, 12}, {&p13, 'W', 12}, {&p13, 127, 8}, {&seg, '0', 8}, {&seg, '9', 8},
        {&seg, 'A', 8}, {&seg, '/', 6}, {&seg, ':', 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.font->width[c.code], c.width) << "code " << c.code;
        EXPECT_EQ(c.font->advance[c.code], c.width) << "code " << c.code;
    }
    EXPECT_EQ(p12.cellHeight, 12);
    EXPECT_EQ(p13.cellHeight, 13);
    EXPECT_EQ(p13.textHeight, 13);
    EXPECT_EQ(seg.textHeight, 12);
    CVokBmpFontInfo none;
    // A name that merely resembles a known one is refused, as is null.
    EXPECT_FALSE(VokGetBuiltinFontMetrics("TrebuchetMS12w7", none));
    EXPECT_FALSE(VokGetBuiltinFontMetrics(nullptr, none));
}

TEST(FontMeasure, SumsAdvancesAndGivesHighCodesNoWidth)
{
    const CVokBmpFontInfo font = Font("TrebuchetMS12P");
    // 'A' advances 8 and 'b' 7, with nothing added between them.
    EXPECT_EQ(VokGetTextWidth(&font, "Ab"), 15);
    EXPECT_EQ(VokGetTextWidth(&font, ""), 0);
    // The literal is split because 'b' is a hex digit and would otherwise be read as part of the
    // escape. Both high codes add 0, so the sum stays 15.
    EXPECT_EQ(VokGetTextWidth(&font, "A\xC4" "b\xFF"), 15);
    EXPECT_EQ(VokGetTextWidth(nullptr, "Ab"), 0);
    EXPECT_EQ(VokGetTextWidth(&font, nullptr), 0);
}

// A strip of 128 cells of 11 by 12 whose cell k is white and opaque in its first column and
// carries k in the blue channel of its second column, so probes can tell cells apart.
class FontDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 128 cells x 12 rows = 1536, so cell k starts at row k x 12.
        ASSERT_TRUE(strip.Create(11, 1536));
        for (int k = 0; k < 128; ++k) {
            for (int y = 0; y < 12; ++y) {
                // The whole cell is filled first and column 1 is then overwritten, so a glyph is
                // opaque across its full width and its cut edges can be probed.
                for (int x = 0; x < 11; ++x) strip.SetPixel(x, k * 12 + y, 0xFFFFFFFFu);
                strip.SetPixel(1, k * 12 + y, 0xFF000000u | static_cast<uint32_t>(k));
            }
        }
        font = Font("TrebuchetMS12P");
        // The metrics point at the fixture's own strip, which must stay alive while the font is
        // used.
        font.bitmap = &strip;
    }
    bool Drawn(int x, int y) const { return target.GetBitmap()->GetPixel(x, y) >> 24 != 0; }

    CVokBmp strip;
    CVokBmpFontInfo font;
    CVokOffscreenContext target{80, 20};
};

TEST_F(FontDrawing, MaximumWidthCutsTheTextAfterTheFirstWideGlyph)
{
    // The first 'W' is 10 wide and uses up the limit of 10, so the second is not started.
    target.DrawFontText(0, 0, "WWW", 10, &font, 0xFFFFFFFFu);
    for (int x = 0; x < 10; ++x) EXPECT_TRUE(Drawn(x, 5)) << x;
    for (int x = 10; x < 40; ++x) EXPECT_FALSE(Drawn(x, 5)) << x;
}

TEST_F(FontDrawing, GlyphsAreCutToTheirWidthAndPlacedByAdvance)
{
    target.DrawFontText(2, 3, "AI", 100, &font, 0xFFFFFFFFu);
    // 'A' is 8 wide from x = 2, 'I' 3 wide from x = 10.
    EXPECT_TRUE(Drawn(2, 3));
    // The last pixel of 'A': column 2 + 8 - 1 = 9, row 3 + 12 - 1 = 14.
    EXPECT_TRUE(Drawn(9, 14));
    EXPECT_TRUE(Drawn(12, 3));
    EXPECT_FALSE(Drawn(13, 3));
    EXPECT_FALSE(Drawn(2, 15));
    // Column 1 of the 'I' cell holds 73. Even a white tint scales it, to 73 x 255 >> 8 = 72.
    EXPECT_EQ(target.GetBitmap()->GetPixel(11, 3) & 0xFF, static_cast<uint32_t>('I' * 255 >> 8) & 0xFF);
}

TEST_F(FontDrawing, TheColourTintsAndItsAlphaMakesTextTranslucent)
{
    // Tinting multiplies and shifts by 8: 255 x 255 >> 8 = 254 for red, and 255 x 128 >> 8 = 127
    // for alpha.
    target.DrawFontText(0, 0, "A", 100, &font, 0x80FF0000u);
    // The white glyph tinted to (254, 0, 0) with alpha 127, blended over transparent black.
    const uint32_t pixel = target.GetBitmap()->GetPixel(0, 0);
    EXPECT_EQ(pixel >> 24, 128u);  // 127 + 0 + 1
    EXPECT_EQ(pixel & 0xFFFF, 0u);
    EXPECT_GT((pixel >> 16) & 0xFF, 100u);
}

TEST_F(FontDrawing, HighCodesDrawNothingAndTakeNoRoom)
{
    // 'I' is not a hex digit, so the escape ends before it and no split is needed.
    target.DrawFontText(0, 0, "\xC1I", 100, &font, 0xFFFFFFFFu);
    EXPECT_TRUE(Drawn(0, 0));
    EXPECT_FALSE(Drawn(3, 0));  // 'I' is 3 wide and starts at 0
    target.ClearRect(0, 0, 80, 20);
    // The length of 2 counts the high code, yet 'A' still lands in the first cell. Fixed text is
    // not tinted, so its blue value comes back unchanged.
    target.DrawFixedFontText(0, 0, "\x80" "A", 2, &strip, 0, 0);
    EXPECT_EQ(target.GetBitmap()->GetPixel(1, 0) & 0xFF, static_cast<uint32_t>('A'));
    EXPECT_FALSE(Drawn(11, 0));
}

TEST_F(FontDrawing, FixedCellsDeriveTheirSizeFromTheStrip)
{
    // The length of 5 exceeds the text, so drawing ends at the terminating zero. 'B' starts at x =
    // 11, which puts its marked column at 12.
    target.DrawFixedFontText(0, 0, "AB", 5, &strip, 0, 0);
    // Cell height 1536 / 128 = 12, cell width 11.
    EXPECT_EQ(target.GetBitmap()->GetPixel(1, 0) & 0xFF, static_cast<uint32_t>('A'));
    EXPECT_EQ(target.GetBitmap()->GetPixel(12, 11) & 0xFF, static_cast<uint32_t>('B'));
    EXPECT_FALSE(Drawn(0, 12));
    EXPECT_FALSE(Drawn(22, 0));
}

TEST_F(FontDrawing, FixedTextStopsAtTheLengthOrTheFirstZero)
{
    // Two cells of the given width 5 end at x = 9, so a 'C' would have shown at 10.
    target.DrawFixedFontText(0, 0, "ABC", 2, &strip, 5, 12);
    EXPECT_TRUE(Drawn(9, 0));
    EXPECT_FALSE(Drawn(10, 0));
    target.ClearRect(0, 0, 80, 20);
    // The length would allow three characters, but the embedded zero ends the text after 'A'.
    target.DrawFixedFontText(0, 0, "A\0C", 3, &strip, 5, 12);
    EXPECT_FALSE(Drawn(5, 0));
}

TEST_F(FontDrawing, NullArgumentsDrawNothing)
{
    target.DrawFontText(0, 0, nullptr, 50, &font, 0xFFFFFFFFu);
    target.DrawFontText(0, 0, "A", 50, nullptr, 0xFFFFFFFFu);
    // A copy is changed, so the fixture's font keeps its strip.
    CVokBmpFontInfo noStrip = font;
    noStrip.bitmap = nullptr;
    target.DrawFontText(0, 0, "A", 50, &noStrip, 0xFFFFFFFFu);
    target.DrawFixedFontText(0, 0, "A", 1, nullptr, 0, 0);
    EXPECT_FALSE(Drawn(0, 0));
}

}  // namespace
