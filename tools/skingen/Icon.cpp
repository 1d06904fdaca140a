/*
 * Paints the icon in three layers, back to front: tile, waveform, keys. Lengths are mostly
 * multiples of a unit, one sixteenth of the side, so one drawing scales to any size, while minimum
 * line widths keep strokes visible on small icons.
 */
#include "tools/skingen/Icon.h"

#include "tools/skingen/Draw.h"

#include <cmath>
#include <numbers>

namespace skingen {

Canvas DrawIcon(int size)
{
    Canvas canvas(size, size);
    cairo_t* context = canvas.Context();
    const double s = size;
    const double unit = s / 16.0;
    // The tile.
    {
        SavedState saved(context);
        // At size 16 the border is 1 pixel wide, and an inset of 0.5 centres it on the outermost
        // pixels, so its straight edges stay sharp.
        const double inset = size <= 16 ? 0.5 : unit * 0.6;
        RoundedRect(context, inset, inset, s - 2 * inset, s - 2 * inset, unit * 3.2);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, s);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.22, 0.23, 0.25);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.11, 0.115, 0.13);
        cairo_set_source(context, gradient);
        // Preserving the path lets the stroke below outline the same shape.
        cairo_fill_preserve(context);
        cairo_pattern_destroy(gradient);
        SetColour(context, Hex(0x08090A));
        cairo_set_line_width(context, std::fmax(1.0, unit * 0.5));
        cairo_stroke(context);
    }
    // The waveform: one and a half periods of a decaying wave across the upper half.
    {
        SavedState saved(context);
        SetColour(context, palette::kAccent);
        cairo_set_line_width(context, std::fmax(1.5, unit * 1.5));
        cairo_set_line_cap(context, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
        const double left = unit * 3.0;
        const double right = s - unit * 3.0;
        const double middle = unit * 6.5;
        const int steps = 64;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double x = left + (right - left) * t;
            // Cairo's y grows downwards, so the subtraction makes the first swing rise. The sine
            // runs to 3 pi while the amplitude falls from 3.2 units to 1.44 at the right end.
            const double y = middle - unit * 3.2 * (1.0 - 0.55 * t) * std::sin(t * 3.0 * std::numbers::pi);
            if (i == 0) {
                cairo_move_to(context, x, y);
            } else {
                cairo_line_to(context, x, y);
            }
        }
        cairo_stroke(context);
    }
    // Four keys in a row below, the second lit.
    for (int key = 0; key < 4; ++key) {
        SavedState saved(context);
        const double gap = unit * 0.8;
        // Four keys and three gaps fill the span between margins of 3 units: at size 16 each key
        // is (16 - 6 - 2.4) / 4 = 1.9 wide, and the last runs from 11.1 to 13.
        const double width = (s - unit * 6.0 - 3 * gap) / 4.0;
        const double x = unit * 3.0 + key * (width + gap);
        const double y = unit * 11.2;
        RoundedRect(context, x, y, width, unit * 2.2, unit * 0.6);
        SetColour(context, key == 1 ? palette::kAccentHighlight : Hex(0x6C717A));
        cairo_fill(context);
    }
    return canvas;
}

}  // namespace skingen
