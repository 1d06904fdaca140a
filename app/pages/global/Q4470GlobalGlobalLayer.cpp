#include "app/pages/global/Q4470GlobalGlobalLayer.h"

#include "app/host/Q4470Host.h"
#include "app/layers/PageControlBuilder.h"
#include "app/pages/global/GlobalSettingsControls.h"
#include "app/pages/global/Q4470PageServices.h"
#include "controls/variants/Q4470EditText.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/application/YmAccessors.h"

#include <cstring>
#include <vector>

using namespace globalsettings;

namespace {

constexpr int kTextBuffer = 256;

}  // namespace

CQ4470GlobalGlobalLayer::CQ4470GlobalGlobalLayer()
{
    SetName("CQ4470GlobalGlobalLayer");
}

CQ4470GlobalGlobalLayer::~CQ4470GlobalGlobalLayer() = default;

bool CQ4470GlobalGlobalLayer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackgroundBitmap, this);
}

bool CQ4470GlobalGlobalLayer::OnCreate()
{
    if (!BuildPageControls(*this, kControls, &ControlIdCounter())) return false;
    UpdateScrollText(true);
    UpdateFromData();
    return true;
}

CQ4470GlobalData* CQ4470GlobalGlobalLayer::GetGlobalData() const
{
    return FindPageGlobalData(GetDataSetId());
}

void CQ4470GlobalGlobalLayer::RefreshPage(RefreshCause cause)
{
    UpdateScrollText(cause == RefreshCause::kDataReplaced);
    UpdateFromData();
}

void CQ4470GlobalGlobalLayer::UpdateFromData()
{
    CQ4470GlobalData* global = GetGlobalData();
    if (global == nullptr) return;
    const std::vector<CYmControl*> controls = GetYmControls();
    for (CYmControl* control : controls) {
        if (!HoldsControl(control)) continue;
        const ControlBinding& binding = control->GetBinding();
        if (binding.kind != kBindParameter || !binding.bound) continue;
        ParameterAddress address;
        address.group = binding.group;
        address.item = binding.item;
        control->SetValue(global->GetParameter(address), true);
        if (binding.item == 1) {
            address.item = 0;
            control->SetEnabled(global->GetParameter(address) != 0);
        }
    }
}

void CQ4470GlobalGlobalLayer::UpdateScrollText(bool forced)
{
    CQ4470GlobalData* global = GetGlobalData();
    auto* field = dynamic_cast<CQ4470EditText*>(PageControl(kScrollTextId));
    if (global == nullptr || field == nullptr) return;
    char shown[kTextBuffer + 1] = {};
    field->GetText(shown, kTextBuffer);
    char stored[CQ4470GlobalData::kScrollTextLength + 1] = {};
    global->GetScrollText(stored, sizeof stored);
    if (forced || std::strncmp(shown, stored, kTextBuffer) != 0) field->SetText(stored, true);
}

void CQ4470GlobalGlobalLayer::SetParam(CYmControl* control, int value)
{
    StopEditing();
    CQ4470GlobalData* global = GetGlobalData();
    if (global == nullptr || control == nullptr) return;
    ParameterAddress address;
    address.group = control->GetBinding().group;
    address.item = control->GetBinding().item;
    global->SetParameter(address, value);
    UpdateFromData();
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

void CQ4470GlobalGlobalLayer::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ReportingControl(widget);
    if (control != nullptr && control->GetBinding().kind == kBindParameter && control->GetBinding().bound) {
        SetParam(control, value);
    }
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470GlobalGlobalLayer::OnTextEnter(CVokControl* widget, const char* text)
{
    if (text == nullptr || PageControlId(widget) != kScrollTextId) return;
    CQ4470GlobalData* global = GetGlobalData();
    if (global == nullptr) return;
    global->SetScrollText(text);
    UpdateScrollText(false);
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

bool CQ4470GlobalGlobalLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    EndOtherEdits(widget);
    if (PageControlId(widget) == kScrollTextId) {
        auto* field = dynamic_cast<CQ4470EditText*>(PageControl(kScrollTextId));
        if (field != nullptr && !field->IsEditingText()) {
            field->BeginEdit(field->GetText());
            field->SelectAll();
            return true;
        }
    }
    return CQ4470LayerBase::OnMouseLDown(widget, x, y, modifiers);
}

bool CQ4470GlobalGlobalLayer::OnYmMessage(CYmMessageManager* manager, HostMessage message,
                                          CYmMessageManagerListener* sender)
{
    return OnMessageReceived(manager, message, sender);
}

bool CQ4470GlobalGlobalLayer::OnMessageReceived(CYmMessageManager* manager, HostMessage message,
                                                CYmMessageManagerListener* sender)
{
    if (message.type == CQ4470Host::kGlobalDataLoaded) RefreshPage(RefreshCause::kDataReplaced);
    return CQ4470LayerBase::OnYmMessage(manager, message, sender);
}
