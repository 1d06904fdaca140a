#include "tools/skingen/GlyphStrips.h"

#include "tools/skingen/Draw.h"
#include "tools/skingen/FontFaces.h"

#include <cmath>
#include <string>

namespace skingen {

namespace {

// Pixel size and baseline of the rendering for each cell height.
struct Rendering {
    double size;
    double baseline;
};

Rendering RenderingFor(int cellHeight)
{
    return cellHeight >= 13 ? Rendering{11.0, 10.0} : Rendering{10.0, 9.0};
}

void ApplyGlyphFont(cairo_t* context, cairo_font_face_t* face, double size, double squeeze)
{
    cairo_set_font_face(context, face);
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, size * squeeze, size);
    cairo_set_font_matrix(context, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// Draws one character into the cell at the origin, inside [0, width): the glyph's own advance
// box (ink with its side bearings) is centred in the cell's width, and squeezed sideways when it
// is wider, so that the letters keep the spacing the font gives them.
void DrawCharacter(cairo_t* context, cairo_font_face_t* face, const Rendering& rendering, int code, int width)
{
    const std::string text(1, static_cast<char>(code));
    ApplyGlyphFont(context, face, rendering.size, 1.0);
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    double squeeze = 1.0;
    const double inkRight = extents.x_bearing + extents.width;
    const double box = std::fmax(extents.x_advance, inkRight);
    if (box > width) {
        squeeze = width / box;
        ApplyGlyphFont(context, face, rendering.size, squeeze);
        cairo_text_extents(context, text.c_str(), &extents);
    }
    double pen = (width - std::fmax(extents.x_advance, extents.x_bearing + extents.width)) / 2.0;
    // Keep the ink inside the cell even where the glyph overhangs its advance.
    pen = std::fmax(pen, -extents.x_bearing);
    if (squeeze == 1.0) pen = std::round(pen);
    SetColour(context, Hex(0xFFFFFF));
    cairo_move_to(context, pen, rendering.baseline);
    cairo_show_text(context, text.c_str());
}

// The mark for the delete code: a hollow box.
void DrawMissingMark(cairo_t* context, int width, int cellHeight)
{
    SetColour(context, Hex(0xFFFFFF));
    cairo_set_line_width(context, 1.0);
    cairo_rectangle(context, 1.5, 2.5, width - 3.0, cellHeight - 5.0);
    cairo_stroke(context);
}

// Seven-segment digits: one-pixel segments in a 6 by 9 box from column 1, standing on the
// baseline.
void DrawSevenSegmentDigit(cairo_t* context, int digit)
{
    // Segments a to g, each as a list of pixels runs: x, y, w, h.
    struct Run {
        int x, y, w, h;
    };
    static constexpr Run kSegments[7] = {
        {2, 0, 4, 1},  // a: top
        {6, 1, 1, 3},  // b: upper right
        {6, 5, 1, 3},  // c: lower right
        {2, 8, 4, 1},  // d: bottom
        {1, 5, 1, 3},  // e: lower left
        {1, 1, 1, 3},  // f: upper left
        {2, 4, 4, 1},  // g: middle
    };
    // Bits a (1) to g (64) of each digit.
    static constexpr int kDigits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    for (int segment = 0; segment < 7; ++segment) {
        if (((kDigits[digit] >> segment) & 1) == 0) continue;
        const Run& run = kSegments[segment];
        FillRect(context, run.x, run.y, run.w, run.h, Hex(0xFFFFFF));
    }
}

}  // namespace

Canvas DrawGlyphStrip(const skin::FontGeometry& font, const FontFaces& faces)
{
    Canvas canvas(font.cellWidth, font.cellHeight * 128);
    cairo_t* context = canvas.Context();
    const Rendering rendering = RenderingFor(font.cellHeight);
    const bool sevenSegment = std::string(font.strip).find("7Seg") != std::string::npos;
    for (int code = 32; code < 128; ++code) {
        const int width = font.widths[code];
        SavedState saved(context);
        cairo_translate(context, 0, code * font.cellHeight);
        cairo_rectangle(context, 0, 0, width, font.cellHeight);
        cairo_clip(context);
        if (code == 127) {
            DrawMissingMark(context, width, font.cellHeight);
        } else if (sevenSegment && code >= '0' && code <= '9') {
            DrawSevenSegmentDigit(context, code - '0');
        } else if (code != ' ') {
            DrawCharacter(context, faces.Regular(), rendering, code, width);
        }
    }
    return canvas;
}

}  // namespace skingen
