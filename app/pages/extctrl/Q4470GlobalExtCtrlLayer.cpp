/*
 * Presents the controllers as buttons and lets the user select one, move its setup by clipboard or
 * drag, and choose the pad pattern. The selection lives in the host and the setups in the global
 * data block; this layer itself keeps only the marks of buttons being dragged. Setups travel as
 * fixed-size records under one clipboard format, shared by clipboard and drags. Changes end in a
 * parameter-changed message, which brings this layer and the parameter layers up to date, and
 * changes to the data also mark the document modified.
 */
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"

#include "app/host/Q4470Host.h"
#include "app/layers/ControlRefresh.h"
#include "app/layers/PageControlBuilder.h"
#include "app/layers/PageDrag.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "device/data/ExtCtrlEntry.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/application/YmAccessors.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/window/VokControl.h"

#include <array>
#include <span>

namespace {

constexpr const char* kClipboardKey = "ExtCtrlData";
constexpr const char* kFont = "TrebuchetMS12P";
constexpr uint32_t kCtrlHeld = 2;
constexpr int kMoveEffect = 1;
constexpr int kCopyEffect = 2;

// A controller button: its group is its controller's row; the two pad buttons carry fixed captions
// and are not bound.
constexpr PageControlSpec Controller(const char* name, int32_t controller, int32_t x, int32_t y, bool pad = false)
{
    // The controller's index goes into value and its row into group: Hold SW has value 12 and
    // group kFirstControllerRow + 12. Clicks, drags and drops identify the controller by value, so
    // the order of the table is free to differ from the controller order.
    return {.name = name, .kind = PageControlKind::kTextButton, .x = x, .y = y,
            .bitmap = pad ? "ButtonCcNumberPad" : "ButtonCcNumber", .value = controller,
            .bindingKind = CQ4470GlobalExtCtrlLayer::kBindController, .group = extctrl::kFirstControllerRow + controller,
            .item = 1, .bound = !pad, .font = kFont};
}

// In creation order: the 17 controller buttons, then the pad pattern as a popup and as a picture,
// both bound to its row.
constexpr std::array<PageControlSpec, CQ4470GlobalExtCtrlLayer::kButtonCount + 2> kControls{{
    Controller("A.BankA", 0, 108, 296),   Controller("A.BankB", 1, 150, 296),   Controller("A.BankC", 2, 192, 296),
    Controller("A.BankD", 3, 234, 296),   Controller("A.PrgMem1", 4, 101, 79),  Controller("A.PrgMem2", 5, 125, 112),
    Controller("A.PrgMem3", 6, 142, 79),  Controller("A.PrgMem4", 7, 166, 112), Controller("A.PrgMem5", 8, 183, 79),
    Controller("A.PrgMem6", 9, 206, 112), Controller("A.PrgMem7", 10, 224, 79), Controller("A.PrgMem8", 11, 246, 112),
    Controller("A.FxDepth", 14, 55, 116), Controller("A.Slider", 15, 55, 189),  Controller("A.HoldSw", 12, 55, 243),
    Controller("A.PadXY", 16, 262, 163, true),
    Controller("A.PadTouch", 13, 262, 182, true),
    {.name = "P.PadPattern", .kind = PageControlKind::kPopup, .x = 146, .y = 249, .width = 75, .height = 18,
     .bitmap = "ButtonDownSmall", .bindingKind = CQ4470GlobalExtCtrlLayer::kBindPadPattern,
     .group = extctrl::kPadPatternRow, .bound = true, .font = kFont, .text = "ExtPadPattern", .characters = 15,
     .maximum = extctrl::kPadPatternCount - 1},
    {.name = "B.PadPattern", .kind = PageControlKind::kBitmapList, .x = 122, .y = 134,
     .bitmap = "BitmapListPadPattern", .states = extctrl::kPadPatternCount,
     .bindingKind = CQ4470GlobalExtCtrlLayer::kBindPadPattern, .group = extctrl::kPadPatternRow, .bound = true},
}};

// The two pad buttons, whose captions are fixed.
constexpr int kPadAssignId = ControlIdInTable(kControls, "A.PadXY");
constexpr int kPadTouchId = ControlIdInTable(kControls, "A.PadTouch");
// RefreshPadPattern finds the two pad pattern controls through the class's constants, so a table
// change that shifts their ids has to stop the build here.
static_assert(ControlIdInTable(kControls, "P.PadPattern") == CQ4470GlobalExtCtrlLayer::kPadPatternPopupId);
static_assert(ControlIdInTable(kControls, "B.PadPattern") == CQ4470GlobalExtCtrlLayer::kPadPatternPictureId);

uint32_t ClipboardFormat()
{
    // Zero and negative results both become 0, which the callers treat as no format. A plain cast
    // would turn a negative result into a large number that looks usable.
    const int32_t format = GetYmClipboardType(kClipboardKey);
    return format > 0 ? static_cast<uint32_t>(format) : 0;
}

}  // namespace

