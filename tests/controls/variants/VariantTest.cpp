/*
 * Checks the application's own variants of the buttons, edit fields, check box and popup, mostly
 * for where they differ from the general controls: geometry, colours, focus and repeat timing.
 * Bitmaps, fonts and list entries are looked up by name in shared managers, so these must be
 * acquired before a control is created. Each test fills in a layout, places the control on the
 * layer and drives it by input or direct calls. The report log then shows what the owner was asked
 * for.
 */
#include "controls/button/YmControlButton.h"
#include "controls/text/YmControlEditText.h"
#include "controls/variants/Q4470Button.h"
#include "controls/variants/Q4470CheckBox.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470EditText.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470PopupStaticText.h"
#include "controls/variants/Q4470StaticText.h"
#include "controls/variants/Q4470TextButton.h"
#include "framework/managers/Q4470FontManager.h"
#include "framework/managers/Q4470ResourceManager.h"
#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmStringTableSingleton.h"

#include "controls/support/ControlTesting.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

#include <cstring>

namespace {

using native::MouseButton;

using controltest::Name;

class Variants : public widgets::WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ASSERT_TRUE(CQ4470ResourceManager::Acquire());
        ASSERT_TRUE(CQ4470FontManager::Acquire());
        ASSERT_TRUE(CYmStringTableSingleton<CYmStringTable>::Acquire());
        // Fills the list "Five" with "Entry 0" to "Entry 4", which the popup test looks up by that
        // key.
        for (int i = 0; i < 5; ++i) GetYmStringTable()->AddString("Five", ("Entry " + std::to_string(i)).c_str());
    }
    void TearDown() override
    {
        // The layer is emptied before the managers go, and those are released in the reverse order
        // of SetUp.
        layer.RemoveAllControls();
        CYmStringTableSingleton<CYmStringTable>::Release();
        CQ4470FontManager::Release();
        CQ4470ResourceManager::Release();
        WidgetFixture::TearDown();
    }
    // For controls built from several others, whose Create also needs the layer. The default id of
    // 2 is the number that opens the report lines, as in "2 text 45".
    template <typename T, typename D>
    void PlaceComposite(T& control, const D& layout, int id = 2)
    {
        ASSERT_TRUE(control.Create(&layout, &layer, id, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&control, false));
        control.SetListener(&reports);
        control.Show(false);
    }
    template <typename T, typename D>
    void PlaceSimple(T& control, const D& layout, int id = 2)
    {
        ASSERT_TRUE(control.Create(&layout, id, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&control, false));
        control.SetListener(&reports);
        control.Show(true);
    }
    Q4470ValueParameterDescriptor ValueLayout(int minimum, int maximum, int offset) const
    {
        Q4470ValueParameterDescriptor d;
        d.x = 20;
        d.y = 20;
        d.editWidth = 55;
        d.editHeight = 13;
        Name(d.fontName, "TrebuchetMS12P");
        Name(d.incrementBitmapName, "ButtonUpSmall");
        Name(d.decrementBitmapName, "ButtonDownSmall");
        d.characters = 4;
        d.minimum = minimum;
        d.maximum = maximum;
        d.displayOffset = offset;
        return d;
    }
    void TickLayer(uint32_t ms = 30)
    {
        // Works on a copy of the list, so a tick that adds or removes controls cannot upset the
        // loop.
        const std::vector<CVokLayerControl*> controls = layer.GetControls();
        // The cast is unchecked and relies on the layer holding nothing but CVokControl objects.
        for (CVokLayerControl* control : controls) static_cast<CVokControl*>(control)->Tick(ms);
    }
};

