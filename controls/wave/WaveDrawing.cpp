#include "controls/wave/WaveDrawing.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// The column bitmap's pixels written straight into a layer image, both locked meanwhile. A
// column's pixel at row y takes the bitmap's pixel of row y - strip.top, as blending the
// column's 1-pixel slice would. The image is filled row by row: an opaque pixel is copied to
// every column that covers the row (the blend gives exactly it), any other is blended with the
// compositing kernel along each run of neighbouring columns.
class ColumnFill {
public:
    ColumnFill(CVokBmp& image, CVokBmp& column, int32_t stripTop, int32_t firstX, int32_t columns)
        : m_image(image), m_column(column), m_target(image.Lock()), m_source(column.Lock()), m_stripTop(stripTop),
          m_firstX(firstX)
    {
        m_from.reserve(static_cast<size_t>(std::max(columns, 0)));
        m_to.reserve(static_cast<size_t>(std::max(columns, 0)));
    }
    ColumnFill(const ColumnFill&) = delete;
    ColumnFill& operator=(const ColumnFill&) = delete;
    ~ColumnFill()
    {
        if (m_source != nullptr) m_column.Unlock();
        if (m_target != nullptr) m_image.Unlock();
    }

    bool IsReady() const { return m_target != nullptr && m_source != nullptr; }

    // The next column's rows y .. y + length - 1, clipped to the image and to the rows the
    // bitmap has; a column outside the image covers none.
    void Add(int32_t y, int32_t length)
    {
        const int64_t x = int64_t{m_firstX} + static_cast<int64_t>(m_from.size());
        int32_t from = 0, to = 0;
        if (x >= 0 && x < m_image.GetWidth()) {
            from = static_cast<int32_t>(std::max<int64_t>({y, 0, m_stripTop}));
            to = static_cast<int32_t>(std::min<int64_t>(
                {int64_t{y} + length, m_image.GetHeight(), int64_t{m_stripTop} + m_column.GetHeight()}));
        }
        if (from < to) {
            m_top = std::min(m_top, from);
            m_bottom = std::max(m_bottom, to);
        } else {
            from = to = 0;
        }
        m_from.push_back(from);
        m_to.push_back(to);
    }

    // Whether the fill replaces every pixel of row y in the image whatever lay there: every
    // column in the image covers it with an opaque pixel. Valid once all columns are added.
    bool Hides(int32_t y)
    {
        if (!m_coverKnown) FindCover();
        if (y < m_coverTop || y >= m_coverBottom) return false;
        return m_source[static_cast<int64_t>(y - m_stripTop) * m_column.GetStride() + 3] == 255;
    }

    void Fill()
    {
        const auto [first, last] = ColumnsInImage();
        for (int32_t y = m_top; y < m_bottom; ++y) {
            const uint8_t* source = m_source + static_cast<int64_t>(y - m_stripTop) * m_column.GetStride();
            uint8_t* row = m_target + static_cast<int64_t>(y) * m_image.GetStride() + int64_t{m_firstX} * 4;
            if (source[3] == 255) {
                CopyToCovered(row, source, y, first, last);
            } else {
                BlendRuns(row, source, y, first, last);
            }
        }
    }

private:
    // The columns that lie in the image.
    std::pair<int64_t, int64_t> ColumnsInImage() const
    {
        const int64_t count = static_cast<int64_t>(m_from.size());
        const int64_t first = std::clamp<int64_t>(-int64_t{m_firstX}, 0, count);
        const int64_t last = std::clamp<int64_t>(int64_t{m_image.GetWidth()} - m_firstX, first, count);
        return {first, last};
    }

    void FindCover()
    {
        m_coverKnown = true;
        const auto [first, last] = ColumnsInImage();
        if (first == last) return;
        int32_t top = std::numeric_limits<int32_t>::min();
        int32_t bottom = std::numeric_limits<int32_t>::max();
        for (int64_t k = first; k < last; ++k) {
            top = std::max(top, m_from[static_cast<size_t>(k)]);
            bottom = std::min(bottom, m_to[static_cast<size_t>(k)]);
        }
        if (top < bottom) {
            m_coverTop = top;
            m_coverBottom = bottom;
        }
    }

    // Every pixel of the range is read and written back, unchanged where no column covers it,
    // so that the loop has no branches.
    void CopyToCovered(uint8_t* row, const uint8_t* source, int32_t y, int64_t first, int64_t last) const
    {
        uint32_t pixel;
        std::memcpy(&pixel, source, 4);
        const int32_t* from = m_from.data();
        const int32_t* to = m_to.data();
        for (int64_t k = first; k < last; ++k) {
            uint32_t value;
            std::memcpy(&value, row + 4 * k, 4);
            const uint32_t covered = 0u - static_cast<uint32_t>((from[k] <= y) & (y < to[k]));
            value = (pixel & covered) | (value & ~covered);
            std::memcpy(row + 4 * k, &value, 4);
        }
    }

