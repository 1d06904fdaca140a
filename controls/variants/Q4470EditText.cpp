/*
 * Wraps the framework's edit field with fixed colours and a line drawn along its bottom edge.
 * Changes leave through the listener: a wheel turn asks for a neighbouring value with
 * OnValueChange, and a finished edit delivers its text with OnTextEnter. Neither path stores the
 * new value here.
 */
#include "controls/variants/Q4470EditText.h"

#include "controls/composite/RecordName.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>
#include <cstring>
#include <string>

bool CQ4470EditText::Create(const Q4470EditTextDescriptor* layout, int32_t id, int32_t userValue,
                            const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    EditTextDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    base.width = layout->width;
    base.height = layout->height;
    CopyRecordName(base.fontName, layout->fontName);
    base.glyphs = nullptr;
    base.secondBitmap = nullptr;
    base.background = layout->background;
    base.characters = layout->characters;
    base.minimum = layout->minimum;
    base.maximum = layout->maximum;
    base.selectionColour = kSelectionColour;
    base.backgroundColour = kBackgroundColour;
    base.caretColour = kCaretColour;
    base.reserved1 = 5;
    base.reserved2 = 1;
    base.proportional = true;
    base.font = nullptr;
    base.textColour = layout->textColour;
    if (!CYmControlEditText::Create(&base, id, userValue, binding)) return false;
    // Losing the focus must not drop what was typed; this and the alignment are set only once the
    // base Create has succeeded.
    SetDiscardOnFocusLoss(false);
    if (layout->centred != 0) GetEngine().SetAlignment(1);
    return true;
}

void CQ4470EditText::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    CYmControlEditText::Draw(context);
    // Drawn after the base class so that the line lies on top, in the last pixel row inside the
    // rectangle.
    context->SetFillColor(kLineColour);
    context->FillRect(m_rect.left, m_rect.bottom - 1, m_rect.Width(), 1);
}

bool CQ4470EditText::OnMouseWheel(CVokMouse*, int, int, int, int delta, uint32_t)
{
    // The wheel is left alone during a drag or an edit, so it cannot change the value under the
    // user's hands.
    if (!IsCreated() || HoldsCapture() || IsEditingText()) return false;
    const int low = GetMin();
    // std::clamp needs low <= high, so a maximum below the minimum is raised to it. With a range
    // of 0 to 10, a turn up at 10 gives 10 again, and the turn is reported as unhandled.
    const int high = std::max(low, GetMax());
    const int current = GetValue();
    const int next = std::clamp(delta < 0 ? current - 1 : current + 1, low, high);
    CVokControlListener* listener = CVokControl::GetListener();
    if (next == current || listener == nullptr) return false;
    listener->OnValueChange(this, next);
    return true;
}

void CQ4470EditText::EndEditing()
{
    if (!IsEditingText()) return;
    // A copy: the listener may set a new text while it reads this one.
    const std::string edited = GetEngine().GetText();
    // Edit mode is left before the listener is told, so its handler meets a field that is no
    // longer being edited.
    EndEdit();
    if (CVokControlListener* listener = CVokControl::GetListener()) listener->OnTextEnter(this, edited.c_str());
}
