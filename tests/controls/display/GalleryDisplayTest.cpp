// A page of every kind of control and every application variant, built from layout records
// through the layer's factories and shown in chosen states: a pressed button, an edit with a
// selection, a selected list item, a meter with its peak, waveforms made by integer arithmetic.
// Composed headless it equals reference/GalleryPage.png pixel for pixel, and the X server shows
// the same pixels. A real click picks an entry in the third column of a "NoteNumber" popup.
//
// The reference is written again only with ZT5_UPDATE_REFERENCE=1 (the headless test then
// writes it and skips); look at it before committing it.

#include "ControlsPage.h"

#include "controls/button/YmControlButton.h"
#include "controls/composite/YmControlCheckBox.h"
#include "controls/composite/YmControlPopupParameter.h"
#include "controls/composite/YmControlValueKnob.h"
#include "controls/composite/YmControlValueParameter.h"
#include "controls/factory/YmControlLayer.h"
#include "controls/fader/YmControlFader.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/list/YmControlList.h"
#include "controls/meter/YmControlHorizontalVuMeter.h"
#include "controls/scrollbar/YmControlScrollBar.h"
#include "controls/support/ControlTesting.h"
#include "controls/switch/YmControlBitmapList.h"
#include "controls/switch/YmControlTextSwitch.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470Button.h"
#include "controls/variants/Q4470CheckBox.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470ControlWaveGraph.h"
#include "controls/variants/Q4470EditText.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470PopupStaticText.h"
#include "controls/variants/Q4470StaticText.h"
#include "controls/variants/Q4470TextButton.h"
#include "controls/wave/YmControlDragArea.h"
#include "controls/wave/YmControlWaveGraph.h"
#include "device/data/Q4470SampleData.h"
#include "framework/managers/Q4470FontManager.h"
#include "framework/managers/Q4470ResourceManager.h"
#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "native/core/Clock.h"
#include "native/window/GtkBackend.h"
#include "native/window/HeadlessBackend.h"
#include "platform/VokResourceFile.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"

#include <gtest/gtest.h>

#include "support/ScreenCapture.h"
#include "support/XDisplay.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// These are the gallery's own dimensions, apart from page::kWidth and page::kHeight. The reference
// image must have exactly this size.
constexpr int kWidth = 600;
constexpr int kHeight = 300;

using controltest::Name;

// The editor's text resource, for the "NoteNumber" list.
class GalleryStringTable : public CYmStringTable {
public:
    bool Create() override
    {
        CVokResourceFile file;
        if (!file.OpenResource("STR", "ZT5StringResources.txt")) return false;
        // The result is kept in a variable so that the file is closed whether or not the loading
        // succeeded.
        const bool loaded = LoadFromFile(file);
        file.Close();
        return loaded;
    }
};

// The skin managers and the string table for the page's lifetime.
class Managers {
public:
    Managers()
    {
        // The && chain stops at the first manager that cannot be acquired and leaves ok false,
        // which makes GalleryPage::Build give up before it asks for a bitmap.
        ok = CQ4470ResourceManager::Acquire() && CQ4470FontManager::Acquire() &&
             CYmStringTableSingleton<GalleryStringTable>::Acquire();
    }
    ~Managers()
    {
        // Released in the reverse order of acquiring.
        CYmStringTableSingleton<GalleryStringTable>::Release();
        CQ4470FontManager::Release();
        CQ4470ResourceManager::Release();
    }
    bool ok = false;
};

// A button shown pressed without a mouse gesture.
class PressedButton : public CYmControlButton {
public:
    using CVokCtrlButton::SetPressed;
};

// Strips of integer geometry for the kinds the skin has no artwork for.
std::unique_ptr<CVokBmp> Filled(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    // The callback is asked once for each pixel, row by row. If Create fails, the bitmap comes
    // back without any pixel set.
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, height)) return bitmap;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->SetPixel(x, y, pixel(x, y));
    return bitmap;
}

// A triangle wave per channel, whose period and level depend on the channel only.
int32_t Triangle(int frame, int channel)
{
    // The wave starts at -level, reaches +level at half its period and falls back. For channel 0
    // at frame 200 the rise is 200, and 200 * 4 * 30000 / 400 - 30000 gives 30000. At frame 100
    // the result is 0. Channel 1 peaks at 18000 at frame 125.
    const int period = channel == 0 ? 400 : 250;
    const int phase = frame % period;
    const int rise = phase < period / 2 ? phase : period - phase;
    const int level = channel == 0 ? 30000 : 18000;
    // Multiplying before dividing keeps the steps exact; the largest product, 200 * 4 * 30000 =
    // 24000000, fits an int.
    return (rise * 4 * level) / period - level;
}

