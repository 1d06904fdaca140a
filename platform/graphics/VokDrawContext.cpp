/*
 * Draws lines, rectangles, pies, bitmaps and bitmap-font text into a pixel view. Shape methods
 * describe their outline as a small cairo path function and pass it to DrawShape, which obtains
 * the target, picks the compositing rule from the context's state and hands everything to the
 * rasteriser. Bitmaps take a separate path that copies pixels directly, and text is drawn as a
 * series of such bitmap copies. Pen, fill colour, smoothing and copy mode are shared state, read
 * at the moment of each draw. Without a valid device context the shapes and bitmap copies here
 * leave quietly.
 */
#include "platform/graphics/VokDrawContext.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokShapeRaster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Degrees per radian as the single-precision value the angles are converted with.
constexpr float kDegreesPerRadian = 57.2957763671875f;
// One turn in radians. Multiplied by kDegreesPerRadian it rounds to exactly 360 in single
// precision, which is what sends circles into the full-turn branch of PieShape.
constexpr float kFullTurn = 6.2831855f;

}  // namespace

// The pointer is kept and read again at each draw, so the view must outlive this context or at
// least its last draw.
CVokDrawContext::CVokDrawContext(native::PixelView* deviceContext)
    : m_deviceContext(deviceContext), m_antialias(false), m_sourceCopy(true)
{
}

CVokDrawContext::CVokDrawContext(bool antialias, bool sourceCopy) : m_antialias(antialias), m_sourceCopy(sourceCopy)
{
}

CVokDrawContext::~CVokDrawContext() = default;

// A false result makes DrawShape return before drawing, and EndShapeTarget is then not called.
bool CVokDrawContext::BeginShapeTarget(native::PixelView& view)
{
    if (m_deviceContext == nullptr || !m_deviceContext->IsValid()) return false;
    view = *m_deviceContext;
    return true;
}

void CVokDrawContext::EndShapeTarget() {}

// The path is a callable that adds its outline to the cairo context it is given; colour, pen width
// and rule are supplied here, so the path functions only build geometry.
template <typename Path>
void CVokDrawContext::DrawShape(ShapeKind kind, uint32_t colour, const Path& path)
{
    native::PixelView view;
    if (!BeginShapeTarget(view)) return;
    using Rule = CVokShapeRaster::Rule;
    // Clearing takes precedence over the copy mode; m_sourceCopy decides only between the rules
    // for fills and strokes.
    const Rule rule = kind == ShapeKind::kClear ? Rule::kClear : m_sourceCopy ? Rule::kCopy : Rule::kOver;
    const auto paint = kind == ShapeKind::kStroke ? CVokShapeRaster::Paint::kStroke : CVokShapeRaster::Paint::kFill;
    // Clearing works through a clip, which is never anti-aliased.
    const bool antialias = kind != ShapeKind::kClear && m_antialias;
    CVokShapeRaster::Draw(view, path, paint, m_penWidth, antialias, rule, colour);
    EndShapeTarget();
}

void CVokDrawContext::MoveTo(int x, int y)
{
    MoveTo(static_cast<float>(x), static_cast<float>(y));
}

// Only records the start of the next line; nothing is drawn.
void CVokDrawContext::MoveTo(float x, float y)
{
    m_currentX = x;
    m_currentY = y;
}

void CVokDrawContext::LineTo(int x, int y)
{
    LineTo(static_cast<float>(x), static_cast<float>(y));
}

// Strokes from the current position and then moves it to the end point, so successive calls chain.
// Each segment is a stroke of its own, not part of one joined path. The position moves even when
// there was no target to draw on.
void CVokDrawContext::LineTo(float x, float y)
{
    const float fromX = m_currentX;
    const float fromY = m_currentY;
    DrawShape(ShapeKind::kStroke, m_penColor, [=](cairo_t* cr) {
        cairo_move_to(cr, fromX, fromY);
        cairo_line_to(cr, x, y);
    });
    m_currentX = x;
    m_currentY = y;
}

