/*
 * Composes sample windows from the finished skin images and lays all images out on a contact
 * sheet. A view function typically creates a Composer, paints a background, sets the origin to
 * that layer's corner, places frames and text in layer coordinates and hands the canvas out with
 * Take. Order matters, since later painting covers earlier. DrawViews collects the views with
 * their file names. DrawContactSheet runs one Flow layout twice, first to learn the height and
 * then to draw each image through DrawItem.
 */
#include "tools/skingen/Views.h"

#include "tools/skingen/Draw.h"
#include "tools/skingen/FontFaces.h"
#include "tools/skingen/SkinGeometry.h"
#include "tools/skingen/SkinImages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace skingen {

namespace {

enum class HAlign { kLeft, kCentre, kRight };

// Draws onto a window-sized canvas as the editor's layers would.
class Composer {
public:
    // Keeps only a reference to the images, so they must outlive the composer; the canvas is its
    // own.
    Composer(const SkinImages& images, int width, int height) : m_images(images), m_canvas(width, height) {}

    // Moves the canvas out, so this has to be the last call on a composer.
    Canvas Take() { return std::move(m_canvas); }
    Canvas& Target() { return m_canvas; }

    // Takes window coordinates and ignores the origin, unlike the other drawing calls. A layer at
    // (0, 87) therefore needs the 87 both here and in SetOrigin.
    void Background(const std::string& name, int x, int y) { m_canvas.Paint(m_images.Get(name), x, y); }

    // Frame f of a strip at (x, y) of the layer at (ox, oy).
    void Frame(const std::string& name, int frame, int x, int y)
    {
        // The geometry supplies the cell size: frame 2 of a strip with 20-pixel frames is cut from
        // row 40 down. The pointer is used unchecked, so the name must be in the table.
        const skin::ImageGeometry* geometry = skin::FindImage(name);
        m_canvas.PaintPart(m_images.Get(name), 0, frame * geometry->frameHeight, geometry->width, geometry->frameHeight,
                           m_ox + x, m_oy + y);
    }
    // Reaches only the normal frame of a state. A pressed one needs Frame with an odd number, as
    // the Tap button in the sample view shows.
    void Button(const std::string& name, int state, int x, int y) { Frame(name, state * 2, x, y); }

    // Holds until the next call, so each new layer has to set it before placing anything.
    void SetOrigin(int x, int y)
    {
        m_ox = x;
        m_oy = y;
    }

    // Text in a bitmap font, tinted, within the box; vertically centred by the text height.
    void Text(const std::string& fontName, const std::string& text, int x, int y, int w, int h, HAlign align,
              const Colour& colour = Hex(0xFFFFFF), bool vcentre = true)
    {
        const skin::FontGeometry* font = skin::FindFont(fontName);
        int width = 0;
        // Bytes from 128 up count as zero here and are skipped again when drawing, so the measured
        // and drawn widths agree.
        for (unsigned char c : text) width += c < 128 ? font->widths[c] : 0;
        int left = x;
        // Text wider than its box starts at the left edge and loses its right end, instead of
        // being centred past both sides.
        if (align == HAlign::kCentre) left = x + std::max(0, (w - width) / 2);
        if (align == HAlign::kRight) left = x + w - width;
        const int top = vcentre ? y + std::max(0, (h - font->textHeight) / 2) : y;
        const Canvas& strip = m_images.Get(font->strip);
        cairo_t* context = m_canvas.Context();
        int pen = m_ox + left;
        for (unsigned char c : text) {
            if (c >= 128) continue;
            // The room left in the box limits the glyph: with 5 pixels to go, an 8-pixel glyph is
            // cut to 5, and the next one finds none and ends the loop.
            const int glyphWidth = std::min<int>(font->widths[c], m_ox + x + w - pen);
            if (glyphWidth <= 0) break;
            SavedState saved(context);
            cairo_rectangle(context, pen, m_oy + top, glyphWidth, font->cellHeight);
            cairo_clip(context);
            SetColour(context, colour);
            // Glyph cells are stacked by character code, so the strip is moved up until cell c
            // lies under the clip: with 15-pixel cells, A (65) needs a shift of 975. The clip
            // hides the other cells, and the strip acts as a mask for the current colour.
            cairo_mask_surface(context, strip.Surface(), pen, m_oy + top - c * font->cellHeight);
            pen += font->widths[c];
        }
    }
    // The line takes the last row inside the box, y + h - 1, and its right end is inclusive, hence
    // the - 1 there too.
    void BottomLine(int x, int y, int w, int h) { HLine(m_canvas.Context(), m_ox + x, m_ox + x + w - 1, m_oy + y + h - 1, Hex(0xFFFFFF)); }