TEST_F(Variants, TheValueParametersButtonsSitRightOfTheNumber)
{
    // The first button starts 3 pixels after the number, at 55 + 3 = 58, the second at 58 + 14 =
    // 72, and the whole ends at 86. With the skin's 13 pixel strips this becomes 58, 71 and 84.
    const CQ4470ControlValueParameter::Geometry fixture = CQ4470ControlValueParameter::Layout(55, 12, 14, 26, 14, 26);
    EXPECT_EQ(fixture.width, 86);
    EXPECT_EQ(fixture.decrementX, 58);
    EXPECT_EQ(fixture.incrementX, 72);
    EXPECT_EQ(fixture.height, 14);
    // A number field taller than its buttons sets the height.
    EXPECT_EQ(CQ4470ControlValueParameter::Layout(55, 30, 14, 26, 14, 26).height, 30);

    CQ4470ControlValueParameter parameter;  // the skin's strips are 13 x 26
    PlaceComposite(parameter, ValueLayout(0, 15, 1));
    EXPECT_EQ(parameter.GetRect(), (CVokRect{20, 20, 20 + 84, 20 + 13}));
    EXPECT_EQ(parameter.GetDecrementButton()->GetRect().left, 20 + 58);
    EXPECT_EQ(parameter.GetIncrementButton()->GetRect().left, 20 + 71);
    EXPECT_NE(dynamic_cast<CQ4470EditText*>(parameter.GetEditText()), nullptr);
    // Losing the focus commits the typed number here, while the general edit field discards it by
    // default.
    EXPECT_FALSE(parameter.GetEditText()->GetDiscardOnFocusLoss());
}

TEST_F(Variants, TheDisplayOffsetShowsOneBasedNumbers)
{
    CQ4470ControlValueParameter parameter;
    PlaceComposite(parameter, ValueLayout(0, 15, 1));
    parameter.SetValue(15, true);
    EXPECT_STREQ(parameter.GetEditText()->GetText(), "16");
    parameter.SetValue(0, true);
    EXPECT_STREQ(parameter.GetEditText()->GetText(), "1");
    // A typed number has the offset taken off and is then held to the range: "16" asks for 15,
    // while "0" gives -1 and is held at 0. A result equal to the current value asks for nothing.
    // The value stays 0 throughout, because a request alone does not change it.
    const struct {
        const char* typed;
        std::vector<int> requests;
    } cases[] = {{"16", {15}}, {"0", {}}, {"-3", {}}, {"1", {}}, {"9", {8}}};
    for (const auto& c : cases) {
        reports.Clear();
        parameter.OnTextEnter(parameter.GetEditText(), c.typed);
        EXPECT_EQ(reports.Values(), c.requests) << c.typed;
    }
    // From 5 the same "-3" does ask for 0, so the silence above came from the unchanged value and
    // not from refusing the text.
    parameter.SetValue(5, true);
    reports.Clear();
    parameter.OnTextEnter(parameter.GetEditText(), "-3");
    EXPECT_EQ(reports.Values(), std::vector<int>{0});
}

TEST_F(Variants, TheValueParameterRepeatsSlower)
{
    CQ4470ControlValueParameter parameter;
    PlaceComposite(parameter, ValueLayout(0, 127, 0));
    const CVokRect up = parameter.GetIncrementButton()->GetRect();
    Input().MouseDown(MouseButton::kLeft, up.left + 3, up.top + 3);
    std::vector<int> times;
    // Only requests made during a tick are timed; one sent by the press itself would come before
    // the first count.
    for (int t = 30; t <= 2130; t += 30) {
        const size_t before = reports.Values().size();
        TickLayer();
        if (reports.Values().size() > before) times.push_back(t);
    }
    Input().MouseUp(MouseButton::kLeft, up.left + 3, up.top + 3);
    // The first repeat comes after 52 ticks of 30 ms, the later ones 9 ticks, or 270 ms, apart.
    EXPECT_EQ(times, (std::vector<int>{1560, 1830, 2100}));
}

