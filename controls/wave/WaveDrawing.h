#pragma once

#include "controls/wave/WaveColumnScan.h"

#include <cstdint>
#include <span>

class CVokBmp;
class CVokDrawContext;

// One channel's strip of a waveform view: where it lies and how it is drawn.
struct WaveStrip {
    int32_t left = 0;    // layer coordinates of the strip's top-left
    int32_t top = 0;
    int32_t width = 0;   // columns
    int32_t height = 0;  // strip height; the centre line is at height / 2
    int32_t fullScale = 0;     // the sample value drawn at half the height; 0 or less: only the centre line
    uint32_t colour = 0;       // of the columns and the centre line
    CVokBmp* columnBitmap = nullptr;  // when set, each column is a 1-pixel slice of it instead of a line
    CVokBmp* background = nullptr;    // when set, drawn under the strip first, taken at the strip's position
};

// The vertical extent of a column around the centre line: top and bottom in pixels above it
// (bottom at or below 0). Products are 64-bit, so no sample value or height overflows; a column
// that would be empty covers the pixel just above the centre.
void WaveColumnSpan(const WaveExtent& extent, int32_t half, int32_t fullScale, int32_t& top, int32_t& bottom);

// Draws one channel: columns 0 .. dataColumns-1 from the extents (entry column x channels +
// channel), then the flat centre line to the strip's right edge.
void DrawWaveStrip(CVokDrawContext* context, const WaveStrip& strip, std::span<const WaveExtent> extents,
                   int32_t dataColumns, int32_t channel, int32_t channels);
