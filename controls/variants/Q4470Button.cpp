/*
 * Builds on the framework button, turning its focus frame off once creation succeeds, and draws
 * straight through CVokCtrlButton.
 */
#include "controls/variants/Q4470Button.h"

bool CQ4470Button::Create(const ButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding)
{
    if (!CYmControlButton::Create(layout, id, userValue, binding)) return false;
    SetFocusFrame(false);
    return true;
}

void CQ4470Button::Draw(CVokDrawContext* context)
{
    CVokCtrlButton::Draw(context);
}