void CVokDrawContext::ClearRect(const CVokRect& rect)
{
    ClearRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void CVokDrawContext::ClearRect(int x, int y, int w, int h)
{
    ClearRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CVokDrawContext::ClearRect(float x, float y, float w, float h)
{
    EraseRect(x, y, w, h);
}

void CVokDrawContext::FillRect(const CVokRect& rect)
{
    FillRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void CVokDrawContext::FillRect(int x, int y, int w, int h)
{
    FillRectangle(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

void CVokDrawContext::FillRect(float x, float y, float w, float h)
{
    FillRectangle(x, y, w, h);
}

void CVokDrawContext::DrawRect(const CVokRect& rect)
{
    DrawRect(rect.left, rect.top, rect.Width(), rect.Height());
}

void CVokDrawContext::DrawRect(int x, int y, int w, int h)
{
    DrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

// For x = 5 and w = 10 the path runs from 5 to 14, the first and last of the ten columns; without
// the - 1 it would reach column 15.
void CVokDrawContext::DrawRect(float x, float y, float w, float h)
{
    // The outline lies inside the w by h pixels.
    DrawShape(ShapeKind::kStroke, m_penColor, [=](cairo_t* cr) { cairo_rectangle(cr, x, y, w - 1, h - 1); });
}

// For x = 2 and w = 3 the path runs from 1.5 to 4.5, which spans the columns centred on 2, 3 and
// 4.
void CVokDrawContext::FillRectangle(float x, float y, float w, float h)
{
    // Shifted by half a pixel so that integer coordinates cover whole pixels.
    DrawShape(ShapeKind::kFill, m_fillColor, [=](cairo_t* cr) { cairo_rectangle(cr, x - 0.5, y - 0.5, w, h); });
}

void CVokDrawContext::EraseRect(float x, float y, float w, float h)
{
    // On a device context erasing paints opaque white, without the half-pixel shift.
    const bool antialias = m_antialias;
    const bool sourceCopy = m_sourceCopy;
    // DrawShape reads these two members, so they are changed for this one call and put back
    // afterwards; the caller's smoothing and copy mode survive an erase.
    m_antialias = false;
    m_sourceCopy = true;
    DrawShape(ShapeKind::kFill, 0xFFFFFFFFu, [=](cairo_t* cr) { cairo_rectangle(cr, x, y, w, h); });
    m_antialias = antialias;
    m_sourceCopy = sourceCopy;
}

// Builds a pie or arc of the circle inscribed in the square at (left, top). Angles are in degrees,
// from the positive x axis towards positive y, and a negative sweep runs the other way. withCentre
// closes the outline through the centre, as fills and clears need; strokes leave it out and get
// the bare arc.
void CVokDrawContext::PieShape(ShapeKind kind, uint32_t colour, float left, float top, float side,
                               float startDegrees, float sweepDegrees, bool withCentre)
{
    const double radius = side / 2.0;
    const double cx = left + radius;
    const double cy = top + radius;
    const double start = startDegrees * std::numbers::pi / 180.0;
    const double sweep = sweepDegrees * std::numbers::pi / 180.0;
    DrawShape(kind, colour, [=](cairo_t* cr) {
        // A full turn ignores the start angle and the centre, so no radius line becomes part of
        // the outline. The return leaves only the path function.
        if (std::fabs(sweepDegrees) >= 360.0f) {
            cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
            cairo_close_path(cr);
            return;
        }
        // cairo joins an existing current point to the start of the arc with a line, so this move
        // produces the first radius and closing the path produces the second.
        if (withCentre) cairo_move_to(cr, cx, cy);
        // cairo_arc raises an end angle below the start by whole turns, so a sweep of -90 would
        // come out as 270 degrees; cairo_arc_negative keeps the direction.
        if (sweep >= 0) cairo_arc(cr, cx, cy, radius, start, start + sweep);
        else cairo_arc_negative(cr, cx, cy, radius, start, start + sweep);
        if (withCentre) cairo_close_path(cr);
    });
}

namespace {

struct PieGeometry {
    float left;
    float top;
    float side;
    float start;
    float sweep;
};

// Converts radians to PieShape's terms. From 0 to a quarter turn gives a sweep of 90 when
// clockwise and -90 otherwise; the start stays the same. With r = 10 the side is 21, so the radius
// becomes 10.5 and the centre lies half a pixel right of and below (cx, cy).
PieGeometry StartEndGeometry(float cx, float cy, float r, float start, float end, bool clockwise)
{
    float sweep = (end - start) * kDegreesPerRadian;
    if (!clockwise) sweep = -sweep;
    return {cx - r, cy - r, 2 * r + 1, start * kDegreesPerRadian, sweep};
}

// Here the start angle is measured the opposite way round: a quarter turn becomes 360 - 90 = 270
// degrees, straight up. It is brought into the range from 0 up to 360, while the sweep keeps its
// sign. The extra half pixel taken off left and top puts the centre exactly on (cx, cy), unlike
// StartEndGeometry.
PieGeometry CounterClockwiseGeometry(float cx, float cy, float r, float start, float sweep)
{
    float startDegrees = 360.0f - start * kDegreesPerRadian;
    while (startDegrees < 0.0f) startDegrees += 360.0f;
    while (startDegrees >= 360.0f) startDegrees -= 360.0f;
    return {cx - r - 0.5f, cy - r - 0.5f, 2 * r + 1, startDegrees, sweep * kDegreesPerRadian};
}

// One NaN or infinity among the arguments drops the whole shape before any geometry is computed.
// An infinite start angle, for instance, would stay infinite however often 360 was subtracted from
// it.
bool Finite(float a, float b, float c, float d, float e)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e);
}

}  // namespace

void CVokDrawContext::FillCircle(float cx, float cy, float r)
{
    // The false direction yields a sweep of -360; PieShape tests the absolute value, so this is
    // still a whole circle.
    FillPie(cx, cy, r, 0.0f, kFullTurn, false);
}

void CVokDrawContext::DrawCircle(float cx, float cy, float r)
{
    DrawArc(cx, cy, r, 0.0f, kFullTurn, false);
}

void CVokDrawContext::FillPie(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!Finite(cx, cy, r, start, end)) return;
    const PieGeometry g = StartEndGeometry(cx, cy, r, start, end, clockwise);
    PieShape(ShapeKind::kFill, m_fillColor, g.left, g.top, g.side, g.start, g.sweep, true);
}

void CVokDrawContext::DrawArc(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!Finite(cx, cy, r, start, end)) return;
    const PieGeometry g = StartEndGeometry(cx, cy, r, start, end, clockwise);
    PieShape(ShapeKind::kStroke, m_penColor, g.left, g.top, g.side, g.start, g.sweep, false);
}

void CVokDrawContext::ClearPie(float cx, float cy, float r, float start, float end, bool clockwise)
{
    if (!Finite(cx, cy, r, start, end)) return;
    const PieGeometry g = StartEndGeometry(cx, cy, r, start, end, clockwise);
    // The colour is 0 because the clear rule, not a paint colour, decides the result.
    PieShape(ShapeKind::kClear, 0, g.left, g.top, g.side, g.start, g.sweep, true);
}

void CVokDrawContext::FillPieCcw(float cx, float cy, float r, float start, float sweep)
{
    if (!Finite(cx, cy, r, start, sweep)) return;
    const PieGeometry g = CounterClockwiseGeometry(cx, cy, r, start, sweep);
    PieShape(ShapeKind::kFill, m_fillColor, g.left, g.top, g.side, g.start, g.sweep, true);
}

void CVokDrawContext::DrawArcCcw(float cx, float cy, float r, float start, float sweep)
{
    if (!Finite(cx, cy, r, start, sweep)) return;
    const PieGeometry g = CounterClockwiseGeometry(cx, cy, r, start, sweep);
    PieShape(ShapeKind::kStroke, m_penColor, g.left, g.top, g.side, g.start, g.sweep, false);
}

void CVokDrawContext::ClearPieCcw(float cx, float cy, float r, float start, float sweep)
{
    // Checked before the smoothing changes, so a rejected call leaves the context as it was. The
    // clear itself is still drawn without anti-aliasing, since DrawShape turns that off for this
    // kind.
    if (!Finite(cx, cy, r, start, sweep)) return;
    // Switches the context to high-quality smoothing, which stays set afterwards.
    SetSmoothingHighQuality();
    const PieGeometry g = CounterClockwiseGeometry(cx, cy, r, start, sweep);
    PieShape(ShapeKind::kClear, 0, g.left, g.top, g.side, g.start, g.sweep, true);
}

void CVokDrawContext::DrawBitmap(const CVokRect& rect, CVokBmp* bitmap, int sx, int sy)
{
    DrawBitmap(rect.left, rect.top, rect.Width(), rect.Height(), bitmap, sx, sy);
}

void CVokDrawContext::DrawBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy)
{
    BlitBitmap(x, y, w, h, bitmap, sx, sy);
}

void CVokDrawContext::DrawBitmapOpacity(const CVokRect& rect, CVokBmp* bitmap, float opacity, int sx, int sy)
{
    DrawBitmapOpacity(rect.left, rect.top, rect.Width(), rect.Height(), bitmap, opacity, sx, sy);
}

void CVokDrawContext::DrawBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float opacity, int sx, int sy)
{
    BlitBitmapOpacity(x, y, w, h, bitmap, opacity, sx, sy);
}

