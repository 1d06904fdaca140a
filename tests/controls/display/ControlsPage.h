/*
 * Builds one window layer filled with controls whose values and enabled states are fixed, so that
 * two backends can be asked for identical pixels. Build loads the bitmaps, paints the background
 * slice into the layer, and then creates, places and shows each control through small helpers that
 * stop at the first failure. RedrawAll draws the controls afterwards, and Destroy must run before
 * the window goes. The controls are given pointers into the loaded bitmaps, so those have to stay
 * in place as long as the controls live. The input services are separate and are set up by the
 * test before its window.
 */
#pragma once

// A page of the basic controls as the editor draws them: buttons, on/off buttons, knobs,
// fixed-cell and proportional static texts and edit texts, enabled and disabled, over a slice
// of the Program Memory page's background. It is composed headless and on the X server and
// compared with the reference image of this folder.

#include "controls/button/YmControlButton.h"
#include "native/window/InputTranslator.h"
#include "controls/button/YmControlOnOffButton.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "platform/window/VokWindowLayer.h"

#include <memory>

namespace page {

// The tests assert that the reference image has exactly this size, so a change here needs a newly
// written reference.
constexpr int kWidth = 360;
constexpr int kHeight = 160;
// Where the page's background slice starts in the Program Memory background.
constexpr int kBackgroundX = 60;
constexpr int kBackgroundY = 120;

// The mouse and key services for a test's lifetime, with no key held before or after.
class InputServices {
public:
    InputServices()
    {
        native::GetKeyboardState().Clear();
        VokMouseInit();
        VokKeyInit();
    }
    ~InputServices()
    {
        // The services are closed in the reverse order of their start, and the keyboard state is
        // cleared last so that no key is carried into the next test.
        VokKeyExit();
        VokMouseExit();
        native::GetKeyboardState().Clear();
    }
};

// A knob strip of integer geometry: a disc with a rim and an indicator bar whose length grows
// with the frame, so every frame differs and nothing depends on floating-point drawing.
inline std::unique_ptr<CVokBmp> MakeKnobStrip(int side, int frames)
{
    // When Create fails the bitmap is returned without being drawn, not as null, so the caller has
    // to check for an empty bitmap as well.
    auto strip = std::make_unique<CVokBmp>();
    if (!strip->Create(side, side * frames)) return strip;
    const int centre2 = side - 1;  // twice the centre, so odd and even sides stay exact
    // All distances are doubled to match centre2. For side 32 the centre is 31, the disc limit is
    // 30 * 30 = 900 and the rim starts beyond 26 * 26 = 676.
    const int radius2 = (side - 2) * (side - 2);
    const int rim2 = (side - 6) * (side - 6);
    for (int f = 0; f < frames; ++f) {
        // For side 32 and 24 frames the bar ends at x = 4 in frame 0, 5 in frame 1 and 28 in frame
        // 23. It grows in every frame only while side - 8 is at least frames - 1. A single frame
        // divides by 1 instead of 0.
        const int barEnd = 4 + f * (side - 8) / (frames > 1 ? frames - 1 : 1);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int dx = 2 * x - centre2;
                const int dy = 2 * y - centre2;
                const int d2 = dx * dx + dy * dy;
                uint32_t colour = 0;
                if (d2 <= radius2) colour = d2 > rim2 ? 0xFF9AA4B0u : 0xFF2E333Bu;
                // The bar is four rows high, rows 14 to 17 for side 32, and is drawn over the disc
                // but never over its rim.
                if (d2 <= rim2 && y >= side / 2 - 2 && y <= side / 2 + 1 && x >= 4 && x <= barEnd) colour = 0xFFFFB000u;
                strip->SetPixel(x, f * side + y, colour);
            }
        }
    }
    return strip;
}

