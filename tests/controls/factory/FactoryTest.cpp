/*
 * Checks the factory methods that turn arrays of descriptor records into controls on a layer,
 * numbering them from a counter the caller passes by pointer. The fixture keeps one layer on one
 * window and owns the bitmaps that the records point to. A test fills in small records, hands them
 * to one or more factories with the same counter, and reads back ids, kind numbers, backgrounds,
 * bindings or whatever remains after a failure. Two later tests also drive Tick by hand, to count
 * how often a composite's children are reached and to see whether an idle page redraws.
 */
#include "controls/factory/YmControlLayer.h"

#include "controls/factory/YmControlFactory.h"

#include "controls/button/YmControlButton.h"
#include "controls/button/YmControlOnOffButton.h"
#include "controls/composite/YmControlCheckBox.h"
#include "controls/composite/YmControlPopupParameter.h"
#include "controls/composite/YmControlValueKnob.h"
#include "controls/composite/YmControlValueParameter.h"
#include "controls/fader/YmControlFader.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/list/YmControlList.h"
#include "controls/meter/YmControlHorizontalVuMeter.h"
#include "controls/scrollbar/YmControlScrollBar.h"
#include "controls/switch/YmControlBitmapList.h"
#include "controls/switch/YmControlTextSwitch.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470Button.h"
#include "controls/wave/YmControlDragArea.h"
#include "controls/wave/YmControlWaveGraph.h"
#include "device/data/YmAudioData.h"
#include "controls/support/ControlTesting.h"
#include "framework/support/FrameworkFixture.h"
#include "support/GlyphStrips.h"
#include "support/WidgetTesting.h"

#include <cstring>

