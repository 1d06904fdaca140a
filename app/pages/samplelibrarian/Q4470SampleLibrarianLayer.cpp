#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"

#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/layers/PageControlBuilder.h"
#include "app/layers/PageMessages.h"
#include "app/pages/samplelibrarian/PreviewLevel.h"
#include "app/pages/samplelibrarian/SampleBankDrop.h"
#include "app/pages/samplelibrarian/SampleEdits.h"
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "app/pages/samplelibrarian/SampleRefresh.h"
#include "app/pages/samplelibrarian/SampleTempoText.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/preview/Q4470AudioEngine.h"
#include "controls/variants/Q4470ControlWaveGraph.h"
#include "controls/variants/Q4470EditText.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470SampleData.h"
#include "device/fileio/Q4470ExternalSampleImporter.h"
#include "device/fileio/Q4470SampleExporter.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "framework/managers/YmResourceManager.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "framework/menus/YmPopupMenu.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/window/VokMouse.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace samplelibrarian;

namespace {

using Page = CQ4470SampleLibrarianLayer;

// What a click on each command button runs (the other buttons act by their binding kind).
constexpr CQ4470ClickHandlers<Page, kControlCount> kClickHandlers{
    {kImportButtonId, &Page::ImportSample},     {kExportButtonId, &Page::ShowExportMenu},
    {kReceiveButtonId, &Page::ReceiveSample},   {kTransmitButtonId, &Page::TransmitSample},
    {kPreviewButtonId, &Page::TogglePreview},
};

}  // namespace

CQ4470SampleLibrarianLayer::CQ4470SampleLibrarianLayer()
{
    CYmObject::SetName(kObjectName);
}

CQ4470SampleLibrarianLayer::~CQ4470SampleLibrarianLayer()
{
    LeaveHost();
}

void CQ4470SampleLibrarianLayer::AppendSkinBitmaps(std::vector<std::string>& names)
{
    names.emplace_back(kBackgroundBitmap);
    ::AppendSkinBitmaps(kControls, names);
}

bool CQ4470SampleLibrarianLayer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackgroundBitmap, this);
}

// --- Document ---------------------------------------------------------------------------------

CQ4470AllData* CQ4470SampleLibrarianLayer::GetDocument() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetDocument() : nullptr;
}

int32_t CQ4470SampleLibrarianLayer::GetBank() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetSampleBank() : 0;
}

CQ4470SampleData* CQ4470SampleLibrarianLayer::GetSample() const
{
    CQ4470AllData* document = GetDocument();
    return document != nullptr ? document->GetSampleData(GetBank()) : nullptr;
}

bool CQ4470SampleLibrarianLayer::IsHostBusy() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr && host->IsBusy();
}

bool CQ4470SampleLibrarianLayer::MayRewriteBank() const
{
    return !IsHostBusy();
}

void CQ4470SampleLibrarianLayer::MarkModified()
{
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
}

void CQ4470SampleLibrarianLayer::UpdateTapSize()
{
    if (CQ4470SampleData* sample = GetSample()) {
        m_tapTempo.SetSize(sample->GetBeats());
    }
}

void CQ4470SampleLibrarianLayer::UpdatePreview()
{
    CQ4470SampleData* sample = GetSample();
    CQ4470AudioEngine* engine = GetAudioEngine();
    if (sample != nullptr && engine != nullptr) engine->SetSampleData(sample);
}

void CQ4470SampleLibrarianLayer::UpdatePreviewParameters()
{
    CQ4470SampleData* sample = GetSample();
    CQ4470AudioEngine* engine = GetAudioEngine();
    if (sample != nullptr && engine != nullptr) engine->SetSampleParameters(sample);
}

// --- Building ---------------------------------------------------------------------------------

