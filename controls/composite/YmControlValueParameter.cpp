/*
 * Runs a number field with two step buttons that repeat while held. Presses and typed numbers
 * become clamped requests to the outside listener, and the shown number changes when the owner
 * calls one of the setters. The first step comes from OnMouseLDown and the repeats from OnTick,
 * which share two millisecond counters for the hold time and the time since the last repeat. The
 * repeats depend on OnMouseLDown returning false for the buttons, so that they enter their own
 * pressed state.
 */
#include "controls/composite/YmControlValueParameter.h"

#include "controls/button/YmControlButton.h"
#include "controls/composite/ChildLayouts.h"
#include "controls/text/YmControlEditText.h"
#include "platform/window/VokMouse.h"

#include <algorithm>

namespace {

// The control is converted to its listener base before the comparison, because the two pointer
// types can hold different addresses for one object. Without the null test, a null control would
// match a mouse with no holder.
bool CaptureHeldBy(const CVokControl* control)
{
    const CVokMouse* mouse = VokGetMouse();
    return mouse != nullptr && control != nullptr &&
           mouse->GetCaptureHolder() == static_cast<const CVokMouseListener*>(control);
}

}  // namespace

CYmControlValueParameter::~CYmControlValueParameter()
{
    if (IsCreated()) Destroy();
}

CYmControlButton* CYmControlValueParameter::MakeButton(const ButtonDescriptor& layout, int32_t id)
{
    return CreateChildButton(layout, id);
}

bool CYmControlValueParameter::Create(const ValueParameterDescriptor* layout, CVokWindowLayer* layer, int32_t id,
                                      int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    const ValueParameterDescriptor& d = m_layout;

    ButtonDescriptor increment;
    PlaceChildLayout(increment, d, d.incrementX, d.incrementY);
    CopyRecordName(increment.bitmapName, d.incrementBitmapName);
    increment.bitmap = d.incrementBitmap;
    increment.states = 1;
    // The decrement button starts as a copy, so shared settings such as the single state carry
    // over. Its position, bitmap name and bitmap are then replaced.
    ButtonDescriptor decrement = increment;
    PlaceChildLayout(decrement, d, d.decrementX, d.decrementY);
    CopyRecordName(decrement.bitmapName, d.decrementBitmapName);
    decrement.bitmap = d.decrementBitmap;

    EditTextDescriptor edit = NumberFieldLayout(d);
    // The layout's explicit size replaces whatever NumberFieldLayout put there.
    edit.width = d.editWidth;
    edit.height = d.editHeight;
    edit.reserved1 = d.reserved1;
    edit.reserved2 = d.reserved2;

    // The chain stops at the first child that fails, and its order matches ChildIndex: increment
    // 0, decrement 1, edit 2.
    const bool made = Adopt(m_increment = MakeButton(increment, id)) && Adopt(m_decrement = MakeButton(decrement, id)) &&
                      Adopt(MakeNumberField(edit, id, d.minimum < 0));
    if (!made) {
        // The children made so far go without ever reaching the layer.
        AbandonCreate();
        m_increment = m_decrement = nullptr;
        ForgetNumberField();
        return false;
    }
    SetCompositeBackground(d.background, d.backgroundX, d.backgroundY);
    // The counters are cleared before FinishCreate, so a new control starts without any hold time.
    m_heldMs = 0;
    m_sinceRepeatMs = 0;
    FinishCreate(layer, CVokRect{d.x, d.y, d.x + d.width, d.y + d.height}, id, userValue, d.minimum, d.maximum,
                 {kIncrement, kDecrement, kEdit});
    return true;
}

CYmControlButton* CYmControlValueParameter::GetIncrementButton() const { return m_increment; }
CYmControlButton* CYmControlValueParameter::GetDecrementButton() const { return m_decrement; }

void CYmControlValueParameter::SetValue(int value, bool redraw)
{
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetValue(clamped, redraw);
    ShowValueText();
}

void CYmControlValueParameter::SetMin(int value, bool redraw)
{
    m_min = value;
    // Raising the minimum takes the value along: 3 becomes 5 when the minimum becomes 5. The
    // listener is not told, so an owner that mirrors the value has to allow for this. SetMax does
    // the same downwards.
    if (m_value < value) {
        m_value = value;
        ShowValueText();
    }
    if (redraw) SetDirty(true);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetMin(value, redraw);
}

