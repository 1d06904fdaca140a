#include "controls/composite/YmControlValueKnob.h"

#include "controls/composite/RecordName.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/text/YmControlEditText.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kTextSize = 64;

}  // namespace

CYmControlValueKnob::~CYmControlValueKnob()
{
    if (IsCreated()) Destroy();
}

CYmControlKnob* CYmControlValueKnob::MakeKnob(const KnobDescriptor& layout, int32_t id, const ControlBinding* binding)
{
    auto* knob = new CYmControlKnob();
    if (!knob->Create(&layout, id, 0, binding)) {
        knob->ReleaseRef();
        return nullptr;
    }
    return knob;
}

CYmControlEditText* CYmControlValueKnob::MakeEditText(const EditTextDescriptor& layout, int32_t id)
{
    auto* edit = new CYmControlEditText();
    if (!edit->Create(&layout, id, 6, nullptr)) {
        edit->ReleaseRef();
        return nullptr;
    }
    return edit;
}

bool CYmControlValueKnob::Create(const ValueKnobDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                 int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    const ValueKnobDescriptor& d = m_layout;

    KnobDescriptor knob;
    knob.x = d.x + d.knobX;
    knob.y = d.y + d.knobY;
    knob.backgroundX = d.backgroundX + d.knobX;
    knob.backgroundY = d.backgroundY + d.knobY;
    CopyRecordName(knob.bitmapName, d.knobBitmapName);
    knob.bitmap = d.knobBitmap;
    knob.background = d.background;
    knob.frames = d.frames;
    knob.minimum = d.minimum;
    knob.maximum = d.maximum;

    EditTextDescriptor edit;
    edit.x = d.x + d.editX;
    edit.y = d.y + d.editY;
    edit.backgroundX = d.backgroundX + d.editX;
    edit.backgroundY = d.backgroundY + d.editY;
    CopyRecordName(edit.fontName, d.fontName);
    CopyRecordName(edit.secondBitmapName, d.secondBitmapName);
    edit.glyphs = d.glyphBitmap;
    edit.secondBitmap = d.secondBitmap;
    edit.background = d.background;
    edit.characters = d.characters;
    edit.minimum = d.minimum;
    edit.maximum = d.maximum;
    edit.selectionColour = d.selectionColour;
    edit.backgroundColour = d.backgroundColour;
    edit.caretColour = d.caretColour;
    edit.reserved1 = d.knobField;
    edit.reserved2 = d.reserved;
    edit.proportional = d.proportional != 0;
    edit.font = d.font;
    edit.textColour = d.textColour;

    const bool made = Adopt(m_knob = MakeKnob(knob, id, HasBinding() ? &GetBinding() : nullptr)) &&
                      Adopt(m_edit = MakeEditText(edit, id));
    if (!made) {
        DiscardChildren();
        m_knob = nullptr;
        m_edit = nullptr;
        ResetBinding();
        return false;
    }
    SetCompositeBackground(d.background, d.backgroundX, d.backgroundY);
    FinishCreate(layer, CVokRect{d.x, d.y, d.x + d.width, d.y + d.height}, id, userValue, d.minimum, d.maximum,
                 {kKnob, kEdit});
    return true;
}

void CYmControlValueKnob::FormatValue(char* buffer, int value, int size) const
{
    FormatSignedValue(buffer, value, size, m_layout.minimum < 0);
}

int CYmControlValueKnob::ParseValue(const char* text) const
{
    return ParseLeadingInteger(text);
}

void CYmControlValueKnob::ShowValueText()
{
    if (m_edit == nullptr) return;
    char text[kTextSize] = {};
    FormatValue(text, GetValue(), kTextSize);
    m_edit->SetText(text, true);
}

void CYmControlValueKnob::SetValue(int value, bool redraw)
{
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetValue(clamped, redraw);
    if (m_edit != nullptr) static_cast<CYmControl*>(m_edit)->SetValue(clamped, redraw);
    ShowValueText();
}

void CYmControlValueKnob::SetMin(int value, bool redraw)
{
    m_min = value;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetMin(value, redraw);
    if (m_edit != nullptr) static_cast<CYmControl*>(m_edit)->SetMin(value, redraw);
}

void CYmControlValueKnob::SetMax(int value, bool redraw)
{
    m_max = value;
    if (redraw) SetDirty(true);
    if (m_knob != nullptr) static_cast<CYmControl*>(m_knob)->SetMax(value, redraw);
    if (m_edit != nullptr) static_cast<CYmControl*>(m_edit)->SetMax(value, redraw);
}

bool CYmControlValueKnob::IsEditing() const
{
    return m_edit != nullptr && m_edit->IsEditing();
}

void CYmControlValueKnob::EndEditing()
{
    if (m_edit != nullptr) m_edit->EndEditing();
}

void CYmControlValueKnob::OnShown()
{
    ShowValueText();
    if (m_knob != nullptr) m_knob->SetDirty(true);
}

void CYmControlValueKnob::OnHiding()
{
    if (m_edit != nullptr) m_edit->EndEdit();
}

bool CYmControlValueKnob::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetOutsideListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (!IsEnabled()) return false;
    if (control == m_edit && m_edit != nullptr && !m_edit->IsEditing()) {
        m_edit->BeginEdit(m_edit->GetText());
        m_edit->SelectAll();
        return true;
    }
    return false;
}

void CYmControlValueKnob::OnValueChange(CVokControl* control, int value)
{
    if (control != m_knob && control != m_edit) return;
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, value);
}

void CYmControlValueKnob::OnTextEnter(CVokControl* control, const char* text)
{
    if (control != m_edit) return;
    const int value = ParseValue(text);
    if (value == GetValue()) return;
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, value);
}