bool CQ4470SampleLibrarianLayer::OnCreate()
{
    // As the page always has: whatever could be made is shown.
    BuildPageControls(*this, kControls, &ControlIdCounter());
    if (auto* wave = dynamic_cast<CQ4470ControlWaveGraph*>(PageControl(kWaveGraphId))) {
        wave->SetColumnBitmap(GetYmBitmap(kWaveColumnBitmap), false);
    }
    if (CQ4470AudioEngine* engine = GetAudioEngine()) engine->Start();
    RefreshPage(RefreshCause::kShown);
    return true;
}

// --- Refreshes --------------------------------------------------------------------------------

void CQ4470SampleLibrarianLayer::RefreshBankButtons()
{
    ShowBankButtons(PageControls(), GetBank());
}

void CQ4470SampleLibrarianLayer::RefreshPlayMode()
{
    if (const CQ4470SampleData* sample = GetSample()) ShowPlayMode(PageControls(), *sample);
}

void CQ4470SampleLibrarianLayer::RefreshTempo()
{
    if (const CQ4470SampleData* sample = GetSample()) ShowTempo(PageControls(), *sample);
}

void CQ4470SampleLibrarianLayer::RefreshWaveGraph()
{
    if (const CQ4470SampleData* sample = GetSample()) ShowWaveGraph(PageControls(), *sample);
}

void CQ4470SampleLibrarianLayer::RefreshSlices()
{
    if (const CQ4470SampleData* sample = GetSample()) ShowSlices(PageControls(), *sample);
}

void CQ4470SampleLibrarianLayer::RefreshPreviewButton()
{
    CQ4470AudioEngine* engine = GetAudioEngine();
    ShowPreviewButton(PageControls(), engine != nullptr && engine->IsPlaying());
}

void CQ4470SampleLibrarianLayer::RefreshPage(RefreshCause cause)
{
    RefreshBankButtons();
    RefreshPlayMode();
    RefreshTempo();
    RefreshWaveGraph();
    RefreshPreviewButton();
    RefreshSlices();
    if (cause == RefreshCause::kDataReplaced) UpdatePreview();
}

void CQ4470SampleLibrarianLayer::RefreshAll(bool bankButtons)
{
    if (bankButtons) RefreshBankButtons();
    RefreshPlayMode();
    RefreshTempo();
    RefreshWaveGraph();
    RefreshSlices();
}

void CQ4470SampleLibrarianLayer::StopPreview()
{
    if (CQ4470AudioEngine* engine = GetAudioEngine()) engine->Stop();
    RefreshPreviewButton();
}

// --- Ticks ------------------------------------------------------------------------------------

void CQ4470SampleLibrarianLayer::Tick(uint32_t elapsedMilliseconds)
{
    UpdateMeters();
    // The preview plays only once its output has opened, which the worker does meanwhile.
    RefreshPreviewButton();
    RepeatTempoArrows(elapsedMilliseconds);
    CQ4470LayerBase::Tick(elapsedMilliseconds);
}

void CQ4470SampleLibrarianLayer::UpdateMeters()
{
    CQ4470AudioEngine* engine = GetAudioEngine();
    CQ4470SampleData* sample = GetSample();
    if (engine == nullptr || sample == nullptr) return;
    const int32_t full = sample->GetFullScale();
    const int meters[2] = {kLeftMeterId, kRightMeterId};
    for (int32_t channel = 0; channel < 2; ++channel) {
        const float level = PeakToDecibels(engine->GetPeakLevel(channel), full);
        CYmControl* meter = PageControl(meters[channel]);
        if (meter != nullptr && meter->GetWidget() != nullptr) meter->GetWidget()->SetFloatValue(level, true);
    }
}