// The gallery: a framework layer with the controls' listener face recording requests.
class GalleryLayer : public CYmControlLayer {
public:
    void OnValueChange(CVokControl* widget, int value) override
    {
        // The request is noted first and then passed on, so the base layer still handles the
        // change as it would without the recording.
        requests.push_back({widget->GetId(), value});
        CYmControlLayer::OnValueChange(widget, value);
    }
    // Pairs of control id and requested value, in order of arrival. The popup test clears them
    // just before its click and then expects exactly one.
    std::vector<std::pair<int, int>> requests;
};

// Owns everything the gallery shows: the managers, the layer, the drawn strips and the audio data.
// A control's id is its position in the order of adding, and both SetStates and the tests find
// controls by that number. Build must succeed before RedrawAll is called, and the page must be
// gone before its window.
class GalleryPage {
public:
    bool Build(CVokWindow& window)
    {
        // Checked first because the bitmaps and fonts below are fetched through the managers.
        if (!managers.ok) return false;
        CVokBmp* background = GetYmBitmap("BG_SampleLibrarian");
        if (background == nullptr) return false;
        layer.SetBackground(background);
        // The platform layer on the platform window: no framework window, so no frame timer
        // changes what the page shows.
        if (!layer.CVokWindowLayer::Create(0, 0, kWidth, kHeight, &window)) return false;
        // The strips come before AddKinds, whose records take their raw pointers. SetStates comes
        // last because it looks up controls that must already exist.
        MakeStrips();
        return AddKinds() && AddVariants() && SetStates();
    }

    // The background, then every control as the first frame tick draws it.
    void RedrawAll()
    {
        // The background goes first, since the controls are drawn on top of it.
        layer.DrawBackground();
        for (CVokLayerControl* control : layer.GetControls()) {
            control->SetDirty(true);
            control->Redraw(false, false);
        }
    }

    // The edit ends before its control goes; destroying the layer takes it off the window.
    void Destroy()
    {
        // The tests call Destroy and the destructor calls it again, and it also runs after a Build
        // that stopped early. The edit may therefore not be there, hence the check before ending
        // it.
        if (auto* edit = Control<CYmControlEditText>(1)) edit->EndEdit();
        layer.Close();
        layer.Destroy();
    }
    // A destructor's body runs before the members are destroyed, so the controls are taken down
    // while the strips and the audio data they were given still exist.
    ~GalleryPage() { Destroy(); }

    template <typename T>
    T* Control(int id) const
    {
        // Gives null when the id holds a control of another type or when there is none. SetStates
        // uses the results directly, so its ids must agree with the order in AddKinds.
        return dynamic_cast<T*>(layer.GetControl(id));
    }

    // Declared before the layer, so the managers are acquired before it is constructed and
    // released after it is destroyed.
    Managers managers;
    GalleryLayer layer;
    // The id for the next control. The layer's factories receive its address, and Install advances
    // it for the variants, so both groups share one numbering.
    int32_t next = 0;
    // Stays -1 until AddKinds has filled its records.
    int popupId = -1;

private:
    void MakeStrips()
    {
        knob = page::MakeKnobStrip(32, 24);
        // Each thumb has a white line two pixels wide across its middle: rows 3 and 4 of 8 here,
        // columns 3 and 4 of 8 for the horizontal one.
        verticalThumb = Filled(14, 8, [](int, int y) { return y == 3 || y == 4 ? 0xFFFFFFFFu : 0xFF506070u; });
        horizontalThumb = Filled(8, 14, [](int x, int) { return x == 3 || x == 4 ? 0xFFFFFFFFu : 0xFF506070u; });
        // Eight frames of ten rows stacked in one strip. Bit 0 of the frame number means pressed,
        // bit 1 inactive, and frames from 4 on hold the arrow turned the other way. Row 57 is row
        // 7 of frame 5: pressed, active, turned arrow.
        arrows = Filled(12, 10 * 8, [](int x, int y) {
            const int frame = y / 10;
            const int row = y % 10;
            const bool inactive = (frame & 2) != 0;
            const bool pressed = (frame & 1) != 0;
            // In frames 0 to 3 the half width grows from 0 in row 2 to 2 in row 7, so the arrow
            // points up; from frame 4 it shrinks the same way and points down. The row limits are
            // needed because -1 / 2 is 0, which would otherwise add a stray pixel at x = 6 in the
            // row next to the tip.
            const bool arrow = std::abs(x - 6) <= (frame >= 4 ? 7 - row : row - 2) / 2 && row >= 2 && row <= 7;
            if (arrow) return inactive ? 0xFF707070u : 0xFFFFFFFFu;
            return pressed ? 0xFF4060A0u : 0xFF203040u;
        });
        // The frame count is set before the samples are written. The 24000 frames hold 60 whole
        // periods of channel 0 and 96 of channel 1.
        sample.Reset();
        sample.SetSampleFrames(24000);
        sample.SetTempoMode(0);
        sample.UpdateLength();
        for (int f = 0; f < 24000; ++f)
            for (int c = 0; c < 2; ++c) sample.SetSample(f, c, Triangle(f, c));
        plain.SetChannels(2, false);
        plain.SetFrameCount(12000, true);
        // The second wave is made to differ from the first: it runs three times as fast, has the
        // channels swapped and is half as high. Its channel 0 peaks near 9000 and its channel 1
        // near 15000.
        for (int f = 0; f < 12000; ++f)
            for (int c = 0; c < 2; ++c) plain.SetSample(f, c, Triangle(f * 3, 1 - c) / 2);
    }

