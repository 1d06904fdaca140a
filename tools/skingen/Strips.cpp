/*
 * Draws button strips, the pad-pattern list, the level meter and the wave column with cairo, each
 * onto a canvas sized from its geometry. DrawStrip chooses by kind; for buttons, ButtonStripByName
 * turns the resource name into a small drawing function, which ButtonStrip runs once per frame.
 * Labelled, bank, step, preview and slice buttons begin with ButtonFace, whose returned offset
 * must be added to whatever goes on the face so that it moves with a press. Frames are stacked
 * downwards with the normal and pressed versions of a state next to each other, and code that
 * shows a button relies on that order.
 */
#include "tools/skingen/Strips.h"

#include "tools/skingen/Draw.h"
#include "tools/skingen/FontFaces.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skingen {

namespace {

using FrameDrawer = std::function<void(cairo_t*, int w, int h, int state, bool pressed)>;

// Draws each frame of a button strip in its own clipped band: per state the normal frame, then
// the pressed one.
Canvas ButtonStrip(const skin::ImageGeometry& geometry, const FrameDrawer& drawFrame)
{
    Canvas canvas(geometry.width, geometry.Height());
    cairo_t* context = canvas.Context();
    for (int state = 0; state < geometry.states; ++state) {
        for (int pressed = 0; pressed < 2; ++pressed) {
            // State 0 gives frames 0 and 1, state 1 gives 2 and 3, the odd ones pressed. The views
            // find a normal frame as state * 2, so the two must change together.
            const int frame = state * 2 + pressed;
            // Declared inside the loop so that the shift and the clip end with the frame;
            // otherwise the next translate would add to this one and the clips would leave nothing
            // to draw in.
            SavedState saved(context);
            // Moves the origin to the frame's top left, so that a drawer works from (0, 0) and,
            // with the clip, cannot paint into the neighbouring frame.
            cairo_translate(context, 0, frame * geometry.frameHeight);
            cairo_rectangle(context, 0, 0, geometry.width, geometry.frameHeight);
            cairo_clip(context);
            drawFrame(context, geometry.width, geometry.frameHeight, state, pressed != 0);
        }
    }
    return canvas;
}

// Lit wins over pressed: an accent face keeps the same dark label when pushed, while an unlit one
// gets a dimmer label.
Colour LabelColour(bool lit, bool pressed)
{
    if (lit) return palette::kLabelOnAccent;
    return pressed ? palette::kLabelPressed : palette::kLabel;
}

// The label of a plain push button, optionally after a small pictogram.
using Pictogram = void (*)(cairo_t*, double x, double cy, const Colour&);

// Draws the face, then centres either the label alone or pictogram, gap and label together as one
// group. Positions are relative to the face, which is one pixel smaller than the frame each way,
// and follow its offset.
void LabelledButton(cairo_t* context, const FontFaces& fonts, int w, int h, bool lit, bool pressed,
                    const std::string& label, Pictogram pictogram = nullptr, double size = 10.0)
{
    const int offset = ButtonFace(context, w, h, lit, pressed);
    const Colour colour = LabelColour(lit, pressed);
    const TextStyle style = LabelStyle(fonts, size, colour);
    const double faceW = w - 1;
    const double faceH = h - 1;
    if (pictogram == nullptr) {
        DrawTextInBox(context, style, offset, offset, faceW, faceH, label);
        return;
    }
    constexpr double kPictogramWidth = 10.0;
    constexpr double kGap = 5.0;
    const double textWidth = TextWidth(context, style, label);
    // The left edge is rounded to a whole pixel, since the pictograms add their own half pixels to
    // it for sharp lines. With w = 100, unpressed and a label 36 wide, (99 - 51) / 2 gives left =
    // 24, and the text starts at 39.
    const double left = std::round(offset + (faceW - (kPictogramWidth + kGap + textWidth)) / 2.0);
    const double centreY = offset + faceH / 2.0;
    pictogram(context, left, centreY, colour);
    // The baseline lies 0.73 / 2 of the size below the centre, 3.65 pixels at size 10. The Export
    // button repeats that 3.65 as a plain number, so the two must agree for the labels to line up.
    DrawText(context, style, left + kPictogramWidth + kGap, std::round(centreY + size * 0.73 / 2.0), label);
}

// Pictograms, 10 pixels wide, centred on cy.
void FolderPictogram(cairo_t* context, double x, double cy, const Colour& colour)
{
    SavedState saved(context);
    SetColour(context, colour);
    cairo_set_line_width(context, 1.0);
    // The half pixel centres a one-pixel stroke on a pixel row instead of spreading it over two:
    // cy = 15.2 gives top = 10.5.
    const double top = std::round(cy) - 4.5;
    cairo_move_to(context, x + 0.5, top + 8);
    cairo_line_to(context, x + 0.5, top);
    cairo_line_to(context, x + 4, top);
    cairo_line_to(context, x + 5, top + 1.5);
    cairo_line_to(context, x + 9.5, top + 1.5);
    cairo_line_to(context, x + 9.5, top + 8);
    cairo_close_path(context);
    cairo_stroke(context);
    FillRect(context, x + 1, top + 3, 8, 1, colour);
}

// Shared by both directions. Here top is a whole pixel, because the shapes are filled rather than
// stroked, and the tray line at top + 9 is the same for both.
void ArrowPictogram(cairo_t* context, double x, double cy, const Colour& colour, bool down)
{
    SavedState saved(context);
    SetColour(context, colour);
    const double top = std::round(cy) - 5;
    // A shaft and a head, pointing into (down) or out of (up) a tray line.
    if (down) {
        cairo_rectangle(context, x + 4, top, 2, 5);
        cairo_move_to(context, x + 1, top + 4);
        cairo_line_to(context, x + 9, top + 4);
        cairo_line_to(context, x + 5, top + 8);
    } else {
        cairo_rectangle(context, x + 4, top + 4, 2, 4);
        cairo_move_to(context, x + 1, top + 4.5);
        cairo_line_to(context, x + 9, top + 4.5);
        cairo_line_to(context, x + 5, top + 0.5);
    }
    cairo_close_path(context);
    cairo_fill(context);
    cairo_rectangle(context, x, top + 9, 10, 1);
    cairo_fill(context);
}

// Wraps ArrowPictogram to fit the Pictogram signature, a plain function pointer that has no place
// for the direction flag.
void ReceivePictogram(cairo_t* context, double x, double cy, const Colour& colour)
{
    ArrowPictogram(context, x, cy, colour, true);
}

void TransmitPictogram(cairo_t* context, double x, double cy, const Colour& colour)
{
    ArrowPictogram(context, x, cy, colour, false);
}

void SavePictogram(cairo_t* context, double x, double cy, const Colour& colour)
{
    SavedState saved(context);
    SetColour(context, colour);
    cairo_set_line_width(context, 1.0);
    // A whole number, unlike in FolderPictogram, as the outline's points carry the half pixel
    // themselves and the two text lines start on exact rows.
    const double top = std::round(cy) - 5;
    // A sheet with a folded corner.
    cairo_move_to(context, x + 1.5, top + 0.5);
    cairo_line_to(context, x + 6.5, top + 0.5);
    cairo_line_to(context, x + 8.5, top + 2.5);
    cairo_line_to(context, x + 8.5, top + 9.5);
    cairo_line_to(context, x + 1.5, top + 9.5);
    cairo_close_path(context);
    cairo_stroke(context);
    FillRect(context, x + 3, top + 5, 4, 1, colour);
    FillRect(context, x + 3, top + 7, 4, 1, colour);
}

// Has no lit look, so the strip's state is dropped before it gets here. The triangle is centred on
// the face with the offset included and so sinks with the press.
void StepButton(cairo_t* context, int w, int h, bool pressed, bool down)
{
    const int offset = ButtonFace(context, w, h, false, pressed, 2.0);
    Triangle(context, offset + (w - 1) / 2.0, offset + (h - 1) / 2.0, 7.0, down, LabelColour(false, pressed));
}

// Fills its frame without ButtonFace, so it has no shadow and does not move when pressed; a press
// only changes colours. The empty box is drawn first and the mark added only when on.
void CheckBoxFrame(cairo_t* context, int w, int h, bool on, bool pressed)
{
    SavedState saved(context);
    RoundedRect(context, 0.5, 0.5, w - 1.0, h - 1.0, 2.0);
    SetColour(context, pressed ? palette::kPanelLow : palette::kRecess);
    cairo_fill_preserve(context);
    SetColour(context, palette::kRecessEdge);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
    HLine(context, 2, w - 3, h - 1, palette::kHairLight.WithAlpha(0.7));
    if (!on) return;
    // The mark leaves 3 pixels free on each side: a 13-pixel box gets a 7-pixel mark.
    RoundedRect(context, 3, 3, w - 6, h - 6, 1.0);
    if (pressed) {
        SetColour(context, palette::kAccentPressedTop);
        cairo_fill(context);
    } else {
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 3, 0, h - 3);
        cairo_pattern_add_color_stop_rgb(gradient, 0, palette::kAccentHighlight.r, palette::kAccentHighlight.g,
                                         palette::kAccentHighlight.b);
        cairo_pattern_add_color_stop_rgb(gradient, 1, palette::kAccent.r, palette::kAccent.g, palette::kAccent.b);
        cairo_set_source(context, gradient);
        cairo_fill(context);
        // The context holds its own reference to the pattern after cairo_set_source, so this only
        // gives up ours. Without it each lit frame would leak a pattern.
        cairo_pattern_destroy(gradient);
    }
}