CQ4470GlobalExtCtrlLayer::CQ4470GlobalExtCtrlLayer()
{
    CYmObject::SetName("CQ4470GlobalExtCtrlLayer");
}

CQ4470GlobalExtCtrlLayer::~CQ4470GlobalExtCtrlLayer() = default;

bool CQ4470GlobalExtCtrlLayer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackground, this);
}

CQ4470GlobalData* CQ4470GlobalExtCtrlLayer::GlobalData() const
{
    return extctrl::GlobalDataOf(GetDataSetId());
}

bool CQ4470GlobalExtCtrlLayer::OnCreate()
{
    // Both builds take ids from the same counter, so the numbering runs on from the buttons to the
    // pad pattern controls, as the table lookups expect.
    if (!BuildPageControls(*this, std::span(kControls).first(kButtonCount), &ControlIdCounter())) return false;
    // These two captions are set once here, because RefreshControllerButtons writes text only to
    // bound buttons.
    if (CYmControl* pad = PageControl(kPadAssignId)) pad->GetWidget()->SetText("Pad Assign", true);
    if (CYmControl* touch = PageControl(kPadTouchId)) touch->GetWidget()->SetText("Pad Touch", true);
    if (!BuildPageControls(*this, std::span(kControls).subspan(kButtonCount), &ControlIdCounter())) return false;
    RefreshControllerButtons();
    RefreshPadPattern();
    return true;
}

void CQ4470GlobalExtCtrlLayer::RefreshPage(RefreshCause)
{
    RefreshControllerButtons();
    RefreshPadPattern();
}

bool CQ4470GlobalExtCtrlLayer::OnYmMessage(CYmMessageManager* manager, HostMessage message,
                                           CYmMessageManagerListener* sender)
{
    if (message.type == CQ4470Host::kGlobalDataLoaded || message.type == CQ4470Host::kGlobalParameterChanged) {
        RefreshPage(RefreshCause::kDataReplaced);
    }
    return CQ4470LayerBase::OnYmMessage(manager, message, sender);
}

// --- Refreshes --------------------------------------------------------------------------------

void CQ4470GlobalExtCtrlLayer::RefreshControllerButtons()
{
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    if (data == nullptr) return;
    // Without a host the selection is -1, which matches no button, so every controller button
    // shows as not selected.
    const int32_t selected = host != nullptr ? host->GetExtCtrl() : -1;
    for (CYmControl* control : GetYmControls()) {
        const ControlBinding& binding = control->GetBinding();
        if (binding.kind != kBindController) continue;
        if (binding.bound) {
            ShowText(control, extctrl::ControllerCaption(*data, binding.value));
        }
        // The pad buttons skip the caption but not this step, so they show the selection like the
        // others.
        ShowValue(control, binding.value == selected ? 1 : 0);
    }
}

void CQ4470GlobalExtCtrlLayer::RefreshPadPattern()
{
    CQ4470GlobalData* data = GlobalData();
    if (data == nullptr) return;
    const int32_t pattern = data->GetParameter(MakeParameterAddress(extctrl::kPadPatternRow, ControlBinding::kNone));
    // The popup and the picture show the same stored value, so a choice made in one of them also
    // appears in the other.
    for (const int id : {kPadPatternPopupId, kPadPatternPictureId}) {
        if (CYmControl* control = PageControl(id)) ShowValue(control, pattern);
    }
}

// --- Selection and the pad pattern ------------------------------------------------------------

