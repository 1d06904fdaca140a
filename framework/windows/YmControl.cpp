/*
 * Stands between an editor widget and its owner, passing values down and reports up. Values from
 * the owner go to the widget, and for scaled controls they turn from editor units into finer
 * widget units on the way. Reports come back through the listener methods, where a scaled change
 * request is first applied to the widget and passed on only if the editor value moved. Both
 * conversions use the scale and the stored editor minimum, so the range must be set before a
 * value. Value calls cannot reach a widget until BeginCreate or SetWidgetForListener has set
 * m_widget.
 */
#include "framework/windows/YmControl.h"

#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokControl.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kKeyLeft = 28;
constexpr uint32_t kKeyRight = 29;
constexpr uint32_t kKeyUp = 30;
constexpr uint32_t kKeyDown = 31;
// A bit mask, tested with &, so Shift also counts while other modifiers are held.
constexpr uint32_t kShift = 1;

}  // namespace

CYmControl::CYmControl() = default;
// The widget and the outside listener are plain pointers that the mixin does not own, so nothing
// is released here.
CYmControl::~CYmControl() = default;

// The record is copied, so the caller's own may go away afterwards. A name given earlier through
// SetName is lost, because both branches replace the whole binding.
void CYmControl::BeginCreate(CVokControl* widget, const ControlBinding* binding)
{
    m_widget = widget;
    if (binding != nullptr) {
        m_binding = *binding;
        // A record from elsewhere still keeps its name terminated.
        m_binding.name[ControlBinding::kNameCapacity - 1] = '\0';
        m_hasBinding = true;
    } else {
        ResetBinding();
    }
}

void CYmControl::ResetBinding()
{
    m_binding = ControlBinding{};
    m_hasBinding = false;
}

void CYmControl::DestroyControl()
{
    // Reset first, so HasName no longer matches this control by the time the widget is destroyed.
    ResetBinding();
    if (m_widget != nullptr) m_widget->Destroy();
}

void CYmControl::SetWidgetForListener(CVokControl* widget)
{
    // Fills only an empty pointer, so a widget set by BeginCreate is not replaced. With it set,
    // SetListener can hook the widget before Create has run.
    if (m_widget == nullptr) m_widget = widget;
}

CVokBmp* CYmControl::ResolveSkinBitmap(const ControlDescriptor& record)
{
    // The record's pointer wins over its name. A pointer to an empty bitmap gives null at the end;
    // the name is not tried as a second choice.
    CVokBmp* bitmap = record.bitmap;
    if (bitmap == nullptr) {
        // One byte longer than the field and zero-filled, because a name that uses the full
        // capacity has no terminator of its own.
        char name[ControlDescriptor::kBitmapNameCapacity + 1] = {};
        std::memcpy(name, record.bitmapName, ControlDescriptor::kBitmapNameCapacity);
        if (name[0] != '\0') bitmap = GetYmBitmap(name);
    }
    if (bitmap == nullptr || bitmap->IsEmpty()) return nullptr;
    return bitmap;
}

// --- Value interface ------------------------------------------------------------------------

int CYmControl::ToEditorValue(int widgetValue) const
{
    // Integer division drops the part below one editor unit. With scale 8 and minimum -10, the
    // widget values 80 to 87 all read as 0, while ToWidgetValue(0) gives 80, so a round trip can
    // lose the fine position.
    const int scale = GetValueScale();
    return scale > 0 ? widgetValue / scale + m_editorMin : widgetValue;
}

int CYmControl::ToWidgetValue(int editorValue) const
{
    const int scale = GetValueScale();
    return scale > 0 ? (editorValue - m_editorMin) * scale : editorValue;
}

void CYmControl::InitScaledRange(int minimum, int maximum)
{
    m_editorMin = minimum;
    m_editorMax = maximum;
    if (m_widget == nullptr) return;
    m_widget->SetMin(0, false);
    // The widget range starts at 0 and the minimum lives only in m_editorMin. A range of 0 to 127
    // at scale 8 becomes 0 to 1016. The factor is at least 1, so a scale of 0 does not collapse
    // the range to nothing.
    m_widget->SetMax((maximum - minimum) * std::max(GetValueScale(), 1), false);
}

void CYmControl::SetScaledStartValue(int editorValue)
{
    // Needs InitScaledRange first, since the conversion subtracts m_editorMin.
    if (m_widget != nullptr) m_widget->SetValue(ToWidgetValue(editorValue), false);
}

void CYmControl::SetValue(int value, bool redraw)
{
    if (m_widget == nullptr) return;
    if (!IsScaled()) {
        m_widget->SetValue(value, redraw);
        return;
    }
    // Compared in editor units, so that writing back the value already shown keeps the fine
    // position. At scale 8 with minimum 0, a widget at 19 reads as 2, and SetValue(2) leaves it at
    // 19 instead of pulling it back to 16.
    if (value != GetValue()) m_widget->SetValue(ToWidgetValue(value), redraw);
}

