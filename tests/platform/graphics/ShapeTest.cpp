/*
 * Checks which pixels the shape calls touch on an offscreen context, and then how a device context
 * differs when it writes straight into a framebuffer. Offscreen drawing starts from transparent
 * pixels and blends, so coverage can be read from alpha. The device context copies and fills
 * without blending and clears to opaque white. Its tests start from a buffer of 0x11 bytes, so an
 * untouched pixel is recognisable.
 */
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

bool Covered(const CVokOffscreenContext& c, int x, int y)
{
    // Any alpha above 0 counts, so partly covered edge pixels are included.
    return c.GetBitmap()->GetPixel(x, y) >> 24 != 0;
}

TEST(Shapes, FillRectCoversExactlyItsPixels)
{
    CVokOffscreenContext c(14, 14);
    c.SetFillColor(0xFF00FF00u);
    c.FillRect(0, 0, 10, 10);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            // Comparing full colours also rules out softened edges, which would leave a partial
            // alpha.
            EXPECT_EQ(c.GetBitmap()->GetPixel(x, y), x < 10 && y < 10 ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    }
}

TEST(Shapes, DrawRectOutlinesInsideItsPixels)
{
    CVokOffscreenContext c(14, 14);
    c.SetPenColor(0xFFFF0000u);
    c.DrawRect(0, 0, 10, 10);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            // A width of 10 puts the far edges at column and row 9. A stroke centred on the
            // rectangle's border would spill over to 10.
            const bool edge = (x == 0 || x == 9 || y == 0 || y == 9) && x < 10 && y < 10;
            EXPECT_EQ(Covered(c, x, y), edge) << x << "," << y;
        }
    }
    // The exact pen colour shows that the line fills one row and is not spread faintly over two.
    EXPECT_EQ(c.GetBitmap()->GetPixel(5, 9), 0xFFFF0000u);
}

TEST(Shapes, HorizontalLineCoversItsRowAndMovesTheCurrentPoint)
{
    CVokOffscreenContext c(12, 5);
    c.SetPenColor(0xFF0000FFu);
    c.MoveTo(1, 2);
    c.LineTo(8, 2);
    c.LineTo(8, 4);
    EXPECT_EQ(c.GetBitmap()->GetPixel(4, 2), 0xFF0000FFu);
    // Neighbouring rows must stay empty, so the stroke may not straddle the boundary between two
    // rows.
    EXPECT_FALSE(Covered(c, 4, 1));
    EXPECT_FALSE(Covered(c, 4, 3));
    EXPECT_TRUE(Covered(c, 8, 3));  // the second segment starts where the first ended
}

TEST(Shapes, CircleFillsItsDiscAndClearPieEmptiesIt)
{
    CVokOffscreenContext c(40, 40);
    c.SetFillColor(0xFFFFFFFFu);
    c.FillCircle(20, 20, 10);
    EXPECT_EQ(c.GetBitmap()->GetPixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(c.GetBitmap()->GetPixel(27, 20), 0xFFFFFFFFu);
    EXPECT_FALSE(Covered(c, 33, 20));
    // (12, 12) lies inside the circle's bounding square but about 11.3 from the centre, so a
    // filled square would fail here.
    EXPECT_FALSE(Covered(c, 12, 12));
    // The right half (from -90 to 90 degrees clockwise) is cleared.
    const float half = static_cast<float>(std::numbers::pi / 2);
    // The radius of 12 exceeds the circle's 10, so the rim is cleared along with the inside.
    c.ClearPie(20, 20, 12, -half, half, true);
    EXPECT_FALSE(Covered(c, 26, 20));
    EXPECT_TRUE(Covered(c, 14, 20));
}

TEST(Shapes, ArcStrokesOnlyTheRim)
{
    CVokOffscreenContext c(40, 40);
    c.SetPenColor(0xFFFFFFFFu);
    c.SetPenWidth(2.0f);
    c.DrawCircle(20, 20, 10);
    EXPECT_FALSE(Covered(c, 20, 20));
    // The rim crosses x = 30, and either neighbouring pixel is accepted because the test does not
    // fix where the stroke is centred.
    EXPECT_TRUE(Covered(c, 31, 20) || Covered(c, 30, 20));
}

TEST(Shapes, CounterClockwisePieMirrorsTheStartAngle)
{
    CVokOffscreenContext c(40, 40);
    c.SetFillColor(0xFFFFFFFFu);
    // Start at 90 degrees: 360 - 90 = 270, the top; a quarter turn clockwise from there.
    c.FillPieCcw(20, 20, 10, static_cast<float>(std::numbers::pi / 2), static_cast<float>(std::numbers::pi / 2));
    // Without the mirrored angle the clockwise quarter would start at the bottom and fill the
    // lower left.
    EXPECT_TRUE(Covered(c, 24, 15));   // upper right
    EXPECT_FALSE(Covered(c, 15, 15));  // upper left
    EXPECT_FALSE(Covered(c, 24, 25));  // lower right
}

TEST(Shapes, TranslucentFillBlendsOverTheTarget)
{
    CVokOffscreenContext c(4, 4);
    c.SetFillColor(0xFF0000FFu);
    c.FillRect(0, 0, 4, 4);
    c.SetFillColor(0x80FF0000u);
    c.FillRect(0, 0, 4, 4);
    const uint32_t p = c.GetBitmap()->GetPixel(1, 1);
    EXPECT_EQ(p >> 24, 255u);
    // Alpha 128 of 255 brings in about half the red and leaves about half the blue; the tolerance
    // of one allows for rounding.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 1);
}

// The device context is the window's framebuffer during painting.
class DeviceContext : public ::testing::Test {
protected:
    // Members are initialised in declaration order, and the view needs the pixel data as the
    // context needs the view, so this order must stay. Braces around the size and value would make
    // a vector of two elements instead of 192.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(8 * 6 * 4, 0x11);
    native::PixelView view{pixels.data(), 8, 6, 8 * 4};
    CVokDrawContext dc{&view};
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &pixels[(y * 8 + x) * 4];
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    }
};

