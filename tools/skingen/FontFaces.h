#pragma once

#include <cairo.h>

#include <string>

namespace skingen {

// DejaVu Sans, regular and bold, loaded from the font files themselves (not through the font
// configuration), so that no other family can stand in for it.
class FontFaces {
public:
    // Loads DejaVuSans.ttf and DejaVuSans-Bold.ttf from the folder; throws when either is missing.
    explicit FontFaces(const std::string& folder);
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;
    ~FontFaces();

    cairo_font_face_t* Regular() const { return m_regular; }
    cairo_font_face_t* Bold() const { return m_bold; }

private:
    cairo_font_face_t* Load(const std::string& path);

    void* m_library = nullptr;  // FT_Library
    cairo_font_face_t* m_regular = nullptr;
    cairo_font_face_t* m_bold = nullptr;
};

}  // namespace skingen