// The descriptors take the addresses of these members, so a loaded Skin must stay where it is
// until the controls are destroyed.
struct Skin {
    bool Load()
    {
        if (!background.LoadPngResource("BG_ProgramMemoryEdit")) return false;
        if (!memoryButton.LoadPngResource("ButtonMemory1")) return false;
        if (!upButton.LoadPngResource("ButtonUpSmall")) return false;
        if (!fontStrip.LoadPngResource("TrebuchetMS12P")) return false;
        if (!segmentStrip.LoadPngResource("TrebuchetMS12with7Seg")) return false;
        if (!VokGetBuiltinFontMetrics("TrebuchetMS12P", font)) return false;
        // The metrics come without this strip's address, so it is set after they are filled in. It
        // points into this same object, which is another reason not to move it.
        font.bitmap = &fontStrip;
        knob = MakeKnobStrip(32, 24);
        return knob != nullptr && !knob->IsEmpty();
    }
    CVokBmp background;
    CVokBmp memoryButton;
    CVokBmp upButton;
    CVokBmp fontStrip;
    CVokBmp segmentStrip;
    CVokBmpFontInfo font;
    std::unique_ptr<CVokBmp> knob;
};

// The controls of the page on one layer of the window.
class ControlsPage {
public:
    bool Build(CVokWindow& window)
    {
        if (!skin.Load() || !layer.Create(0, 0, kWidth, kHeight, &window)) return false;
        // The slice goes into the layer's own image, and the controls are drawn over it later by
        // RedrawAll.
        layer.GetImage()->DrawBitmap(0, 0, kWidth, kHeight, &skin.background, kBackgroundX, kBackgroundY);
        // From here on ok carries the first failure forward: each && then skips the remaining
        // controls.
        bool ok = AddButton(button, 10, 10, 0) && AddButton(buttonOn, 60, 10, 1) && AddButton(buttonOff, 110, 10, 1);
        ok = ok && AddOnOff(onOff, 170, 14, 0) && AddOnOff(onOffOn, 190, 14, 1) && AddOnOff(onOffOff, 210, 14, 1);
        // The first three knobs stand at the low end, at zero and at the high end of the range -64
        // to 63 that AddKnob sets.
        ok = ok && AddKnob(knobLow, 10, 60, -64) && AddKnob(knobMiddle, 50, 60, 0) && AddKnob(knobHigh, 90, 60, 63) &&
             AddKnob(knobOff, 130, 60, 20);
        ok = ok && AddFixedText(fixedText, 180, 60, "0123 ABC") && AddProportionalText(centredText, 180, 80, 1) &&
             AddProportionalText(rightText, 180, 100, 2);
        ok = ok && AddEdit(edit, 20, 120, false, 64) && AddEdit(proportionalEdit, 100, 120, true, 127) &&
             AddEdit(editOff, 180, 130, false, -12);
        if (!ok) return false;
        buttonOff.SetEnabled(false);
        onOffOff.SetEnabled(false);
        knobOff.SetEnabled(false);
        editOff.SetEnabled(false);
        layer.Show(false);
        return true;
    }

    // Every control dirty, then drawn as the frame tick would.
    void RedrawAll()
    {
        for (CVokControl* control : Controls()) {
            control->SetDirty(true);
            control->Redraw(false, false);
        }
    }

    // RedrawAll and Destroy both work from this list, so a control added to the page must be
    // entered here to be drawn and destroyed.
    std::vector<CVokControl*> Controls()
    {
        return {&button, &buttonOn, &buttonOff, &onOff, &onOffOn, &onOffOff, &knobLow, &knobMiddle, &knobHigh,
                &knobOff, &fixedText, &centredText, &rightText, &edit, &proportionalEdit, &editOff};
    }

    void Destroy()
    {
        // The controls are members of the page, not heap objects, and are destroyed while the
        // layer they were added to still exists.
        for (CVokControl* control : Controls()) control->Destroy();
        layer.Destroy();
    }

