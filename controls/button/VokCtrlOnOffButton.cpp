/*
 * Shows a value of 0 or 1 as one of two stacked bitmap frames and turns each press into a change
 * request. A press leaves m_value alone: RequestToggle only tells the listener which value is
 * wanted, and the picture changes once SetValue stores it and the button is drawn again. Create
 * fills the parameters and frame height that DrawButton reads, and Destroy clears them.
 */
#include "controls/button/VokCtrlOnOffButton.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKey.h"

CVokCtrlOnOffButton::~CVokCtrlOnOffButton()
{
    // Inside a destructor this call resolves to this class's Destroy, so a derived class has to
    // run its own teardown from its own destructor.
    if (IsCreated()) Destroy();
}

bool CVokCtrlOnOffButton::Create(const VokOnOffButtonParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->bitmap == nullptr || parameters->bitmap->IsEmpty()) return false;
    const VokOnOffButtonParameters& p = *parameters;
    const int width = p.width != 0 ? p.width : p.bitmap->GetWidth();
    // Two frames share the bitmap, so a sheet 60 pixels high gives a button 30 high. A sheet 1
    // pixel high halves to 0 and is refused below.
    const int height = p.height != 0 ? p.height : p.bitmap->GetHeight() / 2;
    if (width < 1 || height < 1) return false;
    m_parameters = p;
    m_height = height;
    m_min = 0;
    m_max = 1;
    // A value set before Create is kept, folded to 0 or 1.
    m_value = m_value != 0 ? 1 : 0;
    CVokRect rect;
    rect.Set(p.x, p.y, p.x + width, p.y + height);
    return CVokControl::Create(rect, id, userValue);
}

void CVokCtrlOnOffButton::Destroy()
{
    CVokControl::Destroy();
    m_parameters = VokOnOffButtonParameters{};
    m_height = 0;
}

void CVokCtrlOnOffButton::SetValue(int value, bool redraw)
{
    const int normalised = value != 0 ? 1 : 0;
    if (normalised == m_value) return;
    m_value = normalised;
    if (redraw) SetDirty(true);
}

void CVokCtrlOnOffButton::DrawButton(CVokDrawContext* context, float opacity)
{
    // Cleared first: the frames may be translucent, and the old frame must not show through.
    context->ClearRect(m_rect);
    if (m_parameters.background != nullptr) {
        context->DrawBitmap(m_rect, m_parameters.background, m_parameters.backgroundX, m_parameters.backgroundY);
    }
    // With a height of 30, value 0 reads from row 0 and value 1 from row 30.
    const int sourceY = (m_value != 0 ? 1 : 0) * m_height;
    if (opacity >= 1.0f) context->DrawBitmap(m_rect, m_parameters.bitmap, 0, sourceY);
    else context->DrawBitmapOpacity(m_rect, m_parameters.bitmap, opacity, 0, sourceY);
}

void CVokCtrlOnOffButton::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_parameters.bitmap == nullptr) return;
    DrawButton(context, 1.0f);
}

bool CVokCtrlOnOffButton::RequestToggle()
{
    CVokControlListener* listener = GetListener();
    if (listener == nullptr) return false;
    listener->OnBeginChange(this);
    listener->OnValueChange(this, (m_value == 0 ? 1 : 0) & 1);
    listener->OnEndChange(this);
    return true;
}

bool CVokCtrlOnOffButton::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) {
        return true;
    }
    if (CVokKey* key = VokGetKey()) key->ReleaseFocus();
    RequestToggle();
    // The press counts as handled even when no listener was there to receive the request.
    return true;
}

bool CVokCtrlOnOffButton::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    return OnLButtonDown(mouse, x, y, modifiers);
}
