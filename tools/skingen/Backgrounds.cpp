/*
 * Paints the fixed artwork of the skin's backgrounds, the parts that stay the same whatever the
 * controls show. DrawBackground makes a canvas of the size given by the geometry, picks a page
 * function by the geometry's name and passes it the cairo context, the fonts and the size. Each
 * page function first fills its whole area, because a new canvas is transparent, and then lays
 * bands, frames, recesses and text over it, so the order of calls is the order of layers. Some
 * positions are measured from the width and height, but many are constants that suit one image
 * size and must be moved together.
 */
#include "tools/skingen/Backgrounds.h"

#include "tools/skingen/Draw.h"
#include "tools/skingen/FontFaces.h"
#include "tools/skingen/Icon.h"
#include "tools/skingen/Strips.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace skingen {

namespace {

// The braces follow TextStyle's order of face, size and colour. Tracking is left at 0, so DrawText
// sets such text in one call.
TextStyle Dim(const FontFaces& fonts, double size = 9.0)
{
    return {fonts.Regular(), size, palette::kCaptionDim};
}

// The last value is tracking, which makes TextWidth and DrawText go letter by letter.
TextStyle SmallHeading(const FontFaces& fonts)
{
    return {fonts.Bold(), 7.0, palette::kCaptionDim, 1.0};
}

// The band behind a row of command buttons at the top of a page, with a groove under it and
// one between the file and the MIDI buttons.
void CommandBand(cairo_t* context, int w, int bottom, int separatorX)
{
    // The fill covers rows 0 to bottom - 1 and the groove takes the next two, so a band with
    // bottom 40 ends on row 41.
    FillVertical(context, 0, 0, w, bottom, palette::kBand.Mix(palette::kPanelTop, 0.5), palette::kBand);
    HGroove(context, 0, w - 1, bottom);
    // Four rows stay free at either end: with bottom 40 the groove runs from row 4 to row 35.
    VGroove(context, separatorX, 4, bottom - 5);
}

// The darker strip that tabs stand in, ending on the edge line of the page below.
void TabStrip(cairo_t* context, int w, int top, int bottom)
{
    // The last row filled is bottom - 1. Callers pass the image height as bottom, which puts the
    // second dark line on the last row of the image.
    FillVertical(context, 0, top, w, bottom - top, palette::kRecess, palette::kBand);
    HLine(context, 0, w - 1, top, palette::kHairDark);
    HLine(context, 0, w - 1, bottom - 1, palette::kHairDark);
}

// Sets the mark from its right edge leftwards: the accent-coloured plus ends at right, and the
// name ends where the measured plus begins. Callers therefore pass the right edge of the whole
// mark, not its start.
void Wordmark(cairo_t* context, const FontFaces& fonts, double right, double baseline, double size)
{
    const TextStyle name{fonts.Bold(), size, palette::kLabel};
    const TextStyle plus{fonts.Bold(), size, palette::kAccent};
    const double plusWidth = TextWidth(context, plus, "+");
    DrawText(context, plus, right, baseline, "+", Align::kRight);
    DrawText(context, name, right - plusWidth, baseline, "ZT5", Align::kRight);
}

void ToolBar(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    CommandBand(context, w, 40, 244);
    // The strip starts on row 41, the row of the light line in the band's groove, so it has to be
    // drawn after the band to paint over that line.
    TabStrip(context, w, 41, h);
    Wordmark(context, fonts, w - 14, 29, 21);
    DrawText(context, SmallHeading(fonts), w - 14, 69, "EDITOR AND LIBRARIAN", Align::kRight);
}

void GlobalHeader(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    CommandBand(context, w, 34, 246);
    // As in ToolBar, the strip begins on the second row of the groove, 34 + 1 = 35; if the band's
    // height changes, this must follow.
    TabStrip(context, w, 35, h);
    DrawText(context, HeadingStyle(fonts), w - 16, 22, "GLOBAL DATA", Align::kRight);
    DrawText(context, Dim(fonts), w - 16, 64, "Settings of the unit and its external control", Align::kRight);
}

// The scale under the level meters: ticks at these levels, numbers under some of them.
void MeterScale(cairo_t* context, const FontFaces& fonts, int left, int width, int tickY)
{
    const struct {
        int db;
        bool labelled;
    } marks[] = {{-48, true}, {-36, false}, {-24, true}, {-18, false}, {-12, true}, {-6, true}, {-3, false}, {0, true}};
    const TextStyle style{fonts.Regular(), 7.0, palette::kCaptionDim};
    for (const auto& mark : marks) {
        // Maps -48 to 0 dB linearly onto the first to the last column of the track. With left 176
        // and width 160, -48 falls on 176, -24 on 176 + lround(79.5) = 256 and 0 on 335. Both 48s
        // are the span of the scale and must change with the lowest mark.
        const int x = left + static_cast<int>(std::lround((mark.db + 48) / 48.0 * (width - 1)));
        // VLine includes both ends, so labelled ticks are three rows high and the others two.
        VLine(context, x, tickY, tickY + (mark.labelled ? 2 : 1), palette::kCaptionDim);
        if (mark.labelled) DrawText(context, style, x + 0.5, tickY + 10, std::to_string(mark.db), Align::kCentre);
    }
}

void SampleLibrarian(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    // Preview strip: the button, two meter tracks and their scale.
    FillVertical(context, 0, 0, w, 39, palette::kBand.Mix(palette::kPanelTop, 0.5), palette::kBand);
    HGroove(context, 0, w - 1, 39);
    DrawText(context, HeadingStyle(fonts), 118, 18, "PREVIEW", Align::kRight);
    // The tracks fill rows 9 to 15 and 18 to 24, and the lip of the lower one lies on row 25,
    // which keeps it clear of the ticks that start on row 27.
    Recess(context, 176, 9, 160, 7, 1.0);
    Recess(context, 176, 18, 160, 7, 1.0);
    const TextStyle channel{fonts.Bold(), 7.0, palette::kCaptionDim};
    DrawText(context, channel, 341, 16, "L");
    DrawText(context, channel, 341, 25, "R");
    // Left edge and width repeat those of the two recesses above; if they differed, the marks
    // would no longer match the ends of the tracks.
    MeterScale(context, fonts, 176, 160, 27);
    DrawText(context, Dim(fonts, 8.0), 352, 16, "dB", Align::kLeft);

    // The bank column and the notes on dragging and dropping.
    VGroove(context, 193, 46, h - 10);
    const TextStyle note = Dim(fonts, 8.5);
    DrawText(context, note, 29, 268, "Drag a bank onto another");
    DrawText(context, note, 29, 280, "to swap them, with Ctrl");
    DrawText(context, note, 29, 292, "to copy it. Drop audio files");
    DrawText(context, note, 29, 304, "on a bank to import them.");

    // File and MIDI commands of the bank.
    DrawText(context, HeadingStyle(fonts), 218, 58, "FILE");
    // The rule continues the heading at about the middle of its capitals, which stand some six
    // pixels high on the baseline at 58.
    HLine(context, 246, 373, 54, palette::kHairLight);
    DrawText(context, HeadingStyle(fonts), 395, 58, "MIDI");
    HLine(context, 423, 550, 54, palette::kHairLight);

    // Play parameters.
    SectionFrame(context, fonts, 212, 98, 352, 148, "PLAY");
    const TextStyle caption = CaptionStyle(fonts);
    DrawText(context, caption, 228, 124, "Mode");
    DrawText(context, caption, 228, 157, "Trigger");
    DrawText(context, caption, 228, 205, "Tempo");
    // The unit follows its caption by measured width, so it keeps its distance if the font
    // changes. The space at the end of the measured text counts, since TextWidth adds up advances
    // and not inked extents.
    DrawText(context, Dim(fonts, 8.0), 228 + TextWidth(context, caption, "Tempo ") + 1, 205, "BPM");
    DrawText(context, caption, 228, 234, "Beats");
    Recess(context, 356, 194, 55, 14, 1.5);

    // The waveform's display with the borders of the eight slices.
    Recess(context, 212, 254, 351, 126, 1.0);
    // Eight slices need only seven inner borders; the edges of the recess serve as the outer two.
    for (int slice = 1; slice < 8; ++slice) {
        // Each border is rounded from its exact place, so the error does not add up. A slice is
        // 43.875 pixels wide: the first border falls on 212 + 44 = 256 and the seventh on 212 +
        // 307 = 519.
        const int x = 212 + static_cast<int>(std::lround(351.0 * slice / 8.0));
        // Single pixels on every third row make a dotted line, from 256 to 376, inside the recess
        // that covers rows 254 to 379.
        for (int y = 256; y < 379; y += 3) FillRect(context, x, y, 1, 1, palette::kHairLight.WithAlpha(0.9));
    }
    const TextStyle number{fonts.Bold(), 8.0, palette::kCaptionDim};
    for (int slice = 0; slice < 8; ++slice) {
        // The numbers use a whole pitch of 44 pixels instead of the exact slice width: 1 is
        // centred on 232.5 and 8 on 540.5.
        DrawText(context, number, 211 + 44 * slice + 21.5, 412, std::to_string(slice + 1), Align::kCentre);
    }
    DrawText(context, SmallHeading(fonts), 563, 424, "SLICES", Align::kRight);
}

void ProgramMemory(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    CommandBand(context, w, 34, 246);
    DrawText(context, HeadingStyle(fonts), w - 16, 22, "PROGRAM MEMORIES", Align::kRight);

    // An empty title makes SectionFrame draw its top edge without a gap or accent mark.
    SectionFrame(context, fonts, 56, 92, 572, 306, "");
    const TextStyle heading = HeadingStyle(fonts);
    DrawText(context, heading, 92, 119, "MEMORY", Align::kCentre);
    DrawText(context, heading, 130, 119, "PROGRAM");
    DrawText(context, heading, 538, 119, "MOTION", Align::kCentre);
    HGroove(context, 66, 617, 125);
    for (int row = 0; row < 8; ++row) {
        // Fields 30 high at a pitch of 32 leave two rows between them, just enough for the lower
        // lip of one and the upper lip of the next. The last field starts at 357 and ends above
        // the frame's bottom edge at 398.
        const int y = 133 + 32 * row;
        Recess(context, 117, y, 325, 30, 2.0);
        Recess(context, 463, y, 150, 30, 2.0);
        // The name opens the program menu.
        Triangle(context, 431.5, y + 15.0, 7.0, true, palette::kCaptionDim);
    }
    const TextStyle note = Dim(fonts, 9.0);
    // The notes are centred on 342, the middle of the frame: 56 + 572 / 2.
    DrawText(context, note, 342, 416, "Click a program name to choose from the menu; the wheel steps through the programs.",
             Align::kCentre);
    DrawText(context, note, 342, 429, "Drag a memory onto another to swap them, with Ctrl to copy it.", Align::kCentre);
}

void GlobalSettings(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    // The three frames on the left and the tall one on the right share their top at 22 and their
    // bottom at 318 (252 + 66 and 22 + 296), so a change of height on one side needs the same on
    // the other.
    SectionFrame(context, fonts, 70, 22, 266, 118, "GLOBAL");
    SectionFrame(context, fonts, 70, 160, 266, 82, "MIDI");
    SectionFrame(context, fonts, 70, 252, 266, 66, "MIDI FILTER");
    SectionFrame(context, fonts, 360, 22, 250, 296, "CC MAP");
    const TextStyle column = SmallHeading(fonts);
    DrawText(context, column, 381.5, 46, "ON", Align::kCentre);
    DrawText(context, column, 541.5, 44, "CC #", Align::kCentre);
    HGroove(context, 372, 598, 199);
    DrawText(context, column, 547.5, 208, "NOTE", Align::kCentre);
    // The pad scroll text is edited in place: give it a field.
    Recess(context, 215, 68, 107, 15, 1.5);
}

// The unit's panel, seen from above, under the controller buttons of the list.
void KeyCap(cairo_t* context, double x, double y, double w, double h)
{
    // The guard gives back the caller's source and line width. The path is not part of it, but the
    // final fill or stroke leaves that empty.
    SavedState saved(context);
    RoundedRect(context, x + 1, y + 1, w, h, 3.0);
    SetColour(context, palette::kShadow);
    cairo_fill(context);
    // Insetting by half a pixel puts the one-pixel outline on whole pixels when x and y are whole.
    // The same path serves for the face and the edge, which is why the fill below preserves it.
    RoundedRect(context, x + 0.5, y + 0.5, w - 1, h - 1, 3.0);
    // The gradient is placed in the coordinates of the context, so it has to span this key's own y
    // to y + h to shade it fully.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0.25, 0.26, 0.29);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0.18, 0.19, 0.21);
    cairo_set_source(context, gradient);
    cairo_fill_preserve(context);
    // The context holds its own reference to the pattern, so this gives up only ours.
    cairo_pattern_destroy(gradient);
    SetColour(context, palette::kFaceEdge);
    cairo_set_line_width(context, 1.0);
    cairo_stroke(context);
    // The highlight lies just under the edge and stops three pixels short of either side to clear
    // the round corners: a key at x 99 with width 42 gets it from 102 to 137.
    HLine(context, static_cast<int>(x) + 3, static_cast<int>(x + w) - 4, static_cast<int>(y) + 1,
          palette::kFaceHighlight.WithAlpha(0.6));
}

void PanelLabel(cairo_t* context, const FontFaces& fonts, double x, double baseline, const std::string& text,
                Align align = Align::kLeft)
{
    DrawText(context, {fonts.Bold(), 7.0, palette::kCaption, 0.8}, x, baseline, text, align);
}

void ExtCtrlList(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    // The body of the unit.
    {
        SavedState saved(context);
        // The shadow goes first and reaches further right and down than the body, so only that rim
        // remains visible once the body is painted.
        RoundedRect(context, 11, 9, w - 20, h - 20, 10.0);
        SetColour(context, palette::kShadow);
        cairo_fill(context);
        RoundedRect(context, 9.5, 7.5, w - 21.0, h - 21.0, 10.0);
        cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 8, 0, h - 12);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.205, 0.215, 0.235);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.15, 0.155, 0.17);
        cairo_set_source(context, gradient);
        cairo_fill_preserve(context);
        cairo_pattern_destroy(gradient);
        SetColour(context, palette::kHairDark);
        cairo_set_line_width(context, 1.0);
        cairo_stroke(context);
        // A second outline one pixel further in; its radius is smaller by one as well, so that the
        // corners stay parallel.
        RoundedRect(context, 10.5, 8.5, w - 23.0, h - 23.0, 9.0);
        SetColour(context, palette::kHairLight.WithAlpha(0.5));
        cairo_stroke(context);
    }
    // Name and display window at the top.
    Wordmark(context, fonts, 66, 38, 16);
    Recess(context, 101, 20, 178, 28, 3.0);
    // The window is inset by two pixels on each side of the recess, leaving a rim of it visible.
    FillVertical(context, 103, 22, 174, 24, Hex(0x1B1710), Hex(0x120F0B));
    // Dots of 2 by 2 pixels at a pitch of 4 give 43 columns and five rows, with three free rows
    // above and below them in the window.
    for (int x = 106; x < 275; x += 4) {
        for (int y = 25; y < 44; y += 4) FillRect(context, x, y, 2, 2, Hex(0x2C2418));
    }
    // A radius of half the side turns the square recess into a circle around (300, 34), the centre
    // of the lamp's arc below.
    Recess(context, 292, 26, 16, 16, 8.0);  // the power lamp
    {
        SavedState saved(context);
        // Saving the state does not save the path, and cairo_arc draws a line from any current
        // point, so the path is emptied first.
        cairo_new_path(context);
        cairo_arc(context, 300, 34, 4, 0, 2 * std::numbers::pi);
        SetColour(context, palette::kAccent);
        cairo_fill(context);
    }

    // Program memory keys, two staggered rows; the controller buttons sit on their lower part.
    const int memoryX[8] = {101, 125, 142, 166, 183, 206, 224, 246};
    const int memoryY[8] = {79, 112, 79, 112, 79, 112, 79, 112};
    const TextStyle keyNumber{fonts.Bold(), 8.0, palette::kCaption};
    for (int i = 0; i < 8; ++i) {
        KeyCap(context, memoryX[i] - 2, memoryY[i] - 13, 42, 31);
        DrawText(context, keyNumber, memoryX[i] + 19.5, memoryY[i] - 3, std::to_string(i + 1), Align::kCentre);
    }
    PanelLabel(context, fonts, 184, 62, "PROGRAM MEMORY", Align::kCentre);

    // FX depth knob, slider and hold switch down the left side, named beside their buttons.
    {
        SavedState saved(context);
        const double cx = 74, cy = 95, r = 13;
        cairo_new_path(context);
        cairo_arc(context, cx + 1, cy + 1.5, r, 0, 2 * std::numbers::pi);
        SetColour(context, palette::kShadow);
        cairo_fill(context);
        cairo_arc(context, cx, cy, r, 0, 2 * std::numbers::pi);
        // The inner circle sits up and to the left of the knob's centre, so the bright spot lies
        // there and the face darkens towards the rim.
        cairo_pattern_t* gradient = cairo_pattern_create_radial(cx - 4, cy - 5, 2, cx, cy, r);
        cairo_pattern_add_color_stop_rgb(gradient, 0, 0.36, 0.37, 0.40);
        cairo_pattern_add_color_stop_rgb(gradient, 1, 0.17, 0.18, 0.20);
        cairo_set_source(context, gradient);
        cairo_fill_preserve(context);
        cairo_pattern_destroy(gradient);
        SetColour(context, palette::kFaceEdge);
        cairo_set_line_width(context, 1.0);
        cairo_stroke(context);
        // In cairo y grows downwards, so this angle points up and to the left. The pointer runs
        // from 4 to 11 pixels off the centre, about (71, 92) to (66, 87), and stays inside the
        // radius of 13.
        const double angle = -0.75 * std::numbers::pi;
        cairo_move_to(context, cx + 4 * std::cos(angle), cy + 4 * std::sin(angle));
        cairo_line_to(context, cx + 11 * std::cos(angle), cy + 11 * std::sin(angle));
        SetColour(context, palette::kAccent);
        cairo_set_line_width(context, 2.0);
        cairo_stroke(context);
    }
    PanelLabel(context, fonts, 52, 123, "FX", Align::kRight);
    PanelLabel(context, fonts, 52, 132, "DEPTH", Align::kRight);
    Recess(context, 72, 139, 5, 44, 2.0);
    // The cap is drawn after its slot in order to cover it. Both are centred on x 74.5, and the
    // accent line lies on row 156 in the middle of the cap's rows 151 to 160.
    KeyCap(context, 64, 151, 21, 10);
    FillRect(context, 66, 156, 17, 1, palette::kAccent);
    PanelLabel(context, fonts, 52, 200, "SLIDER", Align::kRight);
    KeyCap(context, 54, 215, 40, 24);
    PanelLabel(context, fonts, 52, 254, "HOLD", Align::kRight);

    // The pad with its bezel; the pattern list is drawn over it.
    {
        SavedState saved(context);
        // Half-pixel coordinates keep the stroke of the bezel sharp; the pad's face is then
        // painted inside it.
        RoundedRect(context, 118.5, 130.5, 133, 113, 6.0);
        SetColour(context, palette::kRecessEdge);
        cairo_fill_preserve(context);
        SetColour(context, palette::kHairLight.WithAlpha(0.7));
        cairo_set_line_width(context, 1.0);
        cairo_stroke(context);
    }
    FillRect(context, 122, 134, 124, 104, Hex(0x15161A));
    PanelLabel(context, fonts, 262, 157, "PAD");
    PanelLabel(context, fonts, 140, 262, "PATTERN", Align::kRight);

    // Sample bank keys along the bottom.
    const char* banks = "ABCD";
    // The count must match the letters in banks. Keys 42 wide at a pitch of 42 touch, and drawing
    // them from left to right lets each cover the shadow its neighbour casts on it.
    for (int i = 0; i < 4; ++i) {
        const int x = 108 + 42 * i;
        KeyCap(context, x - 2, 278, 42, 37);
        DrawText(context, {fonts.Bold(), 10.0, palette::kCaption}, x + 19.5, 291, std::string(1, banks[i]),
                 Align::kCentre);
    }
    PanelLabel(context, fonts, 100, 308, "BANK", Align::kRight);
}

