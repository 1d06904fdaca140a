/*
 * Sets up a two-state button from a short record and turns each value report into a request for
 * the opposite state before the base class passes it on.
 */
#include "controls/variants/Q4470OnOffButton.h"

#include "controls/composite/RecordName.h"

#include <cstring>

bool CQ4470OnOffButton::Create(const Q4470OnOffButtonDescriptor* layout, int32_t id, int32_t userValue,
                               const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    ButtonDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    CopyRecordName(base.bitmapName, layout->bitmapName);
    base.bitmap = nullptr;
    base.background = layout->background;
    base.states = 2;
    if (!CYmControlButton::Create(&base, id, userValue, binding)) return false;
    SetFocusFrame(false);
    return true;
}

void CQ4470OnOffButton::OnValueChange(CVokControl* control, int value)
{
    // A report of 0 goes on as 1 and a report of 1 as 0. This works only because Create fixes the
    // number of states at two.
    CYmControlButton::OnValueChange(control, 1 - value);
}