    template <typename Record>
    void At(Record& record, int x, int y)
    {
        record.x = x;
        record.y = y;
        // The layer's background starts at the page's corner, so a control's place on the page is
        // also its place in the background. ControlsPage::Place has to add an offset instead.
        record.backgroundX = x;
        record.backgroundY = y;
    }

    // Fills one record for each kind and hands them to the layer's factories. The records are
    // locals, while the strips they point to are members and live on. The order of the calls at
    // the end, not the order of the records, decides the ids.
    bool AddKinds()
    {
        KnobDescriptor knobRecord;
        At(knobRecord, 10, 10);
        knobRecord.bitmap = knob.get();
        knobRecord.frames = 24;
        knobRecord.maximum = 127;
        EditTextDescriptor edit;
        At(edit, 56, 18);
        Name(edit.fontName, "TrebuchetMS12with7Seg");
        edit.characters = 6;
        edit.maximum = 999;
        StaticTextDescriptor text;
        At(text, 140, 18);
        text.width = 80;
        text.height = 14;
        Name(text.fontName, "TrebuchetMS13P");
        text.maximumLength = 16;
        text.initialText = "Gallery";
        text.proportional = true;
        text.textColour = 0xFFFFFFFF;
        ButtonDescriptor button;
        At(button, 230, 10);
        Name(button.bitmapName, "ButtonMemory1");
        button.states = 2;
        OnOffButtonDescriptor onOff;
        At(onOff, 335, 12);
        Name(onOff.bitmapName, "ButtonCheckBox");
        FaderDescriptor vertical;
        At(vertical, 360, 10);
        vertical.bitmap = verticalThumb.get();
        vertical.length = 80;
        vertical.travel = 80;
        vertical.maximum = 127;
        // The two faders get their values here in the record, so SetStates does not touch them.
        vertical.value = 90;
        FaderDescriptor horizontal;
        At(horizontal, 390, 10);
        horizontal.bitmap = horizontalThumb.get();
        horizontal.length = 130;
        horizontal.travel = 130;
        horizontal.maximum = 127;
        horizontal.value = 30;
        ScrollBarDescriptor scroll;
        At(scroll, 570, 10);
        // The height of this strip must stay a multiple of its eight frames, which MakeStrips
        // draws at ten rows each.
        scroll.bitmap = arrows.get();
        scroll.height = 100;
        scroll.vertical = 1;
        scroll.maximum = 100;
        scroll.visibleSpan = 20;
        scroll.lineStep = 1;
        scroll.pageStep = 10;
        scroll.lineColour = 0xFFC0D0E0;
        BitmapListDescriptor pads;
        At(pads, 440, 120);
        Name(pads.bitmapName, "BitmapListPadPattern");
        pads.frames = 7;
        ListDescriptor list;
        At(list, 10, 60);
        Name(list.normalFontName, "TrebuchetMS12with7Seg");
        list.width = 200;
        list.height = 56;
        // Two columns of four rows make eight cells. SetStates adds seven items, so one cell stays
        // empty and its look is on the page too.
        list.columns = 2;
        list.rows = 4;
        list.marginX = 1;
        list.marginY = 1;
        list.textX = 3;
        list.selectedColour = 0xFF3050A0;
        list.gridColour = 0xFF8090A0;
        TextSwitchDescriptor textSwitch;
        At(textSwitch, 220, 60);
        Name(textSwitch.bitmapName, "ButtonCcNumber");
        textSwitch.states = 2;
        // This record takes a font pointer from the manager, where most others give a font name.
        textSwitch.font = GetYmFont("TrebuchetMS12P");
        textSwitch.text = "Switch";
        textSwitch.textColour = 0xFFFFFFFF;
        ValueKnobDescriptor valueKnob;
        At(valueKnob, 10, 125);
        valueKnob.width = 50;
        valueKnob.height = 50;
        // The same strip as for the plain knob, so the frame count has to be 24 here too.
        valueKnob.knobBitmap = knob.get();
        Name(valueKnob.fontName, "TrebuchetMS12with7Seg");
        valueKnob.frames = 24;
        valueKnob.characters = 4;
        valueKnob.minimum = -64;
        valueKnob.maximum = 63;
        valueKnob.editY = 34;
        PopupParameterDescriptor popup;
        At(popup, 70, 125);
        popup.width = 90;
        popup.height = 14;
        Name(popup.buttonBitmapName, "ButtonDownSmall");
        Name(popup.fontName, "TrebuchetMS12P");
        popup.textMaximumLength = 8;
        popup.buttonX = 76;
        Name(popup.listKey, "NoteNumber");
        popup.proportional = 1;
        popup.textColour = 0xFFFFFFFF;
        ValueParameterDescriptor value;
        At(value, 70, 148);
        value.width = 60;
        value.height = 13;
        Name(value.incrementBitmapName, "ButtonUpSmall");
        Name(value.decrementBitmapName, "ButtonDownSmall");
        Name(value.fontName, "TrebuchetMS12with7Seg");
        value.characters = 3;
        value.maximum = 127;
        // The parts lie side by side: the edit is 30 wide, the lower button starts at 32 and the
        // upper one at 46, within a width of 60.
        value.decrementX = 32;
        value.incrementX = 46;
        value.editWidth = 30;
        value.editHeight = 13;
        CheckBoxDescriptor box;
        At(box, 70, 170);
        box.width = 90;
        box.height = 13;
        Name(box.buttonBitmapName, "ButtonCheckBox");
        Name(box.labelFontName, "TrebuchetMS12P");
        box.labelMaximumLength = 10;
        box.labelX = 20;
        box.proportional = 1;
        box.textColour = 0xFFFFFFFF;
        Name(box.label, "Check");
        WaveGraphDescriptor wave;
        At(wave, 200, 120);
        wave.width = 230;
        wave.height = 60;
        wave.background = nullptr;
        wave.waveColour = 0xFF60E0A0;
        VuMeterDescriptor meter;
        At(meter, 200, 190);
        Name(meter.bitmapName, "VuMeterHorizontal");
        meter.minimum = -48.0f;
        meter.maximum = 0.0f;
        meter.direct = 1;
        meter.decay = 75.0f;
        meter.peakHold = 500;
        DragAreaDescriptor area;
        At(area, 500, 260);
        area.width = 40;
        area.height = 30;

        // Must equal the popup's position in the chain below, counted from 0: twelve controls are
        // added before it. A control put in front of it shifts this number and the ids in
        // SetStates.
        popupId = 12;
        // Each factory adds one control and moves next on. The chain stops at the first failure,
        // so no later control can take the id of a missing one.
        return layer.AddKnobs(&knobRecord, nullptr, 1, &next, nullptr) &&
               layer.AddEditTexts(&edit, nullptr, 1, &next, nullptr) &&
               layer.AddStaticTexts(&text, nullptr, 1, &next, nullptr) &&
               layer.AddButtons(&button, nullptr, 1, &next, nullptr) &&
               layer.AddOnOffButtons(&onOff, nullptr, 1, &next, nullptr) &&
               layer.AddVerticalFaders(&vertical, nullptr, 1, &next, nullptr) &&
               layer.AddHorizontalFaders(&horizontal, nullptr, 1, &next, nullptr) &&
               layer.AddScrollBars(&scroll, nullptr, 1, &next, nullptr) &&
               layer.AddBitmapLists(&pads, nullptr, 1, &next, nullptr) &&
               layer.AddLists(&list, nullptr, 1, &next, nullptr) &&
               layer.AddTextSwitches(&textSwitch, nullptr, 1, &next, nullptr) &&
               layer.AddValueKnobs(&valueKnob, nullptr, 1, &next, nullptr) &&
               layer.AddPopupParameters(&popup, nullptr, 1, &next, nullptr) &&
               layer.AddValueParameters(&value, nullptr, 1, &next, nullptr) &&
               layer.AddCheckBoxes(&box, nullptr, 1, &next, nullptr) &&
               layer.AddWaveGraphs(&wave, nullptr, 1, &next, nullptr) &&
               layer.AddHorizontalVuMeters(&meter, nullptr, 1, &next, nullptr) &&
               layer.AddDragAreas(&area, nullptr, 1, &next, nullptr);
    }