void ExtCtrlParameters(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    Panel(context, w, h);
    VGroove(context, 0, 0, h - 1);
    // The groove leaves 16 columns free on either side, as its right end, w - 17, is included.
    HGroove(context, 16, w - 17, 45);
    DrawText(context, SmallHeading(fonts), w - 17, 36, "ASSIGNMENT", Align::kRight);
}

void About(cairo_t* context, const FontFaces& fonts, int w, int h)
{
    FillVertical(context, 0, 0, w, h, Hex(0x2D3035), Hex(0x1B1C20));
    Canvas emblem = DrawIcon(96);
    {
        SavedState saved(context);
        // Integer division keeps the emblem on whole pixels, so it is copied without being
        // resampled. The 96 here repeats the size passed to DrawIcon.
        cairo_set_source_surface(context, emblem.Surface(), (w - 96) / 2, 34);
        cairo_paint(context);
    }
    // "ZT5+" and "Editor" centred together under the emblem.
    const TextStyle word{fonts.Bold(), 26.0, palette::kLabel};
    const TextStyle suffix{fonts.Bold(), 12.0, palette::kLabel};
    const double wordWidth = TextWidth(context, word, "ZT5+");
    const double total = wordWidth + 5 + TextWidth(context, suffix, "Editor");
    // The name, a gap of 5 and the smaller word are centred as one block: for a width of 400 and a
    // total of 150 the block starts at 125. Wordmark wants its right edge, hence left + wordWidth.
    const double left = std::round((w - total) / 2.0);
    Wordmark(context, fonts, left + wordWidth, 166, 26);
    DrawText(context, suffix, left + wordWidth + 5, 166, "Editor");
    DrawText(context, CaptionStyle(fonts), w / 2.0, 192, "Editor and librarian for the ZT5+", Align::kCentre);
    DrawText(context, Dim(fonts), w / 2.0, 207, "samples, program memories and global data", Align::kCentre);
    HGroove(context, 40, w - 41, 243);
    DrawText(context, CaptionStyle(fonts), 212, 269, "Version", Align::kRight);
}

}  // namespace

