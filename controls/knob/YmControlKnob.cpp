/*
 * Adapts the strip-drawn knob widget to a layout record and a control binding. Create copies the
 * record, finds its bitmap and hands the widget a range that starts at 0 and is stretched by
 * kScale. Mouse presses go through the base widget, while keys and the wheel go to the scaled
 * handlers together with the current capture state.
 */
#include "controls/knob/YmControlKnob.h"

CYmControlKnob::~CYmControlKnob()
{
    // Inside the destructor this call resolves to the Destroy below, so the binding is reset as
    // well.
    if (IsCreated()) Destroy();
}

bool CYmControlKnob::Create(const KnobDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    CVokBmp* bitmap = ResolveSkinBitmap(m_layout);
    if (bitmap == nullptr) return false;
    VokKnobParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.bitmap = bitmap;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.frames = m_layout.frames;
    p.minimum = 0;
    // The widget counts from 0, so a record of -50 to 50 becomes 0 to 800.
    p.maximum = (m_layout.maximum - m_layout.minimum) * kScale;
    p.dragStep = kScale;
    SetCursor(kHandCursor);
    if (!CVokCtrlKnob::Create(&p, id, userValue)) return false;
    // The real limits, including a minimum other than 0, are set only once the widget exists.
    InitScaledRange(m_layout.minimum, m_layout.maximum);
    return true;
}

void CYmControlKnob::Destroy()
{
    ResetBinding();
    CVokCtrlKnob::Destroy();
}

bool CYmControlKnob::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsEnabled()) return false;
    const bool handled = CVokCtrlKnob::OnLButtonDown(mouse, x, y, modifiers);
    // Focus is taken after the base has handled the press, and only by a knob that has a focus
    // frame.
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlKnob::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsEnabled()) return false;
    const bool handled = CVokCtrlKnob::OnLButtonDblClk(mouse, x, y, modifiers);
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlKnob::OnKeyDown(uint32_t key, uint32_t, uint32_t)
{
    if (!IsEnabled()) return false;
    return HandleScaledKey(key, kScale, HoldsCapture());
}

bool CYmControlKnob::OnMouseWheel(CVokMouse*, int, int, int, int delta, uint32_t modifiers)
{
    if (!IsCreated() || !IsEnabled()) return false;
    return HandleScaledWheel(delta, modifiers, HoldsCapture());
}

void CYmControlKnob::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || GetParameters().bitmap == nullptr) return;
    DrawKnob(context, IsEnabled() ? 1.0f : GetDisabledOpacity());
    if (GetFocusFrame() && HasKeyFocus()) DrawFocusFrame(context);
}
