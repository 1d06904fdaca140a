/*
 * Creates the cairo surface and context of an image, reads its pixels back and paints other
 * canvases into it. Both readers flush the surface first and pass pixels through StraightPixel,
 * which undoes the premultiplied alpha. The painters work under a SavedState, so their source and
 * clip do not reach later drawing.
 */
#include "tools/skingen/Canvas.h"

#include <stdexcept>

namespace skingen {

Canvas::Canvas(int width, int height)
    : m_width(width),
      m_height(height),
      m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height))
{
    // cairo reports failure through an object's status and not by a null pointer, so both objects
    // are checked before use.
    if (cairo_surface_status(m_surface.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a surface");
    m_context.reset(cairo_create(m_surface.get()));
    if (cairo_status(m_context.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create a context");
}

namespace {

// cairo keeps each pixel as one native-endian 32-bit value 0xAARRGGBB, premultiplied.
std::array<uint8_t, 4> StraightPixel(const unsigned char* p)
{
    const uint32_t argb = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                          static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    const uint32_t a = argb >> 24;
    // A transparent pixel holds no colour to recover, and the division below needs a nonzero
    // alpha.
    if (a == 0) return {0, 0, 0, 0};
    // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    auto unpremultiply = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
    return {unpremultiply((argb >> 16) & 0xFF), unpremultiply((argb >> 8) & 0xFF), unpremultiply(argb & 0xFF),
            static_cast<uint8_t>(a)};
}

}  // namespace

// The position is not checked; x and y must lie inside the image.
std::array<uint8_t, 4> Canvas::Pixel(int x, int y) const
{
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    return StraightPixel(data + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * 4);
}

std::vector<uint8_t> Canvas::ToRgba() const
{
    cairo_surface_flush(m_surface.get());
    const unsigned char* data = cairo_image_surface_get_data(m_surface.get());
    const int stride = cairo_image_surface_get_stride(m_surface.get());
    std::vector<uint8_t> rgba;
    rgba.reserve(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    for (int y = 0; y < m_height; ++y) {
        // Rows are found by the stride cairo reports, not by the width.
        const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
        for (int x = 0; x < m_width; ++x) {
            const auto pixel = StraightPixel(row + static_cast<ptrdiff_t>(x) * 4);
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    }
    return rgba;
}

void Canvas::Paint(const Canvas& source, int x, int y, double alpha)
{
    SavedState saved(Context());
    cairo_set_source_surface(Context(), source.Surface(), x, y);
    cairo_paint_with_alpha(Context(), alpha);
}

void Canvas::PaintPart(const Canvas& source, int sx, int sy, int w, int h, int x, int y)
{
    SavedState saved(Context());
    cairo_rectangle(Context(), x, y, w, h);
    cairo_clip(Context());
    // Shifts the source so that its point (sx, sy) lands on (x, y): with sx 10 and x 50 its left
    // edge goes to 40. The clip hides the rest.
    cairo_set_source_surface(Context(), source.Surface(), x - sx, y - sy);
    cairo_paint(Context());
}

void SetColour(cairo_t* context, const Colour& colour)
{
    cairo_set_source_rgba(context, colour.r, colour.g, colour.b, colour.a);
}

}  // namespace skingen