// A tab: rounded top corners and an open bottom; the current tab has the colour of the page
// below it and an accent bar on top, the others are darker and end on the page's edge line.
void Tab(cairo_t* context, const FontFaces& fonts, int w, int h, bool current, bool pressed, const std::string& label)
{
    SavedState saved(context);
    const double left = 1.5;
    const double right = w - 1.5;
    // The other tabs start 3 pixels lower, so the current one stands above them.
    const double top = current ? 0.5 : 3.5;
    const double radius = 5.0;
    cairo_new_path(context);
    cairo_move_to(context, left, h);
    // cairo_arc first draws a line from the current point to its own start, so the two arcs also
    // supply the left side and the top edge.
    cairo_arc(context, left + radius, top + radius, radius, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_arc(context, right - radius, top + radius, radius, 1.5 * std::numbers::pi, 2.0 * std::numbers::pi);
    cairo_line_to(context, right, h);
    // Copied while the path is still open. The fill below closes the path and consumes it, and
    // stroking the closed shape would draw a line across the bottom, cutting the current tab off
    // from its page.
    cairo_path_t* outline = cairo_copy_path(context);

    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, top, 0, h);
    const Colour upper = current ? Hex(0x373A40) : (pressed ? Hex(0x1A1B1F) : Hex(0x222428));
    const Colour lower = current ? palette::kPanelTop : (pressed ? Hex(0x1D1E22) : Hex(0x1C1E21));
    cairo_pattern_add_color_stop_rgb(gradient, 0, upper.r, upper.g, upper.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, lower.r, lower.g, lower.b);
    cairo_set_source(context, gradient);
    cairo_close_path(context);
    cairo_fill(context);
    cairo_pattern_destroy(gradient);

    cairo_append_path(context, outline);
    cairo_path_destroy(outline);
    SetColour(context, palette::kHairDark);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
    if (current) {
        // The accent bar under the top edge and a light inner rim.
        RoundedRect(context, 3, 2, w - 6, 3, 1.5);
        SetColour(context, pressed ? palette::kAccentPressedTop : palette::kAccent);
        cairo_fill(context);
        VLine(context, 2, 7, h - 1, palette::kHairLight.WithAlpha(0.5));
    } else {
        HLine(context, 0, w - 1, h - 1, palette::kHairDark);
    }
    const Colour colour = current ? palette::kLabel : (pressed ? palette::kCaption : palette::kCaptionDim);
    // The tab's shape stays put when pressed; only its label moves, one pixel right and down.
    const int shift = pressed ? 1 : 0;
    const double textTop = current ? 5.0 : 6.0;
    DrawTextInBox(context, LabelStyle(fonts, 11.0, colour), shift, textTop + shift, w, h - textTop, label);
}

