/*
 * Combines a button and a text label into one check box with a value of 0 or 1. Create derives
 * both child records from the composite's own record. A press on either child arrives in
 * OnMouseLDown and leads to Toggle, which asks the outside listener for the opposite value. The
 * box changes only when SetValue is called, which also passes the value on to the button.
 */
#include "controls/composite/YmControlCheckBox.h"

#include "controls/button/YmControlButton.h"
#include "controls/composite/ChildLayouts.h"
#include "controls/text/YmControlStaticText.h"

#include <algorithm>

CYmControlCheckBox::~CYmControlCheckBox()
{
    if (IsCreated()) Destroy();
}

CYmControlButton* CYmControlCheckBox::MakeButton(const ButtonDescriptor& layout, int32_t id)
{
    return CreateChildButton(layout, id);
}

CYmControlStaticText* CYmControlCheckBox::MakeLabel(const StaticTextDescriptor& layout, int32_t id,
                                                   const ControlBinding* binding)
{
    return CreateChild(new CYmControlStaticText(), layout, id, 5, binding);
}

bool CYmControlCheckBox::Create(const CheckBoxDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    CheckBoxDescriptor& d = m_layout;
    // Fixed-size names may arrive without a terminator, so the copy is closed before its text is
    // used.
    d.buttonBitmapName[CheckBoxDescriptor::kNameCapacity - 1] = '\0';
    d.labelFontName[CheckBoxDescriptor::kNameCapacity - 1] = '\0';
    d.label[CheckBoxDescriptor::kLabelCapacity - 1] = '\0';

    ButtonDescriptor button;
    PlaceChildLayout(button, d, d.buttonX, d.buttonY);
    CopyRecordName(button.bitmapName, d.buttonBitmapName);
    button.bitmap = d.buttonBitmap;
    button.states = 2;

    StaticTextDescriptor label;
    PlaceChildLayout(label, d, d.labelX, d.labelY);
    // The label runs from its offset to the right edge: width 100 with labelX 20 leaves 80.
    label.width = d.width - d.labelX;
    label.height = d.height;
    CopyRecordName(label.fontName, d.labelFontName);
    label.glyphs = d.labelGlyphs;
    label.maximumLength = d.labelMaximumLength;
    // d refers to m_layout, so the text is taken from the control's own copy and not from the
    // caller's record.
    label.initialText = d.label;
    label.proportional = d.proportional != 0;
    label.font = d.font;
    label.textColour = d.textColour;

    // If the button fails, the label is never attempted, because Adopt answers false for null.
    const bool made = Adopt(m_button = MakeButton(button, id)) &&
                      Adopt(m_label = MakeLabel(label, id, HasBinding() ? &GetBinding() : nullptr));
    if (!made) {
        AbandonCreate();
        // AbandonCreate has released the adopted children, so these pointers must not keep
        // referring to them.
        m_button = nullptr;
        m_label = nullptr;
        return false;
    }
    SetCompositeBackground(d.background, d.backgroundX, d.backgroundY);
    // The label goes on the layer before the box.
    FinishCreate(layer, CVokRect{d.x, d.y, d.x + d.width, d.y + d.height}, id, userValue, 0, 1, {kLabel, kButton});
    return true;
}

void CYmControlCheckBox::SetValue(int value, bool redraw)
{
    // std::clamp needs a lower bound no greater than the upper one, which the inner max ensures.
    // With the range 0 to 1, a value of 7 becomes 1.
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value) return;
    m_value = clamped;
    // The button is always asked to redraw; the redraw argument governs only the composite's own
    // dirty mark.
    if (m_button != nullptr) static_cast<CYmControl*>(m_button)->SetValue(clamped, true);
    if (redraw) SetDirty(true);
}

void CYmControlCheckBox::Toggle()
{
    // Value 0 requests 1 and value 1 requests 0; m_value itself is not written here.
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, 1 - GetValue());
}

bool CYmControlCheckBox::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetOutsideListener();
    // The outside listener comes before the enabled test, so it hears of presses on a disabled
    // check box too.
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (!IsEnabled()) return false;
    if (control == m_button || control == m_label) {
        Toggle();
        return true;
    }
    return false;
}

void CYmControlCheckBox::OnShown()
{
    // Show calls this last, so both children are marked dirty whatever redraw flag it was given.
    if (m_button != nullptr) m_button->SetDirty(true);
    if (m_label != nullptr) m_label->SetDirty(true);
}