void CQ4470SampleLibrarianLayer::RepeatTempoArrows(uint32_t elapsedMilliseconds)
{
    auto held = [this](int id) {
        CYmControl* control = PageControl(id);
        auto* button = control != nullptr ? dynamic_cast<CVokCtrlButton*>(control->GetWidget()) : nullptr;
        return button != nullptr && button->IsPressed();
    };
    auto captured = [this](int id) {
        CYmControl* control = PageControl(id);
        CVokMouse* mouse = VokGetMouse();
        if (control == nullptr || mouse == nullptr || mouse->GetCaptureHolder() == nullptr) return false;
        return mouse->GetCaptureHolder() == static_cast<CVokMouseListener*>(control->GetWidget());
    };
    const bool up = held(kTempoUpButtonId);
    const bool down = !up && held(kTempoDownButtonId);
    const bool capture = captured(kTempoUpButtonId) || captured(kTempoDownButtonId);
    switch (m_tempoRepeat.Tick(elapsedMilliseconds, up, down, capture)) {
    case CQ4470TempoAutoRepeat::Step::kIncrement: IncrementTempo(); break;
    case CQ4470TempoAutoRepeat::Step::kDecrement: DecrementTempo(); break;
    case CQ4470TempoAutoRepeat::Step::kNone: break;
    }
}

// --- Input ------------------------------------------------------------------------------------

int32_t CQ4470SampleLibrarianLayer::BankOfButton(const CYmControl* control)
{
    if (control == nullptr || control->GetBinding().kind != kBindBank || control->GetControlType() != 1) return -1;
    const int32_t bank = control->GetBinding().value;
    return bank >= 0 && bank < 4 ? bank : -1;
}

void CQ4470SampleLibrarianLayer::OnButtonClicked(CYmControl* control)
{
    if (control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
    switch (binding.kind) {
    case kBindBank:
        if (BankOfButton(control) >= 0) SelectBank(control, binding.value);
        return;
    case kBindPlayMode: SetPlayMode(binding.value); return;
    case kBindSlice: ToggleSlice(binding.value); return;
    case kBindBeats: SelectBeats(binding.value); return;
    default: kClickHandlers.Run(*this, PageControlId(control)); return;
    }
}

void CQ4470SampleLibrarianLayer::OnValueChange(CVokControl* widget, int value)
{
    switch (PageControlId(widget)) {
    case kTempoFieldId: SetTempoValue(value); break;
    case kResetTriggerId: SetResetTrigger(value != 0); break;
    case kGateTriggerId: SetGateTrigger(value != 0); break;
    default: break;
    }
    CQ4470LayerBase::OnValueChange(widget, value);
}

void CQ4470SampleLibrarianLayer::OnTextEnter(CVokControl* widget, const char* text)
{
    if (PageControlId(widget) == kTempoFieldId) EnterTempoText(text);
}

bool CQ4470SampleLibrarianLayer::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    EndOtherEdits(widget);
    CYmControl* control = ReportingControl(widget);
    const int id = PageControlId(control);
    if (id == kTapButtonId) {
        TapTempo();
    } else {
        m_tapTempo.Clear();
        if (id == kExportButtonId) {
            ShowExportMenu();
            return true;
        }
        if (id == kTempoFieldId && !control->IsEditing()) {
            if (auto* field = dynamic_cast<CVokCtrlCharEditText*>(widget)) {
                field->BeginEdit(field->GetText());
                field->SelectAll();
                return true;
            }
        }
        if (id == kTempoUpButtonId) IncrementTempo();
        if (id == kTempoDownButtonId) DecrementTempo();
        // A drag whose release never reached its button leaves the flag set: a new press
        // starts afresh, so the click it completes selects the bank.
        if (BankOfButton(control) >= 0) CQ4470SampleBankDrop::SetButtonDragging(control, false);
    }
    return CQ4470LayerBase::OnMouseLDown(widget, x, y, modifiers);
}

bool CQ4470SampleLibrarianLayer::OnMouseRDown(CVokControl* widget, int x, int y, uint32_t)
{
    if (PageControlId(widget) == kWaveGraphId) ShowWaveMenu(x, y);
    return false;
}

// --- Messages and host notifications -----------------------------------------------------------

