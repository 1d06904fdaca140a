#pragma once

#include "tools/skingen/Canvas.h"
#include "tools/skingen/SkinGeometry.h"

#include <map>
#include <string>

namespace skingen {

class FontFaces;

// Every skin image, drawn once, by resource name.
class SkinImages {
public:
    explicit SkinImages(const FontFaces& fonts);

    const Canvas& Get(const std::string& name) const;
    const std::map<std::string, Canvas>& All() const { return m_images; }

private:
    std::map<std::string, Canvas> m_images;
};

}  // namespace skingen