// Places plate and captions from the left and the lamp from the right, so a wider button only
// stretches the space between them.
void BankButton(cairo_t* context, const FontFaces& fonts, int w, int h, bool lit, bool pressed, char bank)
{
    const int offset = ButtonFace(context, w, h, lit, pressed);
    const Colour colour = LabelColour(lit, pressed);
    // The bank letter on a plate at the left, the caption beside it and a lamp at the right.
    const double plate = h - 1 - 10;
    {
        SavedState saved(context);
        // The plate is the face height less 10: a 47-pixel frame gives a 36-pixel square, whose
        // outline covers 5 to 42 on the 46-pixel face.
        RoundedRect(context, offset + 5.5, offset + 5.5, plate, plate, 3.0);
        SetColour(context, lit ? palette::kAccentPressedBottom.WithAlpha(0.55) : palette::kPanelLow.WithAlpha(0.8));
        cairo_fill_preserve(context);
        SetColour(context, lit ? Hex(0x8A5A1C) : palette::kHairDark);
        cairo_set_line_width(context, 1.0);
        cairo_stroke(context);
    }
    // The letter's box is one pixel larger than the plate to take in the outline, so the letter is
    // centred on what is seen.
    DrawTextInBox(context, LabelStyle(fonts, 20.0, colour), offset + 5, offset + 5, plate + 1, plate + 1,
                  std::string(1, bank));
    const TextStyle caption{fonts.Bold(), 8.0, lit ? palette::kLabelOnAccent : palette::kCaptionDim, 1.0};
    DrawText(context, caption, offset + plate + 14, offset + 19, "SAMPLE");
    DrawText(context, caption, offset + plate + 14, offset + 31, "BANK " + std::string(1, bank));
    const double lampX = offset + w - 16.5;
    const double lampY = offset + (h - 1) / 2.0;
    SavedState saved(context);
    // Text drawing can leave a current point behind, and cairo_arc would join that point to the
    // lamp with a stray line.
    cairo_new_path(context);
    cairo_arc(context, lampX, lampY, 3.5, 0, 2 * std::numbers::pi);
    SetColour(context, lit ? Hex(0xFFF1D6) : palette::kRecess);
    cairo_fill_preserve(context);
    SetColour(context, lit ? Hex(0x8A5A1C) : palette::kRecessEdge);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
}