bool CQ4470SampleLibrarianLayer::OnYmMessage(CYmMessageManager* manager, HostMessage message,
                                             CYmMessageManagerListener* sender)
{
    switch (message.type) {
    case CQ4470Host::kSampleDataReplaced: RefreshPage(RefreshCause::kDataReplaced); break;
    case CQ4470Host::kFileDropped:
        if (message.arg1 == 1) ImportDroppedFile(message.arg2);
        break;
    case CQ4470Host::kTransferStarting: StopPreview(); break;
    default: break;
    }
    return CQ4470LayerBase::OnYmMessage(manager, message, sender);
}

void CQ4470SampleLibrarianLayer::OnPageChanged(int32_t)
{
    StopPreview();
}

void CQ4470SampleLibrarianLayer::OnPreviewFinished()
{
    StopPreview();
}

void CQ4470SampleLibrarianLayer::OnPreviewLooped()
{
    m_tapTempo.Clear();
}

// --- Commands ---------------------------------------------------------------------------------

void CQ4470SampleLibrarianLayer::SelectBank(CYmControl* button, int32_t bank)
{
    if (CQ4470SampleBankDrop::IsButtonDragging(button)) {
        CQ4470SampleBankDrop::SetButtonDragging(button, false);
    } else if (CQ4470Host* host = GetHost()) {
        host->SetSampleBank(std::clamp(bank, 0, 3));
    }
    RefreshAll();
    UpdateTapSize();
    UpdatePreview();
}

void CQ4470SampleLibrarianLayer::SetPlayMode(int32_t mode)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    sample->SetTempoMode(mode);
    MarkModified();
    UpdatePreviewParameters();
    RefreshAll(false);
}

void CQ4470SampleLibrarianLayer::SelectBeats(int32_t index)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr || !samplelibrarian::SelectBeats(*sample, index)) return;
    UpdateTapSize();
    MarkModified();
    UpdatePreviewParameters();
    RefreshTempo();
    RefreshWaveGraph();
}

void CQ4470SampleLibrarianLayer::ToggleSlice(int32_t slice)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    const bool changed = samplelibrarian::ToggleSlice(*sample, slice);
    // A refused switch-off still sets the button back on.
    RefreshSlices();
    if (!changed) return;
    UpdatePreviewParameters();
    MarkModified();
}

void CQ4470SampleLibrarianLayer::SetResetTrigger(bool on)
{
    SetTriggerFlag(&CQ4470SampleData::SetFlagA, on);
}

void CQ4470SampleLibrarianLayer::SetGateTrigger(bool on)
{
    SetTriggerFlag(&CQ4470SampleData::SetFlagB, on);
}

void CQ4470SampleLibrarianLayer::SetTriggerFlag(void (CQ4470SampleData::*setFlag)(uint8_t), bool on)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    StopEditing();
    (sample->*setFlag)(on ? 1 : 0);
    MarkModified();
    RefreshPlayMode();
}

void CQ4470SampleLibrarianLayer::AfterTempoChange()
{
    MarkModified();
    UpdatePreviewParameters();
    RefreshTempo();
    RefreshWaveGraph();
}

void CQ4470SampleLibrarianLayer::EnterTempoText(const char* text)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    if (samplelibrarian::EnterTempoText(*sample, text)) {
        AfterTempoChange();
    } else {
        RefreshTempo();  // the field shows the tempo again, not the refused text
    }
}

void CQ4470SampleLibrarianLayer::SetTempoValue(int value)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    StopEditing();
    sample->SetTempo(value);
    AfterTempoChange();
}

void CQ4470SampleLibrarianLayer::IncrementTempo()
{
    StepTempoBy(1.0);
}

void CQ4470SampleLibrarianLayer::DecrementTempo()
{
    StepTempoBy(-1.0);
}

void CQ4470SampleLibrarianLayer::StepTempoBy(double delta)
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    StopEditing();
    StepTempo(*sample, delta);
    AfterTempoChange();
}

void CQ4470SampleLibrarianLayer::TapTempo()
{
    CQ4470SampleData* sample = GetSample();
    if (!m_tapTempo.Tap() || sample == nullptr) return;
    sample->SetTempo(m_tapTempo.GetBpm());
    AfterTempoChange();
}