    // Declared first so that it is destroyed last, after the controls that point to its bitmaps.
    Skin skin;
    CVokWindowLayer layer;
    CYmControlButton button, buttonOn, buttonOff;
    CYmControlOnOffButton onOff, onOffOn, onOffOff;
    CYmControlKnob knobLow, knobMiddle, knobHigh, knobOff;
    CYmControlStaticText fixedText, centredText, rightText;
    CYmControlEditText edit, proportionalEdit, editOff;

private:
    template <typename Record>
    void Place(Record& record, int x, int y)
    {
        record.x = x;
        record.y = y;
        // The offset matches the slice drawn in Build, so the patch behind a control continues its
        // surroundings: a control at (10, 10) takes its background from (70, 130).
        record.backgroundX = kBackgroundX + x;
        record.backgroundY = kBackgroundY + y;
        record.background = &skin.background;
    }
    template <typename Control>
    bool Show(Control& control)
    {
        if (!layer.AddControl(&control, false)) return false;
        control.Show(true);
        return true;
    }
    bool AddButton(CYmControlButton& control, int x, int y, int value)
    {
        ButtonDescriptor d;
        Place(d, x, y);
        d.bitmap = &skin.memoryButton;
        d.states = 2;
        if (!control.Create(&d, 0, 0, nullptr)) return false;
        control.SetValue(value, false);
        return Show(control);
    }
    bool AddOnOff(CYmControlOnOffButton& control, int x, int y, int value)
    {
        OnOffButtonDescriptor d;
        Place(d, x, y);
        d.bitmap = &skin.upButton;
        if (!control.Create(&d, 0, 0, nullptr)) return false;
        control.SetValue(value, false);
        return Show(control);
    }
    bool AddKnob(CYmControlKnob& control, int x, int y, int value)
    {
        KnobDescriptor d;
        Place(d, x, y);
        d.bitmap = skin.knob.get();
        d.frames = 24;
        d.minimum = -64;
        d.maximum = 63;
        if (!control.Create(&d, 0, 0, nullptr)) return false;
        control.SetValue(value, false);
        return Show(control);
    }
    bool AddFixedText(CYmControlStaticText& control, int x, int y, const char* text)
    {
        StaticTextDescriptor d;
        Place(d, x, y);
        d.glyphs = &skin.segmentStrip;
        d.maximumLength = 12;
        d.initialText = text;
        return control.Create(&d, 0, 0, nullptr) && Show(control);
    }
    bool AddProportionalText(CYmControlStaticText& control, int x, int y, int alignment)
    {
        StaticTextDescriptor d;
        Place(d, x, y);
        d.width = 160;
        d.height = 18;
        d.maximumLength = 24;
        d.initialText = alignment == 1 ? "Jet + & Flanger" : "Rock & Roll 7";
        // Alignment 1 or 2 also picks the text and the colour. The second colour has 0xC0 in its
        // top byte, so partly transparent text is on the page too.
        d.proportional = true;
        d.font = &skin.font;
        d.textColour = alignment == 1 ? 0xFFE8F0FFu : 0xC0FFD060u;
        if (!control.Create(&d, 0, 0, nullptr)) return false;
        control.SetHorizontalAlignment(alignment, 4);
        control.SetVerticalAlignment(1, 0);
        return Show(control);
    }
    bool AddEdit(CYmControlEditText& control, int x, int y, bool proportional, int value)
    {
        EditTextDescriptor d;
        Place(d, x, y);
        d.characters = 5;
        d.minimum = -64;
        d.maximum = 127;
        d.backgroundColour = 0xFF101418u;
        // This must follow Place, which points every record at the skin's background; with null
        // the edit stands on backgroundColour instead.
        d.background = nullptr;
        d.proportional = proportional;
        if (proportional) {
            d.font = &skin.font;
            d.textColour = 0xFF60FF90u;
        } else {
            d.glyphs = &skin.segmentStrip;
        }
        if (!control.Create(&d, 0, 0, nullptr)) return false;
        control.SetValue(value, false);
        // The text is given as well as the value. The values used here need at most three
        // characters, as in "127" or "-12", and fit the five allowed.
        control.SetText(std::to_string(value).c_str(), false);
        return Show(control);
    }
};

}  // namespace page
