#include "controls/wave/WaveDrawing.h"

#include "platform/graphics/VokDrawContext.h"

#include <algorithm>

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
        const int32_t columns = std::min(dataColumns, strip.width);
        for (; k < columns; ++k) {
            const size_t entry = static_cast<size_t>(k) * static_cast<size_t>(channels) + static_cast<size_t>(channel);
            if (entry >= extents.size()) break;
            int32_t top = 0, bottom = 0;
            WaveColumnSpan(extents[entry], half, strip.fullScale, top, bottom);
            const int32_t length = top - bottom;
            if (strip.columnBitmap != nullptr) {
                context->DrawBitmap(strip.left + k, centre - top, 1, length, strip.columnBitmap, 0, half - top);
            } else {
                context->FillRect(strip.left + k, centre - top, 1, length);
            }
        }
    }
    // The centre line from the first column without data; a full scale of 0 or less draws only it.
    if (k < strip.width) context->FillRect(strip.left + k, centre, strip.width - k, 1);
}