void CQ4470SampleLibrarianLayer::TogglePreview()
{
    CQ4470AudioEngine* engine = GetAudioEngine();
    if (engine != nullptr) {
        if (engine->IsPlaying()) {
            engine->Stop();
        } else {
            UpdatePreview();
            engine->Play();
        }
    }
    RefreshPreviewButton();
}

void CQ4470SampleLibrarianLayer::AfterSampleReplaced()
{
    RefreshAll(false);
    UpdatePreview();
    MarkModified();
}

void CQ4470SampleLibrarianLayer::ImportSample()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470Host* host = GetHost();
    CQ4470SampleData* sample = GetSample();
    if (host == nullptr || sample == nullptr) return;
    host->SetBusy(true);
    CQ4470ExternalSampleImporter importer(host->HasCompressedAudio());
    if (importer.Open(sample, GetWindow()) == 2) {
        MarkModified();
        AfterSampleLoaded();
    }
    host->SetBusy(false);
}

int CQ4470SampleLibrarianLayer::TrackPopup(const char* listKey, int count, int x, int y)
{
    CYmStringTable* strings = GetYmStringTable();
    CYmPopupMenu menu;
    if (strings == nullptr || !menu.Create()) return -1;
    for (int i = 0; i < count; ++i) {
        const char* text = strings->GetString(listKey, i);
        if (text == nullptr) break;
        menu.AppendItem(i, text, 0);
    }
    return menu.Track(x, y, GetWindow());
}

void CQ4470SampleLibrarianLayer::ShowExportMenu()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470Host* host = GetHost();
    CQ4470SampleData* sample = GetSample();
    CYmControl* button = PageControl(kExportButtonId);
    if (host == nullptr || sample == nullptr || button == nullptr || button->GetWidget() == nullptr) return;
    const CVokRect& rect = button->GetWidget()->GetRect();
    const int chosen = TrackPopup(kExportMenuKey, 3, GetRect().left + rect.left, GetRect().top + rect.top);
    if (chosen < 0 || chosen > 2) return;
    host->SetBusy(true);
    std::unique_ptr<CQ4470SampleExporter> exporter;
    switch (chosen) {
    case 0: exporter = std::make_unique<CQ4470ZT5SampleExporter>(); break;
    case 1: exporter = std::make_unique<CQ4470WaveExporter>(); break;
    default: exporter = std::make_unique<CQ4470AiffExporter>(); break;
    }
    exporter->Export(sample, GetWindow());
    host->SetBusy(false);
}

void CQ4470SampleLibrarianLayer::ReceiveSample()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    StopPreview();
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    if (sample->ReceiveFromDevice(GetBank())) MarkModified();
    AfterSampleLoaded();
}

void CQ4470SampleLibrarianLayer::AfterSampleLoaded()
{
    UpdateTapSize();
    UpdatePreview();
    RefreshAll(false);
}

void CQ4470SampleLibrarianLayer::TransmitSample()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470Host* host = GetHost();
    CQ4470SampleData* sample = GetSample();
    if (host == nullptr || sample == nullptr) return;
    CQ4470PreferencesData* preferences = host->GetPreferences();
    if (preferences != nullptr && preferences->GetWarnBeforeTransmit()) {
        CQ4470MessageBox box;
        if (box.Show(kOverwriteSampleQuestion, CQ4470MessageBox::kStylePrompt, host->GetMainWindow()) != 2) return;
    }
    StopPreview();
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    // The transfer may have converted the bank to 48 kHz.
    if (sample->TransmitToDevice(GetBank())) UpdatePreview();
}

void CQ4470SampleLibrarianLayer::ShowWaveMenu(int x, int y)
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CYmControl* wave = PageControl(kWaveGraphId);
    if (wave == nullptr || wave->GetWidget() == nullptr) return;
    const CVokRect& rect = wave->GetWidget()->GetRect();
    if (TrackPopup(kWaveMenuKey, 1, GetRect().left + rect.left + x, GetRect().top + rect.top + y) == 0) {
        NormalizeSample();
    }
}