int CYmControl::GetValue() const
{
    if (m_widget == nullptr) return 0;
    return IsScaled() ? ToEditorValue(m_widget->GetValue()) : m_widget->GetValue();
}

void CYmControl::SetMax(int value, bool redraw)
{
    if (!IsScaled()) {
        if (m_widget != nullptr) m_widget->SetMax(value, redraw);
        return;
    }
    // Stored even without a widget, so that GetMax answers it for a scaled control.
    m_editorMax = value;
    if (m_widget == nullptr) return;
    m_widget->SetMax((value - m_editorMin) * GetValueScale(), false);
    m_widget->SetMin(0, false);
    // Both limits are changed without redraw and the widget is marked dirty once, when the new
    // range is complete.
    if (redraw) m_widget->SetDirty(true);
}

int CYmControl::GetMax() const
{
    if (IsScaled()) return m_editorMax;
    return m_widget != nullptr ? m_widget->GetMax() : 127;
}

void CYmControl::SetMin(int value, bool redraw)
{
    if (!IsScaled()) {
        if (m_widget != nullptr) m_widget->SetMin(value, redraw);
        return;
    }
    // Widget values count from the minimum, so moving it changes what an untouched widget value
    // means: 80 at scale 8 reads as 10 with minimum 0 and as 15 with minimum 5. Set the value
    // again if it has to stay the same.
    m_editorMin = value;
    if (m_widget == nullptr) return;
    m_widget->SetMin(0, false);
    m_widget->SetMax((m_editorMax - value) * GetValueScale(), false);
    if (redraw) m_widget->SetDirty(true);
}

int CYmControl::GetMin() const
{
    if (IsScaled()) return m_editorMin;
    return m_widget != nullptr ? m_widget->GetMin() : 0;
}

void CYmControl::SetEnabled(bool enabled)
{
    if (m_widget == nullptr) return;
    if (enabled) m_widget->Enable(true);
    else m_widget->Disable(true);
}

void CYmControl::SetListener(CVokControlListener* listener)
{
    // The widget reports to the mixin and not straight to the owner, because scaled requests must
    // be applied and converted in OnValueChange. A null listener is allowed and silences the
    // relay.
    if (m_widget != nullptr) m_widget->SetListener(this);
    m_listener = listener;
}

// --- Names and flags ------------------------------------------------------------------------

void CYmControl::SetName(const char* name)
{
    // Clearing the field first supplies the terminator, which strncpy leaves out when the name
    // fills the space it is given. The binding flag stays as it was, so HasName still answers
    // false for a control without a binding.
    std::memset(m_binding.name, 0, sizeof m_binding.name);
    if (name != nullptr) std::strncpy(m_binding.name, name, ControlBinding::kNameCapacity - 1);
}

bool CYmControl::HasName(const char* name) const
{
    if (!m_hasBinding || name == nullptr) return false;
    // The comparison includes the terminator at the last position, so a text of 16 or more
    // characters does not match the 15 that SetName kept of it.
    return std::strncmp(m_binding.name, name, ControlBinding::kNameCapacity) == 0;
}

void CYmControl::HighlightOn()
{
    m_highlight = true;
    if (m_widget != nullptr) m_widget->SetDirty(true);
}

void CYmControl::HighlightOff()
{
    m_highlight = false;
    if (m_widget != nullptr) m_widget->SetDirty(true);
}

// Draws whether or not the highlight is on, so the owner has to check IsHighlighted. The outline
// comes after the fill to lie on top of it.
void CYmControl::DrawHighlight(CVokDrawContext* context) const
{
    if (context == nullptr || m_widget == nullptr) return;
    const CVokRect& rect = m_widget->GetRect();
    context->SetFillColor(kHighlightFill);
    context->FillRect(rect);
    context->SetPenColor(kHighlightPen);
    context->DrawRect(rect);
}

// --- Scaled keys and wheel ------------------------------------------------------------------

bool CYmControl::HandleScaledKey(uint32_t key, int widgetStep, bool captured)
{
    if (captured || m_widget == nullptr) return false;
    int step = 0;
    if (key == kKeyLeft || key == kKeyDown) step = -widgetStep;
    else if (key == kKeyRight || key == kKeyUp) step = widgetStep;
    else return false;
    const int current = m_widget->GetValue();
    // std::clamp needs its low limit not above the high one, hence the max for a widget whose
    // range is reversed.
    const int next = std::clamp(current + step, m_widget->GetMin(), std::max(m_widget->GetMin(), m_widget->GetMax()));
    if (next != current) {
        // Only a request: the widget's listener, normally this mixin, applies the value in
        // OnValueChange.
        if (CVokControlListener* listener = m_widget->GetListener()) listener->OnValueChange(m_widget, next);
    }
    // An arrow key counts as handled even at the end of the range, where nothing changes. The
    // wheel differs and returns false there.
    return true;
}

