/*
 * Compares the direct strip fill with a plain reference that blends one column at a time, pixel by
 * pixel over the whole image. Both start from the same prefilled image and get the same strip,
 * extents and column bitmap, so a difference comes from the drawing alone. The placements push the
 * strip over each edge of the image and vary the background, the loudness and the height of the
 * bitmap.
 */
#include "controls/wave/WaveDrawing.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kImageWidth = 40;
constexpr int kImageHeight = 30;

// Every pixel different, alpha included, so that a blend that reads the wrong target or source
// pixel shows.
void Prefill(CVokOffscreenContext& image)
{
    // Red follows x and green follows y without wrapping, at most 234 and 232, which is what makes
    // each pixel unique. Alpha and blue may wrap.
    CVokBmp* bitmap = image.GetBitmap();
    for (int y = 0; y < kImageHeight; ++y)
        for (int x = 0; x < kImageWidth; ++x)
            bitmap->SetPixel(x, y, (static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24) |
                                       (static_cast<uint32_t>(x * 6) << 16) | (static_cast<uint32_t>(y * 8) << 8) |
                                       static_cast<uint32_t>((x + y) * 5 & 0xFF));
}

// A one-pixel-wide column bitmap whose rows run through opaque, clear and partly clear pixels.
void MakeColumn(CVokBmp& column, int height)
{
    ASSERT_TRUE(column.Create(1, height));
    // Eleven rows make one cycle of alphas. The clear and partly clear rows sit between opaque
    // ones, so a fill that copies where it should blend gives different pixels.
    constexpr uint32_t kAlphas[] = {0xFF, 0xFF, 0x00, 0xFF, 0x80, 0xFF, 0xFF, 0x01, 0xFF, 0xFE, 0x40};
    for (int y = 0; y < height; ++y) {
        const uint32_t alpha = kAlphas[y % 11];
        column.SetPixel(0, y, (alpha << 24) | (static_cast<uint32_t>(200 - y * 3) << 16) |
                                  (static_cast<uint32_t>(y * 7) << 8) | 0x33u);
    }
}

// A background of the given size, opaque or with some clear and partly clear pixels.
void MakeBackground(CVokBmp& background, int width, int height, bool opaque)
{
    ASSERT_TRUE(background.Create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = opaque ? 0xFFu : static_cast<uint32_t>((x * 53 + y * 29) % 256);
            background.SetPixel(x, y, (alpha << 24) | (static_cast<uint32_t>(x * 5) << 16) | 0x7700u |
                                          static_cast<uint32_t>(y * 7));
        }
}

// The drawing as it was before the direct fill: the background under the whole strip, then each
// column a 1-pixel slice of the bitmap, blended on its own.
void DrawOneColumnAtATime(CVokOffscreenContext& context, const WaveStrip& strip,
                          const std::vector<WaveExtent>& extents, int columns)
{
    // The strip's own position is also the source position, so the background is laid out in image
    // coordinates and only the part under the strip is drawn.
    if (strip.background != nullptr)
        context.DrawBitmap(strip.left, strip.top, strip.width, strip.height, strip.background, strip.left, strip.top);
    const int32_t half = strip.height / 2;
    const int32_t centre = strip.top + half;
    context.SetFillColor(strip.colour);
    int k = 0;
    for (; k < std::min(columns, strip.width); ++k) {
        int32_t top = 0, bottom = 0;
        WaveColumnSpan(extents[static_cast<size_t>(k)], half, strip.fullScale, top, bottom);
        // Top and bottom are rows above the centre, negative below it. With half 12, top 9 and
        // bottom -4, the slice starts 9 rows above the centre, is 13 rows high and begins at
        // bitmap row 3.
        context.DrawBitmap(strip.left + k, centre - top, 1, top - bottom, strip.columnBitmap, 0, half - top);
    }
    // Columns without a wave get one row of the strip colour at the centre.
    if (k < strip.width) context.FillRect(strip.left + k, centre, strip.width - k, 1);
}

struct Placement {
    const char* name;
    int left;
    int top;
    int width;
    int height;
    int columnHeight;  // of the column bitmap
    int fullScale;
    enum Background { kNone, kOpaque, kTranslucent, kSmallOpaque } background = kNone;
    bool loud = false;  // every column reaches beyond the strip, so whole rows are covered
};

class WaveStripFill : public testing::TestWithParam<Placement> {};

