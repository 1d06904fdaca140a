/*
 * Keeps the pixels of an offscreen layer in one bitmap and works on them under a lock. The blits
 * and Lighten end in Composite, which clips target and source together and hands whole rows to the
 * kernels of VokPixelBlend, while EraseRect and ScrollRect write the bytes directly. Shapes come
 * in through BeginShapeTarget and EndShapeTarget, which hold the lock between them. A null
 * m_bitmap stands for a context without pixels, so the drawing paths test it first.
 */
#include "platform/graphics/VokOffscreenContext.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokPixelBlend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Truncates toward zero as a float-to-int conversion does, kept within the int range.
int TruncateToInt(float value)
{
    // Converting NaN or an infinity to int is undefined, so they become 0; an infinite width
    // therefore erases nothing.
    if (!std::isfinite(value)) return 0;
    // 1e9 is exact as a float and fits an int, whereas the int maximum itself would round up to
    // 2147483648 and no longer fit.
    constexpr float kLimit = 1.0e9f;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

CVokOffscreenContext::CVokOffscreenContext(int width, int height) : CVokDrawContext(true, false)
{
    // The member is set only after Create has succeeded, so a non-null m_bitmap means that there
    // is a bitmap to draw on.
    auto bitmap = std::make_unique<CVokBmp>();
    if (bitmap->Create(width, height)) {
        m_bitmap = std::move(bitmap);
        m_ownsBitmap = true;
    }
}

// Defined here because the header only declares CVokBmp, and destroying the unique_ptr needs the
// complete type.
CVokOffscreenContext::~CVokOffscreenContext() = default;

int CVokOffscreenContext::GetWidth() const
{
    return m_bitmap != nullptr ? m_bitmap->GetWidth() : 0;
}

int CVokOffscreenContext::GetHeight() const
{
    return m_bitmap != nullptr ? m_bitmap->GetHeight() : 0;
}

bool CVokOffscreenContext::BeginShapeTarget(native::PixelView& view)
{
    if (m_bitmap == nullptr) return false;
    // On success the lock stays held until EndShapeTarget. The bitmap must not be replaced by
    // Resize in between, or the unlock would go to the new one.
    uint8_t* pixels = m_bitmap->Lock();
    if (pixels == nullptr) return false;
    view = {pixels, m_bitmap->GetWidth(), m_bitmap->GetHeight(), m_bitmap->GetStride()};
    return true;
}

void CVokOffscreenContext::EndShapeTarget()
{
    if (m_bitmap != nullptr) m_bitmap->Unlock();
}

bool CVokOffscreenContext::Resize(int width, int height)
{
    // The new bitmap is made before the old one goes, so a failure leaves size and pixels as they
    // were. On success the old pixels are not carried over, and pointers taken earlier from
    // GetBitmap dangle.
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, height)) return false;
    m_bitmap = std::move(bitmap);
    m_ownsBitmap = true;
    return true;
}

void CVokOffscreenContext::EraseRect(float fx, float fy, float fw, float fh)
{
    if (m_bitmap == nullptr) return;
    // Position and size are truncated separately: x 10.9 with width 5.9 erases columns 10 to 14.
    // The 64-bit type keeps the later sums from overflowing.
    int64_t x = TruncateToInt(fx);
    int64_t y = TruncateToInt(fy);
    int64_t w = TruncateToInt(fw);
    int64_t h = TruncateToInt(fh);
    // The part outside the bitmap comes off the width: x -3 and width 10 become x 0 and width 7.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min<int64_t>(w, m_bitmap->GetWidth() - x);
    h = std::min<int64_t>(h, m_bitmap->GetHeight() - y);
    if (w <= 0 || h <= 0) return;
    uint8_t* pixels = m_bitmap->Lock();
    if (pixels == nullptr) return;
    const int32_t stride = m_bitmap->GetStride();
    for (int64_t row = y; row < y + h; ++row) {
        std::memset(pixels + row * stride + x * 4, 0, static_cast<size_t>(w) * 4);
    }
    m_bitmap->Unlock();
}

void CVokOffscreenContext::BlitBitmap(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy)
{
    Composite(Blend::kAlpha, x, y, w, h, bitmap, 1.0f, sx, sy);
}

void CVokOffscreenContext::BlitBitmapOpacity(int x, int y, int w, int h, CVokBmp* bitmap, float opacity, int sx,
                                             int sy)
{
    // An opacity of 1 gives the same pixels as BlitBitmap, since the scaled alpha is then the
    // source alpha itself.
    Composite(Blend::kOpacity, x, y, w, h, bitmap, opacity, sx, sy);
}

void CVokOffscreenContext::Lighten(int x, int y, int w, int h, CVokBmp* bitmap, int sx, int sy)
{
    Composite(Blend::kLighten, x, y, w, h, bitmap, 1.0f, sx, sy);
}

