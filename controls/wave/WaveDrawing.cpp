#include "controls/wave/WaveDrawing.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The column bitmap's pixels written straight into a layer image, both locked for the whole
// strip. A column's pixel at row y takes the bitmap's pixel of row y - strip.top, as blending
// the column's 1-pixel slice would: an opaque pixel is copied (the blend gives exactly it), any
// other is blended with the compositing kernel.
class ColumnFill {
public:
    ColumnFill(CVokBmp& image, CVokBmp& column, int32_t stripTop)
        : m_image(image), m_column(column), m_target(image.Lock()), m_source(column.Lock()), m_stripTop(stripTop)
    {
    }
    ColumnFill(const ColumnFill&) = delete;
    ColumnFill& operator=(const ColumnFill&) = delete;
    ~ColumnFill()
    {
        if (m_source != nullptr) m_column.Unlock();
        if (m_target != nullptr) m_image.Unlock();
    }

    bool IsReady() const { return m_target != nullptr && m_source != nullptr; }

    // Rows y .. y + length - 1 of column x, clipped to the image and to the rows the bitmap has.
    void Fill(int32_t x, int32_t y, int32_t length) const
    {
        if (x < 0 || x >= m_image.GetWidth()) return;
        const int64_t from = std::max<int64_t>({y, 0, m_stripTop});
        const int64_t to = std::min<int64_t>({int64_t{y} + length, m_image.GetHeight(),
                                              int64_t{m_stripTop} + m_column.GetHeight()});
        if (from >= to) return;
        const int64_t targetStride = m_image.GetStride();
        const int64_t sourceStride = m_column.GetStride();
        uint8_t* target = m_target + from * targetStride + int64_t{x} * 4;
        const uint8_t* source = m_source + (from - m_stripTop) * sourceStride;
        for (int64_t row = from; row < to; ++row, target += targetStride, source += sourceStride) {
            if (source[3] == 255) {
                std::memcpy(target, source, 4);
            } else {
                VokBlendAlphaRow(target, source, 1);
            }
        }
    }

private:
    CVokBmp& m_image;
    CVokBmp& m_column;
    uint8_t* m_target;
    const uint8_t* m_source;
    int32_t m_stripTop;
};

// The layer image a context draws into, or null when it is not an offscreen context.
CVokBmp* LayerImage(CVokDrawContext* context)
{
    auto* offscreen = dynamic_cast<CVokOffscreenContext*>(context);
    CVokBmp* image = offscreen != nullptr ? offscreen->GetBitmap() : nullptr;
    return image != nullptr && !image->IsEmpty() ? image : nullptr;
}

}  // namespace

void WaveColumnSpan(const WaveExtent& extent, int32_t half, int32_t fullScale, int32_t& top, int32_t& bottom)
{
    top = static_cast<int32_t>(static_cast<int64_t>(half) * extent.max / fullScale);
    bottom = static_cast<int32_t>(static_cast<int64_t>(half) * extent.min / fullScale);
    if (top == bottom) top = bottom + 1;
}

void DrawWaveStrip(CVokDrawContext* context, const WaveStrip& strip, std::span<const WaveExtent> extents,
                   int32_t dataColumns, int32_t channel, int32_t channels)
{
    if (context == nullptr || strip.width <= 0 || strip.height <= 0) return;
    const int32_t half = strip.height / 2;
    const int32_t centre = strip.top + half;
    int32_t k = 0;
    // Lines are filled as one-pixel columns and rows, so the view stays crisp and exact.
    context->SetFillColor(strip.colour);
    if (strip.fullScale > 0) {
        // On a layer image the column bitmap's slices are filled in directly rather than blended
        // one column at a time; other contexts draw each slice as a bitmap.
        const bool sliced = strip.columnBitmap != nullptr;
        CVokBmp* image = sliced && !strip.columnBitmap->IsEmpty() ? LayerImage(context) : nullptr;
        if (image == strip.columnBitmap) image = nullptr;
        std::optional<ColumnFill> fill;
        if (image != nullptr) fill.emplace(*image, *strip.columnBitmap, strip.top);
        const bool direct = fill.has_value() && fill->IsReady();
        const int32_t columns = std::min(dataColumns, strip.width);
        for (; k < columns; ++k) {
            const size_t entry = static_cast<size_t>(k) * static_cast<size_t>(channels) + static_cast<size_t>(channel);
            if (entry >= extents.size()) break;
            int32_t top = 0, bottom = 0;
            WaveColumnSpan(extents[entry], half, strip.fullScale, top, bottom);
            const int32_t length = top - bottom;
            if (direct) {
                fill->Fill(strip.left + k, centre - top, length);
            } else if (sliced) {
                context->DrawBitmap(strip.left + k, centre - top, 1, length, strip.columnBitmap, 0, half - top);
            } else {
                context->FillRect(strip.left + k, centre - top, 1, length);
            }
        }
    }
    // The centre line from the first column without data; a full scale of 0 or less draws only it.
    if (k < strip.width) context->FillRect(strip.left + k, centre, strip.width - k, 1);
}