    void BlendRuns(uint8_t* row, const uint8_t* source, int32_t y, int64_t first, int64_t last)
    {
        uint32_t pixel;
        std::memcpy(&pixel, source, 4);
        for (int64_t k = first; k < last;) {
            while (k < last && !Covers(k, y)) ++k;
            const int64_t start = k;
            while (k < last && Covers(k, y)) ++k;
            if (k == start) continue;
            m_run.assign(static_cast<size_t>(k - start), pixel);
            VokBlendAlphaRow(row + 4 * start, reinterpret_cast<const uint8_t*>(m_run.data()),
                             static_cast<int32_t>(k - start));
        }
    }

    bool Covers(int64_t k, int32_t y) const
    {
        return m_from[static_cast<size_t>(k)] <= y && y < m_to[static_cast<size_t>(k)];
    }

    CVokBmp& m_image;
    CVokBmp& m_column;
    uint8_t* m_target;
    const uint8_t* m_source;
    int32_t m_stripTop;
    int32_t m_firstX;
    int32_t m_top = std::numeric_limits<int32_t>::max();
    int32_t m_bottom = std::numeric_limits<int32_t>::min();
    std::vector<int32_t> m_from;  // per column, the rows [from, to) it covers
    std::vector<int32_t> m_to;
    std::vector<uint32_t> m_run;  // a non-opaque pixel repeated along a run
    bool m_coverKnown = false;
    int32_t m_coverTop = 0;  // the rows every column in the image covers
    int32_t m_coverBottom = 0;
};

void DrawBackgroundRow(CVokDrawContext* context, const WaveStrip& strip, int32_t y)
{
    context->DrawBitmap(strip.left, y, strip.width, 1, strip.background, strip.left, y);
}

// The layer image a context draws into, or null when it is not a plain offscreen context (a
// derived one may draw bitmaps its own way).
CVokBmp* LayerImage(CVokDrawContext* context)
{
    if (typeid(*context) != typeid(CVokOffscreenContext)) return nullptr;
    CVokBmp* image = static_cast<CVokOffscreenContext*>(context)->GetBitmap();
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
    const int32_t columns = strip.fullScale > 0 ? std::min(dataColumns, strip.width) : 0;
    // On a layer image the column bitmap's slices are filled in directly rather than blended one
    // column at a time; other contexts draw each slice as a bitmap.
    const bool sliced = strip.columnBitmap != nullptr;
    CVokBmp* image = columns > 0 && sliced && !strip.columnBitmap->IsEmpty() ? LayerImage(context) : nullptr;
    if (image == strip.columnBitmap || image == strip.background) image = nullptr;
    std::optional<ColumnFill> fill;
    if (image != nullptr) fill.emplace(*image, *strip.columnBitmap, strip.top, strip.left, columns);
    const bool direct = fill.has_value() && fill->IsReady();
    if (!direct && strip.background != nullptr) {
        context->DrawBitmap(strip.left, strip.top, strip.width, strip.height, strip.background, strip.left, strip.top);
    }
    // Lines are filled as one-pixel columns and rows, so the view stays crisp and exact.
    context->SetFillColor(strip.colour);
    int32_t k = 0;
    for (; k < columns; ++k) {
        const size_t entry = static_cast<size_t>(k) * static_cast<size_t>(channels) + static_cast<size_t>(channel);
        if (entry >= extents.size()) break;
        int32_t top = 0, bottom = 0;
        WaveColumnSpan(extents[entry], half, strip.fullScale, top, bottom);
        const int32_t length = top - bottom;
        if (direct) {
            fill->Add(centre - top, length);
        } else if (sliced) {
            context->DrawBitmap(strip.left + k, centre - top, 1, length, strip.columnBitmap, 0, half - top);
        } else {
            context->FillRect(strip.left + k, centre - top, 1, length);
        }
    }
    if (direct) {
        // The background goes under the columns, except on the rows they replace whole.
        if (strip.background != nullptr) {
            const bool allColumns = k == strip.width;
            const int64_t from = std::max<int64_t>(strip.top, 0);
            const int64_t to = std::min<int64_t>(int64_t{strip.top} + strip.height, image->GetHeight());
            for (int64_t y = from; y < to; ++y) {
                const auto row = static_cast<int32_t>(y);
                if (!(allColumns && fill->Hides(row))) DrawBackgroundRow(context, strip, row);
            }
        }
        fill->Fill();
    }
    // The centre line from the first column without data; a full scale of 0 or less draws only it.
    if (k < strip.width) context->FillRect(strip.left + k, centre, strip.width - k, 1);
}
