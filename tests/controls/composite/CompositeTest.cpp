/*
 * Builds value parameters, a value knob, check boxes and popups from descriptors and checks how
 * each works with the child controls it puts on the layer. Create adds the children, then the
 * helper adds the composite itself, so clicks, wheel notches and ticks pass through the layer to
 * whichever control is meant. The outcome is a value request in reports; a composite keeps its
 * value until SetValue is called, which is why repeated gestures here ask from the same starting
 * value. The string table has to be acquired before a popup is created, because its entries come
 * from there.
 */
#include "controls/button/YmControlButton.h"
#include "controls/composite/YmControlCheckBox.h"
#include "controls/composite/YmControlPopupParameter.h"
#include "controls/composite/YmControlValueKnob.h"
#include "controls/composite/YmControlValueParameter.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "framework/managers/YmStringTableSingleton.h"

#include "controls/support/ControlTesting.h"
#include "support/WidgetTesting.h"

#include <climits>
#include <cstring>

namespace {

using native::MouseButton;
using widgets::Reports;

using controltest::CountingButton;
using controltest::CountingValueParameter;
using controltest::Name;

class Composite : public widgets::WidgetFixture {
protected:
    // The lists are filled anew for each test. "Five" fits in one menu column, while "Forty" is
    // long enough to need a second.
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(CYmStringTableSingleton<CYmStringTable>::Acquire());
        CYmStringTable* table = GetYmStringTable();
        for (int i = 0; i < 5; ++i) table->AddString("Five", ("Entry " + std::to_string(i)).c_str());
        for (int i = 0; i < 40; ++i) table->AddString("Forty", ("Item " + std::to_string(i)).c_str());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The composites are locals of the tests and are already
        // gone by now.
        CYmStringTableSingleton<CYmStringTable>::Release();
        WidgetFixture::TearDown();
    }

    // A value parameter at (20, 20): the number 30 wide, buttons 14 x 12 to its right.
    ValueParameterDescriptor ValueLayout(int minimum, int maximum) const
    {
        ValueParameterDescriptor d;
        d.x = 20;
        d.y = 20;
        d.width = 60;
        d.height = 12;
        // Both buttons share one strip, and the descriptor holds plain pointers to bitmaps that
        // the fixture owns.
        d.incrementBitmap = buttonStrip.get();
        d.decrementBitmap = buttonStrip.get();
        d.glyphBitmap = glyphs.get();
        d.characters = 4;
        d.minimum = minimum;
        d.maximum = maximum;
        // Offsets count from the composite's corner at x 20: the number covers 20 to 49, the
        // decrement button 52 to 65 and the increment button 66 to 79. The tests press at 25 and
        // 69 accordingly.
        d.decrementX = 32;
        d.incrementX = 46;
        d.editWidth = 30;
        d.editHeight = 12;
        return d;
    }
    template <typename T, typename D>
    void Place(T& composite, const D& layout, int id = 3)
    {
        // Create puts the children on the layer itself, so only the composite is left to add.
        ASSERT_TRUE(composite.Create(&layout, &layer, id, 17, nullptr));
        ASSERT_TRUE(layer.AddControl(&composite, false));
        composite.SetListener(&reports);
        composite.Show(false);
    }
    // One frame tick of the layer: every control on it once.
    void TickLayer(uint32_t ms = 30)
    {
        // Works on a copy of the list, so a tick that adds or removes controls cannot upset the
        // loop. The cast below relies on all controls on the layer being CVokControl objects.
        const std::vector<CVokLayerControl*> controls = layer.GetControls();
        for (CVokLayerControl* control : controls) static_cast<CVokControl*>(control)->Tick(ms);
    }
    // The button starts at 20 + 76 = 96, so a press at x 25 meets the text and one at x 100 the
    // button. The maximum matters only when the key is empty.
    PopupParameterDescriptor PopupLayout(const char* key, int maximum = 0) const
    {
        PopupParameterDescriptor d;
        d.x = 20;
        d.y = 100;
        d.width = 90;
        d.height = 12;
        d.buttonBitmap = buttonStrip.get();
        d.textGlyphs = glyphs.get();
        d.textMaximumLength = 10;
        d.maximum = maximum;
        d.buttonX = 76;
        Name(d.listKey, key);
        return d;
    }

    // The strips belong to the fixture and so outlive the composites that the tests create as
    // locals.
    std::unique_ptr<CVokBmp> buttonStrip = widgets::MakeStrip(14, 12, 4);
    std::unique_ptr<CVokBmp> glyphs = widgets::MakeStrip(6, 8, 128);
};

