/*
 * Checks the cairo surface made from a BGRA picture in two blends, translucent and stippled.
 * ImageOf packs test pixels into a DragImage, MakeDragIconSurface converts it, and IconPixel reads
 * single pixels back for comparison with an Argb. Colours go in straight and come out
 * premultiplied, and the comparisons are exact, so a change in rounding shows here.
 */
#include "native/dragdrop/DragIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

using native::DragIconBlend;
using native::DragImage;

struct Bgra {
    uint8_t blue, green, red, alpha;
};

struct Argb {
    unsigned alpha, red, green, blue;
    bool operator==(const Argb&) const = default;
};

// GoogleTest prints failed comparisons through this; the unsigned members appear as numbers, where
// uint8_t would print as characters.
std::ostream& operator<<(std::ostream& out, const Argb& p)
{
    return out << "a" << p.alpha << " r" << p.red << " g" << p.green << " b" << p.blue;
}

// The size is not matched against the pixel count, which lets tests build images that contradict
// themselves.
DragImage ImageOf(int width, int height, const std::vector<Bgra>& pixels)
{
    DragImage image;
    image.width = width;
    image.height = height;
    for (const Bgra& p : pixels) image.pixels.insert(image.pixels.end(), {p.blue, p.green, p.red, p.alpha});
    return image;
}

// One pixel of the icon, premultiplied as cairo holds it.
Argb IconPixel(cairo_surface_t* surface, int x, int y)
{
    // The stride is in bytes and may include padding, so the row is found before the cast to
    // 32-bit words.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // ARGB32 is a native-endian word with alpha in the top byte; shifting the whole word works on
    // either byte order.
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    return {word >> 24, (word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF};
}

constexpr Bgra kWhite{255, 255, 255, 255};
constexpr Bgra kOrange{40, 140, 240, 255};
constexpr Bgra kKey{255, 0, 255, 255};  // the colour key, opaque
constexpr Bgra kKeyFaint{255, 0, 255, 60};
constexpr Bgra kHalfWhite{255, 255, 255, 128};
constexpr Bgra kFaintWhite{255, 255, 255, 100};
constexpr Bgra kClear{0, 0, 0, 0};
constexpr Bgra kNearKey{254, 0, 255, 255};  // one step from the key: drawn

// A 4 × 2 picture of every kind of pixel: row 0 white, orange, key, near-key; row 1 half
// white, faint white, faint key, clear.
DragImage Sampler()
{
    return ImageOf(4, 2, {kWhite, kOrange, kKey, kNearKey, kHalfWhite, kFaintWhite, kKeyFaint, kClear});
}

TEST(DragIconTranslucent, EveryPixelAtAboutHalfItsAlphaAndTheColourKeyLeftOut)
{
    const native::CairoSurface icon = native::MakeDragIconSurface(Sampler(), DragIconBlend::kTranslucent);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(icon.get()), CAIRO_FORMAT_ARGB32);
    // Alpha 255 becomes 128 and each colour is scaled to match: orange has red 240 × 128 / 255 =
    // 120, green 70 and blue 20. Faint white goes from alpha 100 to 50.
    const struct {
        int x, y;
        Argb expected;
    } cases[] = {
        {0, 0, {128, 128, 128, 128}},  // opaque white: half alpha, premultiplied
        {1, 0, {128, 120, 70, 20}},
        {2, 0, {0, 0, 0, 0}},          // the colour key
        {3, 0, {128, 128, 0, 127}},
        {0, 1, {64, 64, 64, 64}},
        {1, 1, {50, 50, 50, 50}},
        {2, 1, {0, 0, 0, 0}},          // the colour key at any alpha
        {3, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(IconPixel(icon.get(), c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(DragIconTranslucent, TheWhiteBlockThePagesDragIsHalfTransparentAllOver)
{
    const DragImage block = ImageOf(150, 46, std::vector<Bgra>(150 * 46, kWhite));
    const native::CairoSurface icon = native::MakeDragIconSurface(block, DragIconBlend::kTranslucent);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(icon.get()), 150);
    EXPECT_EQ(cairo_image_surface_get_height(icon.get()), 46);
    for (int y = 0; y < 46; ++y) {
        // ASSERT stops at the first wrong pixel instead of reporting up to 6900 of them.
        for (int x = 0; x < 150; ++x) ASSERT_EQ(IconPixel(icon.get(), x, y).alpha, 128u) << x << "," << y;
    }
}

TEST(DragIconStippled, EveryOtherPixelOpaqueInACheckerboardTheRestAndTheColourKeyLeftOut)
{
    const native::CairoSurface icon = native::MakeDragIconSurface(Sampler(), DragIconBlend::kStippled);
    ASSERT_NE(icon, nullptr);
    // A square is kept where x + y is even. A kept pixel still needs enough alpha of its own:
    // faint white at (1,1) has 100 and is dropped.
    const struct {
        int x, y;
        Argb expected;
    } cases[] = {
        {0, 0, {255, 255, 255, 255}},  // kept square: the pixel itself, opaque
        {1, 0, {0, 0, 0, 0}},          // left-out square
        {2, 0, {0, 0, 0, 0}},          // the colour key on a kept square
        {3, 0, {0, 0, 0, 0}},
        {0, 1, {0, 0, 0, 0}},
        {1, 1, {0, 0, 0, 0}},          // kept square, but less than half opaque
        {2, 1, {0, 0, 0, 0}},
        {3, 1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(IconPixel(icon.get(), c.x, c.y), c.expected) << c.x << "," << c.y;

    // Sampler has no half-opaque pixel on a kept square, so this picture puts one at (1,1): alpha
    // 128 is enough, and it comes out fully opaque.
    const DragImage solid = ImageOf(2, 2, {kOrange, kOrange, kHalfWhite, kHalfWhite});
    const native::CairoSurface stipple = native::MakeDragIconSurface(solid, DragIconBlend::kStippled);
    ASSERT_NE(stipple, nullptr);
    EXPECT_EQ(IconPixel(stipple.get(), 0, 0), (Argb{255, 240, 140, 40}));
    EXPECT_EQ(IconPixel(stipple.get(), 1, 0).alpha, 0u);
    EXPECT_EQ(IconPixel(stipple.get(), 0, 1).alpha, 0u);
    EXPECT_EQ(IconPixel(stipple.get(), 1, 1), (Argb{255, 255, 255, 255}));  // half opaque counts as shown
}

TEST(DragIcon, NoIconForAnEmptyImageOrOneShortOfItsPixels)
{
    for (const DragIconBlend blend : {DragIconBlend::kTranslucent, DragIconBlend::kStippled}) {
        EXPECT_EQ(native::MakeDragIconSurface(DragImage{}, blend), nullptr);
        EXPECT_EQ(native::MakeDragIconSurface(ImageOf(0, 2, {}), blend), nullptr);
        EXPECT_EQ(native::MakeDragIconSurface(ImageOf(-3, 2, {kWhite}), blend), nullptr);
        DragImage shortImage = ImageOf(2, 2, {kWhite, kWhite, kWhite, kWhite});
        // A 2 × 2 image needs 16 bytes; with 15, just the last alpha byte is lacking.
        shortImage.pixels.pop_back();
        EXPECT_EQ(native::MakeDragIconSurface(shortImage, blend), nullptr);
    }
}

}  // namespace