void CQ4470SampleLibrarianLayer::NormalizeSample()
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr) return;
    sample->Normalize();
    MarkModified();
    UpdatePreview();
    RefreshWaveGraph();
}

// --- Clipboard --------------------------------------------------------------------------------

void CQ4470SampleLibrarianLayer::Copy()
{
    CQ4470SampleData* sample = GetSample();
    const uint32_t format = CQ4470SampleBankDrop::SampleBlockFormat();
    if (sample == nullptr || format == 0) return;
    std::vector<uint8_t> block(sample->GetClipboardSize());
    if (!sample->GetClipboardBlock(block.data(), block.size(), GetBank())) return;
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    clipboard.SetData(format, block.data(), static_cast<uint32_t>(block.size()));
    clipboard.Close();
}

void CQ4470SampleLibrarianLayer::Cut()
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr || !MayRewriteBank()) return;
    Copy();
    sample->Reset();
    AfterSampleReplaced();
}

void CQ4470SampleLibrarianLayer::Paste()
{
    CQ4470SampleData* sample = GetSample();
    const uint32_t format = CQ4470SampleBankDrop::SampleBlockFormat();
    if (sample == nullptr || format == 0 || !MayRewriteBank()) return;
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    const uint32_t size = clipboard.GetDataSize(format);
    std::vector<uint8_t> block(size);
    const bool read = size > 0 && clipboard.GetData(format, block.data(), size);
    clipboard.Close();
    if (read && sample->SetClipboardBlock(block.data(), block.size())) AfterSampleReplaced();
}

void CQ4470SampleLibrarianLayer::Delete()
{
    CQ4470SampleData* sample = GetSample();
    if (sample == nullptr || !MayRewriteBank()) return;
    sample->Reset();
    AfterSampleReplaced();
}

// --- Drags and drops (SampleBankDrop) ----------------------------------------------------------

CompressedAudioAnswer CQ4470SampleLibrarianLayer::ImportsCompressedAudio() const
{
    return CompressedAudioAnswer([this] {
        CQ4470Host* host = GetHost();
        return host != nullptr && host->HasCompressedAudio();
    });
}

bool CQ4470SampleLibrarianLayer::OnControlDragStart(CYmControl* control, int x, int y)
{
    const int32_t bank = BankOfButton(control);
    if (bank < 0) return false;
    StartBankDrag(control, bank, x, y);
    return true;
}

bool CQ4470SampleLibrarianLayer::StartBankDrag(CYmControl* button, int32_t bank, int x, int y)
{
    CQ4470AllData* document = GetDocument();
    return m_bankDrop.DragBankOut(document != nullptr ? document->GetSampleData(bank) : nullptr, bank, button, x, y);
}

DropKind CQ4470SampleLibrarianLayer::ClassifyDrop(CYmControl* control, const CVokDragData* data) const
{
    if (BankOfButton(control) < 0) return kDropNothing;
    return CQ4470SampleBankDrop::Classify(data, ImportsCompressedAudio());
}

bool CQ4470SampleLibrarianLayer::HasSampleFile(const CVokDragData* data) const
{
    return CQ4470SampleBankDrop::FindSampleFile(data, ImportsCompressedAudio()) != nullptr;
}

bool CQ4470SampleLibrarianLayer::OnDragEnter(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                             int* effect)
{
    const int shown = CQ4470SampleBankDrop::EffectOver(ClassifyDrop(ReportingControl(widget), data), (modifiers & 2) != 0);
    if (shown == CQ4470SampleBankDrop::kEffectNone) return false;
    *effect = shown;
    return true;
}

bool CQ4470SampleLibrarianLayer::OnDragOver(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers,
                                            int* effect)
{
    return OnDragEnter(widget, data, x, y, modifiers, effect);
}

