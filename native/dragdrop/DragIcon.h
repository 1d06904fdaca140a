#pragma once

#include "native/dragdrop/DragService.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace native {

// Pixels of this colour (red, green, blue) in a drag image are left out of its icon.
inline constexpr uint32_t kDragImageColourKey = 0xFF00FF;

// How the screen can show an icon that lets the drop target under it through.
enum class DragIconBlend {
    // A compositing screen blends the icon: every pixel at about half its alpha.
    kTranslucent,
    // Without a compositor the icon is opaque: every other pixel (a checkerboard), opaque, and
    // the icon's window is shaped to them.
    kStippled,
};

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// The drag image as the icon hung at the pointer: premultiplied ARGB32 of the image's size,
// see-through as the blend says, colour-key pixels fully transparent. Null for an empty image
// or one with fewer pixels than its size.
CairoSurface MakeDragIconSurface(const DragImage& image, DragIconBlend blend);

}  // namespace native
