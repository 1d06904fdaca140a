#pragma once

#include "controls/composite/YmCompositeControl.h"

class CYmControlEditText;
struct EditTextDescriptor;

// A composite whose value is also shown in a number field (the value parameter and the value
// knob): the field shows the value as FormatValue writes it, reads typed text through
// ParseValue, and a click on it opens it for typing with everything selected.
class CYmNumberFieldComposite : public CYmCompositeControl {
public:
    CYmNumberFieldComposite() = default;

    bool IsEditing() const override;
    void EndEditing() override;
    virtual int GetWheelSteps() const { return 12; }
    // "%d", or "+%d" for a positive value when the range reaches below 0.
    virtual void FormatValue(char* buffer, int value, int size) const;
    virtual int ParseValue(const char* text) const;

    CYmControlEditText* GetEditText() const { return m_edit; }

protected:
    static constexpr int kValueTextSize = 64;

    // The field's default: an editor edit text with user value 6. A variant replaces it.
    virtual CYmControlEditText* MakeEditText(const EditTextDescriptor& layout, int32_t id);
    // Makes the field through MakeEditText and keeps it (null when that failed). signedRange:
    // the layout's range reaches below 0.
    CYmControlEditText* MakeNumberField(const EditTextDescriptor& layout, int32_t id, bool signedRange);
    void ForgetNumberField() { m_edit = nullptr; }
    void ShowValueText();
    // Opens the field for typing with everything selected; false when it is open already.
    bool BeginTyping();
    // Ends an edit in progress as the composite hides.
    void OnHiding() override;

private:
    CYmControlEditText* m_edit = nullptr;
    bool m_signedRange = false;
};