    // The steps an application factory takes after a variant's Create.
    template <typename T>
    bool Install(T* control, bool created)
    {
        // The control was made with new. When its Create has failed it is not handed to the layer,
        // so its reference is given back here.
        if (!created) {
            control->ReleaseRef();
            return false;
        }
        // The qualified name calls exactly this class's AddControl without virtual dispatch. The
        // listener is set after it, so the variant's requests reach GalleryLayer::OnValueChange
        // like those of the other controls.
        layer.CYmWindowLayer::AddControl(control, false);
        static_cast<CYmControl*>(control)->SetListener(static_cast<CVokControlListener*>(&layer));
        static_cast<CVokControl*>(control)->Show(false);
        // The id passed to Create was read from next before this call, so advancing it here
        // prepares the next variant. A failed control uses up no id.
        ++next;
        return true;
    }

    // Adds twelve controls after the eighteen of AddKinds, with ids 18 to 29. Each block fills its
    // own record, creates the control, installs it and only then sets the state to be shown.
    bool AddVariants()
    {
        // The variants do not go through the layer's factories, so each record is given the
        // layer's background here.
        CVokBmp* background = layer.GetBackground();
        bool ok = true;
        {
            ButtonDescriptor d;
            At(d, 10, 200);
            d.background = background;
            Name(d.bitmapName, "ButtonSamplePreview");
            auto* c = new CQ4470Button();
            ok = ok && Install(c, c->Create(&d, next, 1, nullptr));
        }
        {
            ButtonDescriptor d;
            At(d, 440, 230);
            d.background = background;
            Name(d.bitmapName, "ButtonMemory1");
            d.states = 2;
            // The derived class is needed because the test sets the pressed look directly; a using
            // declaration makes SetPressed callable from here.
            auto* c = new PressedButton();
            ok = ok && Install(c, c->Create(&d, next, 1, nullptr));
            if (ok) c->SetPressed(true);
        }
        {
            Q4470OnOffButtonDescriptor d;
            At(d, 60, 200);
            d.background = background;
            Name(d.bitmapName, "ButtonSampleLoop");
            auto* c = new CQ4470OnOffButton();
            ok = ok && Install(c, c->Create(&d, next, 2, nullptr));
            if (ok) c->CVokCtrlButton::SetValue(1, true);
        }
        // Two text buttons, first "On" with value 1 at y = 240 and then "Off" with value 0 at y =
        // 262, so both looks are compared.
        for (int on = 1; on >= 0; --on) {
            Q4470TextButtonDescriptor d;
            At(d, 60, on != 0 ? 240 : 262);
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            Name(d.buttonBitmapName, "ButtonCcNumber");
            auto* c = new CQ4470TextButton();
            ok = ok && Install(c, c->Create(&d, next, 1, nullptr));
            if (ok) {
                c->SetText(on != 0 ? "On" : "Off", true);
                c->CVokCtrlButton::SetValue(on, true);
            }
        }
        {
            Q4470StaticTextDescriptor d;
            At(d, 140, 200);
            d.width = 80;
            d.height = 15;
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            d.maximumLength = 16;
            d.initialText = "Static";
            d.textColour = 0xFFFFFFFF;
            d.centred = 1;
            d.bottomLine = 1;
            auto* c = new CQ4470StaticText();
            ok = ok && Install(c, c->Create(&d, next, 5, nullptr));
        }
        {
            Q4470EditTextDescriptor d;
            At(d, 140, 225);
            d.width = 50;
            d.height = 15;
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            d.characters = 6;
            d.maximum = 127;
            d.textColour = 0xFFFFFFFF;
            d.centred = 1;
            auto* c = new CQ4470EditText();
            ok = ok && Install(c, c->Create(&d, next, 6, nullptr));
            if (ok) c->SetText("64", true);
        }
        {
            Q4470ValueParameterDescriptor d;
            At(d, 200, 225);
            d.editWidth = 40;
            d.editHeight = 13;
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            Name(d.incrementBitmapName, "ButtonUpSmall");
            Name(d.decrementBitmapName, "ButtonDownSmall");
            d.characters = 3;
            d.maximum = 15;
            d.displayOffset = 1;
            auto* c = new CQ4470ControlValueParameter();
            // The composite variants are also given the layer in Create, unlike the single
            // controls above.
            ok = ok && Install(c, c->Create(&d, &layer, next, 17, nullptr));
            if (ok) c->SetValue(7, true);
        }
        {
            Q4470PopupParameterDescriptor d;
            At(d, 200, 250);
            d.textWidth = 60;
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            Name(d.buttonBitmapName, "ButtonDownSmall");
            d.textMaximumLength = 8;
            Name(d.listKey, "NoteNumber");
            auto* c = new CQ4470PopupParameter();
            ok = ok && Install(c, c->Create(&d, &layer, next, 16, nullptr));
            if (ok) c->SetValue(64, true);
        }
        {
            Q4470CheckBoxDescriptor d;
            At(d, 200, 275);
            d.width = 90;
            d.height = 13;
            d.background = background;
            Name(d.labelFontName, "TrebuchetMS12P");
            Name(d.buttonBitmapName, "ButtonCheckBox");
            d.labelMaximumLength = 10;
            Name(d.label, "Gate");
            auto* c = new CQ4470CheckBox();
            ok = ok && Install(c, c->Create(&d, &layer, next, 21, nullptr));
            if (ok) c->SetValue(1, true);
        }
        {
            WaveGraphDescriptor d;
            At(d, 300, 200);
            d.width = 130;
            d.height = 80;
            d.background = background;
            d.waveColour = 0xFFFFFFFF;
            auto* c = new CQ4470ControlWaveGraph();
            ok = ok && Install(c, c->Create(&d, next, 19, nullptr));
            if (ok) {
                c->SetColumnBitmap(GetYmBitmap("WaveGraphImage"), true);
                // The graph is given the address of a member, which the page keeps until after the
                // layer has been destroyed.
                c->SetSampleData(&sample, true);
            }
        }
        {
            StaticTextDescriptor d;
            At(d, 10, 270);
            d.width = 44;
            d.height = 14;
            d.background = background;
            Name(d.fontName, "TrebuchetMS12P");
            d.maximumLength = 8;
            d.initialText = "Popup";
            d.proportional = true;
            d.textColour = 0xFFFFE080;
            auto* c = new CQ4470PopupStaticText();
            // The last variant; with it the page reaches the thirty controls that the headless
            // test counts.
            ok = ok && Install(c, c->Create(&d, next, 5, nullptr));
        }
        return ok;
    }