void CQ4470GlobalExtCtrlLayer::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ReportingControl(widget);
    // Pad pattern edits end here and do not reach the base class, unlike the reports of other
    // controls.
    if (control != nullptr && control->GetBinding().kind == kBindPadPattern) {
        SetPadPattern(value);
        return;
    }
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470GlobalExtCtrlLayer::OnButtonClicked(CYmControl* control)
{
    if (control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
    if (binding.kind != kBindController) return;
    const int id = PageControlId(control->GetWidget());
    // The mark is used up by this one click: the release that ends a drag selects nothing, and the
    // following click on the same button selects as usual.
    if (IsDragging(id)) {
        // The release that ended a drag from this button.
        m_dragging.reset(static_cast<size_t>(id));
        return;
    }
    SelectController(binding.value);
}

bool CQ4470GlobalExtCtrlLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    // A drag whose release never reached its button leaves the mark; the next press ends it, so
    // that press's click selects.
    const int id = PageControlId(widget);
    if (id >= 0 && id < kButtonCount) m_dragging.reset(static_cast<size_t>(id));
    return CQ4470LayerBase::OnMouseLDown(widget, x, y, modifiers);
}

bool CQ4470GlobalExtCtrlLayer::IsDragging(int32_t controlId) const
{
    // The marks are indexed by control id, not by controller: FX Depth is controller 14 but stands
    // at position 12 in the table. The range check keeps test() from throwing for ids that are not
    // controller buttons.
    return controlId >= 0 && controlId < kButtonCount && m_dragging.test(static_cast<size_t>(controlId));
}

void CQ4470GlobalExtCtrlLayer::SelectController(int32_t index)
{
    // The selection changes before the message goes out, because the layers that refresh on it
    // read the selected controller from the host. No data changes, so the document is not marked
    // modified.
    if (CQ4470Host* host = GetHost()) host->SelectExtCtrl(index);
    extctrl::SendParameterChanged(this);
}

void CQ4470GlobalExtCtrlLayer::SetPadPattern(int32_t pattern)
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    if (data == nullptr) return;
    data->SetParameter(MakeParameterAddress(extctrl::kPadPatternRow, ControlBinding::kNone), pattern);
    CQ4470Host* host = GetHost();
    // Choosing a pattern also selects the pad controller. This comes after the value is stored and
    // before the message, so a refresh finds both the new pattern and the new selection.
    if (host != nullptr) host->SelectExtCtrl(CQ4470GlobalData::kPadController);
    extctrl::SendParameterChanged(this);
    if (host != nullptr) host->SetModified(true);
}

void CQ4470GlobalExtCtrlLayer::AfterEntryChanged()
{
    // Shared ending of cut, paste, delete and drops. Call it only after the data block has really
    // changed, since it marks the document modified without checking.
    RefreshControllerButtons();
    RefreshPadPattern();
    extctrl::SendParameterChanged(this);
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

// --- Clipboard --------------------------------------------------------------------------------

bool CQ4470GlobalExtCtrlLayer::CopyController(int32_t index)
{
    CQ4470GlobalData* data = GlobalData();
    const uint32_t format = ClipboardFormat();
    ExtCtrlEntry entry;
    // The record is complete before the clipboard is opened, so none of these failures can leave
    // the clipboard open.
    if (data == nullptr || format == 0 || !data->GetExtCtrlEntry(&entry, index)) return false;
    std::array<uint8_t, ExtCtrlEntry::kRecordSize> record{};
    entry.ToRecord(record.data());
    CVokClipboard clipboard;
    if (!clipboard.Open()) return false;
    const bool placed = clipboard.SetData(format, record.data(), static_cast<uint32_t>(record.size()));
    clipboard.Close();
    // The result tells Cut whether the setup was placed; Copy ignores it.
    return placed;
}

void CQ4470GlobalExtCtrlLayer::Copy()
{
    if (CQ4470Host* host = GetHost()) CopyController(host->GetExtCtrl());
}

void CQ4470GlobalExtCtrlLayer::Cut()
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    if (data == nullptr || host == nullptr) return;
    const int32_t index = host->GetExtCtrl();
    // Only a setup that reached the clipboard is cleared: the pad copies nothing.
    if (!CopyController(index)) return;
    data->ResetExtCtrlEntry(index);
    AfterEntryChanged();
}

