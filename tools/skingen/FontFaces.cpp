/*
 * Opens FreeType, has cairo wrap two font files, and ties each FreeType face to its cairo face so
 * that both end together. Teardown runs from the cairo faces to the library, because a face cannot
 * outlive its library.
 */
#include "tools/skingen/FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace skingen {

namespace {

// Only the address of this key matters to cairo.
const cairo_user_data_key_t kFaceKey = {};

void DoneFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}

}  // namespace

FontFaces::FontFaces(const std::string& folder)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
    m_library = library;
    try {
        m_regular = Load(folder + "/DejaVuSans.ttf");
        m_bold = Load(folder + "/DejaVuSans-Bold.ttf");
    } catch (...) {
        // The destructor does not run when a constructor throws, so a regular face already loaded
        // is released here if the bold one fails.
        if (m_regular != nullptr) cairo_font_face_destroy(m_regular);
        FT_Done_FreeType(library);
        throw;
    }
}

FontFaces::~FontFaces()
{
    cairo_font_face_destroy(m_bold);
    cairo_font_face_destroy(m_regular);
    // cairo may still cache scaled fonts of the faces; drop them before the library goes.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

cairo_font_face_t* FontFaces::Load(const std::string& path)
{
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(m_library), path.c_str(), 0, &face) != 0) {
        throw std::runtime_error("cannot load the font " + path);
    }
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
        // DoneFace was not attached, so destroying the cairo face leaves the FreeType face to be
        // freed by hand.
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        throw std::runtime_error("cannot keep the font " + path);
    }
    return cairoFace;
}

}  // namespace skingen