// Its states run opposite to those of the other buttons, where a state other than 0 is the lit
// one. That is why it takes the state number itself and not a lit flag.
void PreviewButton(cairo_t* context, int w, int h, int state, bool pressed)
{
    // State 0 is shown while the preview plays: lit, with the stop mark; state 1 offers play.
    const bool playing = state == 0;
    const int offset = ButtonFace(context, w, h, playing, pressed);
    const Colour colour = LabelColour(playing, pressed);
    const double cx = offset + (w - 1) / 2.0;
    const double cy = offset + (h - 1) / 2.0;
    SavedState saved(context);
    SetColour(context, colour);
    if (playing) {
        // When w or h is even the centre falls on a half pixel; rounding keeps the square's edges
        // sharp.
        cairo_rectangle(context, std::round(cx - 4), std::round(cy - 4), 8, 8);
    } else {
        cairo_move_to(context, cx - 3.5, cy - 5);
        cairo_line_to(context, cx + 5, cy);
        cairo_line_to(context, cx - 3.5, cy + 5);
        cairo_close_path(context);
    }
    cairo_fill(context);
}

void SliceTrigger(cairo_t* context, int w, int h, bool on, bool pressed)
{
    const int offset = ButtonFace(context, w, h, on, pressed, 2.0);
    // A short lamp bar in the middle of the face.
    const double barW = 15;
    // With w = 40 and no press, (39 - 15) / 2 puts the bar at x = 12, leaving 12 pixels of face on
    // both sides.
    const double x = std::round(offset + (w - 1 - barW) / 2.0);
    const double y = std::round(offset + (h - 1) / 2.0 - 1.5);
    SavedState saved(context);
    RoundedRect(context, x, y, barW, 3, 1.5);
    SetColour(context, on ? Hex(0xFFF1D6) : palette::kRecess);
    cairo_fill(context);
}

// Declared ahead because PadPatternList calls it, while its definition needs Zone and DrawZone
// first.
void PadPatternFrame(cairo_t* context, const FontFaces& fonts, int w, int h, int pattern);

// Uses the same banding as ButtonStrip, but the frame number is the pattern itself: there are no
// states or pressed versions, and the count comes from geometry.frames.
Canvas PadPatternList(const skin::ImageGeometry& geometry, const FontFaces& fonts)
{
    Canvas canvas(geometry.width, geometry.Height());
    cairo_t* context = canvas.Context();
    for (int frame = 0; frame < geometry.frames; ++frame) {
        SavedState saved(context);
        cairo_translate(context, 0, frame * geometry.frameHeight);
        cairo_rectangle(context, 0, 0, geometry.width, geometry.frameHeight);
        cairo_clip(context);
        PadPatternFrame(context, fonts, geometry.width, geometry.frameHeight, frame);
    }
    return canvas;
}

// One numbered area of the pad, kept in fractions so that a layout holds for any frame size;
// DrawZone turns it into pixels.
struct Zone {
    double x, y, w, h;  // fractions of the pad
};