void CQ4470GlobalExtCtrlLayer::Paste()
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    const uint32_t format = ClipboardFormat();
    if (data == nullptr || host == nullptr || format == 0) return;
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    // Whatever another program put there under our name: exactly one record, or nothing.
    const uint32_t size = clipboard.GetDataSize(format);
    std::array<uint8_t, ExtCtrlEntry::kRecordSize> record{};
    ExtCtrlEntry entry;
    // The size is compared first because GetData fills a buffer of exactly kRecordSize bytes.
    // FromRecord then has the last word on whether the bytes form an entry.
    const bool read = size == record.size() && clipboard.GetData(format, record.data(), size) &&
                      ExtCtrlEntry::FromRecord(record.data(), size, entry);
    clipboard.Close();
    // The setup goes to the controller selected now, whatever index the record carries. If the
    // data block refuses the entry, nothing is refreshed and the document is not marked.
    if (read && data->SetExtCtrlEntry(host->GetExtCtrl(), &entry)) AfterEntryChanged();
}

void CQ4470GlobalExtCtrlLayer::Delete()
{
    StopEditing();
    CQ4470GlobalData* data = GlobalData();
    CQ4470Host* host = GetHost();
    if (data == nullptr || host == nullptr) return;
    // Unlike Cut, this needs no clipboard format and leaves the clipboard as it was.
    data->ResetExtCtrlEntry(host->GetExtCtrl());
    AfterEntryChanged();
}

// --- Drags ------------------------------------------------------------------------------------

bool CQ4470GlobalExtCtrlLayer::OnControlDragStart(CYmControl* control, int x, int y)
{
    if (control == nullptr) return false;
    const ControlBinding& binding = control->GetBinding();
    if (binding.kind != kBindController) return false;
    const int32_t type = CQ4470GlobalData::GetExtCtrlType(binding.value);
    // Only switch and continuous controllers can be dragged, the same two types that DropEffect
    // accepts as targets.
    if (type != CQ4470GlobalData::kSwitch && type != CQ4470GlobalData::kContinuous) return false;
    BeginControllerDrag(control, binding.value, x, y);
    return true;
}

void CQ4470GlobalExtCtrlLayer::BeginControllerDrag(CYmControl* control, int32_t index, int x, int y)
{
    const int id = PageControlId(control->GetWidget());
    // The mark is set before the drag starts, so that the click from the closing release finds it
    // in OnButtonClicked. It stays set even if the checks below end the method without a drag.
    if (id >= 0 && id < kButtonCount) m_dragging.set(static_cast<size_t>(id));
    CQ4470GlobalData* data = GlobalData();
    const uint32_t format = ClipboardFormat();
    ExtCtrlEntry entry;
    if (data == nullptr || format == 0 || !data->GetExtCtrlEntry(&entry, index)) return;
    std::array<uint8_t, ExtCtrlEntry::kRecordSize> record{};
    entry.ToRecord(record.data());
    // The record is a snapshot taken at the start of the drag; the drop works from these bytes and
    // does not read the source controller again for them.
    DragItemOutOfControl(*control->GetWidget(), format, record.data(), static_cast<int32_t>(record.size()), -x, -y);
}

bool CQ4470GlobalExtCtrlLayer::DraggedRecord(const CVokDragData* data, ExtCtrlEntry& entry)
{
    const uint32_t format = ClipboardFormat();
    if (data == nullptr || format == 0) return false;
    for (int i = 0; i < data->GetItemCount(); ++i) {
        if (data->GetItemFormat(i) != format) continue;
        const int32_t size = data->GetItemSize(i);
        std::array<uint8_t, ExtCtrlEntry::kRecordSize> record{};
        // The first item in our format decides. If its size is wrong the search ends, even if a
        // later item would fit, and the fixed buffer is never offered to a larger item.
        if (size != static_cast<int32_t>(record.size())) return false;
        return data->GetItemData(i, record.data(), size) &&
               ExtCtrlEntry::FromRecord(record.data(), static_cast<size_t>(size), entry);
    }
    return false;
}

int32_t CQ4470GlobalExtCtrlLayer::DraggedType(const CVokDragData* data)
{
    ExtCtrlEntry entry;
    // The kind comes from the record itself, so it is known without looking up the source
    // controller; -1 means that no readable record was found.
    return DraggedRecord(data, entry) ? entry.kind : -1;
}

CYmControl* CQ4470GlobalExtCtrlLayer::ControllerButtonOf(CVokControl* widget) const
{
    CYmControl* control = ReportingControl(widget);
    return control != nullptr && control->GetBinding().kind == kBindController ? control : nullptr;
}