namespace {

// GoogleTest builds a new fixture for each test, so the layer starts without controls and
// GetControl(0) is the first one the test adds.
class Factories : public fw::FrameworkFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the window is made, and the window before the layer,
        // because Create needs the window pointer.
        FrameworkFixture::SetUp();
        window = MakeWindow();
        // Set before any factory runs: a factory that is given no background of its own falls back
        // to this one.
        layer.SetBackground(background.get());
        // A failed assertion in SetUp skips the test body but not TearDown, which can then meet a
        // layer that was never created or added.
        ASSERT_TRUE(layer.Create(0, 0, 700, 526, window.get()));
        layer.Show(false);
        ASSERT_TRUE(window->AddLayer(&layer, false));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The window was given the address of a fixture member, so the
        // layer leaves the window before it closes, and the window goes before the framework does.
        window->RemoveAllLayers(false);
        layer.Close();
        window.reset();
        FrameworkFixture::TearDown();
    }
    // Only x varies, which lets one test place several buttons in a row at y 10. The record
    // carries a plain pointer to the strip that the fixture owns.
    ButtonDescriptor Button(int x) const
    {
        ButtonDescriptor d;
        d.x = x;
        d.y = 10;
        d.bitmap = strip.get();
        return d;
    }
    // Knobs sit at y 60, below the row of buttons, so both kinds can share x positions. The
    // minimum keeps the descriptor's default.
    KnobDescriptor Knob(int x) const
    {
        KnobDescriptor d;
        d.x = x;
        d.y = 60;
        d.bitmap = strip.get();
        d.frames = 4;
        d.maximum = 127;
        return d;
    }
    // Every kind once, in the factories' order, with one counter.
    bool AddEveryKind(int32_t& next)
    {
        // Once ok is false the remaining factories are not called, and next stays where the
        // failing call left it. If all calls succeed, next has gone up by 18. Tests find controls
        // by their position in this sequence, so inserting or moving a kind shifts the indices
        // they use.
        bool ok = true;
        const KnobDescriptor knob = Knob(10);
        ok = ok && layer.AddKnobs(&knob, nullptr, 1, &next, nullptr);
        EditTextDescriptor edit;
        edit.x = 50;
        edit.y = 10;
        edit.glyphs = glyphs.get();
        edit.characters = 4;
        edit.maximum = 127;
        ok = ok && layer.AddEditTexts(&edit, nullptr, 1, &next, nullptr);
        StaticTextDescriptor text;
        text.x = 100;
        text.y = 10;
        text.glyphs = glyphs.get();
        text.maximumLength = 8;
        text.initialText = "Text";
        ok = ok && layer.AddStaticTexts(&text, nullptr, 1, &next, nullptr);
        const ButtonDescriptor button = Button(160);
        ok = ok && layer.AddButtons(&button, nullptr, 1, &next, nullptr);
        OnOffButtonDescriptor onOff;
        onOff.x = 190;
        onOff.y = 10;
        onOff.bitmap = strip.get();
        ok = ok && layer.AddOnOffButtons(&onOff, nullptr, 1, &next, nullptr);
        FaderDescriptor fader;
        fader.x = 220;
        fader.y = 10;
        fader.bitmap = thumb.get();
        fader.length = 60;
        fader.travel = 60;
        fader.maximum = 127;
        ok = ok && layer.AddVerticalFaders(&fader, nullptr, 1, &next, nullptr);
        // The same record serves again for the horizontal fader. Length, travel, range and y carry
        // over; only the position and the thumb bitmap change.
        fader.x = 240;
        fader.bitmap = wideThumb.get();
        ok = ok && layer.AddHorizontalFaders(&fader, nullptr, 1, &next, nullptr);
        ScrollBarDescriptor scroll;
        scroll.x = 310;
        scroll.y = 10;
        scroll.bitmap = arrows.get();
        scroll.height = 80;
        scroll.vertical = 1;
        scroll.maximum = 100;
        scroll.visibleSpan = 10;
        scroll.lineColour = 0xFFFFFFFF;
        ok = ok && layer.AddScrollBars(&scroll, nullptr, 1, &next, nullptr);
        BitmapListDescriptor bitmapList;
        bitmapList.x = 330;
        bitmapList.y = 10;
        bitmapList.bitmap = strip.get();
        bitmapList.frames = 4;
        ok = ok && layer.AddBitmapLists(&bitmapList, nullptr, 1, &next, nullptr);
        ListDescriptor list;
        list.x = 10;
        list.y = 200;
        list.normalFont = glyphs.get();
        list.width = 120;
        list.height = 40;
        list.columns = 2;
        list.rows = 2;
        ok = ok && layer.AddLists(&list, nullptr, 1, &next, nullptr);
        TextSwitchDescriptor textSwitch;
        textSwitch.x = 150;
        textSwitch.y = 200;
        textSwitch.bitmap = strip.get();
        textSwitch.states = 2;
        ok = ok && layer.AddTextSwitches(&textSwitch, nullptr, 1, &next, nullptr);
        // From here to the check box the kinds are composites: one record describes the outer
        // control together with the widgets inside it, which is why these records take several
        // bitmaps.
        ValueKnobDescriptor valueKnob;
        valueKnob.x = 200;
        valueKnob.y = 200;
        valueKnob.width = 40;
        valueKnob.height = 40;
        valueKnob.knobBitmap = strip.get();
        valueKnob.glyphBitmap = glyphs.get();
        valueKnob.frames = 4;
        valueKnob.characters = 3;
        valueKnob.maximum = 127;
        valueKnob.editY = 14;
        ok = ok && layer.AddValueKnobs(&valueKnob, nullptr, 1, &next, nullptr);
        PopupParameterDescriptor popup;
        popup.x = 260;
        popup.y = 200;
        popup.width = 90;
        popup.height = 12;
        popup.buttonBitmap = strip.get();
        popup.textGlyphs = glyphs.get();
        popup.textMaximumLength = 8;
        popup.maximum = 3;
        // Counted from the composite's own left edge: 76 falls within its width of 90, while the
        // composite itself stands at x 260.
        popup.buttonX = 76;
        ok = ok && layer.AddPopupParameters(&popup, nullptr, 1, &next, nullptr);
        ValueParameterDescriptor value;
        value.x = 10;
        value.y = 300;
        value.width = 60;
        value.height = 12;
        value.incrementBitmap = strip.get();
        value.decrementBitmap = strip.get();
        value.glyphBitmap = glyphs.get();
        value.characters = 4;
        value.maximum = 127;
        // The parts share the width of 60 without overlapping: the edit field takes 0 to 29, the
        // decrement button starts at 32 and the increment button at 46.
        value.decrementX = 32;
        value.incrementX = 46;
        value.editWidth = 30;
        value.editHeight = 12;
        ok = ok && layer.AddValueParameters(&value, nullptr, 1, &next, nullptr);
        CheckBoxDescriptor box;
        box.x = 100;
        box.y = 300;
        box.width = 80;
        box.height = 12;
        box.buttonBitmap = strip.get();
        box.labelGlyphs = glyphs.get();
        box.labelMaximumLength = 8;
        box.labelX = 20;
        std::strcpy(box.label, "Box");
        ok = ok && layer.AddCheckBoxes(&box, nullptr, 1, &next, nullptr);
        WaveGraphDescriptor wave;
        wave.x = 200;
        wave.y = 300;
        wave.width = 100;
        wave.height = 40;
        wave.waveColour = 0xFFFFFFFF;
        ok = ok && layer.AddWaveGraphs(&wave, nullptr, 1, &next, nullptr);
        VuMeterDescriptor meter;
        meter.x = 320;
        meter.y = 300;
        meter.bitmap = bar.get();
        meter.minimum = -48.0f;
        meter.maximum = 0.0f;
        meter.direct = 1;
        meter.decay = 75.0f;
        meter.peakHold = 500;
        ok = ok && layer.AddHorizontalVuMeters(&meter, nullptr, 1, &next, nullptr);
        DragAreaDescriptor area;
        area.x = 450;
        area.y = 300;
        area.width = 50;
        area.height = 50;
        ok = ok && layer.AddDragAreas(&area, nullptr, 1, &next, nullptr);
        return ok;
    }

    // Members are destroyed in reverse order, so the layer goes first, then the window, and the
    // bitmaps last. Keep the bitmaps above the layer, since its background and the descriptors
    // refer to them by plain pointer.
    std::unique_ptr<CVokBmp> background = widgets::MakeGradient(700, 526);
    std::unique_ptr<CVokBmp> strip = widgets::MakeStrip(14, 12, 8);
    std::unique_ptr<CVokBmp> thumb = widgets::MakeStrip(10, 12, 1);
    std::unique_ptr<CVokBmp> wideThumb = widgets::MakeStrip(12, 10, 1);
    std::unique_ptr<CVokBmp> arrows = widgets::MakeStrip(12, 10, 8);
    std::unique_ptr<CVokBmp> bar = widgets::MakeGradient(100, 6);
    std::unique_ptr<CVokBmp> glyphs = support::MakeGlyphStrip(6, 8);
    std::unique_ptr<CYmWindow> window;
    CYmControlLayer layer;
};

