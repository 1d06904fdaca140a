/*
 * Edits a switch-type controller whose assign type control merges two stored items, the assign
 * type and the real-time message, into one list of choices. UpdateFromData joins the two items
 * into one value and SetAssignType splits it again, so the two mappings must change together. The
 * same two items decide which rows are visible and how the value captions read.
 */
#include "app/pages/extctrl/Q4470ExtCtrlSwitchLayer.h"

#include "app/host/Q4470Host.h"
#include "app/layers/ControlRefresh.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/application/YmAccessors.h"

#include <array>
#include <string_view>

namespace {

// Ids are looked up by name in the table at compile time, so moving a row in kSwitchControls needs
// no change here.
constexpr int IdOf(std::string_view name)
{
    return ControlIdInTable(extctrl::kSwitchControls, name);
}

constexpr int kAssignTypeId = IdOf("P.AssignType");
constexpr int kNoteCaptionId = IdOf("C.NoteNumber");
constexpr int kNoteNumberId = IdOf("P.NoteNumber");
constexpr int kCcCaptionId = IdOf("C.CcNumber");
constexpr int kCcNumberId = IdOf("P.CcNumber");
constexpr int kMinCaptionId = IdOf("C.MinValue");
constexpr int kMaxCaptionId = IdOf("C.MaxValue");

// The rows a real-time message hides.
constexpr std::array<int, 12> kMessageRows{IdOf("P.MidiCh"),   IdOf("C.MidiCh"),   IdOf("P.SwType"),
                                           IdOf("C.SwType"),   IdOf("P.MinValue"), kMinCaptionId,
                                           IdOf("P.MaxValue"), kMaxCaptionId,      kNoteNumberId,
                                           kNoteCaptionId,     kCcNumberId,        kCcCaptionId};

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
    // Without a host the index -1 gives row 0, and the three reads below then come from that row.
    const int32_t group = GroupOfController(host != nullptr ? host->GetExtCtrl() : -1);
    const int32_t realTime = ReadParameter(group, extctrl::kItemRealTime);
    const int32_t assign = ReadParameter(group, extctrl::kItemAssignType);
    const bool enabled = ReadParameter(group, extctrl::kItemEnable) != 0;
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        if (PageControlId(control) == kAssignTypeId) {
            // A real-time message outranks the assign type: a stored message of 1 shows as choice
            // 2 and 3 as choice 4. With message 0 the stored assign type, 0 or 1, is the choice
            // itself.
            ShowValue(control, realTime != 0 ? realTime + 1 : assign);
            ShowEnabled(control, enabled);
        } else if (IsBoundParameter(binding)) {
            const int32_t row = ResolveGroup(binding);
            ShowValue(control, ReadParameter(row, binding.item));
            if (binding.item != extctrl::kItemEnable) ShowEnabled(control, ReadParameter(row, extctrl::kItemEnable) != 0);
        }
    }
    const bool message = realTime != 0;
    // Without a message all twelve controls are shown again first, since an earlier message may
    // have hidden them; the lines below then hide either the note pair or the control change pair.
    for (const int id : kMessageRows) ShowVisible(PageControl(id), !message);
    if (message) return;
    const bool note = assign == 0;
    ShowVisible(PageControl(kNoteCaptionId), note);
    ShowVisible(PageControl(kNoteNumberId), note);
    ShowVisible(PageControl(kCcCaptionId), !note);
    ShowVisible(PageControl(kCcNumberId), !note);
    ShowText(PageControl(kMinCaptionId), note ? "Off Velocity" : "Off Value");
    ShowText(PageControl(kMaxCaptionId), note ? "On Velocity" : "On Value");
}

void CQ4470ExtCtrlSwitchLayer::OnValueChange(CVokControl* widget, int value)
{
    if (PageControlId(widget) == kAssignTypeId) SetAssignType(value);
    CQ4470ExtCtrlParamLayerBase::OnValueChange(widget, value);
}

void CQ4470ExtCtrlSwitchLayer::SetAssignType(int32_t value)
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    if (data == nullptr || host == nullptr) return;
    const int32_t group = GroupOfController(host->GetExtCtrl());
    // Choices 0 and 1 must also clear the real-time message, or UpdateFromData would go on showing
    // the message in place of the new assign type.
    if (value < 2) {
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemAssignType), value);
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemRealTime), 0);
    } else {
        // Choice 2 is stored as message 1 and choice 4 as message 3, the reverse of the + 1 in
        // UpdateFromData. The assign type is not written, so it still holds the last Note or CC
        // choice.
        data->SetParameter(MakeParameterAddress(group, extctrl::kItemRealTime), value - 1);
    }
    extctrl::SendParameterChanged(this);
    host->SetModified(true);
}