bool CQ4470SampleLibrarianLayer::OnDrop(CVokControl* widget, CVokDragData* data, int, int, uint32_t modifiers,
                                        int* effect)
{
    CYmControl* control = ReportingControl(widget);
    const int32_t bank = BankOfButton(control);
    switch (ClassifyDrop(control, data)) {
    case kDropSampleFile:
        QueueFileImport(bank, data);
        *effect = CQ4470SampleBankDrop::kEffectCopy;
        return true;
    case kDropSampleBlock:
        // A refused block is reported as nothing done, never as copied or moved.
        if (m_bankDrop.ActionFor((modifiers & 2) != 0) == BankDropAction::kCopy) {
            *effect = CopyDroppedSample(bank, data) ? CQ4470SampleBankDrop::kEffectCopy : CQ4470SampleBankDrop::kEffectNone;
        } else {
            *effect = SwapDroppedSample(bank, data) ? CQ4470SampleBankDrop::kEffectMove : CQ4470SampleBankDrop::kEffectNone;
        }
        return true;
    default: return false;
    }
}

bool CQ4470SampleLibrarianLayer::CopyDroppedSample(int32_t bank, const CVokDragData* data)
{
    return TakeDroppedSample(bank, data, BankDropAction::kCopy);
}

bool CQ4470SampleLibrarianLayer::SwapDroppedSample(int32_t bank, const CVokDragData* data)
{
    return TakeDroppedSample(bank, data, BankDropAction::kSwap);
}

bool CQ4470SampleLibrarianLayer::TakeDroppedSample(int32_t bank, const CVokDragData* data, BankDropAction action)
{
    CQ4470AllData* document = GetDocument();
    const bool taken = document != nullptr && MayRewriteBank() &&
                       CQ4470SampleBankDrop::TakeBlock(*document, bank, data, action);
    if (taken) {
        MarkModified();
        if (CQ4470Host* host = GetHost()) host->SetSampleBank(bank);
        UpdateTapSize();
    }
    // The page shows the document again and the preview has the host's bank.
    RefreshAll();
    UpdatePreview();
    return taken;
}

bool CQ4470SampleLibrarianLayer::QueueFileImport(int32_t bank, const CVokDragData* data)
{
    if (!m_bankDrop.RememberFile(data, ImportsCompressedAudio())) return false;
    SendMessageToAllPages(this, CQ4470Host::kFileDropped, 1, bank);
    return true;
}

void CQ4470SampleLibrarianLayer::ImportDroppedFile(int32_t bank)
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || IsHostBusy()) return;
    CQ4470Host* host = GetHost();
    CQ4470AllData* document = GetDocument();
    CQ4470SampleData* sample = document != nullptr ? document->GetSampleData(bank) : nullptr;
    const std::optional<std::string> path = m_bankDrop.TakeFile();
    if (!path || host == nullptr || sample == nullptr) return;
    host->SetBusy(true);
    CQ4470ExternalSampleImporter importer(host->HasCompressedAudioFor(FileNameOfPath(*path).c_str()));
    const int result = importer.OpenPath(sample, path->c_str());
    host->SetBusy(false);
    if (!CQ4470Host::CheckOpenResult(importer, result, host->GetMainWindow())) return;
    MarkModified();
    host->SetSampleBank(std::clamp(bank, 0, 3));
    UpdateTapSize();
    RefreshAll();
    UpdatePreview();
}

bool CQ4470SampleLibrarianLayer::OnDragEnter(CVokDragSource*, CVokDragData* data, int, int, uint32_t, int* effect)
{
    if (!HasSampleFile(data)) return false;
    *effect = CQ4470SampleBankDrop::kEffectCopy;
    return true;
}

bool CQ4470SampleLibrarianLayer::OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y,
                                            uint32_t modifiers, int* effect)
{
    return OnDragEnter(source, data, x, y, modifiers, effect);
}

bool CQ4470SampleLibrarianLayer::OnDrop(CVokDragSource*, CVokDragData* data, int, int, uint32_t, int* effect)
{
    if (!HasSampleFile(data)) return false;
    QueueFileImport(GetBank(), data);
    *effect = CQ4470SampleBankDrop::kEffectCopy;
    return true;
}