    // A popup parameter: centred value text with its bottom line, then the arrow button.
    void Popup(int x, int y, int textWidth, const std::string& value)
    {
        Text("TrebuchetMS12P", value, x, y, textWidth, 13, HAlign::kCentre);
        BottomLine(x, y, textWidth, 13);
        // The arrow starts 3 pixels right of the text box: a popup 73 wide at x = 232 has its
        // button at 308.
        Button("ButtonDownSmall", 0, x + textWidth + 3, y);
    }
    // A value parameter: centred number with its bottom line, then the step buttons.
    void Value(int x, int y, int editWidth, const std::string& value)
    {
        Text("TrebuchetMS12P", value, x, y, editWidth, 13, HAlign::kCentre);
        BottomLine(x, y, editWidth, 13);
        Button("ButtonDownSmall", 0, x + editWidth + 3, y);
        // Stands 13 pixels right of the down button, which itself starts 3 past the box.
        Button("ButtonUpSmall", 0, x + editWidth + 16, y);
    }
    void CheckBox(int x, int y, bool on, const std::string& label)
    {
        Button("ButtonCheckBox", on ? 1 : 0, x, y);
        // The label box is fixed at 120 pixels, so a longer label is cut off at its right end.
        Text("TrebuchetMS12P", label, x + 20, y, 120, 13, HAlign::kLeft);
    }
    void Caption(int x, int y, int w, int h, const std::string& text, const std::string& font = "TrebuchetMS12P")
    {
        Text(font, text, x, y, w, h, HAlign::kLeft);
    }
    // A text button: its caption centred, black on the lit state, white otherwise.
    void TextButton(const std::string& strip, bool lit, int x, int y, const std::string& caption)
    {
        Button(strip, lit ? 1 : 0, x, y);
        const skin::ImageGeometry* geometry = skin::FindImage(strip);
        // The caption is centred over the whole frame, as these strips carry a bare face without
        // text.
        Text("TrebuchetMS12P", caption, x, y, geometry->width, geometry->frameHeight, HAlign::kCentre,
             lit ? Hex(0x000000) : Hex(0xFFFFFF));
    }

    // A level meter as the framework's meter draws it: the bar's left part and the peak column.
    void Meter(int x, int y, float level, float peak)
    {
        const Canvas& bar = m_images.Get("VuMeterHorizontal");
        const float range = 48.0f;
        const int width = bar.Width();
        // The scale is linear from -48 dB to 0 dB: -9 dB gives 39 / 48, or 81.25 percent of the
        // width, cut down to whole pixels.
        const int length = static_cast<int>((level + 48.0f) / range * static_cast<float>(width));
        m_canvas.PaintPart(bar, 0, 0, length, bar.Height(), m_ox + x, m_oy + y);
        const int p = static_cast<int>(static_cast<float>(width) * ((peak + 48.0f) / range));
        // Copies the bar's own column at the peak, so the marker has the colour the bar has there.
        // At -48 dB p is 0 and no marker is drawn.
        if (p > 0) m_canvas.PaintPart(bar, p - 1, 0, 1, bar.Height(), m_ox + x + p - 1, m_oy + y);
    }