void DrawZone(cairo_t* context, const FontFaces& fonts, int w, int h, const Zone& zone, int number)
{
    const double inset = 2.0;
    const double x = std::round(zone.x * w) + inset;
    const double y = std::round(zone.y * h) + inset;
    // The size is the difference of two rounded edges, not a rounded size, so neighbours meet on
    // the same pixel and a row fills the pad. Thirds of w = 100 have edges 0, 33, 67 and 100:
    // cells of 33, 34 and 33, drawn 29, 30 and 29 wide after the insets.
    const double zw = std::round((zone.x + zone.w) * w) - std::round(zone.x * w) - 2 * inset;
    const double zh = std::round((zone.y + zone.h) * h) - std::round(zone.y * h) - 2 * inset;
    {
        SavedState saved(context);
        RoundedRect(context, x + 0.5, y + 0.5, zw - 1, zh - 1, 2.5);
        SetColour(context, Hex(0x2A2D33, 0.9));
        cairo_fill_preserve(context);
        SetColour(context, Hex(0x6B7079));
        cairo_set_line_width(context, 1.0);
        cairo_stroke(context);
    }
    const TextStyle style{fonts.Bold(), zh < 16 ? 7.0 : 8.0, palette::kAccent};
    // Eight rows of a 100-pixel pad leave only 8 or 9 pixels each, too low for a number at y + 10.
    // Below 16 the number is therefore smaller and centred on the zone's height.
    if (zh < 16) {
        DrawText(context, style, x + 4, std::round(y + zh / 2.0 + 2.5), std::to_string(number));
    } else {
        DrawText(context, style, x + 4, y + 10, std::to_string(number));
    }
}

// Paints one pattern in layers: glass and dots, then the zones of the chosen layout, then the
// outline over their edges. Numbers 0 to 5 have cases of their own and any other draws the eight
// rows.
void PadPatternFrame(cairo_t* context, const FontFaces& fonts, int w, int h, int pattern)
{
    // The pad surface: dark glass with a faint grid of dots.
    {
        SavedState saved(context);
        RoundedRect(context, 0, 0, w, h, 4.0);
        // Gives the gradient and the dots rounded corners. The clip ends with this block and does
        // not affect the zones.
        cairo_clip(context);
        FillVertical(context, 0, 0, w, h, Hex(0x18191D), Hex(0x121316));
        for (int y = 5; y < h; y += 6) {
            for (int x = 5; x < w; x += 6) FillRect(context, x, y, 1, 1, Hex(0x2C2F35));
        }
    }
    const TextStyle axis{fonts.Bold(), 7.0, palette::kCaptionDim};
    switch (pattern) {
    case 0:  // seven pads: four above, three below
        for (int i = 0; i < 4; ++i) DrawZone(context, fonts, w, h, {i / 4.0, 0.0, 0.25, 0.5}, i + 1);
        // The lower row has its own division: thirds numbered 5 to 7, against quarters numbered 1
        // to 4 above, so i = 2 starts at two thirds and gets number 7.
        for (int i = 0; i < 3; ++i) DrawZone(context, fonts, w, h, {i / 3.0, 0.5, 1.0 / 3.0, 0.5}, i + 5);
        break;
    case 1: {  // one XY pad with its cross
        DrawZone(context, fonts, w, h, {0.0, 0.0, 1.0, 1.0}, 1);
        // Ends with the case and takes the dash with it; the outline stroked after the switch
        // would otherwise be dashed.
        SavedState saved(context);
        const double dash[] = {2.0, 2.0};
        cairo_set_dash(context, dash, 2, 0.0);
        SetColour(context, Hex(0x8A8F98));
        cairo_set_line_width(context, 1.0);
        // Rounding down and adding 0.5 centres the line on a pixel column for odd and even widths:
        // w = 100 and w = 101 both give 50.5.
        cairo_move_to(context, std::floor(w / 2.0) + 0.5, 6);
        cairo_line_to(context, std::floor(w / 2.0) + 0.5, h - 6);
        cairo_move_to(context, 6, std::floor(h / 2.0) + 0.5);
        cairo_line_to(context, w - 6, std::floor(h / 2.0) + 0.5);
        cairo_stroke(context);
        cairo_arc(context, w * 0.68, h * 0.34, 4.5, 0, 2 * std::numbers::pi);
        SetColour(context, palette::kAccent);
        cairo_fill(context);
        DrawText(context, axis, w - 8, std::floor(h / 2.0) - 3, "X", Align::kRight);
        DrawText(context, axis, std::floor(w / 2.0) + 4, h - 8, "Y");
        break;
    }
    case 2: {  // one pad played along its width
        DrawZone(context, fonts, w, h, {0.0, 0.0, 1.0, 1.0}, 1);
        SavedState saved(context);
        for (int i = 0; i < 9; ++i) {
            // Nine ticks divide the width, less 10 pixels at each end, into eight steps; those at
            // i = 0, 4 and 8 are long. For w = 100 they stand at 10.5, 20.5 and so on to 90.5.
            const double x = std::round(10 + i * (w - 20) / 8.0) + 0.5;
            const double length = (i % 4 == 0) ? 12.0 : 6.0;
            SetColour(context, Hex(0x8A8F98));
            cairo_move_to(context, x, h / 2.0 - length / 2.0);
            cairo_line_to(context, x, h / 2.0 + length / 2.0);
            cairo_set_line_width(context, 1.0);
            cairo_stroke(context);
        }
        FillRect(context, 10, std::floor(h / 2.0), w - 20, 1, Hex(0x8A8F98));
        DrawText(context, axis, w - 8, std::floor(h / 2.0) - 8, "X", Align::kRight);
        break;
    }
    case 3:  // eight pads, four by two
        // The integer division i / 4 picks the row before / 2.0 makes it a fraction: i = 5 is
        // column 1 of row 1, so x = 0.25, y = 0.5 and the number is 6.
        for (int i = 0; i < 8; ++i) DrawZone(context, fonts, w, h, {(i % 4) / 4.0, (i / 4) / 2.0, 0.25, 0.5}, i + 1);
        break;
    case 4:  // eight pads, two by four
        // Here the row runs from 0 to 3: i = 5 is column 1 of row 2, so both x and y are 0.5.
        for (int i = 0; i < 8; ++i) DrawZone(context, fonts, w, h, {(i % 2) / 2.0, (i / 2) / 4.0, 0.5, 0.25}, i + 1);
        break;
    case 5:  // eight columns
        for (int i = 0; i < 8; ++i) DrawZone(context, fonts, w, h, {i / 8.0, 0.0, 0.125, 1.0}, i + 1);
        break;
    default:  // eight rows
        for (int i = 0; i < 8; ++i) DrawZone(context, fonts, w, h, {0.0, i / 8.0, 1.0, 0.125}, i + 1);
        break;
    }
    SavedState saved(context);
    RoundedRect(context, 0.5, 0.5, w - 1, h - 1, 4.0);
    SetColour(context, palette::kRecessEdge);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
}

