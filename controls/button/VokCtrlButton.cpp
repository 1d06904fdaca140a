/*
 * Draws a button from a strip of frames and turns mouse events into clicks reported to the
 * control's listener. A press takes the mouse capture and sets the pressed mark, moves while
 * captured set or clear that mark, and the release reports the value only if the mark is still
 * set. Drawing picks its frame from the value and the mark, so a change of either marks the
 * control dirty.
 */
#include "controls/button/VokCtrlButton.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>

CVokCtrlButton::~CVokCtrlButton()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlButton::Create(const VokButtonParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->bitmap == nullptr || parameters->bitmap->IsEmpty()) return false;
    if (parameters->states < 1) return false;
    const VokButtonParameters& p = *parameters;
    const int width = p.width != 0 ? p.width : p.bitmap->GetWidth();
    // Two frames per state: a strip 120 high with 3 states gives a button 20 high.
    const int height = p.height != 0 ? p.height : p.bitmap->GetHeight() / (2 * p.states);
    if (width < 1 || height < 1) return false;
    m_parameters = p;
    m_width = width;
    m_height = height;
    m_pressed = 0;
    m_min = 0;
    m_max = p.states - 1;
    // A value already held is fitted to the new range: 5 with 3 states becomes 2.
    m_value = std::clamp(m_value, 0, m_max);
    CVokRect rect;
    rect.Set(p.x, p.y, p.x + width, p.y + height);
    return CVokControl::Create(rect, id, userValue);
}

void CVokCtrlButton::Destroy()
{
    // Capture and focus go first, while the control still counts as created.
    CVokControl::Destroy();
    // This also drops the bitmap pointers, so a later Draw returns early.
    m_parameters = VokButtonParameters{};
    m_width = 0;
    m_height = 0;
    m_pressed = 0;
}

void CVokCtrlButton::SetValue(int value, bool redraw)
{
    const int clamped = std::clamp(value, 0, std::max(m_parameters.states - 1, 0));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
}

int CVokCtrlButton::GetFrameIndex() const
{
    return m_value * 2 + (IsPressed() ? 1 : 0);
}

void CVokCtrlButton::DrawButton(CVokDrawContext* context)
{
    context->ClearRect(m_rect);
    if (m_parameters.background != nullptr) {
        context->DrawBitmap(m_rect, m_parameters.background, m_parameters.backgroundX, m_parameters.backgroundY);
    }
    // With value 1, pressed, and height 20, the frame is 3 and the slice starts at row 60.
    const int sourceY = GetFrameIndex() * m_height;
    if (IsEnabled()) context->DrawBitmap(m_rect, m_parameters.bitmap, 0, sourceY);
    else context->DrawBitmapOpacity(m_rect, m_parameters.bitmap, GetDisabledOpacity(), 0, sourceY);
}

void CVokCtrlButton::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_parameters.bitmap == nullptr) return;
    DrawButton(context);
    if (IsEnabled() && HasKeyFocus()) DrawFocusFrame(context);
}

void CVokCtrlButton::SetPressed(bool pressed)
{
    const uint32_t mark = pressed ? kPressedMark : 0;
    if (mark == m_pressed) return;
    m_pressed = mark;
    SetDirty(true);
}

void CVokCtrlButton::CompleteClick()
{
    // Cleared before the report, so the listener finds the button already released.
    SetPressed(false);
    if (CVokControlListener* listener = GetListener()) listener->OnValueChange(this, m_value);
}

bool CVokCtrlButton::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    // A listener that returns true consumes the press: no capture is taken and no click can
    // follow.
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) {
        return true;
    }
    // The capture first: taking it again would report the old one lost and clear the mark.
    if (mouse != nullptr && !HoldsCapture()) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    SetPressed(true);
    ApplyCursor();
    return true;
}

bool CVokCtrlButton::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CVokCtrlButton::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) {
        return true;
    }
    // The right and bottom edges are outside: at width 40, x = 39 presses and x = 40 does not.
    if (HoldsCapture()) SetPressed(x >= 0 && x < m_width && y >= 0 && y < m_height);
    return true;
}

bool CVokCtrlButton::OnLButtonUp(CVokMouse* mouse, int, int, uint32_t)
{
    if (!HoldsCapture()) return false;
    // The click completes before the release, since losing the capture clears the mark it depends
    // on.
    if (IsPressed()) CompleteClick();
    // Asked again because the listener may have given up the capture during the report.
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    return true;
}

bool CVokCtrlButton::OnMouseCaptureLost(CVokMouse*)
{
    SetPressed(false);
    return true;
}