bool CQ4470GlobalExtCtrlLayer::AcceptsDrop(CVokControl* widget, const CVokDragData* data) const
{
    const uint32_t format = ClipboardFormat();
    if (ControllerButtonOf(widget) == nullptr || data == nullptr || format == 0) return false;
    for (int i = 0; i < data->GetItemCount(); ++i) {
        // Only the format is checked here. The contents are read later by DraggedType, once the
        // target has proved to be of a suitable type.
        if (data->GetItemFormat(i) == format) return true;
    }
    return false;
}

int CQ4470GlobalExtCtrlLayer::DropEffect(CVokControl* widget, const CVokDragData* data, uint32_t modifiers) const
{
    if (!AcceptsDrop(widget, data)) return 0;
    // AcceptsDrop has already found a controller button under the widget, so the pointer is not
    // null here.
    const int32_t type = CQ4470GlobalData::GetExtCtrlType(ControllerButtonOf(widget)->GetBinding().value);
    if (type != CQ4470GlobalData::kSwitch && type != CQ4470GlobalData::kContinuous) return 0;
    // Both ends must be of the same type: a switch dropped on the slider gives 0, which refuses
    // the drop, while a switch dropped on another switch goes on to copy or move.
    if (type != DraggedType(data)) return 0;
    return (modifiers & kCtrlHeld) != 0 ? kCopyEffect : kMoveEffect;
}

bool CQ4470GlobalExtCtrlLayer::OnDragEnter(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                           int* effect)
{
    const int chosen = DropEffect(widget, data, modifiers);
    // Refusal leaves the caller's effect untouched; it is written only when the drag is accepted.
    if (chosen == 0) return false;
    if (effect != nullptr) *effect = chosen;
    return true;
}

bool CQ4470GlobalExtCtrlLayer::OnDragOver(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers,
                                          int* effect)
{
    return OnDragEnter(widget, data, x, y, modifiers, effect);
}

bool CQ4470GlobalExtCtrlLayer::OnDrop(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                      int* effect)
{
    // The checks are made again at the drop, so the code below can rely on a controller button as
    // target and a readable record of the same type.
    if (DropEffect(widget, data, modifiers) == 0) return false;
    const int32_t target = ControllerButtonOf(widget)->GetBinding().value;
    // A swap writes back to the source controller, so it is done only when a button of this layer
    // is pressed and Ctrl is not held. Otherwise the target takes the setup and the source stays
    // as it is.
    const bool copy = GetPressedIndex() < 0 || (modifiers & kCtrlHeld) != 0;
    if (copy) {
        CopyDroppedController(target, data);
    } else {
        SwapDroppedController(target, data);
    }
    // The effect reported is the action chosen here, which can be a copy without Ctrl when no
    // button of this layer is pressed.
    if (effect != nullptr) *effect = copy ? kCopyEffect : kMoveEffect;
    return true;
}

bool CQ4470GlobalExtCtrlLayer::CopyDroppedController(int32_t target, const CVokDragData* data)
{
    CQ4470GlobalData* global = GlobalData();
    ExtCtrlEntry entry;
    if (global == nullptr || !DraggedRecord(data, entry)) return false;
    // Only the target is written and the record's own index is not used. A refused entry leaves
    // the selection and the display unchanged.
    if (!global->SetExtCtrlEntry(target, &entry)) return false;
    if (CQ4470Host* host = GetHost()) host->SelectExtCtrl(target);
    AfterEntryChanged();
    return true;
}

bool CQ4470GlobalExtCtrlLayer::SwapDroppedController(int32_t target, const CVokDragData* data)
{
    CQ4470GlobalData* global = GlobalData();
    ExtCtrlEntry entry;
    if (global == nullptr || !DraggedRecord(data, entry)) return false;
    // The index in the record names the controller the drag came from, and it receives the
    // target's old setup.
    const int32_t source = entry.index;
    ExtCtrlEntry old;
    // The target's setup must be read before anything is written. Dragging controller 4 onto 6
    // reads 6 into old, writes old to 4, writes the dragged record to 6 and selects 6. Overwriting
    // 4 loses nothing, because its setup is already held in entry.
    if (!global->GetExtCtrlEntry(&old, target)) return false;
    if (!global->SetExtCtrlEntry(source, &old)) return false;
    if (!global->SetExtCtrlEntry(target, &entry)) return false;
    if (CQ4470Host* host = GetHost()) host->SelectExtCtrl(target);
    AfterEntryChanged();
    return true;
}
