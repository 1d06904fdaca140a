/*
 * Moves values between a page's controls and the global data block. An edit enters at
 * OnValueChange, SetParam stores and announces it, and the announcement returns through
 * OnYmMessage as a refresh, so the controls show what was stored. Derived layers build their
 * controls with BuildControls and replace RefreshAll and UpdateFromData. The data block and the
 * selected controller are looked up at each use, not kept.
 */
#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"

#include "app/host/Q4470Host.h"
#include "app/layers/ControlRefresh.h"
#include "app/layers/PageControlBuilder.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/application/YmAccessors.h"
#include "platform/window/VokControl.h"

CQ4470ExtCtrlParamLayerBase::CQ4470ExtCtrlParamLayerBase()
{
    CYmObject::SetName("CQ4470ExtCtrlParamLayerBase");
}

CQ4470ExtCtrlParamLayerBase::~CQ4470ExtCtrlParamLayerBase() = default;

bool CQ4470ExtCtrlParamLayerBase::Create(int x, int y, int width, int height, CYmWindowBase* window,
                                         int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackground, this);
}

CQ4470GlobalData* CQ4470ExtCtrlParamLayerBase::GlobalData() const
{
    return extctrl::GlobalDataOf(GetDataSetId());
}

int32_t CQ4470ExtCtrlParamLayerBase::GroupOfController(int32_t index)
{
    return extctrl::GroupOfController(index);
}

int32_t CQ4470ExtCtrlParamLayerBase::ResolveGroup(const ControlBinding& binding) const
{
    // A row written in the binding is used as it stands, say 40. The selected-controller mark is
    // resolved at each call: with controller 5 selected it gives 22 + 5 = 27. Without a host the
    // row is 0.
    if (binding.group != ControlBinding::kSelectedController) return binding.group;
    CQ4470Host* host = GetHost();
    return host != nullptr ? GroupOfController(host->GetExtCtrl()) : 0;
}

int32_t CQ4470ExtCtrlParamLayerBase::ReadParameter(int32_t group, int32_t item) const
{
    CQ4470GlobalData* data = GlobalData();
    // A missing data block reads as 0, just like a stored 0, which is why UpdateFromData checks
    // for the block before it shows anything.
    return data != nullptr ? data->GetParameter(MakeParameterAddress(group, item)) : 0;
}

bool CQ4470ExtCtrlParamLayerBase::IsBoundParameter(const ControlBinding& binding)
{
    return binding.kind == extctrl::kBindParameter && binding.bound;
}

void CQ4470ExtCtrlParamLayerBase::RefreshPage(RefreshCause)
{
    RefreshAll();
}

bool CQ4470ExtCtrlParamLayerBase::OnYmMessage(CYmMessageManager* manager, HostMessage message,
                                              CYmMessageManagerListener* sender)
{
    // Both messages cause a full refresh, and the base class still receives them afterwards.
    if (message.type == CQ4470Host::kGlobalDataLoaded || message.type == CQ4470Host::kGlobalParameterChanged) {
        RefreshAll();
    }
    return CQ4470LayerBase::OnYmMessage(manager, message, sender);
}

void CQ4470ExtCtrlParamLayerBase::RefreshAll()
{
    UpdateFromData();
}

void CQ4470ExtCtrlParamLayerBase::UpdateFromData()
{
    if (GlobalData() == nullptr) return;
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        if (IsBoundParameter(binding)) ShowValue(control, ReadParameter(ResolveGroup(binding), binding.item));
    }
}

void CQ4470ExtCtrlParamLayerBase::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ReportingControl(widget);
    // A control that is not a bound parameter writes nothing here, but its report still goes on to
    // the base class.
    if (control != nullptr && IsBoundParameter(control->GetBinding())) SetParam(control, value);
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470ExtCtrlParamLayerBase::SetParam(CYmControl* control, int value)
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    if (data == nullptr || control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
    // The row is resolved at the moment of the edit, so the value goes to the controller the host
    // has selected now.
    data->SetParameter(MakeParameterAddress(ResolveGroup(binding), binding.item), value);
    // No refresh here: message 5 comes back to this layer too.
    extctrl::SendParameterChanged(this);
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

void CQ4470ExtCtrlParamLayerBase::SetControllerName()
{
    CYmControl* title = PageControl(extctrl::kTitleId);
    CQ4470Host* host = GetHost();
    if (title == nullptr || host == nullptr) return;
    ShowText(title, extctrl::ListEntry("ExtControllerName", host->GetExtCtrl()));
}

bool CQ4470ExtCtrlParamLayerBase::BuildControls(std::span<const PageControlSpec> table)
{
    return BuildPageControls(*this, table, &ControlIdCounter());
}
