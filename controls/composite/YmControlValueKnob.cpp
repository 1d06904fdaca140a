/*
 * Keeps a knob and an editable number in step with one value. A turn of the knob or a typed number
 * is forwarded to the outside listener as a request. When the owner answers with SetValue, the
 * value is clamped, stored and passed to both children. Create has to produce both children before
 * the composite is finished, and it abandons the whole control if either is missing.
 */
#include "controls/composite/YmControlValueKnob.h"

#include "controls/composite/ChildLayouts.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/text/YmControlEditText.h"

#include <algorithm>

CYmControlValueKnob::~CYmControlValueKnob()
{
    if (IsCreated()) Destroy();
}

CYmControlKnob* CYmControlValueKnob::MakeKnob(const KnobDescriptor& layout, int32_t id, const ControlBinding* binding)
{
    return CreateChild(new CYmControlKnob(), layout, id, 0, binding);
}

bool CYmControlValueKnob::Create(const ValueKnobDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                 int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    const ValueKnobDescriptor& d = m_layout;

    KnobDescriptor knob;
    PlaceChildLayout(knob, d, d.knobX, d.knobY);
    CopyRecordName(knob.bitmapName, d.knobBitmapName);
    knob.bitmap = d.knobBitmap;
    knob.frames = d.frames;
    knob.minimum = d.minimum;
    knob.maximum = d.maximum;

    EditTextDescriptor edit = NumberFieldLayout(d);
    edit.reserved1 = d.knobField;
    edit.reserved2 = d.reserved;

    // The && chain creates the knob first and skips the number field if that fails. A negative
    // minimum, such as -64, switches the field to signed formatting.
    const bool made = Adopt(m_knob = MakeKnob(knob, id, HasBinding() ? &GetBinding() : nullptr)) &&
                      Adopt(MakeNumberField(edit, id, d.minimum < 0));
    if (!made) {
        AbandonCreate();
        // Both child pointers are cleared after the children are abandoned, so that no later call
        // goes through them.
        m_knob = nullptr;
        ForgetNumberField();
        return false;
    }
    SetCompositeBackground(d.background, d.backgroundX, d.backgroundY);
    FinishCreate(layer, CVokRect{d.x, d.y, d.x + d.width, d.y + d.height}, id, userValue, d.minimum, d.maximum,
                 {kKnob, kEdit});
    return true;
}

void CYmControlValueKnob::SetValue(int value, bool redraw)
{
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    // An unchanged value stops here, before either child is touched.
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetValue(clamped, redraw);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetValue(clamped, redraw);
    // Comes after the edit text's own SetValue, so the text left showing is the one FormatValue
    // produced.
    ShowValueText();
}

void CYmControlValueKnob::SetMin(int value, bool redraw)
{
    // The stored value is not moved here. If it is 5 and the minimum becomes 10, it stays 5 until
    // the next SetValue clamps it.
    m_min = value;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetMin(value, redraw);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetMin(value, redraw);
}

void CYmControlValueKnob::SetMax(int value, bool redraw)
{
    m_max = value;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetMax(value, redraw);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetMax(value, redraw);
}

void CYmControlValueKnob::OnShown()
{
    ShowValueText();
    if (m_knob != nullptr) m_knob->SetDirty(true);
}

bool CYmControlValueKnob::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetOutsideListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (!IsEnabled()) return false;
    // Only a press on the number is claimed, and only if the field was not already open. A press
    // on the knob answers false.
    return control == GetEditText() && BeginTyping();
}

void CYmControlValueKnob::OnValueChange(CVokControl* control, int value)
{
    if (control != m_knob && control != GetEditText()) return;
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, value);
}

void CYmControlValueKnob::OnTextEnter(CVokControl* control, const char* text)
{
    if (control != GetEditText()) return;
    // The typed number is passed on unclamped: with a maximum of 127, typing 200 requests 200, and
    // the limit takes effect when SetValue receives it.
    const int value = ParseValue(text);
    if (value == GetValue()) return;
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, value);
}
