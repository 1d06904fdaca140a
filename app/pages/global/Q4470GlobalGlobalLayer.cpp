#include "app/pages/global/Q4470GlobalGlobalLayer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/global/GlobalSettingsControls.h"
#include "app/pages/global/Q4470PageServices.h"
#include "controls/variants/Q4470CheckBox.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470EditText.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470StaticText.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/YmAccessors.h"
#include "framework/YmStringTable.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace globalsettings;

namespace {

constexpr int kTextBuffer = 256;

template <size_t N>
void CopyName(char (&target)[N], const char* source)
{
    std::strncpy(target, source, N - 1);
    target[N - 1] = '\0';
}

// The last entry index of a string-table list; 0 without the list.
int32_t LastEntryOf(const char* list)
{
    const CYmStringTable* strings = GetYmStringTable();
    const int count = strings != nullptr ? strings->GetCount(list) : 0;
    return std::max(count - 1, 0);
}

ControlBinding Parameter(const char* name, int32_t group, int32_t item)
{
    return MakeControlBinding(name, group, item, -1, kBindParameter, true);
}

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
    if (!CreateControls()) return false;
    UpdateScrollText(true);
    UpdateFromData();
    return true;
}

bool CQ4470GlobalGlobalLayer::CreateControls()
{
    int32_t& nextId = ControlIdCounter();

    std::vector<Q4470StaticTextDescriptor> captions(kCaptions.size());
    std::vector<ControlBinding> captionBindings;
    for (size_t i = 0; i < kCaptions.size(); ++i) {
        Q4470StaticTextDescriptor& record = captions[i];
        record.x = record.backgroundX = kCaptions[i].x;
        record.y = record.backgroundY = kCaptions[i].y;
        record.width = kCaptionWidth;
        record.height = kCaptionHeight;
        CopyName(record.fontName, kFont);
        record.maximumLength = kCaptionCharacters;
        record.initialText = kCaptions[i].text;
        record.textColour = kTextColour;
        captionBindings.push_back(MakeControlBinding(kCaptions[i].name, kCaptions[i].group, -1, -1, kBindCaption, false));
    }
    if (!AddQ4470StaticTexts(captions.data(), captionBindings.data(), static_cast<int>(captions.size()), &nextId,
                             nullptr)) {
        return false;
    }

    Q4470EditTextDescriptor scrollText;
    scrollText.x = scrollText.backgroundX = kScrollTextX;
    scrollText.y = scrollText.backgroundY = kScrollTextY;
    scrollText.width = kScrollTextWidth;
    scrollText.height = kScrollTextHeight;
    CopyName(scrollText.fontName, kFont);
    scrollText.characters = kScrollTextCharacters;
    scrollText.minimum = 0;
    scrollText.maximum = 127;
    scrollText.textColour = kTextColour;
    const ControlBinding scrollBinding =
        MakeControlBinding(kScrollTextField, kScrollTextGroup, -1, -1, kBindScrollText, false);
    if (!AddQ4470EditTexts(&scrollText, &scrollBinding, 1, &nextId, nullptr)) return false;

    std::vector<Q4470ValueParameterDescriptor> values(kValues.size());
    std::vector<ControlBinding> valueBindings;
    for (size_t i = 0; i < kValues.size(); ++i) {
        Q4470ValueParameterDescriptor& record = values[i];
        record.x = record.backgroundX = kValues[i].x;
        record.y = record.backgroundY = kValues[i].y;
        record.editWidth = kValues[i].width;
        record.editHeight = kValueHeight;
        CopyName(record.fontName, kFont);
        CopyName(record.incrementBitmapName, "ButtonUpSmall");
        CopyName(record.decrementBitmapName, "ButtonDownSmall");
        record.characters = kValueCharacters;
        record.minimum = 0;
        record.maximum = kValues[i].maximum;
        record.displayOffset = kValues[i].displayOffset;
        valueBindings.push_back(Parameter(kValues[i].name, kValues[i].group, kValues[i].item));
    }
    if (!AddQ4470ValueParameters(values.data(), valueBindings.data(), static_cast<int>(values.size()), &nextId,
                                 nullptr)) {
        return false;
    }

    std::vector<Q4470PopupParameterDescriptor> popups(kPopups.size());
    std::vector<ControlBinding> popupBindings;
    for (size_t i = 0; i < kPopups.size(); ++i) {
        Q4470PopupParameterDescriptor& record = popups[i];
        record.x = record.backgroundX = kPopups[i].x;
        record.y = record.backgroundY = kPopups[i].y;
        record.textWidth = kPopups[i].width;
        record.height = kPopupHeight;
        CopyName(record.fontName, kFont);
        CopyName(record.buttonBitmapName, "ButtonDownSmall");
        record.textMaximumLength = kPopupCharacters;
        record.maximum = LastEntryOf(kPopups[i].list);
        CopyName(record.listKey, kPopups[i].list);
        popupBindings.push_back(Parameter(kPopups[i].name, kPopups[i].group, kPopups[i].item));
    }
    if (!AddQ4470PopupParameters(popups.data(), popupBindings.data(), static_cast<int>(popups.size()), &nextId,
                                 nullptr)) {
        return false;
    }

    std::vector<Q4470OnOffButtonDescriptor> switches(kSwitches.size());
    std::vector<ControlBinding> switchBindings;
    for (size_t i = 0; i < kSwitches.size(); ++i) {
        Q4470OnOffButtonDescriptor& record = switches[i];
        record.x = record.backgroundX = kSwitches[i].x;
        record.y = record.backgroundY = kSwitches[i].y;
        CopyName(record.bitmapName, kSwitchStrip);
        switchBindings.push_back(Parameter(kSwitches[i].name, kSwitches[i].group, 0));
    }
    if (!AddQ4470OnOffButtons(switches.data(), switchBindings.data(), static_cast<int>(switches.size()), &nextId,
                              nullptr)) {
        return false;
    }

    std::vector<Q4470CheckBoxDescriptor> checks(kChecks.size());
    std::vector<ControlBinding> checkBindings;
    for (size_t i = 0; i < kChecks.size(); ++i) {
        Q4470CheckBoxDescriptor& record = checks[i];
        record.x = record.backgroundX = kChecks[i].x;
        record.y = record.backgroundY = kChecks[i].y;
        record.width = kChecks[i].width;
        record.height = kCheckHeight;
        CopyName(record.labelFontName, kFont);
        CopyName(record.buttonBitmapName, kSwitchStrip);
        record.labelMaximumLength = kCheckLabelCharacters;
        CopyName(record.label, kChecks[i].label);
        checkBindings.push_back(Parameter(kChecks[i].name, kChecks[i].group, -1));
    }
    return AddQ4470CheckBoxes(checks.data(), checkBindings.data(), static_cast<int>(checks.size()), &nextId, nullptr);
}

