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
            control->SetValue(realTime != 0 ? realTime + 1 : assign, true);
            control->SetEnabled(enabled);
        } else if (IsBoundParameter(binding)) {
            const int32_t row = ResolveGroup(binding);
            control->SetValue(ReadParameter(row, binding.item), true);
            if (binding.item != extctrl::kItemEnable) control->SetEnabled(ReadParameter(row, extctrl::kItemEnable) != 0);
        }
    }
    const bool message = realTime != 0;
    for (const char* name : kMessageRows) SetShown(GetControlByName(name), !message);
    if (message) return;
    const bool note = assign == 0;
    SetShown(GetControlByName("C.NoteNumber"), note);
    SetShown(GetControlByName("P.NoteNumber"), note);
    SetShown(GetControlByName("C.CcNumber"), !note);
    SetShown(GetControlByName("P.CcNumber"), !note);
    if (CYmControl* minimum = GetControlByName("C.MinValue")) {
        minimum->GetWidget()->SetText(note ? "Off Velocity" : "Off Value", true);
    }
    if (CYmControl* maximum = GetControlByName("C.MaxValue")) {
        maximum->GetWidget()->SetText(note ? "On Velocity" : "On Value", true);
    }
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
