/*
 * Draws the whole skin up front: the constructor walks the geometry table, hands each entry to the
 * drawer for its kind and keeps the finished canvas under the entry's name. Get then only looks
 * up, throwing for a name that was not drawn.
 */
#include "tools/skingen/SkinImages.h"

#include "tools/skingen/Backgrounds.h"
#include "tools/skingen/GlyphStrips.h"
#include "tools/skingen/Strips.h"

#include <stdexcept>

namespace skingen {

namespace {

Canvas DrawImage(const skin::ImageGeometry& geometry, const FontFaces& fonts)
{
    switch (geometry.kind) {
    case skin::Kind::kBackground:
        return DrawBackground(geometry, fonts);
    case skin::Kind::kGlyphs:
        return DrawGlyphStrip(*skin::FindFont(geometry.name), fonts);
    default:
        return DrawStrip(geometry, fonts);
    }
}

}  // namespace

SkinImages::SkinImages(const FontFaces& fonts)
{
    for (const skin::ImageGeometry& geometry : skin::kImages) {
        Canvas canvas = DrawImage(geometry, fonts);
        // A drawing must match its table entry exactly, because frames are later cut out by the
        // table's sizes.
        if (canvas.Width() != geometry.width || canvas.Height() != geometry.Height()) {
            throw std::runtime_error(std::string("wrong size drawn for ") + geometry.name);
        }
        m_images.emplace(geometry.name, std::move(canvas));
    }
}

const Canvas& SkinImages::Get(const std::string& name) const
{
    const auto found = m_images.find(name);
    if (found == m_images.end()) throw std::runtime_error("no skin image " + name);
    return found->second;
}

}  // namespace skingen
