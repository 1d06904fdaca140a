#pragma once

#include "tools/skingen/Canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace skingen {

class FontFaces;
class SkinImages;

// Mock-ups of the editor's windows at 1:1, composed the way the layers draw: each background,
// the strips at their layout positions in a plausible state, and sample texts set with the
// bitmap fonts. They show how the skin reads; the editor itself does not use them.
std::vector<std::pair<std::string, Canvas>> DrawViews(const SkinImages& images);

// Every image on one sheet: frames side by side, the name and size under each.
Canvas DrawContactSheet(const SkinImages& images, const FontFaces& fonts);

}  // namespace skingen
