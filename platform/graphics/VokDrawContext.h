#pragma once

#include "native/window/PixelView.h"
#include "platform/VokRect.h"

#include <cstdint>
#include <memory>

class CVokBmp;
struct CVokBmpFontInfo;

// Draws on a device context: the pixels of a window's framebuffer during painting. Fills replace
// pixels there (source copy); shapes are not anti-aliased; bitmaps are copied, not blended.
// Colours are ARGB words with straight alpha. Angles are in radians.
class CVokDrawContext {
public:
    // A null device context gives a context that draws nothing.
    explicit CVokDrawContext(native::PixelView* deviceContext);
    CVokDrawContext(const CVokDrawContext&) = delete;
    CVokDrawContext& operator=(const CVokDrawContext&) = delete;
    virtual ~CVokDrawContext();

    virtual void MoveTo(int x, int y);
    virtual void MoveTo(float x, float y);
    virtual void LineTo(int x, int y);
    virtual void LineTo(float x, float y);
    virtual void ClearRect(const CVokRect& rect);
    virtual void ClearRect(int x, int y, int w, int h);
    virtual void ClearRect(float x, float y, float w, float h);
    virtual void FillRect(const CVokRect& rect);
    virtual void FillRect(int x, int y, int w, int h);
    virtual void FillRect(float x, float y, float w, float h);
    virtual void DrawRect(const CVokRect& rect);
    virtual void DrawRect(int x, int y, int w, int h);
    virtual void DrawRect(float x, float y, float w, float h);
    virtual void FillCircle(float cx, float cy, float r);
    virtual void DrawCircle(float cx, float cy, float r);
    virtual void FillPieCcw(float cx, float cy, float r, float start, float sweep);
    virtual void FillPie(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void DrawArcCcw(float cx, float cy, float r, float start, float sweep);
    virtual void DrawArc(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void ClearPieCcw(float cx, float cy, float r, float start, float sweep);
    virtual void ClearPie(float cx, float cy, float r, float start, float end, bool clockwise);
    virtual void DrawBitmap(const CVokRect& rect, CVokBmp* bitmap, int sx, int sy);
    virtual void DrawBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy);
    virtual void DrawBitmapOpacity(const CVokRect& rect, CVokBmp* bitmap, float opacity, int sx, int sy);
    virtual void DrawBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float opacity, int sx, int sy);
    // Nothing on a device context.
    virtual void Lighten(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy);
    virtual void EraseRect(float x, float y, float w, float h);
    virtual void FillRectangle(float x, float y, float w, float h);
    virtual void BlitBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy);
    // On a device context the opacity is ignored.
    virtual void BlitBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float opacity, int sx, int sy);

    void SetFillColor(uint32_t argb) { m_fillColor = argb; }
    void SetPenColor(uint32_t argb) { m_penColor = argb; }
    void SetPenWidth(float width) { m_penWidth = width; }
    uint32_t GetFillColor() const { return m_fillColor; }
    uint32_t GetPenColor() const { return m_penColor; }
    float GetPenWidth() const { return m_penWidth; }

    // Proportional text: each character's glyph cell tinted with the colour (its alpha scales
    // the glyph's), drawn at most maximumWidth pixels wide in all. Codes of 128 and above have
    // no glyph and take no room.
    void DrawFontText(int x, int y, const char* text, int maximumWidth, const CVokBmpFontInfo* font, uint32_t colour);
    // Fixed cells, untinted, up to length characters or the first zero. A cell width of 0 means
    // the strip's width, a cell height of 0 the strip's height / 128. Codes of 128 and above
    // have no glyph and take no cell.
    void DrawFixedFontText(int x, int y, const char* text, int length, CVokBmp* strip, int cellWidth, int cellHeight);

protected:
    // A context whose pixels a derived class supplies.
    CVokDrawContext(bool antialias, bool sourceCopy);

    // The pixels that shapes are drawn into, valid until EndShapeTarget; false when none.
    virtual bool BeginShapeTarget(native::PixelView& view);
    virtual void EndShapeTarget();

    void SetSmoothingHighQuality() { m_antialias = true; }

private:
    enum class ShapeKind { kFill, kStroke, kClear };
    template <typename Path>
    void DrawShape(ShapeKind kind, uint32_t colour, const Path& path);
    void PieShape(ShapeKind kind, uint32_t colour, float left, float top, float side, float startDegrees,
                  float sweepDegrees, bool withCentre);

    native::PixelView* m_deviceContext = nullptr;
    bool m_antialias = false;
    bool m_sourceCopy = true;
    float m_currentX = 0.0f;
    float m_currentY = 0.0f;
    uint32_t m_fillColor = 0;
    uint32_t m_penColor = 0;
    float m_penWidth = 1.0f;
    std::unique_ptr<CVokBmp> m_glyphScratch;
};