// The level bar: warm from the floor up, hotter in its last eighth, with faint segment marks
// that never leave a column empty (the peak marker is one column of this image).
Canvas MeterBar(const skin::ImageGeometry& geometry)
{
    Canvas canvas(geometry.width, geometry.Height());
    cairo_t* context = canvas.Context();
    const int w = geometry.width;
    const int h = geometry.Height();
    // The hot share is rounded down: a bar 100 wide has 12 hot columns and turns at column 88.
    const int hot = w - w / 8;
    for (int x = 0; x < w; ++x) {
        // Runs from 0 at the first column towards 1 at the last; in a bar of 8 or more columns the
        // hot colour takes over before the end. The width must be at least 2, as this divides by w
        // - 1.
        const double t = static_cast<double>(x) / (w - 1);
        Colour colour = x >= hot ? Hex(0xFF7440) : Hex(0xB07A34).Mix(palette::kAccentTop, t);
        // Columns 3, 7, 11 and so on are darkened by 28 percent but not cleared, so a peak marker
        // that lands on one still shows.
        if (x % 4 == 3) colour = colour.Mix(Hex(0x000000), 0.28);
        FillVertical(context, x, 0, 1, h, colour.Mix(Hex(0xFFFFFF), 0.25), colour.Mix(Hex(0x000000), 0.18));
    }
    return canvas;
}

// The column image of the wave graph: each column of the waveform is a slice of it, anchored
// with its row "half" on the centre line (row 31 in the strips of a stereo sample, row 63 in the
// single strip of a mono one). It is lit from above: lightest at the top, deepening downwards,
// so both layouts read the same way.
Canvas WaveColumn(const skin::ImageGeometry& geometry)
{
    Canvas canvas(geometry.width, geometry.Height());
    cairo_t* context = canvas.Context();
    const int h = geometry.Height();
    constexpr int kStereoHeight = 63;
    for (int y = 0; y < h; ++y) {
        // Rows 0 to 62 go from the highlight to the accent, with row 31 halfway; from row 63 on
        // the accent deepens. At 127 rows the last one has 63 / 64 of the bottom colour. An image
        // of 63 rows or fewer does not reach the second branch, so the divisor there cannot be
        // zero.
        const Colour colour =
            y < kStereoHeight
                ? palette::kAccentHighlight.Mix(palette::kAccent, static_cast<double>(y) / (kStereoHeight - 1))
                : palette::kAccent.Mix(palette::kAccentBottom, static_cast<double>(y - kStereoHeight) / (h - kStereoHeight));
        FillRect(context, 0, y, geometry.width, 1, colour);
    }
    return canvas;
}