    // Puts the controls into the states the reference shows. The ids are the positions in the
    // chain of AddKinds, from 0 for the knob to 16 for the meter. The casts and qualified names
    // choose which base class's SetValue is called.
    bool SetStates()
    {
        static_cast<CYmControl*>(Control<CYmControlKnob>(0))->SetValue(40, true);
        auto* edit = Control<CYmControlEditText>(1);
        edit->SetText("123", true);
        // The selection belongs to a running edit, so the edit is begun before SelectAll. It stays
        // open while the page is shown and is ended in Destroy.
        if (!edit->BeginEdit("123")) return false;
        edit->SelectAll();
        Control<CYmControlButton>(3)->CVokCtrlButton::SetValue(1, true);
        Control<CYmControlOnOffButton>(4)->CVokCtrlOnOffButton::SetValue(1, true);
        static_cast<CYmControl*>(Control<CYmControlScrollBar>(7))->SetValue(30, true);
        static_cast<CYmControl*>(Control<CYmControlBitmapList>(8))->SetValue(3, true);
        auto* list = Control<CYmControlList>(9);
        const char* banks[] = {"BANK A", "BANK B", "BANK C", "BANK D", "SLOT 1", "SLOT 2", "SLOT 3"};
        for (const char* bank : banks) list->AddItem(bank);
        // One item is selected and another disabled, so the list shows both looks beside ordinary
        // items.
        list->GetItem(2)->selected = true;
        list->GetItem(5)->enabled = false;
        static_cast<CYmControl*>(Control<CYmControlTextSwitch>(10))->SetValue(1, true);
        static_cast<CYmControl*>(Control<CYmControlValueKnob>(11))->SetValue(-20, true);
        static_cast<CYmControl*>(Control<CYmControlPopupParameter>(12))->SetValue(60, true);
        static_cast<CYmControl*>(Control<CYmControlValueParameter>(13))->SetValue(42, true);
        static_cast<CYmControl*>(Control<CYmControlCheckBox>(14))->SetValue(1, true);
        auto* wave = Control<CYmControlWaveGraph>(15);
        // At 52 samples for each pixel the graph's 230 pixels cover 11960 of the 12000 frames, so
        // nearly the whole wave is visible.
        wave->SetSamplesPerPixel(52, true);
        wave->SetAudioData(&plain, true);
        auto* meter = Control<CYmControlHorizontalVuMeter>(16);
        // The level starts at -3 and the tick lowers it to -14.25, well inside the meter's range
        // of -48 to 0. The tick of 150 is shorter than the peak hold of 500, so bar and peak stand
        // apart in the image.
        meter->SetFloatValue(-3.0f, true);
        meter->Tick(150);  // fallen by 11.25 dB, the peak still held
        return true;
    }