TEST_F(Variants, ThePopupsValueTextIsCentredWithTheButtonRightOfIt)
{
    const CQ4470PopupParameter::Geometry fixture = CQ4470PopupParameter::Layout(73, 12, 14, 26);
    // The button starts 3 pixels after the text, at 73 + 3 = 76, and ends at 90; the skin's 13
    // pixel button makes it 89.
    EXPECT_EQ(fixture.width, 90);
    EXPECT_EQ(fixture.textWidth, 73);
    EXPECT_EQ(fixture.buttonX, 76);

    Q4470PopupParameterDescriptor d;
    d.x = 20;
    d.y = 60;
    d.textWidth = 73;
    Name(d.fontName, "TrebuchetMS12P");
    Name(d.buttonBitmapName, "ButtonDownSmall");
    d.textMaximumLength = 16;
    Name(d.listKey, "Five");
    CQ4470PopupParameter popup;
    PlaceComposite(popup, d);
    EXPECT_EQ(popup.GetRect().Width(), 89);
    EXPECT_EQ(popup.GetValueTextControl()->GetRect().Width(), 73);
    EXPECT_EQ(popup.GetButton()->GetRect().left, 20 + 76);
    auto* text = dynamic_cast<CQ4470StaticText*>(popup.GetValueTextControl());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->HasBottomLine());
    EXPECT_EQ(text->GetHorizontalAlignment(), CYmControlStaticText::kCentre);
    popup.SetValue(3, true);
    EXPECT_STREQ(text->GetText(), "Entry 3");
    // The pointer is over the value text and not the button, so the wheel has to work there as
    // well.
    Input().WheelNotches(-1, 25, 65);  // towards the user: back one entry
    EXPECT_EQ(reports.Values(), std::vector<int>{2});
    Q4470PopupParameterDescriptor missing = d;
    // One font that cannot be found makes the whole popup fail, not just its text.
    Name(missing.fontName, "NoSuchFont");
    CQ4470PopupParameter refused;
    EXPECT_FALSE(refused.Create(&missing, &layer, 3, 0, nullptr));
}

TEST_F(Variants, TheTextButtonsCaptionIsBlackOnWhiteOffAndHalfAlphaDisabled)
{
    Q4470TextButtonDescriptor d;
    d.x = 200;
    d.y = 20;
    Name(d.fontName, "TrebuchetMS12P");
    Name(d.buttonBitmapName, "ButtonSampleLoop");
    CQ4470TextButton button;
    PlaceSimple(button, d);
    button.SetText("Loop", true);
    EXPECT_STREQ(button.GetText(), "Loop");
    // The qualified name calls the base class's SetValue directly, past any override or hiding
    // overload in the variant.
    button.CVokCtrlButton::SetValue(1, true);
    EXPECT_EQ(button.CaptionColour(), 0xFF000000u);
    button.CVokCtrlButton::SetValue(0, true);
    EXPECT_EQ(button.CaptionColour(), 0xFFFFFFFFu);
    button.Disable(true);
    // Only the alpha is halved, from FF to 7F; the white of the off state stays.
    EXPECT_EQ(button.CaptionColour(), 0x7FFFFFFFu);
    Q4470TextButtonDescriptor missing = d;
    Name(missing.fontName, "Nothing");
    CQ4470TextButton refused;
    EXPECT_FALSE(refused.Create(&missing, 3, 0, nullptr));
}

TEST_F(Variants, TheOnOffButtonAsksForTheOtherStateOnEveryClick)
{
    Q4470OnOffButtonDescriptor d;
    d.x = 200;
    d.y = 100;
    Name(d.bitmapName, "ButtonSampleLoop");
    CQ4470OnOffButton button;
    PlaceSimple(button, d);
    button.CVokCtrlButton::SetValue(1, true);
    for (int i = 0; i < 2; ++i) {
        // Keeps the two clicks from counting as a double click.
        clock.Advance(1000);
        Input().MouseDown(MouseButton::kLeft, 205, 105);
        Input().MouseUp(MouseButton::kLeft, 205, 105);
    }
    // Both clicks ask for 0 because the value stays 1 until the owner sets it.
    EXPECT_EQ(reports.Values(), (std::vector<int>{0, 0}));
    EXPECT_FALSE(button.HasKeyFocus());  // no focus frame, so no key focus on a click
}