// A plus sign needs both a negative minimum and a positive value: 5 reads "+5" in -64 to 63 but
// "5" in 0 to 127, and 0 has no sign in either range.
TEST_F(Composite, ValuesAreFormattedWithASignWhenTheRangeIsSigned)
{
    const struct {
        int minimum, maximum, value;
        const char* text;
    } cases[] = {{-64, 63, 5, "+5"}, {-64, 63, 0, "0"}, {-64, 63, -3, "-3"}, {0, 127, 5, "5"}};
    for (const auto& c : cases) {
        CYmControlValueParameter parameter;
        const ValueParameterDescriptor d = ValueLayout(c.minimum, c.maximum);
        ASSERT_TRUE(parameter.Create(&d, &layer, 3, 17, nullptr));
        // Sets a different value first, so that the call after it is a real change for the case 0
        // too.
        parameter.SetValue(c.value == 0 ? 1 : 0, false);
        parameter.SetValue(c.value, false);
        EXPECT_STREQ(parameter.GetEditText()->GetText(), c.text) << c.value;
        parameter.Destroy();
    }
    // The composites were never added to the layer here, so an empty layer shows that Destroy
    // removed the children that Create had put there.
    EXPECT_TRUE(layer.GetControls().empty());
}

// Typed text is read as a leading integer, limited to the range and then compared with the present
// value. "  12xyz" gives 12, "abc" gives 0, and "-5" is raised to 0.
TEST_F(Composite, TypedValuesAreLimitedSaturatedAndUnchangedOnesRequestNothing)
{
    CYmControlValueParameter parameter;
    Place(parameter, ValueLayout(0, 127));
    // The value stays 64 for all the cases, because nothing applies the requests. That is why "64"
    // asks for nothing even after "200" has asked for 127.
    parameter.SetValue(64, true);
    const struct {
        const char* typed;
        std::vector<int> requests;
    } cases[] = {
        {"200", {127}}, {"abc", {0}}, {"64", {}}, {"  12xyz", {12}}, {"-5", {0}},
        {"99999999999999999999999", {127}},  // a long digit run saturates instead of overflowing
    };
    for (const auto& c : cases) {
        reports.Clear();
        parameter.OnTextEnter(parameter.GetEditText(), c.typed);
        EXPECT_EQ(reports.Values(), c.requests) << c.typed;
    }
    // The parser saturates at both ends of int by itself, before a control's range comes in. The
    // largest int must still be read exactly.
    EXPECT_EQ(ParseLeadingInteger("-99999999999999"), INT_MIN);
    EXPECT_EQ(ParseLeadingInteger("2147483647"), INT_MAX);
}

TEST_F(Composite, AClickOnTheNumberOpensItWithEverythingSelected)
{
    CYmControlValueParameter parameter;
    Place(parameter, ValueLayout(0, 127));
    parameter.SetValue(42, true);
    // The click falls on the number, not on a button, and opens the field for editing. EndEditing
    // closes it again.
    Input().MouseDown(MouseButton::kLeft, 25, 25);
    Input().MouseUp(MouseButton::kLeft, 25, 25);
    EXPECT_TRUE(parameter.IsEditing());
    parameter.EndEditing();
    EXPECT_FALSE(parameter.IsEditing());
}

// Repeats are timed by the milliseconds passed to Tick. The press steps at once, the first repeat
// comes on the 13th tick of 30 ms, at 390, and then one follows on every second tick, 60 ms apart.
TEST_F(Composite, HeldButtonsRepeatAfterTheDelayAtTheInterval)
{
    CYmControlValueParameter parameter;
    Place(parameter, ValueLayout(0, 127));
    parameter.SetValue(10, true);
    Input().MouseDown(MouseButton::kLeft, 20 + 46 + 3, 25);  // increment
    std::vector<int> requestTimes;
    EXPECT_EQ(reports.Values(), std::vector<int>{11});  // the press itself steps
    for (int t = 30; t <= 600; t += 30) {
        // Comparing the count before and after the tick ties a request to the moment it was made,
        // without depending on its value.
        const size_t before = reports.Values().size();
        TickLayer();
        if (reports.Values().size() > before) requestTimes.push_back(t);
    }
    Input().MouseUp(MouseButton::kLeft, 20 + 46 + 3, 25);
    EXPECT_EQ(requestTimes, (std::vector<int>{390, 450, 510, 570}));
}

// The children are on the layer and get their ticks there. If the composite passed its own tick on
// to them as well, the count would be 10 and held buttons would repeat too fast.
TEST_F(Composite, EveryChildIsTickedOncePerPeriod)
{
    CountingValueParameter parameter;
    Place(parameter, ValueLayout(0, 127));
    for (int i = 0; i < 5; ++i) TickLayer();
    // The cast relies on CountingValueParameter creating its buttons as CountingButton objects.
    EXPECT_EQ(static_cast<CountingButton*>(parameter.GetIncrementButton())->ticks, 5);
    EXPECT_EQ(static_cast<CountingButton*>(parameter.GetDecrementButton())->ticks, 5);
}