    // These strips are owned here, and the records get plain pointers to them. They must not be
    // replaced while the layer has controls.
    std::unique_ptr<CVokBmp> knob;
    std::unique_ptr<CVokBmp> verticalThumb;
    std::unique_ptr<CVokBmp> horizontalThumb;
    std::unique_ptr<CVokBmp> arrows;
    CQ4470SampleData sample;
    CYmAudioData plain;
};

using screencapture::Differences;
using screencapture::ReadPng;
using screencapture::RgbImage;
using screencapture::UpdatingReference;

// Shared by the test that writes the image and the one that reads it from the X server side.
std::string ReferencePath()
{
    return screencapture::SourcePath("tests/controls/display/reference/GalleryPage.png");
}

TEST(GalleryPage, ComposedHeadlessEqualsTheReference)
{
    native::HeadlessBackend backend;
    native::ScopedWindowBackend install(backend);
    native::ManualClock clock(100000);
    native::ScopedClock installClock(clock);
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Gallery", 0, 0, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
    {
        // The inner scope makes sure the gallery ends before the window is destroyed. A failing
        // ASSERT returns at once, and then too the gallery goes first because it was declared
        // later.
        GalleryPage gallery;
        ASSERT_TRUE(gallery.Build(window));
        // Eighteen kinds and twelve variants. A control added to the page changes this number and
        // the reference image.
        EXPECT_EQ(gallery.layer.GetControlCount(), 30);
        gallery.layer.Show(false);
        gallery.RedrawAll();
        window.RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true);
        auto& native = *static_cast<native::HeadlessWindow*>(window.GetNativeWindow());
        // The pixels are read straight from the headless window, so it has to paint what was
        // composed before the first one is read.
        native.PaintNow();
        const auto shown = [&native](int x, int y) { return native.PixelAt(x, y) & 0x00FFFFFFu; };
        if (UpdatingReference()) {
            ASSERT_TRUE(screencapture::WritePng(ReferencePath(), screencapture::ImageOf(kWidth, kHeight, shown)));
            // GTEST_SKIP returns from the test, so the page and the window are taken down before
            // it.
            gallery.Destroy();
            window.Destroy();
            GTEST_SKIP() << "reference written to " << ReferencePath() << ": look at it before committing";
        }
        RgbImage reference;
        ASSERT_TRUE(ReadPng(ReferencePath(), reference)) << ReferencePath();
        ASSERT_EQ(reference.width, kWidth);
        ASSERT_EQ(reference.height, kHeight);
        EXPECT_EQ(Differences(reference, shown), std::vector<std::string>{});
        gallery.Destroy();
    }
    window.Destroy();
}