// Maps a resource name to its drawer. The first match wins, so the ButtonAll names must stay above
// the ends_with tests: below them, ButtonAllSave would read Save instead of Save As, and
// ButtonAllReceive would read Receive.
Canvas ButtonStripByName(const skin::ImageGeometry& g, const FontFaces& fonts)
{
    const std::string_view name = g.name;
    // Builds a drawer around LabelledButton. The label is captured by value because the argument
    // is gone once this returns; a reference is enough for fonts, since the strip is drawn before
    // ButtonStripByName returns.
    auto labelled = [&fonts](std::string label, Pictogram pictogram = nullptr, double size = 10.0) {
        return [&fonts, label, pictogram, size](cairo_t* c, int w, int h, int state, bool pressed) {
            LabelledButton(c, fonts, w, h, state != 0, pressed, label, pictogram, size);
        };
    };
    if (name.starts_with("ButtonBankSelect")) {
        // The bank letter is the last character of the name: ButtonBankSelectC gives C.
        const char bank = name.back();
        return ButtonStrip(g, [&fonts, bank](cairo_t* c, int w, int h, int state, bool pressed) {
            BankButton(c, fonts, w, h, state != 0, pressed, bank);
        });
    }
    if (name == "ButtonDownSmall" || name == "ButtonUpSmall") {
        const bool down = name == "ButtonDownSmall";
        return ButtonStrip(g, [down](cairo_t* c, int w, int h, int, bool pressed) { StepButton(c, w, h, pressed, down); });
    }
    if (name == "ButtonAllOpen") return ButtonStrip(g, labelled("Open", FolderPictogram));
    if (name == "ButtonAllSave") return ButtonStrip(g, labelled("Save As", SavePictogram));
    if (name == "ButtonAllReceive") return ButtonStrip(g, labelled("Receive All", ReceivePictogram));
    if (name == "ButtonAllTransmit") return ButtonStrip(g, labelled("Transmit All", TransmitPictogram));
    if (name.ends_with("Load")) return ButtonStrip(g, labelled("Load", FolderPictogram));
    if (name.ends_with("Save")) return ButtonStrip(g, labelled("Save", SavePictogram));
    if (name.ends_with("Receive")) return ButtonStrip(g, labelled("Receive", ReceivePictogram));
    // The write button shares the transmit look and label although its name ends differently.
    if (name.ends_with("Transmit") || name == "ButtonSampleWrite") {
        return ButtonStrip(g, labelled("Transmit", TransmitPictogram));
    }
    if (name == "ButtonSampleImport") return ButtonStrip(g, labelled("Import", FolderPictogram));
    if (name == "ButtonSampleExport") {
        // The export button opens a menu: a small arrow after its label says so.
        return ButtonStrip(g, [&fonts](cairo_t* c, int w, int h, int state, bool pressed) {
            const int offset = ButtonFace(c, w, h, state != 0, pressed);
            const TextStyle style = LabelStyle(fonts, 10.0, LabelColour(state != 0, pressed));
            const double textWidth = TextWidth(c, style, "Export");
            // The text and 11 more pixels for the arrow are centred as one group; the arrow's
            // middle lies 7.5 pixels past the end of the text.
            const double left = std::round(offset + (w - 1 - (textWidth + 11)) / 2.0);
            const double baseline = std::round(offset + (h - 1) / 2.0 + 3.65);
            DrawText(c, style, left, baseline, "Export");
            Triangle(c, left + textWidth + 7.5, offset + (h - 1) / 2.0, 7.0, true, style.colour);
        });
    }
    if (name == "ButtonSampleLoop") return ButtonStrip(g, labelled("Loop"));
    if (name == "ButtonSampleOneShot") return ButtonStrip(g, labelled("One Shot"));
    if (name == "ButtonSampleTap") return ButtonStrip(g, labelled("Tap"));
    if (name == "ButtonSamplePreview") return ButtonStrip(g, PreviewButton);
    if (name.starts_with("ButtonSampleBeat")) {
        // What follows the prefix is the label, so ButtonSampleBeat16 shows 16.
        return ButtonStrip(g, labelled(std::string(name.substr(std::string_view("ButtonSampleBeat").size())), nullptr, 9.0));
    }
    if (name == "ButtonSliceTrigger") {
        return ButtonStrip(g, [](cairo_t* c, int w, int h, int state, bool pressed) {
            SliceTrigger(c, w, h, state != 0, pressed);
        });
    }
    if (name.starts_with("ButtonTab")) {
        // Stays for ButtonTabModeGlobal and ButtonTabGlobalGlobal, and for any other tab name not
        // listed below.
        std::string label = "Global";
        if (name == "ButtonTabGlobalExtCtrl") label = "Ext Ctrl";
        if (name == "ButtonTabModeSampleLibrarian") label = "Sample Librarian";
        if (name == "ButtonTabModeProgramMemory") label = "Program Memory";
        return ButtonStrip(g, [&fonts, label](cairo_t* c, int w, int h, int state, bool pressed) {
            Tab(c, fonts, w, h, state != 0, pressed, label);
        });
    }
    // Only the last character is used, which limits the numbering to one digit: ButtonMemory8
    // shows 8.
    if (name.starts_with("ButtonMemory")) return ButtonStrip(g, labelled(std::string(1, name.back()), nullptr, 14.0));
    if (name == "ButtonCheckBox") {
        return ButtonStrip(g, [](cairo_t* c, int w, int h, int state, bool pressed) {
            CheckBoxFrame(c, w, h, state != 0, pressed);
        });
    }
    if (name == "ButtonCcNumber" || name == "ButtonCcNumberPad") {
        // The control writes its caption over the face: white on the dark face, black when lit.
        return ButtonStrip(g, [](cairo_t* c, int w, int h, int state, bool pressed) {
            ButtonFace(c, w, h, state != 0, pressed, 2.0);
        });
    }
    // Reached by a button in the geometry table that has no branch above, so adding a button there
    // needs a drawing here too.
    throw std::runtime_error("no drawing for the strip " + std::string(name));
}

}  // namespace