// Names are compared by their full text, and an unknown one throws, so a new background needs a
// branch here as well as its geometry. The canvas is move-only through its unique_ptr members, and
// returning it hands the surface to the caller.
Canvas DrawBackground(const skin::ImageGeometry& geometry, const FontFaces& fonts)
{
    Canvas canvas(geometry.width, geometry.Height());
    cairo_t* context = canvas.Context();
    const std::string_view name = geometry.name;
    const int w = geometry.width;
    const int h = geometry.Height();
    if (name == "BG_MainToolBar") {
        ToolBar(context, fonts, w, h);
    } else if (name == "BG_SampleLibrarian") {
        SampleLibrarian(context, fonts, w, h);
    } else if (name == "BG_ProgramMemoryEdit") {
        ProgramMemory(context, fonts, w, h);
    } else if (name == "BG_GlobalEditCommon") {
        GlobalHeader(context, fonts, w, h);
    } else if (name == "BG_GlobalEdit") {
        GlobalSettings(context, fonts, w, h);
    } else if (name == "BG_ExtCtrlEdit") {
        ExtCtrlList(context, fonts, w, h);
    } else if (name == "BG_ExtCtrlParamEdit") {
        ExtCtrlParameters(context, fonts, w, h);
    } else if (name == "BG_About") {
        About(context, fonts, w, h);
    } else {
        throw std::runtime_error("no drawing for the background " + std::string(name));
    }
    return canvas;
}

}  // namespace skingen
