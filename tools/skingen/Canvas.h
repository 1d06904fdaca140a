#pragma once

#include "tools/skingen/Style.h"

#include <cairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace skingen {

// An image being drawn: a cairo ARGB surface (premultiplied, as cairo keeps it) with its
// drawing context, starting fully transparent.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    cairo_t* Context() const { return m_context.get(); }
    cairo_surface_t* Surface() const { return m_surface.get(); }

    // The pixels as rows of straight-alpha RGBA bytes, top row first.
    std::vector<uint8_t> ToRgba() const;
    // The straight-alpha colour of one pixel, channels 0 to 255, in the order r, g, b, a.
    std::array<uint8_t, 4> Pixel(int x, int y) const;
    // Paints another canvas with its top-left corner at (x, y).
    void Paint(const Canvas& source, int x, int y, double alpha = 1.0);
    // Paints the part (sx, sy, w, h) of another canvas at (x, y).
    void PaintPart(const Canvas& source, int sx, int sy, int w, int h, int x, int y);

private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* context) const { cairo_destroy(context); }
    };

    int m_width;
    int m_height;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> m_surface;
    std::unique_ptr<cairo_t, ContextDeleter> m_context;
};

// Keeps the context's state (source, transform, clip) for the lifetime of the guard.
class SavedState {
public:
    explicit SavedState(cairo_t* context) : m_context(context) { cairo_save(m_context); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;
    ~SavedState() { cairo_restore(m_context); }

private:
    cairo_t* m_context;
};

void SetColour(cairo_t* context, const Colour& colour);

}  // namespace skingen
