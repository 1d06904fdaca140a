#pragma once

#include "tools/skingen/Canvas.h"
#include "tools/skingen/SkinGeometry.h"

namespace skingen {

class FontFaces;

// Renders the 128 cells of a bitmap font from DejaVu Sans, white on transparent: cell k holds
// character k inside the first widths[k] columns (so the glyph never reaches past its advance),
// codes 0 to 31 stay empty. The seven-segment font draws its digits procedurally.
Canvas DrawGlyphStrip(const skin::FontGeometry& font, const FontFaces& faces);

}  // namespace skingen
