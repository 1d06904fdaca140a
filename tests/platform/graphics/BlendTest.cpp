/*
 * Checks the blend arithmetic bit for bit and then the offscreen drawing calls that use it. An
 * exhaustive comparison first shows that a 16-bit form of the formula gives the same results; the
 * reference functions then supply the expected pixels for the row kernels, which run once with the
 * scalar code forced and once without. Pixels are 32-bit words with alpha in the top byte, then
 * red, green and blue, stored lowest byte first. The blit tests draw opaque pixels that carry
 * their own source coordinates, so a target pixel tells where it came from.
 */
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Builds the word from bytes, so the result does not depend on the host's byte order or on
// alignment. Each byte is widened to unsigned first, because a byte of 128 or more shifted left by
// 24 as an int would reach the sign bit.
uint32_t Word(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void PutWord(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The kernels' 16-bit form of the blend equals the widened formula for every source value S,
// alpha A and target value D.
TEST(AlphaBlend, SixteenBitFormEqualsWidenedFormulaExhaustively)
{
    // Neither form can overflow its type. The widened sum is at most 65535 x 65535, which fits 32
    // bits, and the narrow one at most 255 x 255 + 255 + 254 = 65534, which fits 16. For a = 127,
    // s = 255, d = 0 the narrow form is (32385 + 0 + 255 + 254) >> 8 = 128, and the widened form
    // gives 128 too.
    for (uint32_t a = 0; a < 256; ++a) {
        const uint32_t a16 = a * 256 + 255;
        for (uint32_t s = 0; s < 256; ++s) {
            const uint32_t s16 = s * 256 + 255;
            for (uint32_t d = 0; d < 256; ++d) {
                const uint32_t widened = (s16 * a16 + (d * 256 + 255) * (65535 - a16)) >> 24;
                const uint32_t narrow = (s * a + d * (255 - a) + s + 254) >> 8;
                // A plain comparison keeps nearly 17 million steps free of assertion overhead;
                // FAIL leaves the test at the first mismatch.
                if (widened != narrow) FAIL() << "a=" << a << " s=" << s << " d=" << d;
            }
        }
    }
}

// Each kernel against the widened formula, over all alphas and targets and a spread of sources.
class BlendKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { VokForceScalarBlend(GetParam()); }
    // The switch lives outside the fixture and would outlast the test, so it is set back for
    // whatever runs next.
    void TearDown() override { VokForceScalarBlend(false); }
};

TEST_P(BlendKernels, AlphaBlendEqualsWidenedFormulaForAllValues)
{
    // 256 targets per row, so odd tails of the vector loops are covered by the 255-wide rows.
    std::vector<uint8_t> source(256 * 4), target(256 * 4);
    // Both rows are refilled for each pair of a and s, because the kernel overwrites its target.
    // The source is constant along a row while the target channels run through their 256 values.
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t s = 0; s < 256; s += 7) {
            for (uint32_t d = 0; d < 256; ++d) {
                // Vary the channels differently so a lane mix-up shows.
                PutWord(&source[d * 4], a << 24 | s << 16 | (255 - s) << 8 | (s ^ 0x5A));
                PutWord(&target[d * 4], (255 - d) << 24 | d << 16 | (d ^ 0xA5) << 8 | (255 - d));
            }
            // The expected row has to be computed before the kernel runs, while the target still
            // holds its old pixels.
            std::vector<uint8_t> expected(target);
            for (uint32_t d = 0; d < 256; ++d) {
                PutWord(&expected[d * 4], VokBlendAlphaReference(Word(&source[d * 4]), Word(&target[d * 4])));
            }
            // s steps by 7, so odd and even values alternate and both row lengths occur for each
            // alpha.
            const int32_t count = (s & 1) ? 255 : 256;
            VokBlendAlphaRow(target.data(), source.data(), count);
            // One memcmp per row is the fast path, and the pixel loop runs just to name the first
            // difference. Both stop at count: in a 255-wide row the last expected pixel is
            // blended, but the kernel was not asked to blend it.
            if (std::memcmp(target.data(), expected.data(), static_cast<size_t>(count) * 4) != 0) {
                for (int32_t d = 0; d < count; ++d) {
                    ASSERT_EQ(Word(&target[d * 4]), Word(&expected[d * 4])) << "a=" << a << " s=" << s << " d=" << d;
                }
            }
        }
    }
}

