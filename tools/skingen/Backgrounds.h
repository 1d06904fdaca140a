#pragma once

#include "tools/skingen/Canvas.h"
#include "tools/skingen/SkinGeometry.h"

namespace skingen {

class FontFaces;

// Draws a page, tool bar or window background with the captions, section frames and markings
// that no control draws.
Canvas DrawBackground(const skin::ImageGeometry& geometry, const FontFaces& fonts);

}  // namespace skingen
