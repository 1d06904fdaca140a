/*
 * Draws an N-state switch from a bitmap strip and reports presses to its listener without changing
 * state itself. A left press takes the capture, marks the switch pressed and opens a gesture; the
 * release gives up the capture, and losing the capture closes the gesture. The value and the
 * pressed mark together select the frame, so the owner changes the look by calling SetValue.
 * CreateSwitch holds the shared setup and is virtual, so derived switches can reuse or replace it.
 */
#include "controls/switch/VokCtrlSwitch.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKeyFocus.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>

CVokCtrlSwitch::~CVokCtrlSwitch()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlSwitch::Create(const VokSwitchParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr) return false;
    return CreateSwitch(*parameters, id, userValue);
}

bool CVokCtrlSwitch::CreateSwitch(const VokSwitchParameters& p, int32_t id, int32_t userValue)
{
    if (p.bitmap == nullptr || p.bitmap->IsEmpty() || p.states <= 0) return false;
    m_bitmap = p.bitmap;
    m_background = p.background;
    m_backgroundPoint = CVokPoint{p.backgroundX, p.backgroundY};
    m_states = p.states;
    m_singleFrame = p.singleFrame != 0;
    m_disabledFrame = p.disabledFrame != 0;
    m_pressedMark = 0;
    m_gesture = false;
    // With 3 states, paired frames and a disabled look this is (3 + 1) * 2 = 8 frames; with single
    // frames it is 4. A strip 160 high then gives a control 20 high in the first case.
    m_frameCount = (m_disabledFrame ? m_states + 1 : m_states) * (m_singleFrame ? 1 : 2);
    const int width = p.width != 0 ? p.width : m_bitmap->GetWidth();
    const int height = p.height != 0 ? p.height : m_bitmap->GetHeight() / m_frameCount;
    m_min = 0;
    m_max = m_states - 1;
    m_value = 0;
    if (!CVokControl::Create(CVokRect{p.x, p.y, p.x + width, p.y + height}, id, userValue)) return false;
    // Set only after the base creation succeeds, so OnChar ignores the space key on a switch that
    // failed to create.
    m_spaceKey = true;
    SetDirty(true);
    return true;
}

void CVokCtrlSwitch::OnParametersReset()
{
    m_bitmap = nullptr;
    m_background = nullptr;
    m_backgroundPoint = CVokPoint{};
    m_states = 0;
    m_singleFrame = false;
    m_disabledFrame = false;
    m_spaceKey = false;
    m_frameCount = 0;
    m_pressedMark = 0;
    m_gesture = false;
}

void CVokCtrlSwitch::Destroy()
{
    // The fields are reset after the base teardown, so anything that runs during it still sees the
    // old parameters. OnParametersReset is virtual and also clears what a derived switch has
    // added.
    CVokControl::Destroy();
    OnParametersReset();
}

void CVokCtrlSwitch::SetPressedMark(bool pressed)
{
    const uint32_t mark = pressed ? kPressedBit : 0;
    if (mark == m_pressedMark) return;
    m_pressedMark = mark;
    SetDirty(true);
}

void CVokCtrlSwitch::SetValue(int value, bool redraw)
{
    // The pressed bit is the sign bit, so a negative value means pressed. A plain value clears the
    // mark again, even during a press.
    const uint32_t mark = value < 0 ? kPressedBit : 0;
    if (mark != m_pressedMark) {
        m_pressedMark = mark;
        if (redraw) SetDirty(true);
    }
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
}

int CVokCtrlSwitch::CurrentFrame() const
{
    // The disabled frame follows all state frames and ignores the value: with 3 states it is frame
    // 3 for single frames and frame 6 for paired ones. Enabled and paired, value 1 gives frame 2,
    // or 3 while pressed.
    if (!IsEnabled() && m_disabledFrame) return m_singleFrame ? m_states : m_states * 2;
    if (m_singleFrame) return GetValue();
    return GetValue() * 2 + (m_pressedMark != 0 ? 1 : 0);
}

void CVokCtrlSwitch::DrawSwitch(CVokDrawContext* context)
{
    context->ClearRect(m_rect);
    if (m_background != nullptr) context->DrawBitmap(m_rect, m_background, m_backgroundPoint.x, m_backgroundPoint.y);
    if (m_bitmap == nullptr) return;
    const int sourceY = CurrentFrame() * m_rect.Height();
    // A strip without a disabled frame shows the current state's frame at reduced opacity instead.
    if (IsEnabled() || m_disabledFrame) context->DrawBitmap(m_rect, m_bitmap, 0, sourceY);
    else context->DrawBitmapOpacity(m_rect, m_bitmap, GetDisabledOpacity(), 0, sourceY);
}

void CVokCtrlSwitch::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    DrawSwitch(context);
    if (HasKeyFocus()) DrawFocusFrame(context);
}

void CVokCtrlSwitch::ReportValue(bool pressed)
{
    if (CVokControlListener* listener = GetListener())
        listener->OnValueChange(this, static_cast<int>(static_cast<uint32_t>(GetValue()) | (pressed ? kPressedBit : 0)));
}

bool CVokCtrlSwitch::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated() || !IsEnabled()) return false;
    CVokControlListener* listener = GetListener();
    // A listener that claims the press here ends the handling: no focus change, capture, pressed
    // look or gesture follows.
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (TakesKeyFocusOnClick()) {
        TakeKeyFocus(0);
    } else if (m_layer != nullptr && m_layer->GetWindow() != nullptr && m_layer->GetWindow()->GetKeyFocus() != nullptr) {
        // A switch that takes no focus on a click still removes it from whichever control has it.
        m_layer->GetWindow()->GetKeyFocus()->Release();
    }
    if (mouse != nullptr) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    ApplyCursor();
    SetPressedMark(true);
    if ((listener = GetListener()) != nullptr) {
        // Set before the callbacks, so a capture lost inside one of them still reports the end.
        m_gesture = true;
        listener->OnBeginChange(this);
        ReportValue(true);
    }
    return true;
}

bool CVokCtrlSwitch::OnLButtonUp(CVokMouse* mouse, int, int, uint32_t)
{
    if (!IsCreated() || !HoldsCapture()) return false;
    // The pressed look and the closing reports are left to OnMouseCaptureLost, so a gesture cut
    // short ends in the same way as a normal release.
    if (mouse != nullptr) mouse->ReleaseCapture();
    return true;
}

bool CVokCtrlSwitch::OnMouseCaptureLost(CVokMouse*)
{
    SetPressedMark(false);
    SetDirty(true);
    if (m_gesture) {
        // Cleared before the callbacks, so a nested capture loss cannot report the end twice.
        m_gesture = false;
        ReportValue(false);
        if (CVokControlListener* listener = GetListener()) listener->OnEndChange(this);
    }
    return true;
}

bool CVokCtrlSwitch::OnRButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener()) listener->OnMouseRDown(this, x, y, modifiers);
    return true;
}

bool CVokCtrlSwitch::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener()) listener->OnMouseMove(this, x, y, modifiers);
    return true;
}

bool CVokCtrlSwitch::OnChar(uint32_t character)
{
    // A space is ignored while the mouse holds a press. The false result leaves the character
    // unclaimed.
    if (m_spaceKey && !HoldsCapture() && character == ' ') ReportValue(true);
    return false;
}