    // The waveform as the application's wave graph draws it with its column image.
    void Waveform(int x, int y, int w, int h)
    {
        const Canvas& column = m_images.Get("WaveGraphImage");
        const int channels = 2;
        // With h = 126 each channel gets 63 rows and half is 31, the middle row of its strip.
        const int strip = h / channels;
        const int half = strip / 2;
        const int frames = 96000;
        // The remainder is dropped: 96000 / 351 gives 273 frames per pixel column and leaves the
        // last few frames undrawn.
        const int perPixel = frames / w;
        constexpr int kFull = 32767;
        for (int c = 0; c < channels; ++c) {
            const int y0 = m_oy + y + c * strip;
            for (int k = 0; k < w; ++k) {
                // Starting both extremes at 0 makes the span of each column touch the centre line
                // even where the signal stays on one side of it.
                int mx = 0;
                int mn = 0;
                // Looks at every seventh frame only: 39 of the 273 in a column when w = 351.
                for (int j = k * perPixel; j < (k + 1) * perPixel; j += 7) {
                    const int s = Sample(j, c);
                    mx = std::max(mx, s);
                    mn = std::min(mn, s);
                }
                int top = half * mx / kFull;
                const int bottom = half * mn / kFull;
                // A silent column would give an empty slice; one row keeps the line unbroken.
                if (top == bottom) top = bottom + 1;
                // Source and target rows are both half - top, so row half of the column image
                // meets the centre line whatever the level. With half = 31, top = 20 and bottom =
                // -10, rows 11 to 40 are copied.
                m_canvas.PaintPart(column, 0, half - top, 1, top - bottom, m_ox + x + k, y0 + half - top);
            }
        }
    }

private:
    // Four decaying hits a beat apart, with a quieter off-beat, as a test signal.
    static int Sample(int frame, int channel)
    {
        // Depends only on its arguments, so the picture is the same in each run. The 96000 frames
        // of Waveform hold beats with index 0 to 7, the odd ones quieter. The first envelope term
        // decays from the start of a beat and the second from its middle; the channels differ only
        // in the pitch of the main tone.
        const int beat = 12000;
        const int position = frame % beat;
        const int index = frame / beat;
        const double loud = (index % 2 == 0) ? 0.95 : 0.7;
        const double decay = std::exp(-position / 2500.0);
        const double offBeat = position > beat / 2 ? 0.35 * std::exp(-(position - beat / 2) / 1200.0) : 0.0;
        const double tone = std::sin(frame * (channel == 0 ? 0.031 : 0.027)) * 0.8 + std::sin(frame * 0.0071) * 0.2;
        // The tone stays within -1 to 1 and the envelope peaks at 0.95, so the result fits a
        // signed 16-bit range.
        return static_cast<int>(32767.0 * (loud * decay + offBeat) * tone);
    }