// The knob call receives the counter as the button call left it. The buttons take ids 0 to 2 and
// the knobs 3 and 4, so each id equals the control's index on the layer and the counter ends at 5.
TEST_F(Factories, OneCounterNumbersTheControlsOfSeveralCallsInOrder)
{
    const ButtonDescriptor buttons[] = {Button(10), Button(40), Button(70)};
    const KnobDescriptor knobs[] = {Knob(10), Knob(40)};
    int32_t next = 0;
    ASSERT_TRUE(layer.AddButtons(buttons, nullptr, 3, &next, nullptr));
    ASSERT_TRUE(layer.AddKnobs(knobs, nullptr, 2, &next, nullptr));
    EXPECT_EQ(next, 5);
    ASSERT_EQ(layer.GetControlCount(), 5);
    for (int i = 0; i < 5; ++i) {
        CVokControl* widget = layer.GetControl(i)->GetWidget();
        EXPECT_EQ(widget->GetId(), i);
        EXPECT_EQ(widget->GetUserValue(), i < 3 ? 1 : 0);  // the kind number
        EXPECT_TRUE(widget->TakesKeyFocusOnClick());
        EXPECT_TRUE(widget->IsVisible());
        // The factories register the layer itself as outside listener. The cast gives both sides
        // of the comparison the listener's pointer type.
        EXPECT_EQ(layer.GetControl(i)->GetOutsideListener(), static_cast<CVokControlListener*>(&layer));
    }
    // An empty request counts as success and uses up no id.
    EXPECT_TRUE(layer.AddButtons(buttons, nullptr, 0, &next, nullptr));
    EXPECT_EQ(next, 5);
}

