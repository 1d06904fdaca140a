/*
 * Provides the drawing steps that the skin's pictures are built from: text, filled shapes,
 * one-pixel lines, and the grooves, recesses and frames made of them. TextWidth and DrawText set
 * up the font in the same way, so the width used for alignment matches what is drawn. Functions
 * that paint do so under a SavedState and leave the caller's colour, line width and clip as they
 * were. The path is not part of that state, so RoundedRect leaves its outline for the caller to
 * use, while DrawText empties the path when it is done.
 */
#include "tools/skingen/Draw.h"

#include "tools/skingen/Canvas.h"
#include "tools/skingen/FontFaces.h"

#include <cmath>
#include <numbers>

namespace skingen {

namespace {

// Changes the font of the context for good, so callers hold a SavedState around it. The options
// are copied by cairo and can be destroyed at once. With metrics hinting on, advances are whole
// pixels.
void ApplyFont(cairo_t* context, const TextStyle& style)
{
    cairo_set_font_face(context, style.face);
    cairo_set_font_size(context, style.size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// Uses the advance instead of the inked width, so spaces count. The font must have been applied
// before.
double Advance(cairo_t* context, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(context, text.c_str(), &extents);
    return extents.x_advance;
}

}  // namespace

TextStyle CaptionStyle(const FontFaces& fonts)
{
    return {fonts.Regular(), 10.0, palette::kCaption};
}

TextStyle HeadingStyle(const FontFaces& fonts)
{
    return {fonts.Bold(), 8.0, palette::kHeading, 1.2};
}

TextStyle LabelStyle(const FontFaces& fonts, double size, const Colour& colour)
{
    return {fonts.Bold(), size, colour};
}

double TextWidth(cairo_t* context, const TextStyle& style, const std::string& text)
{
    SavedState saved(context);
    ApplyFont(context, style);
    if (style.tracking == 0.0) return Advance(context, text);
    double width = 0.0;
    // Tracked text is measured one byte at a time, as DrawText draws it, so it must be ASCII; a
    // character of several bytes would be split into invalid UTF-8.
    for (char c : text) width += Advance(context, std::string(1, c)) + style.tracking;
    // The space after the last letter is taken off: three letters of 6 with tracking 1.2 give 21.6
    // - 1.2 = 20.4. Empty text would otherwise come out negative.
    return text.empty() ? 0.0 : width - style.tracking;
}

void DrawText(cairo_t* context, const TextStyle& style, double x, double baseline, const std::string& text, Align align)
{
    const double width = TextWidth(context, style, text);
    double left = x;
    if (align == Align::kCentre) left = x - width / 2.0;
    if (align == Align::kRight) left = x - width;
    // Text starts on a whole pixel for even rendering: a width of 35 centred on 100 starts at
    // 82.5, which rounds to 83.
    left = std::round(left);
    SavedState saved(context);
    ApplyFont(context, style);
    SetColour(context, style.colour);
    if (style.tracking == 0.0) {
        cairo_move_to(context, left, std::round(baseline));
        cairo_show_text(context, text.c_str());
        // Showing text leaves a current point behind it, from which a later arc would draw a line.
        cairo_new_path(context);
        return;
    }
    double pen = left;
    for (char c : text) {
        const std::string letter(1, c);
        // Only the drawn position is rounded while pen keeps its fraction. With advances of 6 and
        // tracking 1.2 from 10, letters go to 10, 17, 24 and 32, so the rounding does not add up.
        cairo_move_to(context, std::round(pen), std::round(baseline));
        cairo_show_text(context, letter.c_str());
        pen += Advance(context, letter) + style.tracking;
    }
    cairo_new_path(context);
}

void DrawTextInBox(cairo_t* context, const TextStyle& style, double x, double y, double w, double h,
                   const std::string& text)
{
    // DejaVu Sans capitals are 0.73 em high.
    const double capHeight = style.size * 0.73;
    // Puts equal space above and below the capitals: size 10 in a box 20 high gives a baseline
    // 13.65 below y, which DrawText then rounds.
    DrawText(context, style, x + w / 2.0, y + (h + capHeight) / 2.0, text, Align::kCentre);
}

void RoundedRect(cairo_t* context, double x, double y, double w, double h, double radius)
{
    // Caps the radius at half the shorter side, so that opposite corners cannot overlap; at the
    // cap a square becomes a circle.
    const double r = std::fmin(radius, std::fmin(w, h) / 2.0);
    constexpr double kQuarter = std::numbers::pi / 2.0;
    // Starts afresh without a line from an earlier point. The arcs run clockwise on screen, and
    // cairo joins them with the straight sides.
    cairo_new_sub_path(context);
    cairo_arc(context, x + w - r, y + r, r, -kQuarter, 0.0);
    cairo_arc(context, x + w - r, y + h - r, r, 0.0, kQuarter);
    cairo_arc(context, x + r, y + h - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(context, x + r, y + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(context);
}

void FillRect(cairo_t* context, double x, double y, double w, double h, const Colour& colour)
{
    SavedState saved(context);
    SetColour(context, colour);
    cairo_rectangle(context, x, y, w, h);
    cairo_fill(context);
}

void FillVertical(cairo_t* context, double x, double y, double w, double h, const Colour& top, const Colour& bottom)
{
    SavedState saved(context);
    // The gradient runs over the box itself, so both end colours are reached whatever its
    // position.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0.0, y, 0.0, y + h);
    cairo_pattern_add_color_stop_rgba(gradient, 0.0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1.0, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(context, gradient);
    cairo_rectangle(context, x, y, w, h);
    cairo_fill(context);
    cairo_pattern_destroy(gradient);
}

void HLine(cairo_t* context, int x1, int x2, int y, const Colour& colour)
{
    // The 1 makes x2 part of the line: 0 to w - 1 covers w pixels.
    FillRect(context, x1, y, x2 - x1 + 1, 1, colour);
}

void VLine(cairo_t* context, int x, int y1, int y2, const Colour& colour)
{
    FillRect(context, x, y1, 1, y2 - y1 + 1, colour);
}

void HGroove(cairo_t* context, int x1, int x2, int y)
{
    // A groove takes two rows, y and y + 1.
    HLine(context, x1, x2, y, palette::kHairDark);
    HLine(context, x1, x2, y + 1, palette::kHairLight);
}

void VGroove(cairo_t* context, int x, int y1, int y2)
{
    VLine(context, x, y1, y2, palette::kHairDark);
    VLine(context, x + 1, y1, y2, palette::kHairLight);
}

void Recess(cairo_t* context, int x, int y, int w, int h, double radius)
{
    SavedState saved(context);
    // The faint light lip below and right of the hole.
    RoundedRect(context, x - 0.5, y - 0.5, w + 1.0, h + 1.0, radius + 0.5);
    SetColour(context, palette::kHairLight.WithAlpha(0.6));
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
    RoundedRect(context, x, y, w, h, radius);
    // The clip cuts the plain rectangles that follow to the rounded shape.
    cairo_clip(context);
    FillRect(context, x, y, w, h, palette::kRecess);
    // Drawn over the flat fill, this fades from the edge colour within the top three rows.
    FillVertical(context, x, y, w, 3, palette::kRecessEdge, palette::kRecess);
}

namespace {

// The outline of a rounded rectangle that leaves a gap in its top edge from gapLeft to gapRight.
void OpenFramePath(cairo_t* context, double x, double y, double w, double h, double r, double gapLeft, double gapRight)
{
    constexpr double kQuarter = std::numbers::pi / 2.0;
    cairo_new_path(context);
    // Starts at the right end of the gap, goes clockwise and stops at its left end. The path is
    // left open, since closing it would draw across the title.
    cairo_move_to(context, gapRight, y);
    cairo_arc(context, x + w - r, y + r, r, -kQuarter, 0.0);
    cairo_arc(context, x + w - r, y + h - r, r, 0.0, kQuarter);
    cairo_arc(context, x + r, y + h - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(context, x + r, y + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_line_to(context, gapLeft, y);
}

}  // namespace

void SectionFrame(cairo_t* context, const FontFaces& fonts, int x, int y, int w, int h, const std::string& title)
{
    const TextStyle style = HeadingStyle(fonts);
    const double titleLeft = x + 14;
    const double titleWidth = title.empty() ? 0.0 : TextWidth(context, style, title);
    // Without a title both ends of the gap meet at x + 14 and the edge is unbroken. With one, a
    // frame at x 212 has its gap from 217 to 4 pixels past the title, which starts at 226.
    const double gapLeft = title.empty() ? x + 14.0 : titleLeft - 9.0;
    const double gapRight = title.empty() ? x + 14.0 : titleLeft + titleWidth + 4.0;
    {
        SavedState saved(context);
        cairo_set_line_width(context, 1.0);
        OpenFramePath(context, x + 0.5, y + 0.5, w - 1.0, h - 1.0, 4.0, gapLeft, gapRight);
        SetColour(context, palette::kHairDark);
        cairo_stroke(context);
        // The light line runs one pixel inside the dark one, with the same gap and a radius
        // smaller by one.
        OpenFramePath(context, x + 1.5, y + 1.5, w - 3.0, h - 3.0, 3.0, gapLeft, gapRight);
        SetColour(context, palette::kHairLight.WithAlpha(0.45));
        cairo_stroke(context);
    }
    if (title.empty()) return;
    // The title sits in the gap of the top edge, after a short accent mark.
    FillRect(context, titleLeft - 6, y - 2, 2, 6, palette::kAccent);
    DrawText(context, style, titleLeft, y + 4, title);
}

void Panel(cairo_t* context, int w, int h)
{
    FillVertical(context, 0, 0, w, h, palette::kPanelTop, palette::kPanelLow);
}

void Triangle(cairo_t* context, double cx, double cy, double size, bool down, const Colour& colour)
{
    SavedState saved(context);
    const double half = size / 2.0;
    // The sign turns the shape over. For size 7 pointing down, the base lies 1.75 above cy and the
    // tip 2.25 below it.
    const double dir = down ? 1.0 : -1.0;
    cairo_move_to(context, cx - half, cy - dir * half / 2.0);
    cairo_line_to(context, cx + half, cy - dir * half / 2.0);
    cairo_line_to(context, cx, cy + dir * half / 2.0 + dir * 0.5);
    cairo_close_path(context);
    SetColour(context, colour);
    cairo_fill(context);
}

}  // namespace skingen