    const SkinImages& m_images;
    Canvas m_canvas;
    int m_ox = 0;
    int m_oy = 0;
};

// Each comparison becomes state 1 for the tab of the current page and 0 for the other two. The
// origin is left at the window's corner, so a view must set its own afterwards.
void ToolBar(Composer& view, int page)
{
    view.SetOrigin(0, 0);
    view.Background("BG_MainToolBar", 0, 0);
    view.Button("ButtonAllOpen", 0, 10, 7);
    view.Button("ButtonAllSave", 0, 125, 7);
    view.Button("ButtonAllReceive", 0, 260, 7);
    view.Button("ButtonAllTransmit", 0, 375, 7);
    view.Button("ButtonTabModeSampleLibrarian", page == 0, 8, 42);
    view.Button("ButtonTabModeProgramMemory", page == 1, 167, 42);
    view.Button("ButtonTabModeGlobal", page == 2, 326, 42);
}

Canvas SampleLibrarianView(const SkinImages& images)
{
    Composer view(images, 700, 526);
    ToolBar(view, 0);
    view.Background("BG_SampleLibrarian", 0, 87);
    // The same 87 as for the background, so that the positions below count from this layer's
    // corner.
    view.SetOrigin(0, 87);
    view.Text("TrebuchetMS12with7Seg", "120.0", 356, 194, 55, 14, HAlign::kCentre);
    view.BottomLine(356, 194, 55, 14);
    const char* banks[4] = {"ButtonBankSelectA", "ButtonBankSelectB", "ButtonBankSelectC", "ButtonBankSelectD"};
    for (int i = 0; i < 4; ++i) view.Button(banks[i], i == 0, 29, 42 + 51 * i);
    view.Button("ButtonSampleImport", 0, 218, 65);
    view.Button("ButtonSampleExport", 0, 298, 65);
    view.Button("ButtonSampleReceive", 0, 395, 65);
    view.Button("ButtonSampleWrite", 0, 475, 65);
    // State 1 is the play mark; in this strip state 0 is the lit one.
    view.Button("ButtonSamplePreview", 1, 126, 2);
    for (int i = 0; i < 8; ++i) view.Button("ButtonSliceTrigger", i < 6, 211 + 44 * i, 380);
    view.Button("ButtonSampleLoop", 1, 347, 109);
    view.Button("ButtonSampleOneShot", 0, 420, 109);
    view.Frame("ButtonSampleTap", 1, 458, 189);  // pressed
    const char* beats[5] = {"ButtonSampleBeat1", "ButtonSampleBeat2", "ButtonSampleBeat4", "ButtonSampleBeat8",
                            "ButtonSampleBeat16"};
    // Lights only the third button, ButtonSampleBeat4.
    for (int i = 0; i < 5; ++i) view.Button(beats[i], i == 2, 356 + 22 * i, 221);
    view.Button("ButtonDownSmall", 0, 415, 194);
    view.Button("ButtonUpSmall", 0, 428, 194);
    // Meters at -9 and -14 dB, the peak of the left one at -4 dB.
    view.Meter(176, 9, -9.0f, -4.0f);
    view.Meter(176, 18, -14.0f, -14.0f);
    view.CheckBox(353, 147, true, "Reset");
    view.CheckBox(445, 147, false, "Gate");
    // The height of 126 gives two strips of 63 rows, the layout that the first 63 rows of the
    // column image are graded for.
    view.Waveform(212, 254, 351, 126);
    return view.Take();
}

Canvas ProgramMemoryView(const SkinImages& images)
{
    Composer view(images, 700, 526);
    ToolBar(view, 1);
    view.Background("BG_ProgramMemoryEdit", 0, 87);
    view.SetOrigin(0, 87);
    view.Button("ButtonProgramLoad", 0, 16, 1);
    view.Button("ButtonProgramSave", 0, 129, 1);
    view.Button("ButtonProgramReceive", 0, 261, 1);
    view.Button("ButtonProgramTransmit", 0, 374, 1);
    const char* names[8] = {"[Filter-1]  Morphing Filter", "[Modulation-3]  Jet + ", "[LFO-1]  LFO 1",
                            "[Delay-1]  Delay 1",          "[Reverb-1]  Reverb 1",  "[Grain Shifter-1]  Grain Shifter 1",
                            "[Looper-1]  Looper 1",        "[Vocoder-5]  Vocoder Mix"};
    const char* lengths[8] = {"3.0 sec", "0.0 sec", "12.6 sec", "0.0 sec", "1.5 sec", "0.0 sec", "0.0 sec", "24.0 sec"};
    for (int i = 0; i < 8; ++i) {
        // Rows are 32 pixels apart, which puts the eighth at 133 + 224 = 357. Button and texts
        // share this y, and the texts are centred in a box 30 high.
        const int y = 133 + 32 * i;
        view.Button("ButtonMemory" + std::to_string(i + 1), i == 0, 70, y);
        view.Text("TrebuchetMS13P", names[i], 122, y, 320, 30, HAlign::kLeft);
        view.Text("TrebuchetMS13P", lengths[i], 463, y, 150, 30, HAlign::kCentre);
    }
    return view.Take();
}

// The shared upper part of the three views under the main Global tab. It leaves the origin at (0,
// 87), so the page drawn next has to set its own.
void GlobalHeaderView(Composer& view, int subPage)
{
    view.SetOrigin(0, 87);
    view.Background("BG_GlobalEditCommon", 0, 87);
    view.Button("ButtonGlobalLoad", 0, 16, 1);
    view.Button("ButtonGlobalSave", 0, 129, 1);
    view.Button("ButtonGlobalReceive", 0, 261, 1);
    view.Button("ButtonGlobalTransmit", 0, 374, 1);
    // Sub-page 0 is the right-hand tab and 1 the left-hand one, so the numbers do not follow the
    // order on screen.
    view.Button("ButtonTabGlobalGlobal", subPage == 0, 156, 37);
    view.Button("ButtonTabGlobalExtCtrl", subPage == 1, 18, 37);
}

Canvas GlobalView(const SkinImages& images)
{
    Composer view(images, 700, 526);
    ToolBar(view, 2);
    GlobalHeaderView(view, 0);
    view.Background("BG_GlobalEdit", 0, 168);
    view.SetOrigin(0, 168);
    const struct {
        const char* text;
        int x, y;
    } captions[] = {
        {"Pad LED Setting", 84, 50}, {"Pad Scroll Text", 84, 72}, {"Program Name Display", 84, 94},
        {"Message Scroll Speed", 84, 116}, {"Global MIDI Channel", 84, 193}, {"Clock", 84, 215},
        {"Pad X", 405, 54}, {"Pad Y", 405, 76}, {"Pad Touch", 405, 99}, {"FX Depth", 405, 133},
        {"Slider", 405, 157}, {"Hold SW", 405, 180}, {"Sample Bank A", 405, 214}, {"Sample Bank B", 405, 238},
        {"Sample Bank C", 405, 261}, {"Sample Bank D", 405, 286},
    };
    for (const auto& caption : captions) view.Caption(caption.x, caption.y, 140, 15, caption.text);
    view.Text("TrebuchetMS12P", "HELLO ZT5+", 215, 68, 107, 15, HAlign::kLeft);
    view.BottomLine(215, 68, 107, 15);
    view.Value(232, 192, 55, "1");
    const int valueY[6] = {49, 72, 95, 129, 152, 175};
    const char* values[6] = {"16", "17", "18", "12", "13", "64"};
    for (int i = 0; i < 6; ++i) view.Value(519, valueY[i], 45, values[i]);
    view.Popup(232, 46, 73, "Chara");
    view.Popup(232, 112, 73, "Mid");
    view.Popup(232, 90, 73, "Enable");
    view.Popup(232, 215, 73, "Auto");
    const int bankY[4] = {211, 233, 257, 280};
    const char* notes[4] = {"C3", "C#3", "D3", "D#3"};
    for (int i = 0; i < 4; ++i) view.Popup(519, bankY[i], 57, notes[i]);
    const int switchY[10] = {53, 76, 99, 133, 156, 179, 215, 238, 261, 284};
    // Ten boxes beside the ten captions at x = 405, in the same order; only the third, next to Pad
    // Touch, is off.
    for (int i = 0; i < 10; ++i) view.Button("ButtonCheckBox", i != 2, 375, switchY[i]);
    view.CheckBox(80, 274, true, "System Ex");
    view.CheckBox(80, 296, true, "Note");
    view.CheckBox(193, 274, true, "Control Change");
    view.CheckBox(193, 296, false, "Program Change");
    return view.Take();
}

// The left part of both ext ctrl views. It leaves the origin at (0, 168), and the views then move
// it to (360, 168) for the part on the right.
void ExtCtrlListView(Composer& view)
{
    view.SetOrigin(0, 168);
    view.Background("BG_ExtCtrlEdit", 0, 168);
    const struct {
        int x, y;
        const char* caption;
    } buttons[] = {
        {108, 296, "C3"},   {150, 296, "C#3"},  {192, 296, "D3"},   {234, 296, "D#3"},  {101, 79, "#020"},
        {125, 112, "#021"}, {142, 79, "#022"},  {166, 112, "#023"}, {183, 79, "STT"},   {206, 112, "STOP"},
        {224, 79, "CONT"},  {246, 112, "---"},  {55, 116, "#012"},  {55, 189, "#013"},  {55, 243, "#064"},
    };
    for (size_t i = 0; i < std::size(buttons); ++i) {
        // Index 4 is the #020 button, the one shown lit, so an entry inserted before it would move
        // the highlight.
        view.TextButton("ButtonCcNumber", i == 4, buttons[i].x, buttons[i].y, buttons[i].caption);
    }
    view.TextButton("ButtonCcNumberPad", false, 262, 163, "Pad Assign");
    view.TextButton("ButtonCcNumberPad", false, 262, 182, "Pad Touch");
    view.Popup(146, 249, 75, "Pattern 1");
    // Frame 0 is the seven-pad pattern. This strip has no pressed versions, so Button, which
    // doubles its number, would skip every other pattern.
    view.Frame("BitmapListPadPattern", 0, 122, 134);
}

Canvas ExtCtrlSwitchView(const SkinImages& images)
{
    Composer view(images, 700, 526);
    ToolBar(view, 2);
    GlobalHeaderView(view, 1);
    ExtCtrlListView(view);
    view.Background("BG_ExtCtrlParamEdit", 360, 168);
    view.SetOrigin(360, 168);
    view.Caption(44, 23, 140, 16, "Program Memory 1", "TrebuchetMS13P");
    view.Button("ButtonCheckBox", 1, 23, 24);
    const struct {
        const char* text;
        int y;
    } captions[] = {{"Assign Type", 65}, {"MIDI Channel", 95}, {"Note #", 125}, {"Off Velocity", 185},
                    {"On Velocity", 215}, {"Switch Type", 245}};
    for (const auto& caption : captions) view.Caption(41, caption.y, 106, 15, caption.text);
    view.Popup(155, 65, 72, "Note");
    view.Value(155, 94, 72, "1");
    view.Popup(155, 125, 72, "C4");
    view.Value(155, 184, 72, "0");
    view.Value(155, 214, 72, "127");
    view.Popup(155, 245, 72, "Momentary");
    return view.Take();
}

Canvas ExtCtrlPadView(const SkinImages& images)
{
    Composer view(images, 700, 526);
    ToolBar(view, 2);
    GlobalHeaderView(view, 1);
    ExtCtrlListView(view);
    view.Background("BG_ExtCtrlParamEdit", 360, 168);
    view.SetOrigin(360, 168);
    view.Caption(23, 24, 140, 16, "Pad Assign", "TrebuchetMS13P");
    view.Text("TrebuchetMS12P", "CC#", 101, 58, 45, 15, HAlign::kLeft);
    view.BottomLine(101, 58, 45, 15);
    view.Text("TrebuchetMS12P", "MIDI Ch", 191, 58, 60, 15, HAlign::kLeft);
    view.BottomLine(191, 58, 60, 15);
    for (int n = 1; n <= 7; ++n) {
        // Rows are 25 pixels apart, so pad 7 lies at 81 + 150 = 231. Pad 4 is left unchecked, and
        // the first number column runs from 16 to 22.
        const int y = 81 + 25 * (n - 1);
        view.Caption(46, y, 36, 15, "Pad " + std::to_string(n));
        view.Button("ButtonCheckBox", n != 4, 25, y);
        view.Value(98, y - 1, 45, std::to_string(15 + n));
        view.Value(194, y - 1, 45, "1");
    }
    return view.Take();
}

Canvas AboutView(const SkinImages& images)
{
    Composer view(images, 300, 300);
    view.Background("BG_About", 0, 0);
    // Right-aligned in a box from 0 to 250, so the text ends at x = 250. The final false turns
    // vertical centring off and makes y the top of the glyph cell.
    view.Text("TrebuchetMS12P", "1.0.0", 0, 260, 250, 10, HAlign::kRight, Hex(0xFFFFFF), false);
    view.Text("TrebuchetMS12P", "(legal notice of the maker)", 0, 280, 300, 10, HAlign::kCentre, Hex(0xFFFFFF), false);
    return view.Take();
}

// Lines of text in each bitmap font, white and in the accent colour, on the panel.
Canvas FontSpecimen(const SkinImages& images)
{
    // The height just holds the text: three fonts with four 14-pixel lines and a 4-pixel gap each
    // take y from 6 to 186, and the last line ends at 199. Another font or line needs a taller
    // canvas and fill.
    Composer view(images, 520, 206);
    FillRect(view.Target().Context(), 0, 0, 520, 206, palette::kPanel);
    const char* lines[] = {"The quick brown fox jumps over the lazy dog.", "SPHINX OF BLACK QUARTZ, JUDGE MY VOW!",
                           "0123456789 +-*/=<> #064 C#3 -12 dB 120.0 BPM", "!\"#$%&'()*,.:;?@[\\]^_`{|}~ Wq Mm Il1|"};
    const char* fonts[] = {"TrebuchetMS12P", "TrebuchetMS13P", "TrebuchetMS12with7Seg"};
    int y = 6;
    for (const char* font : fonts) {
        for (const char* line : lines) {
            view.Text(font, line, 6, y, 510, 13, HAlign::kLeft, Hex(0xFFFFFF), false);
            y += 14;
        }
        y += 4;
    }
    view.Text("TrebuchetMS12with7Seg", "Tempo 98.5", 6, y, 200, 13, HAlign::kLeft, palette::kAccent, false);
    return view.Take();
}

}  // namespace