TEST_P(WaveStripFill, FillsTheSamePixelsAsBlendingEachColumn)
{
    const Placement& p = GetParam();
    CVokBmp column;
    MakeColumn(column, p.columnHeight);
    // Extents from silence through full scale to beyond it, positive and negative apart.
    std::vector<WaveExtent> extents;
    for (int k = 0; k < p.width; ++k) {
        // At a full scale of 800 the step is 100. Quiet extents then reach 1000 and -1200, beyond
        // full scale. Loud ones stay between 600 and 800 above and 700 and 800 below, so the rows
        // around the centre are covered across the full width while the outer ones vary.
        const int32_t step = p.fullScale / 8;
        if (p.loud) extents.push_back({p.fullScale - (k % 3) * step, -p.fullScale + (k % 2) * step});
        else extents.push_back({(k % 11) * step, -((k * 3) % 13) * step});
    }
    // Without a loud wave the last columns are the centre line.
    const int columns = p.loud ? p.width : p.width - 3;
    CVokBmp background;
    if (p.background != Placement::kNone) {
        // The small background is 31 by 23, so a strip at 3,8 that is 30 wide and 24 high reaches
        // past its right and bottom edges.
        const bool small = p.background == Placement::kSmallOpaque;
        MakeBackground(background, small ? kImageWidth - 9 : kImageWidth, small ? kImageHeight - 7 : kImageHeight,
                       p.background != Placement::kTranslucent);
    }
    WaveStrip strip;
    strip.left = p.left;
    strip.top = p.top;
    strip.width = p.width;
    strip.height = p.height;
    strip.fullScale = p.fullScale;
    // Partly clear, so the centre line also depends on the pixel beneath it.
    strip.colour = 0xC0102030u;
    strip.columnBitmap = &column;
    strip.background = p.background != Placement::kNone ? &background : nullptr;

    CVokOffscreenContext direct(kImageWidth, kImageHeight);
    CVokOffscreenContext blended(kImageWidth, kImageHeight);
    ASSERT_NE(direct.GetBitmap(), nullptr);
    ASSERT_NE(blended.GetBitmap(), nullptr);
    Prefill(direct);
    Prefill(blended);
    DrawWaveStrip(&direct, strip, extents, columns, 0, 1);
    DrawOneColumnAtATime(blended, strip, extents, columns);

    int differing = 0;
    std::string first;
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            const uint32_t got = direct.GetBitmap()->GetPixel(x, y);
            const uint32_t want = blended.GetBitmap()->GetPixel(x, y);
            if (got == want) continue;
            // Counts all differences but keeps only the first position, which gives one message
            // instead of up to 1200.
            if (differing++ == 0) first = std::to_string(x) + "," + std::to_string(y);
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;
    // Each pixel lock taken while drawing must be given back, also when the strip is clipped. The
    // background is checked even where none was created, and its count is then zero as well.
    EXPECT_EQ(direct.GetBitmap()->GetLockCount(), 0);
    EXPECT_EQ(column.GetLockCount(), 0);
    EXPECT_EQ(background.GetLockCount(), 0);
}

// The numbers are left, top, width, height, bitmap height and full scale. A left of -6 hides the
// first six columns, so the fill has to begin with the seventh extent; a top of 14 pushes the last
// 8 of 24 rows out of the 30-row image. The names become part of the test names, where gtest
// allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Placements, WaveStripFill,
    testing::Values(Placement{"inside", 3, 2, 30, 24, 24, 800},
                    Placement{"leftOfTheImage", -6, 2, 30, 24, 24, 800},
                    Placement{"rightOfTheImage", 20, 2, 30, 24, 24, 800},
                    Placement{"aboveTheImage", 3, -9, 30, 24, 24, 800},
                    Placement{"belowTheImage", 3, 14, 30, 24, 24, 800},
                    Placement{"bitmapShorterThanTheStrip", 3, 2, 30, 24, 9, 800},
                    Placement{"extentsBeyondFullScale", 3, 4, 30, 20, 20, 300},
                    Placement{"oddHeight", 3, 2, 30, 17, 17, 800},
                    Placement{"onABackground", 3, 2, 30, 24, 24, 800, Placement::kOpaque},
                    Placement{"onATranslucentBackground", 3, 2, 30, 24, 24, 800, Placement::kTranslucent},
                    Placement{"loudOnABackground", 3, 2, 30, 24, 24, 800, Placement::kOpaque, true},
                    Placement{"loudOnATranslucentBackground", 3, 2, 30, 24, 24, 800, Placement::kTranslucent, true},
                    Placement{"loudOnASmallBackground", 3, 8, 30, 24, 24, 800, Placement::kSmallOpaque, true},
                    Placement{"loudLeftOfTheImage", -5, 2, 30, 24, 24, 800, Placement::kOpaque, true},
                    Placement{"loudAboveTheImage", 3, -6, 30, 24, 24, 800, Placement::kOpaque, true},
                    Placement{"loudWithAShortBitmap", 3, 2, 30, 24, 11, 800, Placement::kOpaque, true}),
    [](const testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
