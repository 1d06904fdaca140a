#include "app/pages/global/Q4470GlobalGlobalLayer.h"

#include "app/host/Q4470Host.h"
#include "app/layers/DescriptorTables.h"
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

    const bool captionsMade = AddDescriptorTable<Q4470StaticTextDescriptor>(
        *this, &CQ4470LayerBase::AddQ4470StaticTexts, kCaptions, &nextId,
        [](Q4470StaticTextDescriptor& record, const CaptionSpec& row) {
            record.width = kCaptionWidth;
            record.height = kCaptionHeight;
            CopyDescriptorName(record.fontName, kFont);
            record.maximumLength = kCaptionCharacters;
            record.initialText = row.text;
            record.textColour = kTextColour;
            return MakeControlBinding(row.name, row.group, -1, -1, kBindCaption, false);
        });
    if (!captionsMade) return false;

    Q4470EditTextDescriptor scrollText;
    scrollText.x = scrollText.backgroundX = kScrollTextX;
    scrollText.y = scrollText.backgroundY = kScrollTextY;
    scrollText.width = kScrollTextWidth;
    scrollText.height = kScrollTextHeight;
    CopyDescriptorName(scrollText.fontName, kFont);
    scrollText.characters = kScrollTextCharacters;
    scrollText.minimum = 0;
    scrollText.maximum = 127;
    scrollText.textColour = kTextColour;
    const ControlBinding scrollBinding =
        MakeControlBinding(kScrollTextField, kScrollTextGroup, -1, -1, kBindScrollText, false);
    if (!AddQ4470EditTexts(&scrollText, &scrollBinding, 1, &nextId, nullptr)) return false;

    const bool valuesMade = AddDescriptorTable<Q4470ValueParameterDescriptor>(
        *this, &CQ4470LayerBase::AddQ4470ValueParameters, kValues, &nextId,
        [](Q4470ValueParameterDescriptor& record, const ValueSpec& row) {
            record.editWidth = row.width;
            record.editHeight = kValueHeight;
            CopyDescriptorName(record.fontName, kFont);
            CopyDescriptorName(record.incrementBitmapName, "ButtonUpSmall");
            CopyDescriptorName(record.decrementBitmapName, "ButtonDownSmall");
            record.characters = kValueCharacters;
            record.minimum = 0;
            record.maximum = row.maximum;
            record.displayOffset = row.displayOffset;
            return Parameter(row.name, row.group, row.item);
        });
    if (!valuesMade) return false;

    const bool popupsMade = AddDescriptorTable<Q4470PopupParameterDescriptor>(
        *this, &CQ4470LayerBase::AddQ4470PopupParameters, kPopups, &nextId,
        [](Q4470PopupParameterDescriptor& record, const PopupSpec& row) {
            record.textWidth = row.width;
            record.height = kPopupHeight;
            CopyDescriptorName(record.fontName, kFont);
            CopyDescriptorName(record.buttonBitmapName, "ButtonDownSmall");
            record.textMaximumLength = kPopupCharacters;
            record.maximum = LastEntryOf(row.list);
            CopyDescriptorName(record.listKey, row.list);
            return Parameter(row.name, row.group, row.item);
        });
    if (!popupsMade) return false;

    const bool switchesMade = AddDescriptorTable<Q4470OnOffButtonDescriptor>(
        *this, &CQ4470LayerBase::AddQ4470OnOffButtons, kSwitches, &nextId,
        [](Q4470OnOffButtonDescriptor& record, const SwitchSpec& row) {
            CopyDescriptorName(record.bitmapName, kSwitchStrip);
            return Parameter(row.name, row.group, 0);
        });
    if (!switchesMade) return false;

    return AddDescriptorTable<Q4470CheckBoxDescriptor>(
        *this, &CQ4470LayerBase::AddQ4470CheckBoxes, kChecks, &nextId,
        [](Q4470CheckBoxDescriptor& record, const CheckSpec& row) {
            record.width = row.width;
            record.height = kCheckHeight;
            CopyDescriptorName(record.labelFontName, kFont);
            CopyDescriptorName(record.buttonBitmapName, kSwitchStrip);
            record.labelMaximumLength = kCheckLabelCharacters;
            CopyDescriptorName(record.label, row.label);
            return Parameter(row.name, row.group, -1);
        });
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

bool CQ4470GlobalGlobalLayer::OnMessageReceived(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*)
{
    if (message.type == CQ4470Host::kDocumentReplaced || message.type == CQ4470Host::kGlobalDataLoaded) {
        UpdateScrollText(true);
        UpdateFromData();
    }
    return false;
}
