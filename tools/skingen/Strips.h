#pragma once

#include "tools/skingen/Canvas.h"
#include "tools/skingen/SkinGeometry.h"

namespace skingen {

class FontFaces;

// Draws a button strip, the pad-pattern list, the level meter or the wave graph's column image
// to its geometry.
Canvas DrawStrip(const skin::ImageGeometry& geometry, const FontFaces& fonts);

// The face of a push button in the frame (0, 0, w, h): the normal face casts a one-pixel shadow
// to the right and below; the pressed face sits one pixel lower and further right, darker and
// without its light top edge. Lit faces are in the accent colour. Returns the face's left top
// (0 or 1) so that labels can follow it.
int ButtonFace(cairo_t* context, int w, int h, bool lit, bool pressed, double radius = 3.0);

}  // namespace skingen
