/*
 * Shows the pad rows together, each bound to its own fixed row instead of the selected
 * controller's. The pad pattern is read first and decides how many rows are visible; only visible
 * rows get their values and greying.
 */
#include "app/pages/extctrl/Q4470ExtCtrlXyPadLayer.h"

#include "app/layers/ControlRefresh.h"
#include "app/pages/extctrl/ExtCtrlData.h"

CQ4470ExtCtrlXyPadLayer::CQ4470ExtCtrlXyPadLayer()
{
    CYmObject::SetName("CQ4470ExtCtrlXyPadLayer");
}

CQ4470ExtCtrlXyPadLayer::~CQ4470ExtCtrlXyPadLayer() = default;

bool CQ4470ExtCtrlXyPadLayer::OnCreate()
{
    return BuildControls(extctrl::kXyPadControls);
}

void CQ4470ExtCtrlXyPadLayer::RefreshAll()
{
    UpdateControllerName();
    UpdateFromData();
}

void CQ4470ExtCtrlXyPadLayer::UpdateControllerName()
{
    SetControllerName();
}

void CQ4470ExtCtrlXyPadLayer::UpdateFromData()
{
    if (GlobalData() == nullptr) return;
    const int32_t usable = extctrl::UsablePads(ReadParameter(extctrl::kPadPatternRow, ControlBinding::kNone));
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        // The headings (group -1) come out negative and always stay.
        const bool rowControl = binding.kind == extctrl::kBindCaption || binding.kind == extctrl::kBindParameter;
        const int32_t pad = rowControl ? binding.group - extctrl::kFirstPadRow : 0;
        // Pattern 1 uses one pad: row 38 gives pad 0, which is shown, while row 39 gives pad 1,
        // and 1 >= 1 hides it.
        if (pad >= usable) {
            ShowVisible(control, false);
            continue;
        }
        // An earlier pattern may have hidden this row, so it is shown again explicitly.
        ShowVisible(control, true);
        if (!IsBoundParameter(binding)) continue;
        ShowValue(control, ReadParameter(binding.group, binding.item));
        if (binding.item != extctrl::kItemEnable) {
            ShowEnabled(control, ReadParameter(binding.group, extctrl::kItemEnable) != 0);
        }
    }
}