// Draws shadow, gradient, outline and top edge in that order, each partly over the one before. The
// face is one pixel smaller than the frame each way, which leaves room for the shadow or, when
// pressed, for the shift.
int ButtonFace(cairo_t* context, int w, int h, bool lit, bool pressed, double radius)
{
    SavedState saved(context);
    const int offset = pressed ? 1 : 0;
    const double faceW = w - 1;
    const double faceH = h - 1;
    if (!pressed) {
        RoundedRect(context, 1, 1, faceW, faceH, radius);
        SetColour(context, palette::kShadow);
        cairo_fill(context);
    }
    const Colour top = lit ? (pressed ? palette::kAccentPressedTop : palette::kAccentTop)
                           : (pressed ? palette::kPressedTop : palette::kFaceTop);
    const Colour bottom = lit ? (pressed ? palette::kAccentPressedBottom : palette::kAccentBottom)
                              : (pressed ? palette::kPressedBottom : palette::kFaceBottom);
    // Set in by half a pixel so that the outline lies inside the face: for w = 20 and no press the
    // path runs from 0.5 to 18.5 and the stroke covers 0 to 19, the full faceW.
    RoundedRect(context, offset + 0.5, offset + 0.5, faceW - 1, faceH - 1, radius);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, offset, 0, offset + faceH);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(context, gradient);
    cairo_fill_preserve(context);
    cairo_pattern_destroy(gradient);
    SetColour(context, lit ? Hex(0x5C3A10) : palette::kFaceEdge);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
    // The light top edge of a raised face; a pressed face shows a shadow there instead.
    const int edgeLeft = offset + static_cast<int>(radius);
    const int edgeRight = offset + static_cast<int>(faceW) - 1 - static_cast<int>(radius);
    if (pressed) {
        HLine(context, edgeLeft, edgeRight, offset + 1, Hex(0x000000, 0.35));
    } else {
        HLine(context, edgeLeft, edgeRight, 1, lit ? palette::kAccentHighlight : palette::kFaceHighlight);
    }
    return offset;
}

// Backgrounds and glyph strips would throw here; DrawImage sends those two kinds to their own
// drawers and passes on only the rest.
Canvas DrawStrip(const skin::ImageGeometry& geometry, const FontFaces& fonts)
{
    switch (geometry.kind) {
    case skin::Kind::kButton:
        return ButtonStripByName(geometry, fonts);
    case skin::Kind::kFrameList:
        return PadPatternList(geometry, fonts);
    case skin::Kind::kMeter:
        return MeterBar(geometry);
    case skin::Kind::kColumn:
        return WaveColumn(geometry);
    default:
        throw std::runtime_error("not a strip: " + std::string(geometry.name));
    }
}

}  // namespace skingen
