/*
 * Turns a straight-alpha BGRA drag image into a premultiplied cairo surface. Each pixel first gets
 * its icon alpha from the colour key and the blend mode, then its colour channels are scaled by
 * that alpha and packed into one word.
 */
#include "native/dragdrop/DragIcon.h"

#include <cstddef>

namespace native {

namespace {

struct Straight {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
};

bool IsColourKey(const Straight& pixel)
{
    // Packed as 0xRRGGBB to match the key; alpha is left out, so a key-coloured pixel counts
    // whatever its alpha.
    const uint32_t rgb = (uint32_t{pixel.red} << 16) | (uint32_t{pixel.green} << 8) | pixel.blue;
    return rgb == kDragImageColourKey;
}

// The alpha the icon gives a pixel at (x, y).
unsigned IconAlpha(const Straight& pixel, int x, int y, DragIconBlend blend)
{
    if (IsColourKey(pixel)) return 0;
    // Halves with rounding: 255 gives 32767 / 255 = 128, and 100 gives 12927 / 255 = 50.
    if (blend == DragIconBlend::kTranslucent) return (pixel.alpha * 128u + 127u) / 255u;
    const bool shown = ((x + y) & 1) == 0 && pixel.alpha >= 128;
    return shown ? 255u : 0u;
}

uint8_t Premultiplied(uint8_t channel, unsigned alpha)
{
    // The result never exceeds alpha, as premultiplied data requires: 200 at alpha 128 gives 25727
    // / 255 = 100.
    return static_cast<uint8_t>((channel * alpha + 127u) / 255u);
}

}  // namespace

CairoSurface MakeDragIconSurface(const DragImage& image, DragIconBlend blend)
{
    const size_t width = image.width > 0 ? static_cast<size_t>(image.width) : 0;
    const size_t height = image.height > 0 ? static_cast<size_t>(image.height) : 0;
    // Dividing avoids an overflow in width * height * 4, and the zero tests must come first. A 10
    // by 10 image with 399 bytes gives 99 pixels, 9 full rows, and is refused.
    if (width == 0 || height == 0 || image.pixels.size() / 4 / width < height) return nullptr;
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(surface.get());
    unsigned char* rows = cairo_image_surface_get_data(surface.get());
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface.get()));
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* from = image.pixels.data() + y * width * 4;
        // cairo's ARGB32 pixel is one native-endian 32-bit word, alpha in its top byte.
        auto* to = reinterpret_cast<uint32_t*>(rows + y * stride);
        for (size_t x = 0; x < width; ++x, from += 4) {
            const Straight pixel{from[0], from[1], from[2], from[3]};
            const unsigned alpha = IconAlpha(pixel, static_cast<int>(x), static_cast<int>(y), blend);
            to[x] = (uint32_t{alpha} << 24) | (uint32_t{Premultiplied(pixel.red, alpha)} << 16) |
                    (uint32_t{Premultiplied(pixel.green, alpha)} << 8) | Premultiplied(pixel.blue, alpha);
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace native
