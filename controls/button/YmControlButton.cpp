/*
 * Connects an editor layout record to the platform push button and adds keyboard, focus and drag
 * handling. Create copies the record, resolves its skin bitmap and hands position, bitmaps and
 * state count to the widget. Mouse presses run through the base class, while the space key drives
 * the pressed state directly; the HoldsCapture checks keep a key from disturbing a press the mouse
 * has in progress. Mouse releases and drags are offered to the listener.
 */
#include "controls/button/YmControlButton.h"

#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokMouse.h"

namespace {

constexpr int kArrowCursor = 0;

}  // namespace

CYmControlButton::~CYmControlButton()
{
    if (IsCreated()) Destroy();
}

bool CYmControlButton::Create(const ButtonDescriptor* layout, int32_t id, int32_t userValue,
                              const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    // The bitmap is resolved on the member copy, so the caller's record is not needed after
    // Create.
    CVokBmp* bitmap = ResolveSkinBitmap(m_layout);
    if (bitmap == nullptr) return false;
    VokButtonParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.bitmap = bitmap;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.states = m_layout.states;
    SetCursor(kHandCursor);
    return CVokCtrlButton::Create(&p, id, userValue);
}

void CYmControlButton::Destroy()
{
    ResetBinding();
    CVokCtrlButton::Destroy();
}

void CYmControlButton::SetListener(CVokControlListener* listener)
{
    SetWidgetForListener(this);
    CYmControl::SetListener(listener);
}

bool CYmControlButton::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    const bool handled = CVokCtrlButton::OnLButtonDown(mouse, x, y, modifiers);
    // Focus is taken after the base has dealt with the press, and whether or not it reported the
    // press as handled.
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlButton::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    // The call is virtual, so a derived class that overrides OnLButtonDown also gets the second
    // press of a double click.
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CYmControlButton::OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = CVokControl::GetListener(); listener != nullptr && listener->OnMouseLUp(this, x, y, modifiers)) {
        // The owner took the release, but the button must not keep the mouse: the click is
        // cancelled as when the capture is lost.
        if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
        return true;
    }
    // Reached only when the listener left the release alone; otherwise this method does not touch
    // the cursor.
    VokSetCursor(kArrowCursor);
    return CVokCtrlButton::OnLButtonUp(mouse, x, y, modifiers);
}

bool CYmControlButton::OnKeyDown(uint32_t key, uint32_t, uint32_t)
{
    if (key != kSpace || HoldsCapture()) return false;
    // Repeated key-down events only set the same state again; the click waits for OnKeyUp.
    SetPressed(true);
    return true;
}

bool CYmControlButton::OnKeyUp(uint32_t, uint32_t, uint32_t)
{
    if (HoldsCapture()) return false;
    // The pressed test stops a key release without an earlier press from clicking, though that
    // release is still reported as handled.
    if (IsPressed()) CompleteClick();
    return true;
}

bool CYmControlButton::OnDragEnter(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = CVokControl::GetListener();
    // Without a listener the drag is refused and the effect value stays as the caller set it.
    return listener != nullptr && listener->OnDragEnter(this, data, x, y, modifiers, effect);
}

bool CYmControlButton::OnDragOver(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = CVokControl::GetListener();
    return listener != nullptr && listener->OnDragOver(this, data, x, y, modifiers, effect);
}

bool CYmControlButton::OnDragLeave(CVokDragSource*)
{
    CVokControlListener* listener = CVokControl::GetListener();
    return listener != nullptr && listener->OnDragLeave(this);
}

bool CYmControlButton::OnDrop(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = CVokControl::GetListener();
    return listener != nullptr && listener->OnDrop(this, data, x, y, modifiers, effect);
}

void CYmControlButton::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || GetParameters().bitmap == nullptr) return;
    DrawButton(context);
    // The frame is painted after the button face so that it stays on top, and a disabled button
    // shows none even while it has the focus.
    if (GetFocusFrame() && IsEnabled() && HasKeyFocus()) DrawFocusFrame(context);
}

void CYmControlButton::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr) return;
    if (m_layout.background == nullptr) {
        CVokControl::DrawBackground(context);
        return;
    }
    context->ClearRect(m_rect);
    // The source corner is the button's own position: a button at (20, 30) shows the background
    // from (20, 30), as if that bitmap started at the origin of the button's coordinates.
    context->DrawBitmap(m_rect, m_layout.background, m_rect.left, m_rect.top);
}
