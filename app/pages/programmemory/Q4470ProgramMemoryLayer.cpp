#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"

#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/layers/PageControlBuilder.h"
#include "app/layers/PageDrag.h"
#include "app/layers/PageMessages.h"
#include "app/menus/Q4470ProgramMemoryMenu.h"
#include "app/pages/global/Q4470PageServices.h"
#include "app/pages/programmemory/ProgramMemoryControls.h"
#include "app/pages/programmemory/ProgramMemoryDrop.h"
#include "app/pages/programmemory/ProgramMemoryTexts.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470Button.h"
#include "controls/variants/Q4470PopupStaticText.h"
#include "device/data/Q4470AllData.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragData.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace programmemory;

namespace {

using Page = CQ4470ProgramMemoryLayer;

// What a click on each command button runs.
constexpr CQ4470ClickHandlers<Page, kControlCount> kClickHandlers{
    {kLoadButtonId, &Page::LoadMemories},
    {kSaveButtonId, &Page::SaveMemories},
    {kReceiveButtonId, &Page::ReceiveMemories},
    {kTransmitButtonId, &Page::TransmitMemories},
};

constexpr uint32_t kCtrlModifier = 2;
constexpr int kEffectMove = 1;
constexpr int kEffectCopy = 2;
constexpr uint32_t kTransmitQuestion = 30;
constexpr const char* kClipboardKey = "ProgramMemory";

uint32_t MemoryFormat()
{
    const int32_t format = GetYmClipboardType(kClipboardKey);
    return format > 0 ? static_cast<uint32_t>(format) : 0;
}

// The first item of the program-memory format, copied out of the drag, or empty.
std::vector<uint8_t> MemoryBlockOf(const CVokDragData* data)
{
    const uint32_t format = MemoryFormat();
    if (data == nullptr || format == 0) return {};
    for (int i = 0; i < data->GetItemCount(); ++i) {
        if (data->GetItemFormat(i) != format) continue;
        const int32_t size = data->GetItemSize(i);
        std::vector<uint8_t> block(static_cast<size_t>(std::max(size, 0)));
        if (size <= 0 || !data->GetItemData(i, block.data(), size)) return {};
        return block;
    }
    return {};
}

bool OffersMemoryBlock(const CVokDragData* data)
{
    const uint32_t format = MemoryFormat();
    if (data == nullptr || format == 0) return false;
    for (int i = 0; i < data->GetItemCount(); ++i) {
        if (data->GetItemFormat(i) == format) return true;
    }
    return false;
}

// The host's busy flag for the length of a file dialog.
class BusyScope {
public:
    BusyScope()
    {
        if (CQ4470Host* host = GetHost()) host->SetBusy(true);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    ~BusyScope()
    {
        if (CQ4470Host* host = GetHost()) host->SetBusy(false);
    }
};

}  // namespace

CQ4470ProgramMemoryLayer::CQ4470ProgramMemoryLayer()
{
    SetName("CQ4470ProgramMemoryLayer");
}

CQ4470ProgramMemoryLayer::~CQ4470ProgramMemoryLayer() = default;

void CQ4470ProgramMemoryLayer::AppendSkinBitmaps(std::vector<std::string>& names)
{
    names.emplace_back(kBackgroundBitmap);
    ::AppendSkinBitmaps(kControls, names);
}

bool CQ4470ProgramMemoryLayer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackgroundBitmap, this);
}

bool CQ4470ProgramMemoryLayer::OnCreate()
{
    if (!CreateControls()) return false;
    RefreshAll();
    return true;
}

bool CQ4470ProgramMemoryLayer::CreateControls()
{
    if (!BuildPageControls(*this, kControls, &ControlIdCounter())) return false;
    for (int i = 0; i < kMemoryCount; ++i) {
        if (auto* name = dynamic_cast<CYmControlStaticText*>(PageControl(NameTextId(i)))) {
            name->SetVerticalAlignment(CYmControlStaticText::kMiddle, 0);
        }
        if (auto* motion = dynamic_cast<CYmControlStaticText*>(PageControl(MotionTextId(i)))) {
            motion->SetHorizontalAlignment(CYmControlStaticText::kCentre, 0);
            motion->SetVerticalAlignment(CYmControlStaticText::kMiddle, 0);
        }
    }
    return true;
}

