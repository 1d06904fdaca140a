#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"

#include "app/host/Q4470Host.h"
#include "app/layers/DescriptorTables.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470StaticText.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/YmAccessors.h"
#include "platform/window/VokControl.h"

#include <cstring>

namespace {

constexpr const char* kFont = "TrebuchetMS12P";
constexpr const char* kTitleFont = "TrebuchetMS13P";
constexpr uint32_t kTextColour = 0xFFFFFFFF;
constexpr int32_t kCaptionHeight = 15;
constexpr int32_t kTitleHeight = 16;
constexpr int32_t kValueHeight = 17;
constexpr int32_t kPopupHeight = 18;

}  // namespace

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
    if (binding.group != ControlBinding::kSelectedController) return binding.group;
    CQ4470Host* host = GetHost();
    return host != nullptr ? GroupOfController(host->GetExtCtrl()) : 0;
}

int32_t CQ4470ExtCtrlParamLayerBase::ReadParameter(int32_t group, int32_t item) const
{
    CQ4470GlobalData* data = GlobalData();
    return data != nullptr ? data->GetParameter(MakeParameterAddress(group, item)) : 0;
}

bool CQ4470ExtCtrlParamLayerBase::IsBoundParameter(const ControlBinding& binding)
{
    return binding.kind == extctrl::kBindParameter && binding.bound;
}

void CQ4470ExtCtrlParamLayerBase::OnYmAddLayer(bool)
{
    RefreshAll();
}

bool CQ4470ExtCtrlParamLayerBase::OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*)
{
    switch (message.type) {
    case CQ4470Host::kDocumentReplaced:
    case CQ4470Host::kGlobalDataLoaded:
    case CQ4470Host::kGlobalParameterChanged:
        RefreshAll();
        break;
    default:
        break;
    }
    return false;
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
        if (IsBoundParameter(binding)) extctrl::ShowValue(control, ReadParameter(ResolveGroup(binding), binding.item));
    }
}

void CQ4470ExtCtrlParamLayerBase::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ReportingControl(widget);
    if (control != nullptr && IsBoundParameter(control->GetBinding())) SetParam(control, value);
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470ExtCtrlParamLayerBase::SetParam(CYmControl* control, int value)
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    if (data == nullptr || control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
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
    extctrl::ShowText(title, extctrl::ListEntry("ExtControllerName", host->GetExtCtrl()));
}

bool CQ4470ExtCtrlParamLayerBase::BuildControls(std::span<const extctrl::ParamControlSpec> table)
{
    using extctrl::ParamControlKind;
    int32_t* nextId = &ControlIdCounter();
    for (const extctrl::ParamControlSpec& spec : table) {
        const ControlBinding binding = extctrl::BindingOf(spec);
        const int32_t backgroundX = spec.backgroundX >= 0 ? spec.backgroundX : spec.x;
        const int32_t backgroundY = spec.backgroundY >= 0 ? spec.backgroundY : spec.y;
        bool made = false;
        switch (spec.kind) {
        case ParamControlKind::kTitle:
        case ParamControlKind::kCaption: {
            Q4470StaticTextDescriptor record{};
            record.x = spec.x;
            record.y = spec.y;
            record.backgroundX = backgroundX;
            record.backgroundY = backgroundY;
            record.width = spec.width;
            record.height = spec.kind == ParamControlKind::kTitle ? kTitleHeight : kCaptionHeight;
            CopyDescriptorName(record.fontName, spec.kind == ParamControlKind::kTitle ? kTitleFont : kFont);
            record.maximumLength = spec.characters;
            record.initialText = spec.text;
            record.textColour = kTextColour;
            record.bottomLine = spec.bottomLine ? 1 : 0;
            made = AddQ4470StaticTexts(&record, &binding, 1, nextId, nullptr);
            break;
        }
        case ParamControlKind::kValue: {
            Q4470ValueParameterDescriptor record{};
            record.x = record.backgroundX = spec.x;
            record.y = record.backgroundY = spec.y;
            record.editWidth = spec.width;
            record.editHeight = kValueHeight;
            CopyDescriptorName(record.fontName, kFont);
            CopyDescriptorName(record.incrementBitmapName, "ButtonUpSmall");
            CopyDescriptorName(record.decrementBitmapName, "ButtonDownSmall");
            record.characters = spec.characters;
            record.minimum = 0;
            record.maximum = spec.maximum;
            record.displayOffset = spec.displayOffset;
            made = AddQ4470ValueParameters(&record, &binding, 1, nextId, nullptr);
            break;
        }
        case ParamControlKind::kPopup: {
            Q4470PopupParameterDescriptor record{};
            record.x = record.backgroundX = spec.x;
            record.y = record.backgroundY = spec.y;
            record.textWidth = spec.width;
            record.height = kPopupHeight;
            CopyDescriptorName(record.fontName, kFont);
            CopyDescriptorName(record.buttonBitmapName, "ButtonDownSmall");
            record.textMaximumLength = spec.characters;
            record.maximum = spec.maximum;
            CopyDescriptorName(record.listKey, spec.text);
            made = AddQ4470PopupParameters(&record, &binding, 1, nextId, nullptr);
            break;
        }
        case ParamControlKind::kEnable: {
            Q4470OnOffButtonDescriptor record{};
            record.x = record.backgroundX = spec.x;
            record.y = record.backgroundY = spec.y;
            CopyDescriptorName(record.bitmapName, "ButtonCheckBox");
            made = AddQ4470OnOffButtons(&record, &binding, 1, nextId, nullptr);
            break;
        }
        }
        if (!made) return false;
    }
    return true;
}