TEST_P(BlendKernels, OpacityBlendEqualsWidenedFormula)
{
    // 0.3 and 0.999 have no exact float form, so they test that kernel and reference round the
    // scaled alpha alike.
    const float opacities[] = {0.0f, 0.5f, 0.3f, 0.75f, 1.0f, 0.999f};
    std::vector<uint8_t> source(256 * 4), target(256 * 4);
    for (float opacity : opacities) {
        for (uint32_t s = 0; s < 256; s += 5) {
            for (uint32_t a = 0; a < 256; ++a) {
                PutWord(&source[a * 4], a << 24 | s << 16 | (255 - s) << 8 | s);
                // Multiplying by an odd number modulo 256 visits each byte value once, so target
                // alpha and red cover their full range in an order unlike the other channels. For
                // a = 100 they are 700 & 255 = 188 and 300 & 255 = 44.
                PutWord(&target[a * 4], (a * 7 & 0xFF) << 24 | (a * 3 & 0xFF) << 16 | a << 8 | (255 - a));
            }
            std::vector<uint8_t> expected(target);
            for (uint32_t a = 0; a < 256; ++a) {
                PutWord(&expected[a * 4],
                        VokBlendOpacityReference(Word(&source[a * 4]), Word(&target[a * 4]), opacity));
            }
            VokBlendOpacityRow(target.data(), source.data(), 256, opacity);
            for (uint32_t a = 0; a < 256; ++a) {
                ASSERT_EQ(Word(&target[a * 4]), Word(&expected[a * 4])) << "opacity=" << opacity << " a=" << a;
            }
        }
    }
}

TEST_P(BlendKernels, LightenTakesTheLargerChannelsWhereTheSourceIsNotTransparent)
{
    // Alpha takes part in the maximum like a colour channel. The second case is the exception: a
    // plain maximum would give 0x10FFFFFF, but a source alpha of 0 skips the pixel.
    const struct {
        uint32_t source, target, expected;
    } cases[] = {
        {0xC80A0000, 0x64050505, 0xC80A0505},  // alpha 200, red 10 over alpha 100
        {0x00FFFFFF, 0x10203040, 0x10203040},  // transparent source leaves the target
        {0x01000000, 0x10203040, 0x10203040},  // every target channel already larger
        {0xFF0000FF, 0x80FF0000, 0xFFFF00FF},
    };
    // Nine pixels leave a remainder for a loop that takes two, four or eight at a time, so the
    // tail code is checked along with the main loop.
    std::vector<uint8_t> source(9 * 4), target(9 * 4);
    for (const auto& c : cases) {
        for (int i = 0; i < 9; ++i) {
            PutWord(&source[i * 4], c.source);
            PutWord(&target[i * 4], c.target);
        }
        VokLightenRow(target.data(), source.data(), 9);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(Word(&target[i * 4]), c.expected) << std::hex << c.source;
    }
}

// False leaves the choice of kernel to the library, true forces the scalar one; the lambda turns
// the flag into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Kernels, BlendKernels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Scalar" : "Best"; });

// A transparent source is not a no-op in this formula. With a = 0 and s = 255 a channel becomes
// (255 x d + 509) >> 8, so 0 turns into 1 and 128 into 129, while 255 stays.
TEST(AlphaBlend, TransparentSourceKeepsTargetColourWithinOneAndRaisesAlphaByOne)
{
    for (uint32_t target : {0x00000000u, 0x7F102030u, 0xFEFFFFFFu, 0xFF808080u}) {
        const uint32_t result = VokBlendAlphaReference(0x00FFFFFFu, target);
        for (int shift = 0; shift < 24; shift += 8) {
            const int before = (target >> shift) & 0xFF;
            const int after = (result >> shift) & 0xFF;
            EXPECT_LE(std::abs(before - after), 1) << std::hex << target;
        }
        EXPECT_EQ(result >> 24, std::min(255u, (target >> 24) + 1));
    }
}

// With a = 255 the target term vanishes and (255 x s + s + 254) >> 8 is exactly s. The blit tests
// below rely on this when they read back opaque pixels.
TEST(AlphaBlend, OpaqueSourceGivesTheSourceExactly)
{
    for (uint32_t source : {0xFF000000u, 0xFFFFFFFFu, 0xFF123456u}) {
        EXPECT_EQ(VokBlendAlphaReference(source, 0x80ABCDEFu), source);
    }
}

TEST(AlphaBlend, HalfOpacityOfOpaquePixelUsesTruncatedAlpha127)
{
    // a16 = 127 x 256 + 255: the result equals an alpha blend of a source with alpha 127.
    const uint32_t viaOpacity = VokBlendOpacityReference(0xFF00FF00u, 0xFF0000FFu, 0.5f);
    // Rounding 127.5 up to 128 would show here, since green would become (255 x 128 + 509) >> 8 =
    // 129.
    EXPECT_EQ(viaOpacity, VokBlendAlphaReference(0x7F00FF00u, 0xFF0000FFu));
    // green: (255 x 127 + 0 + 255 + 254) >> 8
    EXPECT_EQ((viaOpacity >> 8) & 0xFF, 128u);
}