void CQ4470ProgramMemoryLayer::RefreshPage(RefreshCause)
{
    RefreshAll();
}

// --- Refreshing -------------------------------------------------------------------------------

void CQ4470ProgramMemoryLayer::RefreshAll()
{
    RefreshSelection();
    RefreshNames();
    RefreshMotionLengths();
}

void CQ4470ProgramMemoryLayer::RefreshSelection()
{
    for (int i = 0; i < kMemoryCount; ++i) {
        if (CYmControl* button = PageControl(MemoryButtonId(i))) {
            button->SetValue(i == m_selected ? 1 : 0, true);
        }
    }
}

void CQ4470ProgramMemoryLayer::RefreshNames()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    const CYmStringTable* strings = GetYmStringTable();
    for (int i = 0; i < kMemoryCount; ++i) {
        CQ4470ProgramMemoryData* memory = document->GetProgramMemory(i);
        auto* text = dynamic_cast<CYmControlStaticText*>(PageControl(NameTextId(i)));
        if (memory == nullptr || text == nullptr) continue;
        ParameterAddress program;
        program.group = CQ4470ProgramMemoryData::kProgramRow;
        text->SetText(FormatMemoryName(memory->GetParameter(program), strings).c_str(), true);
    }
}

void CQ4470ProgramMemoryLayer::RefreshMotionLengths()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    for (int i = 0; i < kMemoryCount; ++i) {
        CQ4470ProgramMemoryData* memory = document->GetProgramMemory(i);
        auto* text = dynamic_cast<CYmControlStaticText*>(PageControl(MotionTextId(i)));
        if (memory == nullptr || text == nullptr) continue;
        text->SetText(FormatMotionLength(memory->GetRecordedLength()).c_str(), true);
    }
}

void CQ4470ProgramMemoryLayer::SelectMemory(int32_t memory)
{
    m_selected = std::clamp(memory, 0, kMemoryCount - 1);
    RefreshSelection();
}

void CQ4470ProgramMemoryLayer::MarkModified()
{
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

int32_t CQ4470ProgramMemoryLayer::MemoryOf(CYmControl* control, int32_t kind) const
{
    if (control == nullptr) return -1;
    const ControlBinding& binding = control->GetBinding();
    if (binding.kind != kind) return -1;
    return std::clamp(binding.value, 0, kMemoryCount - 1);
}

// --- Input ------------------------------------------------------------------------------------

void CQ4470ProgramMemoryLayer::OnButtonClicked(CYmControl* control)
{
    if (control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
    if (binding.kind == kBindCommand) {
        kClickHandlers.Run(*this, PageControlId(control));
        return;
    }
    if (binding.kind != kBindMemory) return;
    auto* button = dynamic_cast<CQ4470Button*>(control);
    if (button != nullptr && button->IsDragging()) {
        button->SetDragging(false);
        return;
    }
    SelectMemory(binding.value);
}

void CQ4470ProgramMemoryLayer::StepProgram(CYmControl*, int32_t memory, int direction)
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* data = document != nullptr ? document->GetProgramMemory(memory) : nullptr;
    if (data == nullptr) return;
    ParameterAddress program;
    program.group = CQ4470ProgramMemoryData::kProgramRow;
    const int32_t current = data->GetParameter(program);
    data->SetParameter(program, ClampProgram(current + (direction >= 1 ? 1 : -1)));
    MarkModified();
    RefreshNames();
}

void CQ4470ProgramMemoryLayer::OnValueChange(CVokControl* widget, int value)
{
    CYmControl* control = ReportingControl(widget);
    const int32_t memory = MemoryOf(control, kBindName);
    if (memory >= 0) StepProgram(control, memory, value);
    CQ4470LayerBase::OnValueChange(widget, value);
}

bool CQ4470ProgramMemoryLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    EndOtherEdits(widget);
    CYmControl* control = ReportingControl(widget);
    if (const int32_t memory = MemoryOf(control, kBindName); memory >= 0) {
        ShowProgramMenu(memory);
        return true;
    }
    if (const int32_t memory = MemoryOf(control, kBindMotion); memory >= 0) {
        SelectMemory(memory);
        return true;
    }
    // A drag whose release never reached its button leaves the flag set: a new press starts
    // afresh, so the click it completes selects the memory.
    if (MemoryOf(control, kBindMemory) >= 0) {
        if (auto* button = dynamic_cast<CQ4470Button*>(control)) button->SetDragging(false);
    }
    return CQ4470LayerBase::OnMouseLDown(widget, x, y, modifiers);
}

