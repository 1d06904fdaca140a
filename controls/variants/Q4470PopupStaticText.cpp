/*
 * Offers a wheel turn to the listener's own hook first, then falls back to OnValueChange; without
 * a listener it stays unhandled.
 */
#include "controls/variants/Q4470PopupStaticText.h"

bool CQ4470PopupStaticText::OnMouseWheel(CVokMouse*, int x, int y, int zero, int delta, uint32_t modifiers)
{
    CVokControlListener* listener = CVokControl::GetListener();
    if (listener == nullptr) return false;
    if (listener->OnMouseWheel(this, x, y, zero, delta, modifiers)) return true;
    listener->OnValueChange(this, delta);
    return true;
}