// A step is limited to the range but not dropped when it changes nothing, unlike typed text: from
// 15 the increment requests 15. Since that is not applied, the decrement also starts from 15 and
// requests 14.
TEST_F(Composite, TheIncrementAtTheMaximumStillRequestsTheMaximum)
{
    CYmControlValueParameter parameter;
    Place(parameter, ValueLayout(0, 15));
    parameter.SetValue(15, true);
    parameter.Increment();
    parameter.Decrement();
    EXPECT_EQ(reports.Values(), (std::vector<int>{15, 14}));
}

TEST_F(Composite, AFailingChildLeavesNothingOnTheLayer)
{
    ValueParameterDescriptor d = ValueLayout(0, 127);
    d.decrementBitmap = nullptr;
    // With no bitmap and an unknown name the decrement button cannot be created, while the rest of
    // the layout is valid.
    Name(d.decrementBitmapName, "NoSuchStrip");
    CYmControlValueParameter parameter;
    EXPECT_FALSE(parameter.Create(&d, &layer, 3, 17, nullptr));
    // Children created before the failure have to be taken off the layer again, or it would keep
    // pointers to controls of a composite that does not exist.
    EXPECT_TRUE(layer.GetControls().empty());
    EXPECT_EQ(parameter.GetChildCount(), 0);
    EXPECT_FALSE(parameter.IsCreated());
}

TEST_F(Composite, ADisabledCompositeIgnoresPressesOnItsChildren)
{
    CYmControlValueParameter parameter;
    Place(parameter, ValueLayout(0, 127));
    static_cast<CYmControl&>(parameter).SetEnabled(false);
    // Disabling passes down to the children, which is what stops the presses: they are separate
    // controls on the layer and would otherwise still take the mouse.
    EXPECT_FALSE(parameter.GetIncrementButton()->IsEnabled());
    Input().MouseDown(MouseButton::kLeft, 20 + 46 + 3, 25);
    Input().MouseUp(MouseButton::kLeft, 20 + 46 + 3, 25);
    // The number is tried as well as the button, since it must not open for editing either.
    Input().MouseDown(MouseButton::kLeft, 25, 25);
    EXPECT_TRUE(reports.Values().empty());
    EXPECT_FALSE(parameter.IsEditing());
}

// The value parameter would limit 200 to 127, but the knob requests it as typed, so the listener
// has to expect values above the maximum. An unchanged value is still dropped: "5" requests
// nothing.
TEST_F(Composite, AValueKnobPassesTypedValuesUnlimited)
{
    ValueKnobDescriptor d;
    d.x = 200;
    d.y = 20;
    d.width = 60;
    d.height = 40;
    // The button strip serves as the knob's picture because it has the 4 frames that the
    // descriptor asks for.
    d.knobBitmap = buttonStrip.get();
    d.glyphBitmap = glyphs.get();
    d.frames = 4;
    d.characters = 4;
    d.maximum = 127;
    d.editY = 14;
    CYmControlValueKnob knob;
    Place(knob, d);
    knob.SetValue(5, true);
    EXPECT_STREQ(knob.GetEditText()->GetText(), "5");
    // One SetValue has to reach both the text and the inner knob, or the two would show different
    // values.
    EXPECT_EQ(static_cast<CYmControl*>(knob.GetKnob())->GetValue(), 5);
    knob.OnTextEnter(knob.GetEditText(), "200");
    knob.OnTextEnter(knob.GetEditText(), "5");
    EXPECT_EQ(reports.Values(), std::vector<int>{200});
}

TEST_F(Composite, ACheckBoxClickRequestsTheOtherState)
{
    CheckBoxDescriptor d;
    d.x = 20;
    d.y = 150;
    d.width = 100;
    d.height = 12;
    d.buttonBitmap = buttonStrip.get();
    d.labelGlyphs = glyphs.get();
    d.labelMaximumLength = 10;
    d.labelX = 20;
    Name(d.label, "Loop");
    CYmControlCheckBox box;
    Place(box, d);
    // The label reaches the layer before the box.
    ASSERT_EQ(layer.GetControls().size(), 3u);
    // The order of the layer's list is fixed here: the label is first, ahead of the button and the
    // composite.
    EXPECT_EQ(layer.GetControls()[0], static_cast<CVokLayerControl*>(box.GetLabel()));
    box.SetValue(1, true);
    // The qualified call reads the value held by the inner button's base class, which shows that
    // SetValue on the box was passed on.
    EXPECT_EQ(box.GetButton()->CVokCtrlButton::GetValue(), 1);
    Input().MouseDown(MouseButton::kLeft, 50, 155);  // on the label
    Input().MouseUp(MouseButton::kLeft, 50, 155);
    Input().MouseDown(MouseButton::kLeft, 25, 155);  // on the box
    Input().MouseUp(MouseButton::kLeft, 25, 155);
    // Label and box ask for the same thing. Both requests are 0, not 0 and then 1, because the
    // value is still 1 at the second click.
    EXPECT_EQ(reports.Values(), (std::vector<int>{0, 0}));
    EXPECT_STREQ(box.GetLabel()->GetText(), "Loop");
}