CQ4470GlobalData* CQ4470GlobalGlobalLayer::GetGlobalData() const
{
    return FindPageGlobalData(GetDataSetId());
}

void CQ4470GlobalGlobalLayer::OnYmAddLayer(bool)
{
    UpdateScrollText(false);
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
    auto* field = dynamic_cast<CQ4470EditText*>(GetControlByName(kScrollTextField));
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
    CYmControl* control = ControlOfWidget(widget);
    if (control != nullptr && control->GetBinding().kind == kBindParameter && control->GetBinding().bound) {
        SetParam(control, value);
    }
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470GlobalGlobalLayer::OnTextEnter(CVokControl* widget, const char* text)
{
    CYmControl* control = ControlOfWidget(widget);
    if (control == nullptr || text == nullptr || std::string_view(control->GetName()) != kScrollTextField) return;
    CQ4470GlobalData* global = GetGlobalData();
    if (global == nullptr) return;
    global->SetScrollText(text);
    UpdateScrollText(false);
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

bool CQ4470GlobalGlobalLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    CYmControl* control = ControlOfWidget(widget);
    if (control != nullptr && std::string_view(control->GetName()) == kScrollTextField) {
        auto* field = dynamic_cast<CQ4470EditText*>(control);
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

bool CQ4470GlobalGlobalLayer::OnMessageReceived(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*)
{
    if (message.type == CQ4470Host::kDocumentReplaced || message.type == CQ4470Host::kGlobalDataLoaded) {
        UpdateScrollText(true);
        UpdateFromData();
    }
    return false;
}