void CVokOffscreenContext::Composite(Blend blend, int ix, int iy, int iw, int ih, CVokBmp* source, float opacity,
                                     int isx, int isy)
{
    if (m_bitmap == nullptr || source == nullptr || source->IsEmpty()) return;
    // In 64 bits the negations and sums below stay exact even for the smallest int.
    int64_t x = ix, y = iy, w = iw, h = ih, sx = isx, sy = isy;
    // A negative target position moves the source start and shortens the size.
    if (x < 0) {
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    // A negative source position moves the target start and shortens the size.
    if (sx < 0) {
        // This has to follow the target step, which can leave sx negative: x -5, sx -8 and w 20
        // become sx -3 and w 15 there, then x 3, sx 0 and w 12 here. As x only grows now, it
        // cannot turn negative again.
        x -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min({w, m_bitmap->GetWidth() - x, source->GetWidth() - sx});
    h = std::min({h, m_bitmap->GetHeight() - y, source->GetHeight() - sy});
    if (w <= 0 || h <= 0) return;

    uint8_t* target = m_bitmap->Lock();
    // When a bitmap is drawn into itself this is a second lock on it, so each successful lock gets
    // its own unlock below.
    const uint8_t* pixels = source->Lock();
    if (target != nullptr && pixels != nullptr) {
        const int64_t targetStride = m_bitmap->GetStride();
        const int64_t sourceStride = source->GetStride();
        // Drawing the bitmap into itself reads each row from a copy, so that the rows already
        // written are not read again.
        std::vector<uint8_t> rowCopy;
        if (source == m_bitmap.get()) rowCopy.resize(static_cast<size_t>(w) * 4);
        // Moving down within one bitmap starts at the last row: y 2, sy 0 and h 4 fill rows 5, 4,
        // 3, 2 from 3, 2, 1, 0, so no row is read after being overwritten. The row copy covers
        // overlap inside a row, which the kernels do not allow.
        const bool bottomUp = source == m_bitmap.get() && y > sy;
        for (int64_t i = 0; i < h; ++i) {
            const int64_t row = bottomUp ? h - 1 - i : i;
            uint8_t* t = target + (y + row) * targetStride + x * 4;
            const uint8_t* s = pixels + (sy + row) * sourceStride + sx * 4;
            if (!rowCopy.empty()) {
                std::memcpy(rowCopy.data(), s, rowCopy.size());
                s = rowCopy.data();
            }
            const int32_t count = static_cast<int32_t>(w);
            switch (blend) {
            case Blend::kAlpha: VokBlendAlphaRow(t, s, count); break;
            case Blend::kOpacity: VokBlendOpacityRow(t, s, count, opacity); break;
            case Blend::kLighten: VokLightenRow(t, s, count); break;
            }
        }
    }
    if (pixels != nullptr) source->Unlock();
    if (target != nullptr) m_bitmap->Unlock();
}

void CVokOffscreenContext::ScrollRect(const CVokRect& rect, int dx, int dy)
{
    if (m_bitmap == nullptr) return;
    const int64_t width = m_bitmap->GetWidth();
    const int64_t height = m_bitmap->GetHeight();
    // The source clipped to the bitmap, then its moved image clipped again.
    const int64_t left = std::max<int64_t>(rect.left, 0);
    const int64_t top = std::max<int64_t>(rect.top, 0);
    const int64_t right = std::min<int64_t>(rect.right, width);
    const int64_t bottom = std::min<int64_t>(rect.bottom, height);
    if (right <= left || bottom <= top) return;
    // Clipping the moved image also bounds the reads, since a target row minus dy stays between
    // top and bottom. For a full rectangle of height 100 and dy 10, rows 99 down to 10 are filled
    // from 89 down to 0.
    const int64_t toLeft = std::max<int64_t>(left + dx, 0);
    const int64_t toTop = std::max<int64_t>(top + dy, 0);
    const int64_t toRight = std::min<int64_t>(right + dx, width);
    const int64_t toBottom = std::min<int64_t>(bottom + dy, height);
    if (toRight <= toLeft || toBottom <= toTop) return;
    uint8_t* pixels = m_bitmap->Lock();
    if (pixels == nullptr) return;
    const int64_t stride = m_bitmap->GetStride();
    const int64_t rows = toBottom - toTop;
    const size_t bytes = static_cast<size_t>(toRight - toLeft) * 4;
    // Rows run from the far side toward the near side so that overlapping parts are read
    // before they are overwritten; within a row memmove handles the overlap.
    for (int64_t i = 0; i < rows; ++i) {
        const int64_t row = dy > 0 ? toBottom - 1 - i : toTop + i;
        std::memmove(pixels + row * stride + toLeft * 4, pixels + (row - dy) * stride + (toLeft - dx) * 4, bytes);
    }
    m_bitmap->Unlock();
}

void CVokOffscreenContext::DrawTo(CVokDrawContext* target, int x, int y, int w, int h, int sx, int sy)
{
    if (target == nullptr || m_bitmap == nullptr) return;
    target->DrawBitmap(x, y, w, h, m_bitmap.get(), sx, sy);
}

void CVokOffscreenContext::DrawAllTo(CVokDrawContext* target)
{
    // Tested here as well as in DrawTo, because the size is read before that call.
    if (m_bitmap == nullptr) return;
    DrawTo(target, 0, 0, m_bitmap->GetWidth(), m_bitmap->GetHeight(), 0, 0);
}