// Offscreen blits: the clipping rules around the row kernels.
class OffscreenBlit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(source.Create(4, 3));
        for (int y = 0; y < 3; ++y) {
            // The low byte reads as row and column in hex, so 0x12 is row 1, column 2.
            for (int x = 0; x < 4; ++x) source.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 16 + x));
        }
    }
    // The source index (y x 16 + x) drawn at each target pixel, -1 where nothing was drawn.
    int At(int x, int y) const
    {
        // Alpha can stand for "drawn" because the source pixels are opaque and the target starts
        // out transparent.
        const uint32_t p = target.GetBitmap()->GetPixel(x, y);
        return p >> 24 == 0 ? -1 : static_cast<int>(p & 0xFF);
    }

    CVokBmp source;
    CVokOffscreenContext target{6, 5};
};

TEST_F(OffscreenBlit, CopiesTheRequestedPart)
{
    // Target (2, 2) is one step right and down from the start, so it shows source (2, 1), which is
    // 0x12.
    target.DrawBitmap(1, 1, 2, 2, &source, 1, 0);
    EXPECT_EQ(At(1, 1), 0x01);
    EXPECT_EQ(At(2, 2), 0x12);
    EXPECT_EQ(At(0, 0), -1);
    EXPECT_EQ(At(3, 1), -1);
}

TEST_F(OffscreenBlit, ClipsEveryEdge)
{
    const struct {
        int x, y, w, h, sx, sy;
        int probeX, probeY, expected;
        // A pixel just past the clipped area, or one the shifted start must leave alone.
        int outsideX, outsideY;
    } cases[] = {
        {-2, 0, 4, 1, 0, 0, 0, 0, 0x02, 2, 0},   // negative target x moves the source right
        {0, -1, 1, 3, 0, 0, 0, 0, 0x10, 0, 2},   // negative target y moves the source down
        {0, 0, 4, 1, -1, 0, 1, 0, 0x00, 0, 0},   // negative source x moves the target right
        {0, 0, 1, 3, 0, -2, 0, 2, 0x00, 0, 1},   // negative source y moves the target down
        {4, 0, 9, 1, 0, 0, 5, 0, 0x01, 0, 0},    // cut at the target's right edge
        {0, 0, 9, 9, 2, 1, 1, 1, 0x23, 2, 0},    // cut at the source's right and bottom edges
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx << ","
                                          << c.sy);
        // Without this, pixels from the previous case could pass for drawn ones or spoil the
        // untouched probe.
        target.ClearRect(0, 0, 6, 5);
        target.DrawBitmap(c.x, c.y, c.w, c.h, &source, c.sx, c.sy);
        EXPECT_EQ(At(c.probeX, c.probeY), c.expected);
        EXPECT_EQ(At(c.outsideX, c.outsideY), -1);
    }
}

TEST_F(OffscreenBlit, SourceStartBeyondTheSourceDrawsNothing)
{
    // Column 4 and row 3 are the first ones outside the 4 by 3 source, so these two calls test the
    // exact limit; the next two start well beyond it.
    target.DrawBitmap(0, 0, 6, 5, &source, 4, 0);
    target.DrawBitmap(0, 0, 6, 5, &source, 0, 3);
    target.Lighten(0, 0, 6, 5, &source, 9, 0);
    target.DrawBitmapOpacity(0, 0, 6, 5, &source, 1.0f, 0, 7);
    for (int y = 0; y < 5; ++y) {
        // The whole word is compared with 0, as blending even a transparent pixel would raise the
        // alpha to 1.
        for (int x = 0; x < 6; ++x) EXPECT_EQ(target.GetBitmap()->GetPixel(x, y), 0u);
    }
}

TEST_F(OffscreenBlit, NullOrEmptySourcesDrawNothing)
{
    // Create is not called, so this bitmap has no pixels.
    CVokBmp empty;
    target.DrawBitmap(0, 0, 6, 5, nullptr, 0, 0);
    target.DrawBitmap(0, 0, 6, 5, &empty, 0, 0);
    EXPECT_EQ(target.GetBitmap()->GetPixel(0, 0), 0u);
}