// Writes nothing itself; each pair gives the caller a file name and its picture.
std::vector<std::pair<std::string, Canvas>> DrawViews(const SkinImages& images)
{
    std::vector<std::pair<std::string, Canvas>> views;
    views.emplace_back("view-sample-librarian.png", SampleLibrarianView(images));
    views.emplace_back("view-program-memory.png", ProgramMemoryView(images));
    views.emplace_back("view-global.png", GlobalView(images));
    views.emplace_back("view-ext-ctrl-switch.png", ExtCtrlSwitchView(images));
    views.emplace_back("view-ext-ctrl-pad.png", ExtCtrlPadView(images));
    views.emplace_back("view-about.png", AboutView(images));
    views.emplace_back("view-fonts.png", FontSpecimen(images));
    return views;
}

namespace {

// Lays items out in rows from left to right, wrapping at the sheet's width.
class Flow {
public:
    explicit Flow(int width) : m_width(width) {}
    // The top-left corner for an item of that size; starts a new row when it does not fit.
    std::pair<int, int> Place(int w, int h)
    {
        // The first test keeps an item wider than the sheet from being wrapped off an empty row;
        // it is placed at the margin as it is. In a 1700-pixel sheet the right limit is 1684, so a
        // 300-pixel item at x = 1400 moves down.
        if (m_x > kMargin && m_x + w > m_width - kMargin) NewRow();
        const std::pair<int, int> at{m_x, m_y};
        m_x += w + kGap;
        // A row is as high as its tallest item, which is known only when the row ends, so y
        // advances in NewRow.
        m_rowHeight = std::max(m_rowHeight, h);
        return at;
    }
    void NewRow()
    {
        // A row without items is not ended, so a repeated call adds no blank space.
        if (m_x == kMargin) return;
        m_x = kMargin;
        m_y += m_rowHeight + kGap;
        m_rowHeight = 0;
    }
    // Counts the row still open, so no final NewRow is needed before asking.
    int Bottom() const { return m_y + m_rowHeight + kMargin; }

