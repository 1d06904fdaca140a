/*
 * Builds the two-frame toggle from an editor layout record and adds key focus, a space key toggle
 * and a disabled look. Mouse and keyboard both end in the base class's RequestToggle, so neither
 * changes the value directly. Size is left at 0 in the parameters, which makes the base derive it
 * from the bitmap.
 */
#include "controls/button/YmControlOnOffButton.h"

CYmControlOnOffButton::~CYmControlOnOffButton()
{
    if (IsCreated()) Destroy();
}

bool CYmControlOnOffButton::Create(const OnOffButtonDescriptor* layout, int32_t id, int32_t userValue,
                                   const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    CVokBmp* bitmap = ResolveSkinBitmap(m_layout);
    if (bitmap == nullptr) return false;
    VokOnOffButtonParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.bitmap = bitmap;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    SetCursor(kHandCursor);
    return CVokCtrlOnOffButton::Create(&p, id, userValue);
}

void CYmControlOnOffButton::Destroy()
{
    ResetBinding();
    CVokCtrlOnOffButton::Destroy();
}

bool CYmControlOnOffButton::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    const bool handled = CVokCtrlOnOffButton::OnLButtonDown(mouse, x, y, modifiers);
    // This has to follow the base call, which releases the key focus while handling a press.
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlOnOffButton::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CYmControlOnOffButton::OnKeyDown(uint32_t key, uint32_t, uint32_t)
{
    if (key != kSpace || HoldsCapture()) return false;
    // Without a listener this answers false, so the key stays unhandled.
    return RequestToggle();
}

void CYmControlOnOffButton::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || GetParameters().bitmap == nullptr) return;
    DrawButton(context, IsEnabled() ? 1.0f : GetDisabledOpacity());
    if (GetFocusFrame() && HasKeyFocus()) DrawFocusFrame(context);
}
