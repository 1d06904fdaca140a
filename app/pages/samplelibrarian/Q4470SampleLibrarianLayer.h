#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"
#include "app/pages/samplelibrarian/SampleBankDrop.h"
#include "app/pages/samplelibrarian/TempoAutoRepeat.h"
#include "device/taptempo/Q4470TapTempoQueue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CQ4470AllData;
class CQ4470SampleData;
class CVokDragData;

// Page 0 of the main window: the editor of the unit's four sample banks. It shows the host's
// bank (its waveform, loop or one-shot, tempo, beats, slices and trigger types), imports,
// exports, receives and transmits it, previews it with two level meters, taps the tempo, moves
// banks through the clipboard and by dragging one bank button onto another (also between two
// editors), and imports audio and sample files dropped on it once the drag has ended.
//
// Every edit marks the document modified and hands the bank, or only its parameters, to the
// preview renderer. Cut, Paste, Clear and drops do nothing while the host is busy (a transfer
// or a file operation reads the bank).
class CQ4470SampleLibrarianLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr const char* kObjectName = "CQ4470SampleLibrarianLayer";
    static constexpr int32_t kPageId = 0;
    static constexpr const char* kExportMenuKey = "IF-ExportButtonMenu";
    static constexpr const char* kWaveMenuKey = "WE-Normalize";
    static constexpr uint32_t kOverwriteSampleQuestion = 29;

    CQ4470SampleLibrarianLayer();
    ~CQ4470SampleLibrarianLayer() override;

    // The page at its place in the main container, over the document of that data-set id.
    // The skins its first show draws: the background, then the strips of its controls.
    static void AppendSkinBitmaps(std::vector<std::string>& names);
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);

    // --- Layer ----------------------------------------------------------------------------
    bool OnCreate() override;
    // Level meters and the tempo arrows' auto-repeat, then the layer's own tick.
    void Tick(uint32_t elapsedMilliseconds) override;
    void OnButtonClicked(CYmControl* control) override;
    bool OnControlDragStart(CYmControl* control, int x, int y) override;

    // Drags over the page's empty area: sample files import into the host's bank.
    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // --- Control-listener face ------------------------------------------------------------
    void OnValueChange(CVokControl* widget, int value) override;
    void OnTextEnter(CVokControl* widget, const char* text) override;
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    bool OnMouseRDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    bool OnDragEnter(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDrop(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // --- Message face: 1 rereads everything as 0 does, 6 imports a dropped file, 7 stops the
    // preview; the rest goes to the layer base.
    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;

    // --- Host-listener face ---------------------------------------------------------------
    void OnPageChanged(int32_t page) override;
    void OnPreviewFinished() override;
    void OnPreviewLooped() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    int32_t GetPageId() override { return kPageId; }

    // --- Commands -------------------------------------------------------------------------
    void SelectBank(CYmControl* button, int32_t bank);
    void SetPlayMode(int32_t mode);
    void SelectBeats(int32_t index);
    void ToggleSlice(int32_t slice);
    void SetResetTrigger(bool on);
    void SetGateTrigger(bool on);
    void EnterTempoText(const char* text);
    void SetTempoValue(int value);
    void IncrementTempo();
    void DecrementTempo();
    void TapTempo();
    void TogglePreview();
    void ImportSample();
    void ShowExportMenu();
    void ReceiveSample();
    void TransmitSample();
    // The point is in the waveform's coordinates.
    void ShowWaveMenu(int x, int y);
    void NormalizeSample();
    // Drags the bank out of its button (pressed at x, y); true once the drag has ended.
    bool StartBankDrag(CYmControl* button, int32_t bank, int x, int y);
    // What the drag offers a bank button; nothing over any other control.
    samplelibrarian::DropKind ClassifyDrop(CYmControl* control, const CVokDragData* data) const;
    bool HasSampleFile(const CVokDragData* data) const;
    // The drop's "ZT5S" block into bank k (a copy), or swapped with the bank it came from.
    // True when the block was taken (then the bank is selected and the document modified);
    // either way the page shows the document again and the preview has the host's bank.
    bool CopyDroppedSample(int32_t bank, const CVokDragData* data);
    bool SwapDroppedSample(int32_t bank, const CVokDragData* data);
    // Remembers the first sample file of the drop and asks for its import into the bank once
    // the drag has ended (message 6).
    bool QueueFileImport(int32_t bank, const CVokDragData* data);
    void ImportDroppedFile(int32_t bank);

    // --- Refreshes (read the sample, set the controls; change no data) ---------------------
    void RefreshBankButtons();
    void RefreshPlayMode();
    void RefreshTempo();
    void RefreshWaveGraph();
    void RefreshSlices();
    void RefreshPreviewButton();
    // Bank buttons (when asked), play mode, tempo, waveform and slices.
    void RefreshAll(bool bankButtons = true);
    // Every control of the page: bank buttons, play mode, tempo, waveform, preview button, slices;
    // when the data was replaced, the preview then takes the host's bank.
    void RefreshPage(RefreshCause cause) override;
    void StopPreview();

    const CQ4470TapTempoQueue& GetTapTempo() const { return m_tapTempo; }
    bool IsImportPending() const { return m_bankDrop.IsImportPending(); }
    const std::string& GetImportPath() const { return m_bankDrop.GetImportPath(); }

private:
    CQ4470AllData* GetDocument() const;
    // The host's bank in the document, or null.
    CQ4470SampleData* GetSample() const;
    int32_t GetBank() const;
    bool IsHostBusy() const;
    // Whether MP3 and M4A files count as sample files, asked of the host only for such a name.
    samplelibrarian::CompressedAudioAnswer ImportsCompressedAudio() const;

    void MarkModified();
    void UpdateTapSize();
    void UpdatePreview();
    void UpdatePreviewParameters();
    // After any tempo change: marked modified, the preview's parameters, tempo and waveform.
    void AfterTempoChange();
    // After the bank's audio changed (paste, cut, clear, import): the four refreshes, the
    // preview and the modified mark.
    void AfterSampleReplaced();
    // After the bank's audio came in (import, receive): tap size, preview, the four refreshes.
    void AfterSampleLoaded();
    // The reset or gate trigger flag set, the edit ended, the page marked modified.
    void SetTriggerFlag(void (CQ4470SampleData::*setFlag)(uint8_t), bool on);
    // The tempo stepped by delta (1 up, -1 down), the edit ended, the tempo change followed.
    void StepTempoBy(double delta);
    void UpdateMeters();
    void RepeatTempoArrows(uint32_t elapsedMilliseconds);
    // The drop's block into the bank while the host is not busy; then the page shows the
    // document again and the preview has the host's bank.
    bool TakeDroppedSample(int32_t bank, const CVokDragData* data, samplelibrarian::BankDropAction action);
    // Clipboard and drop commands that rewrite a bank do nothing while a transfer or file
    // operation runs.
    bool MayRewriteBank() const;
    // The bank a button stands for, or -1 when it is no bank button.
    static int32_t BankOfButton(const CYmControl* control);
    int TrackPopup(const char* listKey, int count, int x, int y);

    CQ4470TapTempoQueue m_tapTempo;
    CQ4470TempoAutoRepeat m_tempoRepeat;
    // The bank whose drag this page runs (drops from anywhere else copy) and the dropped file.
    samplelibrarian::CQ4470SampleBankDrop m_bankDrop;
};