void CVokDrawContext::Lighten(int, int, int, int, CVokBmp*, int, int) {}

// Replaces all four bytes of each target pixel, alpha included, with no blending and no scaling.
void CVokDrawContext::BlitBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy)
{
    if (m_deviceContext == nullptr || !m_deviceContext->IsValid() || bitmap == nullptr || bitmap->IsEmpty()) return;
    // A copy of the part of the bitmap from (sx, sy), cut to what the bitmap holds from there;
    // the part outside the bitmap (negative sx or sy) copies as transparent black.
    const int64_t width = std::min<int64_t>(w, int64_t{bitmap->GetWidth()} - sx);
    // A bitmap 20 high with sy = 15 and h = 10 leaves 5 rows. If sy is past the bottom the result
    // is zero or negative and the loops do not run.
    const int64_t height = std::min<int64_t>(h, int64_t{bitmap->GetHeight()} - sy);
    const native::PixelView& dc = *m_deviceContext;
    const uint8_t* pixels = bitmap->Lock();
    if (pixels == nullptr) return;
    // The loop bounds clip to the target, in 64 bits so that sums and negations of extreme
    // coordinates cannot overflow. With x = -3 and a width of 10, i runs from 3 to 9 and fills
    // target columns 0 to 6.
    const int64_t fromX = std::max<int64_t>(0, -int64_t{x});
    const int64_t fromY = std::max<int64_t>(0, -int64_t{y});
    const int64_t toX = std::min<int64_t>(width, int64_t{dc.width} - x);
    const int64_t toY = std::min<int64_t>(height, int64_t{dc.height} - y);
    for (int64_t j = fromY; j < toY; ++j) {
        uint8_t* target = dc.Row(static_cast<int32_t>(y + j));
        const int64_t sourceY = sy + j;
        for (int64_t i = fromX; i < toX; ++i) {
            uint8_t* p = target + (x + i) * 4;
            const int64_t sourceX = sx + i;
            if (sourceX < 0 || sourceY < 0) {
                std::memset(p, 0, 4);
            } else {
                // Source rows are packed width x 4 bytes apart. The upper bounds were already cut
                // to the bitmap, so only negative source positions need the test above.
                std::memcpy(p, pixels + (sourceY * bitmap->GetWidth() + sourceX) * 4, 4);
            }
        }
    }
    bitmap->Unlock();
}