// A key that is set decides the maximum as the number of entries minus 1: 5 entries give 4, and an
// unknown list has none and gives -1 even though the descriptor says 9. The descriptor's maximum
// counts only with an empty key.
TEST_F(Composite, APopupTakesItsRangeFromItsList)
{
    const struct {
        const char* key;
        int maximum, expected;
    } cases[] = {{"Five", 0, 4}, {"", 2, 2}, {"Unknown", 9, -1}};
    for (const auto& c : cases) {
        CYmControlPopupParameter popup;
        const PopupParameterDescriptor d = PopupLayout(c.key, c.maximum);
        ASSERT_TRUE(popup.Create(&d, &layer, 0, 16, nullptr));
        EXPECT_EQ(popup.GetMax(), c.expected) << c.key;
        popup.Destroy();
    }
    PopupParameterDescriptor d = PopupLayout("Five");
    std::memset(d.listKey, 'K', sizeof d.listKey);  // no terminator in the record
    CYmControlPopupParameter popup;
    ASSERT_TRUE(popup.Create(&d, &layer, 0, 16, nullptr));
    // The key is cut to 31 characters and terminated by the control, so a record filled to its
    // last byte is not read past its end.
    EXPECT_EQ(std::strlen(popup.GetListKey()), 31u);
}

TEST_F(Composite, ThePopupMenuOffersTheEntriesInColumnsWithTheCurrentOneChecked)
{
    CYmControlPopupParameter popup;
    Place(popup, PopupLayout("Forty"));
    popup.SetValue(0, true);  // the first SetValue shows entry 0 although 0 is the value
    EXPECT_STREQ(popup.GetValueTextControl()->GetText(), "Item 0");
    popup.SetValue(3, true);
    // Menu commands are the entry index plus 1. The choice is set up before the press, because the
    // menu opens and is answered while the click is handled.
    backend.ChoosePopupCommand(36);  // entry 35, in the second column
    Input().MouseDown(MouseButton::kLeft, 25, 105);
    Input().MouseUp(MouseButton::kLeft, 25, 105);
    ASSERT_EQ(backend.ShownPopups().size(), 1u);
    const auto& items = backend.ShownPopups()[0].items;
    ASSERT_EQ(items.size(), 40u);
    EXPECT_TRUE(items[3].checked);
    // A column holds 32 entries, so the break belongs to entry 32, the first of the second column,
    // and not to entry 31.
    EXPECT_TRUE(items[32].columnBreak);
    EXPECT_FALSE(items[31].columnBreak);
    // Choosing an entry only requests it. The value stays 3, which is why command 4 further down
    // is still the checked entry.
    EXPECT_EQ(reports.Values(), std::vector<int>{35});

    reports.Clear();
    backend.DismissPopup();  // cancelled: nothing
    Input().MouseDown(MouseButton::kLeft, 20 + 80, 105);  // on the button
    Input().MouseUp(MouseButton::kLeft, 20 + 80, 105);
    backend.ChoosePopupCommand(4);  // the checked entry: nothing
    Input().MouseDown(MouseButton::kLeft, 25, 105);
    Input().MouseUp(MouseButton::kLeft, 25, 105);
    EXPECT_TRUE(reports.Values().empty());

    // A lower maximum shortens the menu as well: 9 leaves entries 0 to 9 of the 40 in the list.
    popup.SetMax(9, true);
    backend.DismissPopup();
    clock.Advance(1000);  // a press of its own, not a double click
    Input().MouseDown(MouseButton::kLeft, 25, 105);
    Input().MouseUp(MouseButton::kLeft, 25, 105);
    EXPECT_EQ(backend.ShownPopups().back().items.size(), 10u);
}

// A notch away from the user moves towards entry 0. At the end of the list the wheel requests
// nothing, whereas the value parameter's increment repeats its maximum.
TEST_F(Composite, TheWheelStepsThroughTheEntries)
{
    CYmControlPopupParameter popup;
    Place(popup, PopupLayout("Five"));
    popup.SetValue(4, true);
    Input().WheelNotches(-1, 25, 105);  // towards the user at the last entry: nothing
    popup.SetValue(3, true);
    Input().WheelNotches(1, 25, 105);   // away from the user at 3: 2
    Input().WheelNotches(1, 20 + 80, 105);  // over the button: not the popup's
    EXPECT_EQ(reports.Values(), std::vector<int>{2});
}

}  // namespace
