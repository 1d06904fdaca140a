#pragma once

#include "native/window/PixelView.h"

#include <cstdint>
#include <functional>

typedef struct _cairo cairo_t;

// Rasterises vector shapes into straight-alpha BGRA pixels. The shape is traced with cairo into
// a coverage mask (the only thing cairo is used for here, since its own pixels are
// premultiplied); the mask then applies the colour to the pixels with one of three rules.
class CVokShapeRaster {
public:
    enum class Rule {
        kOver,   // straight-alpha source-over, the colour's alpha scaled by the coverage
        kCopy,   // covered pixels take the colour
        kClear,  // covered pixels become transparent black
    };
    enum class Paint { kFill, kStroke };

    // Traces a path in the drawing layer's coordinates, where integer coordinates are pixel
    // centres; the raster shifts it onto cairo's pixel grid.
    using PathBuilder = std::function<void(cairo_t*)>;

    static void Draw(const native::PixelView& target, const PathBuilder& path, Paint paint, float lineWidth,
                     bool antialias, Rule rule, uint32_t argb);
};