void CVokDrawContext::BlitBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float, int sx, int sy)
{
    BlitBitmap(x, y, w, h, bitmap, sx, sy);
}

// Tints one glyph cell at a time into a scratch bitmap and draws that, cutting the text off at
// maximumWidth pixels. Codes without a cell are skipped and take no space, which agrees with
// VokGetTextWidth.
void CVokDrawContext::DrawFontText(int x, int y, const char* text, int maximumWidth, const CVokBmpFontInfo* font,
                                   uint32_t colour)
{
    if (text == nullptr || font == nullptr || font->bitmap == nullptr || font->bitmap->IsEmpty()) return;
    CVokBmp* strip = font->bitmap;
    const int cellHeight = font->cellHeight;
    if (cellHeight <= 0) return;
    if (m_glyphScratch == nullptr) m_glyphScratch = std::make_unique<CVokBmp>();
    CVokBmp& cell = *m_glyphScratch;
    // The scratch cell is kept between calls and remade only when a font with another cell size is
    // used.
    if (cell.GetWidth() != strip->GetWidth() || cell.GetHeight() != cellHeight) {
        if (!cell.Recreate(strip->GetWidth(), cellHeight)) return;
    }
    int remaining = maximumWidth;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        const unsigned char code = *p;
        if (!VokHasGlyph(code)) continue;
        // The last glyph may be cut. In the 12-pixel font with maximumWidth 10, "AB" draws A in
        // full at 8 pixels and then only 2 of B's 7.
        const int w = std::min(font->width[code], remaining);
        if (w > 0) {
            // Cells are stacked by code, so with a height of 12 the letter A, code 65, starts at
            // row 780. The whole cell is overwritten, leaving nothing of the previous glyph.
            cell.TintFrom(colour, *strip, 0, code * cellHeight);
            DrawBitmap(x, y, w, cellHeight, &cell, 0, 0);
        }
        x += font->advance[code];
        remaining -= font->advance[code];
        if (remaining <= 0) break;
    }
}

// Draws straight from the strip in its own colours, with every cell equally wide. Drawing stops at
// length characters or at the terminating zero, whichever comes first.
void CVokDrawContext::DrawFixedFontText(int x, int y, const char* text, int length, CVokBmp* strip, int cellWidth,
                                        int cellHeight)
{
    if (text == nullptr || strip == nullptr || strip->IsEmpty()) return;
    if (cellWidth == 0) cellWidth = strip->GetWidth();
    // A zero size means it is taken from the strip: a height of 1536 gives 1536 / 128 = 12. A
    // strip under 128 rows gives 0 and is turned away by the next check.
    if (cellHeight == 0) cellHeight = strip->GetHeight() / CVokBmpFontInfo::kGlyphCount;
    if (cellWidth <= 0 || cellHeight <= 0) return;
    for (int i = 0; i < length && text[i] != 0; ++i) {
        const unsigned char code = static_cast<unsigned char>(text[i]);
        if (!VokHasGlyph(code)) continue;
        DrawBitmap(x, y, cellWidth, cellHeight, strip, 0, code * cellHeight);
        x += cellWidth;
    }
}