// --- Commands ---------------------------------------------------------------------------------

void CQ4470ProgramMemoryLayer::LoadMemories()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    CQ4470ProgramMemoryDataIO io;
    int result = CYmFileIO::kCancelled;
    {
        BusyScope busy;
        result = io.Open(document->GetProgramMemorySet(), GetWindow());
    }
    // A failed load has shown its message and left the memories as they were.
    if (result != CYmFileIO::kDone) return;
    MarkModified();
    RefreshNames();
    RefreshMotionLengths();
}

void CQ4470ProgramMemoryLayer::SaveMemories()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    CQ4470ProgramMemoryDataIO io;
    BusyScope busy;
    io.SaveAs(document->GetProgramMemorySet(), GetWindow());
}

void CQ4470ProgramMemoryLayer::ReceiveMemories()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    if (!document->GetProgramMemorySet()->ReceiveFromDevice()) return;
    MarkModified();
    RefreshNames();
    RefreshMotionLengths();
}

void CQ4470ProgramMemoryLayer::TransmitMemories()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return;
    if (PageWarnsBeforeTransmit() && !AskPageQuestion(kTransmitQuestion)) return;
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    document->GetProgramMemorySet()->TransmitToDevice();
}

void CQ4470ProgramMemoryLayer::ShowProgramMenu(int32_t memory)
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* data = document != nullptr ? document->GetProgramMemory(memory) : nullptr;
    CYmControl* name = PageControl(NameTextId(std::clamp(memory, 0, kMemoryCount - 1)));
    if (data == nullptr || name == nullptr || name->GetWidget() == nullptr) return;
    ParameterAddress program;
    program.group = CQ4470ProgramMemoryData::kProgramRow;
    const int32_t current = data->GetParameter(program);
    CQ4470ProgramMemoryMenu menu;
    menu.SetCurrentProgram(current);
    const CVokRect& rect = name->GetWidget()->GetRect();
    const int chosen = menu.Show(GetRect().left + rect.left, GetRect().top + rect.top, GetWindow());
    if (chosen < 0) return;
    const int32_t next = ClampProgram(chosen);
    if (next == current) return;
    data->SetParameter(program, next);
    MarkModified();
    RefreshNames();
}

// --- Clipboard --------------------------------------------------------------------------------

void CQ4470ProgramMemoryLayer::Copy()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* memory = document != nullptr ? document->GetProgramMemory(m_selected) : nullptr;
    const uint32_t format = MemoryFormat();
    if (memory == nullptr || format == 0) return;
    std::vector<uint8_t> block(memory->GetClipboardSize());
    if (!memory->GetClipboardBlock(block.data(), block.size(), m_selected)) return;
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    clipboard.SetData(format, block.data(), static_cast<uint32_t>(block.size()));
    clipboard.Close();
}

void CQ4470ProgramMemoryLayer::Cut()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* memory = document != nullptr ? document->GetProgramMemory(m_selected) : nullptr;
    if (memory == nullptr) return;
    Copy();
    memory->ResetToDefault(m_selected);
    RefreshAll();
    MarkModified();
}

