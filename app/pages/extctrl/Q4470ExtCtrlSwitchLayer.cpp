#include "app/pages/extctrl/Q4470ExtCtrlSwitchLayer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/YmAccessors.h"

#include <array>
#include <cstring>

namespace {

constexpr const char* kAssignType = "P.AssignType";

// The rows a real-time message hides.
constexpr std::array<const char*, 12> kMessageRows{"P.MidiCh",   "C.MidiCh",   "P.SwType",     "C.SwType",
                                                   "P.MinValue", "C.MinValue", "P.MaxValue",   "C.MaxValue",
                                                   "P.NoteNumber", "C.NoteNumber", "P.CcNumber", "C.CcNumber"};

}  // namespace

CQ4470ExtCtrlSwitchLayer::CQ4470ExtCtrlSwitchLayer()
{
    CYmObject::SetName("CQ4470ExtCtrlSwitchLayer");
}

CQ4470ExtCtrlSwitchLayer::~CQ4470ExtCtrlSwitchLayer() = default;

bool CQ4470ExtCtrlSwitchLayer::OnCreate()
{
    return BuildControls(extctrl::kSwitchControls);
}

void CQ4470ExtCtrlSwitchLayer::RefreshAll()
{
    UpdateControllerName();
    UpdateFromData();
}

void CQ4470ExtCtrlSwitchLayer::UpdateControllerName()
{
    SetControllerName();
}

void CQ4470ExtCtrlSwitchLayer::UpdateFromData()
{
    if (GlobalData() == nullptr) return;
    CQ4470Host* host = GetHost();
    const int32_t group = GroupOfController(host != nullptr ? host->GetExtCtrl() : -1);
    const int32_t realTime = ReadParameter(group, extctrl::kItemRealTime);
    const int32_t assign = ReadParameter(group, extctrl::kItemAssignType);
    const bool enabled = ReadParameter(group, extctrl::kItemEnable) != 0;
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        if (control->HasName(kAssignType)) {
            extctrl::ShowValue(control, realTime != 0 ? realTime + 1 : assign);
            extctrl::ShowEnabled(control, enabled);
        } else if (IsBoundParameter(binding)) {
            const int32_t row = ResolveGroup(binding);
            extctrl::ShowValue(control, ReadParameter(row, binding.item));
            if (binding.item != extctrl::kItemEnable) extctrl::ShowEnabled(control, ReadParameter(row, extctrl::kItemEnable) != 0);
        }
    }
    const bool message = realTime != 0;
    for (const char* name : kMessageRows) extctrl::ShowVisible(GetControlByName(name), !message);
    if (message) return;
    const bool note = assign == 0;
    extctrl::ShowVisible(GetControlByName("C.NoteNumber"), note);
    extctrl::ShowVisible(GetControlByName("P.NoteNumber"), note);
    extctrl::ShowVisible(GetControlByName("C.CcNumber"), !note);
    extctrl::ShowVisible(GetControlByName("P.CcNumber"), !note);
    extctrl::ShowText(GetControlByName("C.MinValue"), note ? "Off Velocity" : "Off Value");
    extctrl::ShowText(GetControlByName("C.MaxValue"), note ? "On Velocity" : "On Value");
}

void CQ4470ExtCtrlSwitchLayer::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ControlOfWidget(widget);
    if (control != nullptr && control->HasName(kAssignType)) SetAssignType(value);
    CQ4470ExtCtrlParamLayerBase::OnValueChange(widget, value);
}

void CQ4470ExtCtrlSwitchLayer::SetAssignType(int32_t value)
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    if (data == nullptr || host == nullptr) return;
    const int32_t group = GroupOfController(host->GetExtCtrl());
    if (value < 2) {
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemAssignType), value);
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemRealTime), 0);
    } else {
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemRealTime), value - 1);
    }
    extctrl::SendParameterChanged(this);
    host->SetModified(true);
}