    static constexpr int kMargin = 16;
    static constexpr int kGap = 18;

private:
    int m_width;
    int m_x = kMargin;
    int m_y = kMargin;
    int m_rowHeight = 0;
};

// Room under each item for two lines of text, whose baselines DrawItem sets 14 and 25 pixels below
// the frame.
constexpr int kLabelHeight = 26;

// The frames of an image side by side, 2 pixels apart; glyph strips without gaps, so that their
// cells read as one line of text.
int SheetWidth(const skin::ImageGeometry& geometry)
{
    if (geometry.frames == 1) return geometry.width;
    const int gap = geometry.kind == skin::Kind::kGlyphs ? 1 : 2;
    // Four button frames of 40 take 160 + 3 * 2 = 166 pixels. DrawItem works out the same gap to
    // place the frames, so the two must change together.
    return geometry.frames * geometry.width + (geometry.frames - 1) * gap;
}

void DrawItem(Canvas& sheet, const Canvas& image, const skin::ImageGeometry& geometry, int x, int y,
              const FontFaces& fonts)
{
    const int gap = geometry.kind == skin::Kind::kGlyphs ? 1 : 2;
    const bool dark = geometry.kind == skin::Kind::kGlyphs;
    // The plate reaches 2 pixels past the frames on all sides, which stays well inside Flow's
    // 18-pixel gap.
    FillRect(sheet.Context(), x - 2, y - 2, SheetWidth(geometry) + 4, geometry.frameHeight + 4,
             dark ? Hex(0x000000) : palette::kPanel);
    for (int frame = 0; frame < geometry.frames; ++frame) {
        // Frames lie below each other in the image, so the source moves down while the target
        // moves right.
        sheet.PaintPart(image, 0, frame * geometry.frameHeight, geometry.width, geometry.frameHeight,
                        x + frame * (geometry.width + gap), y);
    }
    char size[64];
    // The height shown is that of the whole strip, not of one frame.
    std::snprintf(size, sizeof size, "%d x %d, %d frame%s", geometry.width, geometry.Height(), geometry.frames,
                  geometry.frames == 1 ? "" : "s");
    DrawText(sheet.Context(), {fonts.Bold(), 10.0, Hex(0xE6E8EB)}, x, y + geometry.frameHeight + 14, geometry.name);
    DrawText(sheet.Context(), {fonts.Regular(), 9.0, Hex(0x9AA0A8)}, x, y + geometry.frameHeight + 25, size);
}

}  // namespace