bool CYmControl::HandleScaledWheel(int delta, uint32_t modifiers, bool captured)
{
    if (captured || m_widget == nullptr) return false;
    const int low = m_widget->GetMin();
    const int high = std::max(low, m_widget->GetMax());
    // A range of 0 to 1016 gives 1016 / 12 = 84 widget units a notch, about ten editor units at
    // scale 8, and Shift gives exactly one. A range below 12 gives a step of 0, so the wheel then
    // does nothing without Shift.
    const int step = (modifiers & kShift) != 0 ? GetValueScale() : (high - low) / kWheelStepsPerRange;
    const int current = m_widget->GetValue();
    // The sign of delta picks the direction; its size is ignored, so one call moves one step.
    const int next = std::clamp(delta < 0 ? current - step : current + step, low, high);
    if (next == current) return false;
    if (CVokControlListener* listener = m_widget->GetListener()) listener->OnValueChange(m_widget, next);
    return true;
}

// --- Listener face --------------------------------------------------------------------------

void CYmControl::OnValueChange(CVokControl* control, int value)
{
    if (m_listener == nullptr) return;
    // A plain control's request is passed on unapplied, and setting the value is left to the
    // owner.
    if (!IsScaled() || m_widget == nullptr) {
        m_listener->OnValueChange(control, value);
        return;
    }
    // Knobs and faders apply their own request; the owner sees editor units.
    const int before = GetValue();
    m_widget->SetValue(value, true);
    const int after = GetValue();
    // Movement inside one editor unit shifts the widget but is not reported. At scale 8 with
    // minimum 0, going from 80 to 85 stays silent and going on to 88 reports 11. The value is read
    // back from the widget, so the owner hears what was really set.
    if (after != before) m_listener->OnValueChange(control, after);
}

void CYmControl::OnTextEnter(CVokControl* control, const char* text)
{
    if (m_listener != nullptr) m_listener->OnTextEnter(control, text);
}

bool CYmControl::OnGetDefaultValue(CVokControl* control, int* value)
{
    if (m_listener == nullptr) return false;
    // When the owner has no default, the value is left unconverted.
    if (!m_listener->OnGetDefaultValue(control, value)) return false;
    // The owner answers in editor units; the widget works in its own.
    if (IsScaled() && value != nullptr) *value = ToWidgetValue(*value);
    return true;
}

void CYmControl::OnBeginChange(CVokControl* control)
{
    if (m_listener != nullptr) m_listener->OnBeginChange(control);
}

void CYmControl::OnEndChange(CVokControl* control)
{
    if (m_listener != nullptr) m_listener->OnEndChange(control);
}

// Like the other bool relays, this answers false without an outside listener, just as when the
// owner declines. Coordinates and modifiers pass through unchanged.
bool CYmControl::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseLDown(control, x, y, modifiers);
}

bool CYmControl::OnMouseLDblClk(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseLDblClk(control, x, y, modifiers);
}

bool CYmControl::OnMouseLUp(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseLUp(control, x, y, modifiers);
}

bool CYmControl::OnMouseRDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseRDown(control, x, y, modifiers);
}

bool CYmControl::OnMouseRUp(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseRUp(control, x, y, modifiers);
}

bool CYmControl::OnMouseMove(CVokControl* control, int x, int y, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseMove(control, x, y, modifiers);
}

bool CYmControl::OnCaptureLost(CVokControl*)
{
    return false;
}

bool CYmControl::OnMouseWheel(CVokControl* control, int x, int y, int zero, int delta, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnMouseWheel(control, x, y, zero, delta, modifiers);
}

// Without an outside listener the effect is not written, so it keeps what the caller put there.
bool CYmControl::OnDragEnter(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    return m_listener != nullptr && m_listener->OnDragEnter(control, data, x, y, modifiers, effect);
}

bool CYmControl::OnDragOver(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    return m_listener != nullptr && m_listener->OnDragOver(control, data, x, y, modifiers, effect);
}

bool CYmControl::OnDragLeave(CVokControl* control)
{
    return m_listener != nullptr && m_listener->OnDragLeave(control);
}

bool CYmControl::OnDrop(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    return m_listener != nullptr && m_listener->OnDrop(control, data, x, y, modifiers, effect);
}

void CYmControl::OnKeyFocusGained(CVokControl* control)
{
    if (m_listener != nullptr) m_listener->OnKeyFocusGained(control);
}

void CYmControl::OnKeyFocusLost(CVokControl* control)
{
    if (m_listener != nullptr) m_listener->OnKeyFocusLost(control);
}

// Keys are relayed raw; stepping a scaled value takes a separate call to HandleScaledKey.
bool CYmControl::OnKeyDown(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnKeyDown(control, key, zero, modifiers);
}

bool CYmControl::OnKeyRepeat(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnKeyRepeat(control, key, zero, modifiers);
}

bool CYmControl::OnKeyUp(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    return m_listener != nullptr && m_listener->OnKeyUp(control, key, zero, modifiers);
}

bool CYmControl::OnChar(CVokControl* control, uint32_t character)
{
    return m_listener != nullptr && m_listener->OnChar(control, character);
}

bool CYmControl::OnListNotify(CVokControl* control, int code, int argument, void* data)
{
    return m_listener != nullptr && m_listener->OnListNotify(control, code, argument, data);
}