TEST(GalleryPage, TheXServerShowsTheReference)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    // The file may be rewritten in this same run, so it is no fixed measure to compare with.
    if (UpdatingReference()) GTEST_SKIP() << "the reference is being written";
    RgbImage reference;
    ASSERT_TRUE(ReadPng(ReferencePath(), reference)) << ReferencePath();
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Gallery", 40, 40, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
    {
        GalleryPage gallery;
        ASSERT_TRUE(gallery.Build(window));
        gallery.layer.Show(false);
        gallery.RedrawAll();
        // The whole page is composed before the window is shown, by the same steps as in the
        // headless test, so the two differ only in the backend.
        window.RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true);
        window.Show();
        screencapture::Screenshot shot;
        screencapture::CaptureUntilEqual(window, reference, shot);
        // The sizes are checked first, because pixel differences between images of different size
        // would tell nothing.
        ASSERT_EQ(shot.width, reference.width);
        ASSERT_EQ(shot.height, reference.height);
        EXPECT_EQ(Differences(reference, [&shot](int x, int y) { return shot.At(x, y); }), std::vector<std::string>{});
        gallery.Destroy();
    }
    window.Destroy();
    xdisplay::PumpUntil([] { return false; }, 50);
}

// The popup's menu window while it is open, found among the toplevels.
GtkWidget* OpenMenu()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    // GTK places an open menu as the single child of a toplevel window of its own. A closed menu
    // can keep that window, so the menu must also be mapped to count as open.
    for (GList* w = windows; w != nullptr && found == nullptr; w = w->next) {
        GtkWidget* child = GTK_IS_BIN(w->data) ? gtk_bin_get_child(GTK_BIN(w->data)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) found = child;
    }
    // Frees the list only; the windows in it belong to GTK.
    g_list_free(windows);
    return found;
}

