#pragma once

#include "tools/skingen/Style.h"

#include <cairo.h>

#include <string>

namespace skingen {

class FontFaces;

enum class Align { kLeft, kCentre, kRight };

// How a text is set: face, size in pixels, colour and extra space between letters.
struct TextStyle {
    cairo_font_face_t* face;
    double size;
    Colour colour;
    double tracking = 0.0;
};

// Small captions and headings of the skin.
TextStyle CaptionStyle(const FontFaces& fonts);
TextStyle HeadingStyle(const FontFaces& fonts);
TextStyle LabelStyle(const FontFaces& fonts, double size, const Colour& colour);

double TextWidth(cairo_t* context, const TextStyle& style, const std::string& text);
// Sets the text on the baseline; x is its left end, centre or right end by the alignment.
void DrawText(cairo_t* context, const TextStyle& style, double x, double baseline, const std::string& text,
              Align align = Align::kLeft);
// Centres the text in a box, by the height of capitals.
void DrawTextInBox(cairo_t* context, const TextStyle& style, double x, double y, double w, double h,
                   const std::string& text);

void RoundedRect(cairo_t* context, double x, double y, double w, double h, double radius);
void FillRect(cairo_t* context, double x, double y, double w, double h, const Colour& colour);
void FillVertical(cairo_t* context, double x, double y, double w, double h, const Colour& top, const Colour& bottom);
// One-pixel lines on whole pixels, ends included.
void HLine(cairo_t* context, int x1, int x2, int y, const Colour& colour);
void VLine(cairo_t* context, int x, int y1, int y2, const Colour& colour);
// An engraved separator: a dark line with a light one below it (or right of it).
void HGroove(cairo_t* context, int x1, int x2, int y);
void VGroove(cairo_t* context, int x, int y1, int y2);
// A sunken field: a dark fill with a darker top edge and a faint light lower edge around it.
void Recess(cairo_t* context, int x, int y, int w, int h, double radius = 2.0);
// A hairline frame with rounded corners, its title set small in the top-left corner with an
// accent mark before it.
void SectionFrame(cairo_t* context, const FontFaces& fonts, int x, int y, int w, int h, const std::string& title);
// The page panel: a gentle vertical gradient over the whole area.
void Panel(cairo_t* context, int w, int h);
// A filled triangle pointing down (or up) inside the box.
void Triangle(cairo_t* context, double cx, double cy, double size, bool down, const Colour& colour);

}  // namespace skingen
