#pragma once

#include "platform/graphics/VokDrawContext.h"

#include <memory>

// Draws into a bitmap of its own: every layer owns one. Shapes are anti-aliased and blend
// source-over; bitmaps blend with the exact straight-alpha integer formula of the compositing
// kernels (see VokPixelBlend.h).
class CVokOffscreenContext : public CVokDrawContext {
public:
    // A size of 0 or a failed allocation gives a context without bitmap, which draws nothing.
    CVokOffscreenContext(int width, int height);
    ~CVokOffscreenContext() override;

    void Lighten(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy) override;
    // Sets the covered pixels to transparent black, clipped to the bitmap.
    void EraseRect(float x, float y, float w, float h) override;
    void BlitBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy) override;
    void BlitBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float opacity, int sx, int sy) override;

    // Moves the pixels of the rectangle by (dx, dy) within the bitmap; uncovered pixels keep
    // their values.
    void ScrollRect(const CVokRect& rect, int dx, int dy);
    // Has the target draw this context's bitmap (a blend on an offscreen target, a copy on a
    // device context).
    void DrawTo(CVokDrawContext* target, int x, int y, int w, int h, int sx, int sy);
    void DrawAllTo(CVokDrawContext* target);
    // A new, cleared bitmap of the new size; false when it cannot be made.
    bool Resize(int width, int height);

    CVokBmp* GetBitmap() const { return m_bitmap.get(); }
    bool OwnsBitmap() const { return m_ownsBitmap; }
    int GetWidth() const;
    int GetHeight() const;

protected:
    bool BeginShapeTarget(native::PixelView& view) override;
    void EndShapeTarget() override;

private:
    enum class Blend { kAlpha, kOpacity, kLighten };
    void Composite(Blend blend, int x, int y, int w, int h, CVokBmp* source, float opacity, int sx, int sy);

    std::unique_ptr<CVokBmp> m_bitmap;
    bool m_ownsBitmap = false;
};