Canvas DrawContactSheet(const SkinImages& images, const FontFaces& fonts)
{
    constexpr int kWidth = 1700;
    // Two passes: the first finds the height, the second draws.
    Canvas scratch(1, 1);
    // Called with null to measure and with the sheet to draw. Both runs make the same Place calls
    // in the same order, so the height found by the first fits the second.
    auto layout = [&](Canvas* sheet) {
        Flow flow(kWidth);
        skin::Kind previous = skin::kImages[0].kind;
        for (const skin::ImageGeometry& geometry : skin::kImages) {
            // Glyph strips start a new row, and so does the first image after the backgrounds;
            // changes between the other kinds continue the row.
            if (geometry.kind != previous && (geometry.kind == skin::Kind::kGlyphs || previous == skin::Kind::kBackground)) {
                flow.NewRow();
            }
            previous = geometry.kind;
            // In the first run there is no sheet yet, so the 1 by 1 canvas lends its context for
            // measuring. A name wider than its image widens the slot, or it would run into the
            // next item.
            const double label = TextWidth(scratch.Context(), {fonts.Bold(), 10.0, Hex(0xFFFFFF)}, geometry.name);
            const int width = std::max(SheetWidth(geometry), static_cast<int>(std::ceil(label)) + 4);
            const auto [x, y] = flow.Place(width, geometry.frameHeight + kLabelHeight);
            if (sheet != nullptr) DrawItem(*sheet, images.Get(geometry.name), geometry, x, y, fonts);
        }
        return flow.Bottom();
    };
    const int height = layout(nullptr);
    Canvas sheet(kWidth, height);
    FillRect(sheet.Context(), 0, 0, kWidth, height, Hex(0x3A3D42));
    layout(&sheet);
    return sheet;
}

}  // namespace skingen