void CQ4470ProgramMemoryLayer::Paste()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* memory = document != nullptr ? document->GetProgramMemory(m_selected) : nullptr;
    const uint32_t format = MemoryFormat();
    if (memory == nullptr || format == 0) return;
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    const uint32_t size = clipboard.GetDataSize(format);
    std::vector<uint8_t> block(size);
    const bool read = size > 0 && clipboard.GetData(format, block.data(), size);
    clipboard.Close();
    if (!read || !memory->SetClipboardBlock(block.data(), block.size())) return;
    RefreshAll();
    MarkModified();
}

void CQ4470ProgramMemoryLayer::Delete()
{
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* memory = document != nullptr ? document->GetProgramMemory(m_selected) : nullptr;
    if (memory == nullptr) return;
    memory->ResetToDefault(m_selected);
    RefreshAll();
    MarkModified();
}

// --- Drags and drops --------------------------------------------------------------------------

bool CQ4470ProgramMemoryLayer::OnControlDragStart(CYmControl* control, int x, int y)
{
    const int32_t memory = MemoryOf(control, kBindMemory);
    if (memory < 0) return false;
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    CQ4470ProgramMemoryData* data = document != nullptr ? document->GetProgramMemory(memory) : nullptr;
    const uint32_t format = MemoryFormat();
    CVokControl* widget = control->GetWidget();
    if (auto* button = dynamic_cast<CQ4470Button*>(control)) button->SetDragging(true);
    if (data == nullptr || format == 0 || widget == nullptr) return true;
    std::vector<uint8_t> block(data->GetClipboardSize());
    if (!data->GetClipboardBlock(block.data(), block.size(), memory)) return true;
    // The image hangs where the button was grabbed.
    DragItemOutOfControl(*widget, format, block.data(), static_cast<int32_t>(block.size()), -x, -y);
    return true;
}

bool CQ4470ProgramMemoryLayer::AcceptDrag(CVokControl* widget, CVokDragData* data, uint32_t modifiers,
                                          int* effect) const
{
    if (MemoryOf(ReportingControl(widget), kBindMemory) < 0 || !OffersMemoryBlock(data)) return false;
    if (effect != nullptr) *effect = (modifiers & kCtrlModifier) != 0 ? kEffectCopy : kEffectMove;
    return true;
}

bool CQ4470ProgramMemoryLayer::OnDragEnter(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                           int* effect)
{
    return AcceptDrag(widget, data, modifiers, effect);
}

bool CQ4470ProgramMemoryLayer::OnDragOver(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                          int* effect)
{
    return AcceptDrag(widget, data, modifiers, effect);
}

bool CQ4470ProgramMemoryLayer::OnDragLeave(CVokControl*)
{
    return true;
}

bool CQ4470ProgramMemoryLayer::OnDrop(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                      int* effect)
{
    if (!AcceptDrag(widget, data, modifiers, effect)) return false;
    const int32_t target = MemoryOf(ReportingControl(widget), kBindMemory);
    CQ4470AllData* document = FindPageDocument(GetDataSetId());
    if (document == nullptr) return true;
    const std::vector<uint8_t> block = MemoryBlockOf(data);
    const bool ctrl = (modifiers & kCtrlModifier) != 0;
    const MemoryDropAction action = ChooseMemoryDropAction(IsPressed(), ctrl);
    if (effect != nullptr) *effect = action == MemoryDropAction::kCopy ? kEffectCopy : kEffectMove;
    CQ4470ProgramMemorySet& memories = *document->GetProgramMemorySet();
    const bool changed = action == MemoryDropAction::kCopy
                             ? CopyBlockIntoMemory(memories, target, block.data(), block.size())
                             : SwapBlockIntoMemory(memories, target, block.data(), block.size());
    // A refused block (short, foreign, or recording no memory) changes nothing.
    if (!changed) {
        if (effect != nullptr) *effect = 0;
        return true;
    }
    MarkModified();
    m_selected = target;
    RefreshAll();
    return true;
}