// The last factory argument overrides the layer's background for that call only; null selects the
// layer's own. Each button is made by a separate call so that both cases appear side by side.
TEST_F(Factories, TheRecordsGetTheLayersBackgroundUnlessOneIsGiven)
{
    const ButtonDescriptor buttons[] = {Button(10), Button(40)};
    auto other = widgets::MakeGradient(10, 10);
    int32_t next = 0;
    ASSERT_TRUE(layer.AddButtons(buttons, nullptr, 1, &next, nullptr));
    ASSERT_TRUE(layer.AddButtons(buttons + 1, nullptr, 1, &next, other.get()));
    EXPECT_EQ(static_cast<CYmControlButton*>(layer.GetControl(0))->GetLayout().background, background.get());
    EXPECT_EQ(static_cast<CYmControlButton*>(layer.GetControl(1))->GetLayout().background, other.get());
    // A drag area is the exception: with null passed, its layout keeps a null background although
    // the layer has one.
    DragAreaDescriptor area;
    area.width = 10;
    area.height = 10;
    ASSERT_TRUE(layer.AddDragAreas(&area, nullptr, 1, &next, nullptr));
    EXPECT_EQ(static_cast<CYmControlDragArea*>(layer.GetControl(2))->GetLayout().background, nullptr);
}

// Bindings run parallel to the descriptors, so entry 1 names control 1. The last argument of
// MakeControlBinding comes back as the binding's kind.
TEST_F(Factories, BindingsNameTheControls)
{
    const ButtonDescriptor buttons[] = {Button(10), Button(40)};
    const ControlBinding bindings[] = {MakeControlBinding("BtnSave", -1, -1, -1, 3),
                                       MakeControlBinding("BtnLoad", -1, -1, -1, 4)};
    int32_t next = 0;
    ASSERT_TRUE(layer.AddButtons(buttons, bindings, 2, &next, nullptr));
    EXPECT_EQ(layer.GetControlByName("BtnLoad"), layer.GetControl(1));
    EXPECT_EQ(layer.GetControl(0)->GetBinding().kind, 3);
}

TEST_F(Factories, AFailureStopsTheCallAndKeepsWhatWasMade)
{
    ButtonDescriptor buttons[] = {Button(10), Button(40), Button(70), Button(100), Button(130)};
    // The third record has no bitmap and names one that cannot be found, so its creation fails.
    // The two buttons before it stay and the two valid ones after it are never made. The counter
    // moves only for successes: 7 + 2 = 9.
    buttons[2].bitmap = nullptr;
    std::strcpy(buttons[2].bitmapName, "NoSuchButton");
    int32_t next = 7;
    EXPECT_FALSE(layer.AddButtons(buttons, nullptr, 5, &next, nullptr));
    EXPECT_EQ(layer.GetControlCount(), 2);
    EXPECT_EQ(next, 9);
    // A composite whose child fails leaves no child behind either.
    ValueParameterDescriptor value;
    value.width = 60;
    value.height = 12;
    value.incrementBitmap = strip.get();
    std::strcpy(value.decrementBitmapName, "NoSuchStrip");
    value.glyphBitmap = glyphs.get();
    value.characters = 4;
    // The increment strip is valid and the decrement strip is not, so creation fails partway
    // through the children. The full control list must still hold just the two buttons;
    // GetControlCount would not reveal a leftover child, because children are not counted there.
    EXPECT_FALSE(layer.AddValueParameters(&value, nullptr, 1, &next, nullptr));
    EXPECT_EQ(layer.GetControls().size(), 2u);
}

// A page layer that extends AddControl, as the application's pages may.
class CountingLayer : public CYmControlLayer {
public:
    // Counts before delegating, so a control that the base class refuses is counted as well.
    bool AddControl(CYmControl* control, bool redraw) override
    {
        ++added;
        return CYmControlLayer::AddControl(control, redraw);
    }
    int added = 0;
};

// The factories must add through the virtual AddControl. If one bypassed it, the control would
// still appear on the page but the count would fall short of 2.
TEST_F(Factories, ALayerThatExtendsAddControlSeesTheControlsOfLibraryAndVariantFactories)
{
    CountingLayer page;
    page.SetBackground(background.get());
    ASSERT_TRUE(page.Create(0, 0, 700, 526, window.get()));
    const ButtonDescriptor buttons[] = {Button(10), Button(40)};
    int32_t next = 0;
    ASSERT_TRUE(page.AddButtons(buttons, nullptr, 1, &next, nullptr));
    // The application's variant factories share the library's one loop.
    ASSERT_TRUE((BuildControls<CQ4470Button, ButtonDescriptor>(page, buttons + 1, nullptr, 1, &next, nullptr, 1)));
    EXPECT_EQ(page.added, 2);
    ASSERT_EQ(page.GetControlCount(), 2);
    EXPECT_NE(dynamic_cast<CQ4470Button*>(page.GetControl(1)), nullptr);
    // Id 1 shows that the variant continued the counter the library factory had used.
    EXPECT_EQ(page.GetControl(1)->GetWidget()->GetId(), 1);
    EXPECT_EQ(static_cast<CYmControlButton*>(page.GetControl(1))->GetLayout().background, background.get());
    page.Close();
}