TEST_F(OffscreenBlit, DrawingIntoItselfReadsTheOriginalRows)
{
    target.DrawBitmap(0, 0, 4, 3, &source, 0, 0);
    // Move everything down by one row through the alpha blend of opaque pixels (a copy).
    target.DrawBitmap(0, 1, 4, 3, target.GetBitmap(), 0, 0);
    EXPECT_EQ(At(0, 1), 0x00);
    // A top-down copy without a saved original would read row 1 after it was overwritten and give
    // 0x01 here instead of 0x11.
    EXPECT_EQ(At(1, 2), 0x11);
    EXPECT_EQ(At(3, 3), 0x23);
}

TEST(OffscreenErase, ClipsNegativeOriginAndClearsToTransparentBlack)
{
    CVokOffscreenContext context(8, 4);
    context.SetFillColor(0xFF112233u);
    context.FillRect(0, 0, 8, 4);
    context.ClearRect(-3, 1, 5, 2);  // clears columns 0 and 1 of rows 1 and 2
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The width shrinks with the clipped origin: -3 + 5 = 2. Moving the origin to 0 while
            // keeping width 5 would clear columns 0 to 4.
            const bool cleared = x < 2 && (y == 1 || y == 2);
            EXPECT_EQ(context.GetBitmap()->GetPixel(x, y), cleared ? 0u : 0xFF112233u) << x << "," << y;
        }
    }
}

TEST(OffscreenScroll, OverlappingMovesInEveryDirectionKeepUncoveredPixels)
{
    // Source and destination overlap in each move, so the copy order must suit the direction or
    // pixels are read after being overwritten.
    const struct {
        int dx, dy;
    } moves[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 1}, {-1, -2}};
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << m.dx << "," << m.dy);
        CVokOffscreenContext context(6, 6);
        CVokBmp* bitmap = context.GetBitmap();
        auto original = [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y * 16 + x); };
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) bitmap->SetPixel(x, y, original(x, y));
        }
        const CVokRect rect{1, 1, 5, 5};
        context.ScrollRect(rect, m.dx, m.dy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const int fromX = x - m.dx, fromY = y - m.dy;
                // The destination is clipped to the bitmap, not to the rectangle: with (-1, -2),
                // pixel (2, 2) lands at (1, 0), above the rectangle. Pixels that receive nothing
                // keep their old value, even where their content has moved away.
                const bool moved = rect.Contains(fromX, fromY);
                EXPECT_EQ(bitmap->GetPixel(x, y), moved ? original(fromX, fromY) : original(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(OffscreenCompose, DrawAllToBlendsTheWholeImage)
{
    CVokOffscreenContext layer(3, 2), root(3, 2);
    layer.SetFillColor(0x80FF0000u);
    layer.FillRect(0, 0, 3, 2);
    root.SetFillColor(0xFF0000FFu);
    root.FillRect(0, 0, 3, 2);
    // Read back instead of assumed, so the test does not depend on how the fill stores a
    // translucent colour.
    const uint32_t layerPixel = layer.GetBitmap()->GetPixel(1, 1);
    layer.DrawAllTo(&root);
    EXPECT_EQ(root.GetBitmap()->GetPixel(2, 1), VokBlendAlphaReference(layerPixel, 0xFF0000FFu));
}

TEST(OffscreenResize, GivesAClearedBitmapOfTheNewSizeAndKeepsTheOldOneOnFailure)
{
    CVokOffscreenContext context(4, 4);
    context.SetFillColor(0xFFFFFFFFu);
    context.FillRect(0, 0, 4, 4);
    ASSERT_TRUE(context.Resize(7, 3));
    EXPECT_EQ(context.GetWidth(), 7);
    EXPECT_EQ(context.GetHeight(), 3);
    EXPECT_EQ(context.GetBitmap()->GetPixel(0, 0), 0u);
    // A zero width is refused, and the 7-wide bitmap from the successful call must survive.
    EXPECT_FALSE(context.Resize(0, 3));
    EXPECT_EQ(context.GetWidth(), 7);
}

TEST(OffscreenContext, WithoutBitmapDrawsNothingAndDoesNotFail)
{
    // A zero size leaves the context without a bitmap. There are no pixels to inspect afterwards,
    // so the drawing calls pass by returning.
    CVokOffscreenContext context(0, 0);
    EXPECT_EQ(context.GetBitmap(), nullptr);
    CVokBmp source;
    ASSERT_TRUE(source.Create(2, 2));
    context.FillRect(0, 0, 2, 2);
    context.DrawBitmap(0, 0, 2, 2, &source, 0, 0);
    context.ClearRect(0, 0, 2, 2);
    context.ScrollRect(CVokRect{0, 0, 2, 2}, 1, 1);
    context.LineTo(5, 5);
    EXPECT_FALSE(context.OwnsBitmap());
}

}  // namespace
