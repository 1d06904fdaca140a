/*
 * Gives composites a shared number field: it creates the edit text, formats the composite's value
 * into it, parses typed text and opens or closes typing. MakeNumberField has to run first, and
 * until then the methods that use the edit text do nothing or answer false.
 */
#include "controls/composite/YmNumberFieldComposite.h"

#include "controls/text/YmControlEditText.h"

CYmControlEditText* CYmNumberFieldComposite::MakeEditText(const EditTextDescriptor& layout, int32_t id)
{
    // The edit text is created without a binding of its own.
    return CreateChild(new CYmControlEditText(), layout, id, 6, nullptr);
}

CYmControlEditText* CYmNumberFieldComposite::MakeNumberField(const EditTextDescriptor& layout, int32_t id,
                                                             bool signedRange)
{
    // Kept for FormatValue, which passes it on each time the value is turned into text.
    m_signedRange = signedRange;
    m_edit = MakeEditText(layout, id);
    return m_edit;
}

bool CYmNumberFieldComposite::IsEditing() const
{
    return m_edit != nullptr && m_edit->IsEditing();
}

void CYmNumberFieldComposite::EndEditing()
{
    if (m_edit != nullptr) m_edit->EndEditing();
}

void CYmNumberFieldComposite::FormatValue(char* buffer, int value, int size) const
{
    FormatSignedValue(buffer, value, size, m_signedRange);
}

int CYmNumberFieldComposite::ParseValue(const char* text) const
{
    return ParseLeadingInteger(text);
}

void CYmNumberFieldComposite::ShowValueText()
{
    if (m_edit == nullptr) return;
    char text[kValueTextSize] = {};
    FormatValue(text, GetValue(), kValueTextSize);
    m_edit->SetText(text, true);
}

bool CYmNumberFieldComposite::BeginTyping()
{
    // A field that is already open answers false, so a second click does not restart the edit over
    // what has been typed.
    if (m_edit == nullptr || m_edit->IsEditing()) return false;
    m_edit->BeginEdit(m_edit->GetText());
    m_edit->SelectAll();
    return true;
}

void CYmNumberFieldComposite::OnHiding()
{
    // Closes any open edit before the control disappears.
    if (m_edit != nullptr) m_edit->EndEdit();
}
