/*
 * Shows the selected continuous controller's name and values and greys what its enable flag turns
 * off. RefreshAll sets the title and then the values; UpdateFromData alone leaves the title as it
 * is.
 */
#include "app/pages/extctrl/Q4470ExtCtrlSliderLayer.h"

#include "app/layers/ControlRefresh.h"
#include "app/pages/extctrl/ExtCtrlData.h"

CQ4470ExtCtrlSliderLayer::CQ4470ExtCtrlSliderLayer()
{
    CYmObject::SetName("CQ4470ExtCtrlSliderLayer");
}

CQ4470ExtCtrlSliderLayer::~CQ4470ExtCtrlSliderLayer() = default;

bool CQ4470ExtCtrlSliderLayer::OnCreate()
{
    return BuildControls(extctrl::kSliderControls);
}

void CQ4470ExtCtrlSliderLayer::RefreshAll()
{
    UpdateControllerName();
    UpdateFromData();
}

void CQ4470ExtCtrlSliderLayer::UpdateControllerName()
{
    SetControllerName();
}

void CQ4470ExtCtrlSliderLayer::UpdateFromData()
{
    if (GlobalData() == nullptr) return;
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        if (!IsBoundParameter(binding)) continue;
        const int32_t group = ResolveGroup(binding);
        ShowValue(control, ReadParameter(group, binding.item));
        // Enable is left out of the greying, since a greyed Enable would give no way to switch the
        // controller on again from this page.
        if (binding.item != extctrl::kItemEnable) ShowEnabled(control, ReadParameter(group, extctrl::kItemEnable) != 0);
    }
}