TEST_F(Variants, TheEditFieldCommitsWhenItLosesTheFocus)
{
    Q4470EditTextDescriptor d;
    d.x = 20;
    d.y = 150;
    d.width = 50;
    d.height = 14;
    Name(d.fontName, "TrebuchetMS12P");
    d.characters = 6;
    d.maximum = 127;
    d.textColour = 0xFFFFFFFF;
    CQ4470EditText edit;
    PlaceSimple(edit, d);
    edit.SetText("12", true);
    ASSERT_TRUE(edit.BeginEdit("12"));
    // Selects the "12", so the first digit typed replaces it and the text becomes "45".
    edit.SelectAll();
    Input().TypeKey(GDK_KEY_4);
    Input().TypeKey(GDK_KEY_5);
    edit.ReleaseKeyFocus();
    EXPECT_EQ(reports.lines.back(), "2 text 45");
    EXPECT_FALSE(edit.IsEditingText());
    reports.Clear();
    ASSERT_TRUE(edit.BeginEdit("7"));
    // Ending the edit by a call commits too, even though nothing was typed.
    edit.EndEditing();
    EXPECT_EQ(reports.lines.back(), "2 text 7");
    reports.Clear();
    edit.CVokCtrlCharEditText::SetValue(5, false);
    Input().WheelNotches(1, 25, 155);
    // One notch asks for one more here, where the general field steps by ten over 0 to 127.
    EXPECT_EQ(reports.Values(), std::vector<int>{6});
}

TEST_F(Variants, TheCheckBoxLabelIsTwentyPixelsInAndWhite)
{
    Q4470CheckBoxDescriptor d;
    d.x = 20;
    d.y = 200;
    d.width = 100;
    d.height = 13;
    Name(d.labelFontName, "TrebuchetMS12P");
    Name(d.buttonBitmapName, "ButtonCheckBox");
    d.labelMaximumLength = 16;
    Name(d.label, "Gate");
    CQ4470CheckBox box;
    PlaceComposite(box, d);
    EXPECT_EQ(box.GetLabel()->GetRect().left, 40);
    // The layout above sets no text colour, so the white comes from the check box itself.
    EXPECT_EQ(box.GetLabel()->GetLayout().textColour, 0xFFFFFFFFu);
    EXPECT_STREQ(box.GetLabel()->GetText(), "Gate");
}

TEST_F(Variants, ThePopupTextSendsTheWheelDelta)
{
    StaticTextDescriptor d;
    d.x = 200;
    d.y = 200;
    d.width = 60;
    d.height = 14;
    Name(d.fontName, "TrebuchetMS12P");
    d.maximumLength = 8;
    d.proportional = true;
    CQ4470PopupStaticText text;
    PlaceSimple(text, d);
    Input().WheelNotches(-1, 205, 205);
    // One notch is reported twice: as a wheel event and as a value. That value is the raw delta of
    // -120 and not a position in a list, so the owner has to work out the step.
    EXPECT_EQ(reports.lines, (widgets::Reports{"2 wheel -120", "2 value -120"}));
}

TEST_F(Variants, TheApplicationButtonNeverTakesTheFocus)
{
    ButtonDescriptor d;
    d.x = 300;
    d.y = 20;
    Name(d.bitmapName, "ButtonMemory1");
    CQ4470Button button;
    PlaceSimple(button, d);
    // Asks for focus on a click on purpose; the button has to ignore the setting.
    button.SetTakesKeyFocusOnClick(true);
    Input().MouseDown(MouseButton::kLeft, 305, 25);
    Input().MouseUp(MouseButton::kLeft, 305, 25);
    EXPECT_FALSE(button.HasKeyFocus());
    button.SetDragging(true);
    EXPECT_TRUE(button.IsDragging());
}

}  // namespace