TEST_F(DeviceContext, BlitCopiesWithoutBlendingAndZeroFillsOutsideTheSource)
{
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2));
    bitmap.SetPixel(0, 0, 0x00ABCDEFu);
    bitmap.SetPixel(2, 1, 0x80123456u);
    // The pixel with alpha 0 arrives with its colour intact, whereas a blend would have kept the
    // background.
    dc.DrawBitmap(1, 1, 3, 2, &bitmap, 0, 0);
    EXPECT_EQ(At(1, 1), 0x00ABCDEFu);
    EXPECT_EQ(At(3, 2), 0x80123456u);
    EXPECT_EQ(At(0, 0), 0x11111111u);
    // A source start of -1 writes zeros to column 5 and shifts the bitmap to column 6. The
    // offscreen context leaves such a column untouched.
    dc.DrawBitmap(5, 0, 3, 2, &bitmap, -1, 0);
    EXPECT_EQ(At(5, 0), 0u);
    EXPECT_EQ(At(6, 0), 0x00ABCDEFu);
    // Cut to what the source holds from (sx, sy).
    dc.DrawBitmap(0, 4, 8, 2, &bitmap, 2, 1);
    EXPECT_EQ(At(0, 4), 0x80123456u);
    EXPECT_EQ(At(1, 4), 0x11111111u);
}

TEST_F(DeviceContext, EraseIsOpaqueWhiteAndFillsReplacePixels)
{
    dc.ClearRect(0, 0, 2, 2);
    EXPECT_EQ(At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(At(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(At(2, 2), 0x11111111u);
    // An alpha of 0x40 would show blending at once, but the colour is stored as given.
    dc.SetFillColor(0x40FF0000u);
    dc.FillRect(4, 0, 2, 2);
    EXPECT_EQ(At(4, 0), 0x40FF0000u);
    EXPECT_EQ(At(6, 0), 0x11111111u);
}

TEST_F(DeviceContext, OpacityAndLightenDoNotBlendOnTheScreen)
{
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(1, 1));
    bitmap.SetPixel(0, 0, 0xFF202020u);
    dc.DrawBitmapOpacity(0, 0, 1, 1, &bitmap, 0.25f, 0, 0);
    // The opacity of 0.25 has no effect here and the pixel is copied whole.
    EXPECT_EQ(At(0, 0), 0xFF202020u);
    dc.Lighten(1, 0, 1, 1, &bitmap, 0, 0);
    // The source is brighter than 0x11 in each channel, so an unchanged pixel means that Lighten
    // drew nothing.
    EXPECT_EQ(At(1, 0), 0x11111111u);
}

TEST(DeviceContextNull, DrawsNothing)
{
    // With no view there is no buffer to inspect, so the test passes when the calls return.
    CVokDrawContext dc(nullptr);
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(1, 1));
    dc.FillRect(0, 0, 5, 5);
    dc.DrawBitmap(0, 0, 1, 1, &bitmap, 0, 0);
    dc.FillCircle(1, 1, 1);
    SUCCEED();
}

}  // namespace
