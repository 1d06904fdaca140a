/*
 * Draws a vector path into a pixel view by letting cairo render it as an 8-bit coverage mask and
 * then applying the colour pixel by pixel. The path is traced twice, first to measure its extent
 * and then into a mask of just that area, so the path callback must produce the same path each
 * time. The mask decides which pixels change, and the rule decides how: blended by coverage,
 * overwritten or cleared.
 */
#include "platform/graphics/VokShapeRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// Used for measuring and for drawing alike, because width, caps and joins affect the stroke
// extents; different settings could make the mask too small.
void Trace(cairo_t* cr, const CVokShapeRaster::PathBuilder& path, float lineWidth, bool antialias)
{
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_new_path(cr);
    path(cr);
}

void ApplyOver(uint8_t* p, uint32_t argb, uint32_t coverage)
{
    const float sa = static_cast<float>(argb >> 24) * static_cast<float>(coverage) / (255.0f * 255.0f);
    // Returning here also keeps outA above 0 for the division below.
    if (sa <= 0.0f) return;
    const float da = p[3] / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    const float channels[3] = {static_cast<float>(argb & 0xFF), static_cast<float>((argb >> 8) & 0xFF),
                               static_cast<float>((argb >> 16) & 0xFF)};
    for (int c = 0; c < 3; ++c) {
        // Straight-alpha source-over: each colour is weighted by its alpha, then divided by the
        // resulting alpha. Opaque red at coverage 128 on a transparent pixel stays red 255 with
        // alpha 128; on opaque black it becomes red 128 with alpha 255.
        const float value = (channels[c] * sa + p[c] * da * (1.0f - sa)) / outA;
        p[c] = static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    p[3] = static_cast<uint8_t>(std::clamp(std::lround(outA * 255.0f), 0L, 255L));
}

}  // namespace

void CVokShapeRaster::Draw(const native::PixelView& target, const PathBuilder& path, Paint paint, float lineWidth,
                           bool antialias, Rule rule, uint32_t argb)
{
    if (!target.IsValid() || !path) return;
    // Written as a negation so that a NaN width is turned away too.
    if (paint == Paint::kStroke && !(lineWidth > 0.0f)) return;

    // Find the shape's extent first, so that the mask covers only the pixels it can touch.
    SurfacePtr probe(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1));
    // One pixel is enough, since cairo's extents ignore the surface size.
    ContextPtr probeContext(cairo_create(probe.get()));
    cairo_translate(probeContext.get(), 0.5, 0.5);
    Trace(probeContext.get(), path, lineWidth, antialias);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (paint == Paint::kFill) cairo_fill_extents(probeContext.get(), &x1, &y1, &x2, &y2);
    else cairo_stroke_extents(probeContext.get(), &x1, &y1, &x2, &y2);
    if (!(x2 > x1) || !(y2 > y1)) return;
    // Extents come back without the half-pixel translation, so the extra pixel on each side makes
    // room for it. A shape from 10 to 20 covers 10.5 to 20.5 and gets columns 9 to 20. Clipping in
    // double keeps huge coordinates from overflowing the int conversions.
    const double left = std::max(0.0, std::floor(x1) - 1);
    const double top = std::max(0.0, std::floor(y1) - 1);
    const double right = std::min(static_cast<double>(target.width), std::ceil(x2) + 1);
    const double bottom = std::min(static_cast<double>(target.height), std::ceil(y2) + 1);
    if (right <= left || bottom <= top) return;
    const int ox = static_cast<int>(left);
    const int oy = static_cast<int>(top);
    const int w = static_cast<int>(right) - ox;
    const int h = static_cast<int>(bottom) - oy;

    SurfacePtr mask(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
    // Cairo reports a failed creation through the status of a non-null surface, so a pointer test
    // would not notice it.
    if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS) return;
    ContextPtr cr(cairo_create(mask.get()));
    // Moves target pixel (ox, oy) to mask pixel (0, 0) and keeps the half-pixel shift used when
    // measuring.
    cairo_translate(cr.get(), 0.5 - ox, 0.5 - oy);
    Trace(cr.get(), path, lineWidth, antialias);
    if (paint == Paint::kFill) cairo_fill(cr.get());
    else cairo_stroke(cr.get());
    cairo_surface_flush(mask.get());

    const uint8_t* coverage = cairo_image_surface_get_data(mask.get());
    // Mask rows can be padded, so the stride may exceed w.
    const int maskStride = cairo_image_surface_get_stride(mask.get());
    for (int y = 0; y < h; ++y) {
        uint8_t* row = target.Row(oy + y) + static_cast<size_t>(ox) * 4;
        const uint8_t* cov = coverage + static_cast<size_t>(y) * maskStride;
        for (int x = 0; x < w; ++x, row += 4) {
            const uint32_t c = cov[x];
            if (c == 0) continue;
            switch (rule) {
            case Rule::kOver: ApplyOver(row, argb, c); break;
            // Coverage does not scale the copy or the clear: a pixel with coverage 1 is replaced
            // as fully as one with 255.
            case Rule::kCopy:
                row[0] = static_cast<uint8_t>(argb);
                row[1] = static_cast<uint8_t>(argb >> 8);
                row[2] = static_cast<uint8_t>(argb >> 16);
                row[3] = static_cast<uint8_t>(argb >> 24);
                break;
            case Rule::kClear: row[0] = row[1] = row[2] = row[3] = 0; break;
            }
        }
    }
}