void CYmControlValueParameter::SetMax(int value, bool redraw)
{
    m_max = value;
    if (m_value > value) {
        m_value = value;
        ShowValueText();
    }
    if (redraw) SetDirty(true);
    if (CYmControlEditText* edit = GetEditText()) static_cast<CYmControl*>(edit)->SetMax(value, redraw);
}

void CYmControlValueParameter::OnShown()
{
    ShowValueText();
    if (m_increment != nullptr) m_increment->SetDirty(true);
    if (m_decrement != nullptr) m_decrement->SetDirty(true);
}

void CYmControlValueParameter::Increment()
{
    // The step starts from the current value and not from a running count. If the owner does not
    // apply a request to go from 10 to 11, the next repeat asks for 11 again.
    if (CVokControlListener* listener = GetOutsideListener())
        listener->OnValueChange(this, std::clamp(GetValue() + 1, GetMin(), std::max(GetMin(), GetMax())));
}

void CYmControlValueParameter::Decrement()
{
    if (CVokControlListener* listener = GetOutsideListener())
        listener->OnValueChange(this, std::clamp(GetValue() - 1, GetMin(), std::max(GetMin(), GetMax())));
}

bool CYmControlValueParameter::OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetOutsideListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (!IsEnabled()) return false;
    // The null test keeps a press without a control from matching a number field that does not
    // exist.
    if (control == GetEditText() && control != nullptr) return BeginTyping();
    if (control == m_increment) Increment();
    else if (control == m_decrement) Decrement();
    return false;  // the button goes on with its own press, so the repeat can start
}

bool CYmControlValueParameter::OnMouseLDblClk(CVokControl*, int x, int y, uint32_t modifiers)
{
    // A double click neither steps the value nor opens the field here; the answer is the
    // listener's alone.
    CVokControlListener* listener = GetOutsideListener();
    return listener != nullptr && listener->OnMouseLDblClk(this, x, y, modifiers);
}

void CYmControlValueParameter::OnValueChange(CVokControl* control, int value)
{
    if (control != GetEditText() || control == nullptr) return;  // the buttons' clicks are not requests
    CVokControlListener* listener = GetOutsideListener();
    // Values reported by the number field are dropped while the control is disabled.
    if (listener == nullptr || !IsEnabled()) return;
    listener->OnValueChange(this, std::clamp(value, GetMin(), std::max(GetMin(), GetMax())));
}

void CYmControlValueParameter::OnTextEnter(CVokControl* control, const char* text)
{
    if (control != GetEditText()) return;
    // Clamping comes before the comparison: at value 100 with a maximum of 100, typing 150 gives
    // 100 and no request is sent.
    const int value = std::clamp(ParseValue(text), GetMin(), std::max(GetMin(), GetMax()));
    if (value == GetValue()) return;
    // Named by the composite, which carries the same id as the edit text: owners that find the
    // control by its widget find it too.
    if (CVokControlListener* listener = GetOutsideListener()) listener->OnValueChange(this, value);
}

void CYmControlValueParameter::OnTick(uint32_t elapsedMs)
{
    if (elapsedMs > 0 && m_increment != nullptr && m_decrement != nullptr) {
        // One tick counts for at most 1048576 ms, so a very large unsigned time cannot turn
        // negative in the conversion.
        const int elapsed = static_cast<int>(std::min<uint32_t>(elapsedMs, 1u << 20));
        // If both buttons report a press, the increment wins.
        CYmControlButton* held = m_increment->IsPressed() ? m_increment : m_decrement->IsPressed() ? m_decrement : nullptr;
        if (held != nullptr) {
            m_heldMs += elapsed;
            // With the default 350 and 30 and ticks of 20 ms, the 18th tick brings the hold to 360
            // and the repeat counter to 20. The 19th brings that counter to 40, so the first
            // repeat comes at 380 ms and further ones on every second tick.
            if (m_heldMs > GetRepeatDelay()) {
                m_sinceRepeatMs += elapsed;
                if (m_sinceRepeatMs > GetRepeatInterval()) {
                    if (held == m_increment) Increment();
                    else Decrement();
                    // The surplus over the interval is discarded, so a long tick gives one step
                    // and not several.
                    m_sinceRepeatMs = 0;
                }
            }
        } else if ((m_heldMs != 0 || m_sinceRepeatMs != 0) && !CaptureHeldBy(m_increment) && !CaptureHeldBy(m_decrement)) {
            // A press held outside its button keeps the counters.
            m_heldMs = 0;
            m_sinceRepeatMs = 0;
        }
    }
    // Called on every tick, also when no time has passed or a button is missing.
    CVokControl::OnTick(elapsedMs);
}