using controltest::CountingValueParameter;

// The composite is created and added by hand rather than by a factory, because the test needs the
// subclass that counts its children's ticks.
TEST_F(Factories, TheLayersTickReachesTheChildrenOfCompositesOncePerPeriod)
{
    ValueParameterDescriptor value;
    value.width = 60;
    value.height = 12;
    value.incrementBitmap = strip.get();
    value.decrementBitmap = strip.get();
    value.glyphBitmap = glyphs.get();
    value.characters = 4;
    value.maximum = 127;
    auto* parameter = new CountingValueParameter();
    ASSERT_TRUE(parameter->Create(&value, &layer, 0, 17, nullptr));
    ASSERT_TRUE(layer.AddControl(parameter, false));
    parameter->Show(false);
    // Each call passes a full period of 30, so five calls must give exactly five ticks per child.
    // A higher count would mean that a child is reached by two routes, for instance from the layer
    // and again from its composite.
    for (int i = 0; i < 5; ++i) layer.Tick(30);
    EXPECT_EQ(parameter->ChildTicks(CYmControlValueParameter::kIncrement), 5);
    EXPECT_EQ(parameter->ChildTicks(CYmControlValueParameter::kDecrement), 5);
    layer.Invalidate(true);  // a repaint now ticks them once more
    EXPECT_EQ(parameter->ChildTicks(CYmControlValueParameter::kIncrement), 6);
}

TEST_F(Factories, EveryKindIsCreatedWithItsKindNumber)
{
    int32_t next = 0;
    ASSERT_TRUE(AddEveryKind(next));
    // Listed in the order of AddEveryKind, not by number: knob 0, edit text 6, static text 5,
    // button 1 and so on. Both the control and the user value of its widget must carry the number.
    const int kinds[] = {0, 6, 5, 1, 2, 7, 8, 11, 9, 12, 3, 15, 16, 17, 21, 19, 14, 20};
    ASSERT_EQ(layer.GetControlCount(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(layer.GetControl(i)->GetControlType(), kinds[i]) << i;
        EXPECT_EQ(layer.GetControl(i)->GetWidget()->GetUserValue(), kinds[i]) << i;
        EXPECT_EQ(layer.GetControl(i)->GetWidget()->GetId(), i);
    }
    // The composites' children are on the platform layer but not in the named list.
    EXPECT_EQ(layer.GetControls().size(), 18u + 2 + 2 + 3 + 2);
}

// One control that invalidates itself on each tick without a change is enough to fail this test.
TEST_F(Factories, AnIdlePageDrawsNothing)
{
    int32_t next = 0;
    ASSERT_TRUE(AddEveryKind(next));
    CYmAudioData data;
    ASSERT_TRUE(data.SetFrameCount(1000, true));
    // Index 15 is the wave graph, the sixteenth control added by AddEveryKind; the cast is
    // unchecked and depends on that order. With data attached, the graph has something to draw.
    static_cast<CYmControlWaveGraph*>(layer.GetControl(15))->SetAudioData(&data, true);
    layer.Tick(30);  // the first tick draws everything
    // The marker colour goes in only after the first tick, whose full drawing would otherwise
    // overwrite it.
    CVokBmp* image = layer.GetImage()->GetBitmap();
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) image->SetPixel(x, y, 0xFF123456);
    for (int i = 0; i < 10; ++i) layer.Tick(30);
    // A pixel that no longer has the marker colour was drawn during the ten idle ticks. Painting
    // in exactly that colour would go unnoticed.
    int drawn = 0;
    for (int y = 0; y < image->GetHeight(); ++y)
        for (int x = 0; x < image->GetWidth(); ++x) drawn += image->GetPixel(x, y) != 0xFF123456 ? 1 : 0;
    EXPECT_EQ(drawn, 0);
}

}  // namespace