// Where an item of the open menu lies on the screen (its centre), or false.
bool ItemCentre(GtkWidget* menu, int index, int& x, int& y)
{
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    // The index counts the menu's children from 0, and past the end the result is null. The list
    // can be freed at once because the item belongs to the menu.
    GtkWidget* item = static_cast<GtkWidget*>(g_list_nth_data(items, static_cast<guint>(index)));
    g_list_free(items);
    if (item == nullptr || !gtk_widget_get_mapped(item)) return false;
    GtkAllocation allocation;
    gtk_widget_get_allocation(item, &allocation);
    GdkWindow* window = gtk_widget_get_window(item);
    if (window == nullptr) return false;
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    // The allocation is relative to the item's window, so the window's origin on the screen is
    // added. With the origin at (200, 100) and an allocation of 60 by 16 at (10, 20), the centre
    // is (240, 128).
    x = originX + allocation.x + allocation.width / 2;
    y = originY + allocation.y + allocation.height / 2;
    return true;
}

TEST(GalleryPage, AClickPicksAnEntryInTheThirdColumnOfANoteNumberPopup)
{
    REQUIRE_TRUE_COLOUR_SCREEN();
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    page::InputServices services;
    CVokWindow window;
    ASSERT_TRUE(window.Create("Gallery", 60, 60, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
    {
        GalleryPage gallery;
        ASSERT_TRUE(gallery.Build(window));
        gallery.layer.Show(false);
        gallery.RedrawAll();
        window.Show();
        ASSERT_TRUE(xdisplay::PumpUntil([&] { return screencapture::ClientShown(window); }));
        xdisplay::PumpUntil([] { return false; }, 300);
        auto* popup = gallery.Control<CYmControlPopupParameter>(gallery.popupId);
        ASSERT_NE(popup, nullptr);
        // A highest value of 127 means that entry 70 exists. With 32 entries to a column it is the
        // seventh of the third, since 70 = 2 * 32 + 6.
        ASSERT_EQ(popup->GetMax(), 127);
        // Entry 70 lies in the third column (64 to 95). While the menu runs its loop, a timer
        // finds the item on the screen and has xdotool click it.
        constexpr int kEntry = 70;
        // Lives outside the timer's callback so that the child process object is not destroyed
        // when the callback returns.
        std::unique_ptr<xdisplay::Child> clicker;
        // GLib takes a plain function pointer, so the callback cannot capture anything and gets
        // its state through this struct. It stays valid because the menu's loop runs inside this
        // same test function.
        struct Picker {
            std::unique_ptr<xdisplay::Child>* clicker;
            int tries = 0;
        } picker{&clicker};
        // Installed before the press, because the press does not return until the menu has closed.
        // The timer fires from the loop the menu runs.
        const guint timer = g_timeout_add(
            50,
            [](gpointer data) -> gboolean {
                auto* p = static_cast<Picker*>(data);
                // At 50 milliseconds a try, a hundred tries give the menu about five seconds.
                // After that clicker stays null, which the check below reports.
                if (++p->tries > 100) return G_SOURCE_REMOVE;
                GtkWidget* menu = OpenMenu();
                int x = 0, y = 0;
                // Until the menu is open and the item is mapped there is no position to click, so
                // the timer simply tries again.
                if (menu == nullptr || !ItemCentre(menu, kEntry, x, y)) return G_SOURCE_CONTINUE;
                *p->clicker = std::make_unique<xdisplay::Child>(std::vector<std::string>{
                    "xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "sleep", "0.2", "click", "1"});
                // One click is enough, so the timer ends itself once the child has been started.
                return G_SOURCE_REMOVE;
            },
            &picker);
        // Dropping what was recorded while the page was built leaves only the request made by the
        // click.
        gallery.layer.requests.clear();
        // The press reaches the popup as the layer routes it; the menu runs until the click.
        CVokControl* text = popup->GetValueTextControl();
        text->OnLButtonDown(VokGetMouse(), 5, 5, 0);
        g_source_remove(timer);
        ASSERT_NE(clicker, nullptr) << "the menu never showed its third column";
        // The choice must be reported exactly once, under the id of the popup itself and not of
        // the text control inside it that received the press.
        ASSERT_EQ(gallery.layer.requests.size(), 1u);
        EXPECT_EQ(gallery.layer.requests[0].first, gallery.popupId);
        EXPECT_EQ(gallery.layer.requests[0].second, kEntry);
        char name[16] = {};
        // The popup's own text for the entry is compared with the string table, so the entry's
        // name is checked as well as its number.
        popup->GetValueText(name, kEntry, sizeof name);
        EXPECT_STREQ(name, GetYmStringTable()->GetString("NoteNumber", kEntry));
        clicker.reset();
        gallery.Destroy();
    }
    window.Destroy();
    xdisplay::PumpUntil([] { return false; }, 50);
}

}  // namespace
