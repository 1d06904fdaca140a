#pragma once

#include "app/preview/Q4470PreviewHost.h"
#include "device/transfer/Q4470DeviceTransfer.h"
#include "device/transfer/Q4470TransferHost.h"
#include "framework/application/YmHost.h"
#include "framework/core/YmObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQ4470AllData;
class CQ4470AllDataIO;
class CQ4470AudioEngine;
class CQ4470DataManager;
class CQ4470DeviceContextScope;
class CQ4470HostListener;
class CQ4470MidiManager;
class CQ4470PreferencesData;
class CYmCriticalSection;
class CYmFileIO;
class CYmMenuBar;
class CYmWindow;
class CYmWindowDialogParent;

// The editor's controller. It owns the long-lived services (the document in its data manager,
// the all-data file front end, preferences, MIDI manager, preview renderer, menu bar and the
// lock "HostFileLock"), holds the document state and the page selection, and runs every
// command of the menu and the tool bar. One modal operation runs at a time (CQ4470DialogFlag);
// file commands and transfers mark the host busy. Pages and containers listen to it.
//
// The framework messages it defines (HostMessage types, sent to every window):
//   0 the document was replaced or a part of it merged: every page reads its data again
//   1 the sample data was replaced (nothing sends it): the Sample Librarian reads it again
//   3 the global data was loaded or received          4 the modified state changed
//   5 one global parameter changed                     6 a file was dropped (a = 0 all data for
//   7 a transfer with the unit is about to start         the main window, a = 1 a sample with
//                                                        bank b for the Sample Librarian)
class CQ4470Host : public CYmHost,
                   public CQ4470TransferHost,
                   public CQ4470PreviewHost,
                   public CQ4470DeviceTransferLink {
public:
    static constexpr const char* kProgramTitle = "ZT5+ Editor";
    static constexpr int kTimerInterval = 30;

    static constexpr int32_t kSampleLibrarianPage = 0;
    static constexpr int32_t kProgramMemoryPage = 1;
    static constexpr int32_t kGlobalPage = 2;

    enum MessageType : int32_t {
        kDocumentReplaced = 0,
        kSampleDataReplaced = 1,
        kGlobalDataLoaded = 3,
        kModifiedChanged = 4,
        kGlobalParameterChanged = 5,
        kFileDropped = 6,
        kTransferStarting = 7,
    };

    // Menu and accelerator commands.
    enum Command : uint32_t {
        kCmdPaste = 40021,
        kCmdClear = 40022,
        kCmdPreferences = 40026,
        kCmdTransmitAll = 40027,
        kCmdReceiveAll = 40028,
        kCmdAbout = 40029,
        kCmdCut = 40030,
        kCmdCopy = 40031,
        kCmdNew = 40032,
        kCmdOpen = 40033,
        kCmdSave = 40034,
        kCmdSaveAs = 40035,
        kCmdExit = 40036,
    };

    // Message indices of the questions before transmitting everything.
    static constexpr uint32_t kOverwriteAllQuestion = 32;
    static constexpr uint32_t kSysExFilterQuestion = 33;
    // The longest path the editor opens (the system's limit less its terminator).
    static constexpr size_t kMaxPathBytes = 4095;

    // Where the host's services live; tests give their own preferences file and audio device.
    struct Options {
        std::string preferencesPath;  // empty: the user's preferences file
        std::string audioDevice;      // empty: the default output
    };

    CQ4470Host();
    explicit CQ4470Host(Options options);
    ~CQ4470Host() override;

    // Start-up and shut-down of the services (run by CYmHost::Create and Destroy).
    bool OnCreate() override;
    void OnDestroy() override;
    int GetTimerInterval() override { return kTimerInterval; }

    // --- Document state -------------------------------------------------------------------
    CQ4470AllData* GetDocument() const;
    int32_t GetDataSetId() const { return m_dataSetId; }
    bool IsModified() const;
    // Stores the flag in the document and sends message 4; nothing without a document.
    void SetModified(bool modified);
    // The current file's name without its folder, for showing (also when it is not UTF-8), or
    // "Untitled".
    std::string GetFileTitle() const;
    CQ4470AllDataIO* GetAllDataIO() const { return m_allDataIO.get(); }

    // --- Pages ----------------------------------------------------------------------------
    // 0..2; other values are ignored. Each listener may veto; then every listener hears of it.
    void SetPage(int32_t page);
    void SetGlobalSubPage(int32_t subPage);
    void SetExtCtrlPage(int32_t page);
    // Controller 0..16: its parameter layer is shown and the controller selected.
    void SelectExtCtrl(int32_t controller);
    void SetSampleBank(int32_t bank);
    int32_t GetPage() const { return m_page; }
    int32_t GetSampleBank() const { return m_sampleBank; }
    int32_t GetGlobalSubPage() const { return m_globalSubPage; }
    int32_t GetExtCtrlPage() const { return m_extCtrlPage; }
    int32_t GetExtCtrl() const { return m_extCtrl; }
    // 0 switch for controllers 0..13, 1 slider for 14 and 15, 2 XY pad for 16.
    static int32_t ExtCtrlPageOf(int32_t controller);

    // --- Flags ----------------------------------------------------------------------------
    void SetBusy(bool busy);
    bool IsBusy() const;
    // The dialog flag, for CQ4470DialogFlag: false when it is taken already.
    bool TakeDialogFlag();
    void ReleaseDialogFlag();
    bool IsDialogShown() const;
    // Compressed audio can be imported (MP3 and M4A are offered). After
    // AskForCompressedAudioWhenNeeded the answer is CQ4470QuickTimeFileIO::IsAvailable, asked
    // only when a dialog, drop or file needs it, so that start-up does not load the decoder
    // module; SetCompressedAudio gives a fixed answer (none yet: false).
    bool HasCompressedAudio() const;
    // The same for one file: asked only for a compressed name, so a WAVE dropped or handed over
    // does not load the decoder module.
    bool HasCompressedAudioFor(const char* fileName) const;
    void SetCompressedAudio(bool available) { m_compressedAudio = available ? kCompressedPresent : kCompressedAbsent; }
    void AskForCompressedAudioWhenNeeded() { m_compressedAudio = kCompressedAskWhenNeeded; }

    // --- Main window ----------------------------------------------------------------------
    // Stores the window and installs, as one Q4470DeviceContext, everything the device code
    // reaches the editor through: the transfer link, the progress dialogs' owner and the owner
    // of every message box. Null removes it again. The host's menu bar takes the window's menu.
    void SetMainWindow(CYmWindow* window);
    CYmWindow* GetMainWindow() const { return m_mainWindow; }
    void GetWindowPosition(int32_t& left, int32_t& top) const;
    void SetWindowPosition(int32_t left, int32_t top);

    // --- Listeners ------------------------------------------------------------------------
    void AddListener(CQ4470HostListener* listener);
    // A listener that goes leaves the list, so nothing reaches it any more.
    void RemoveListener(CQ4470HostListener* listener);
    CQ4470HostListener* FindListenerByPage(int32_t page) const;
    size_t GetListenerCount() const { return m_listeners.size(); }
    void PostHostMessage(int32_t type, int32_t a = -1, int32_t b = -1, int32_t c = -1, int32_t d = -1);
    void NotifyPreviewFinished() override;
    void NotifyPreviewLooped() override;

    // --- Commands -------------------------------------------------------------------------
    // True when the document may be replaced: not modified, or saved, or the user chose No.
    bool ConfirmSaveChanges();
    // Opens a file by its extension: all data replaces the document; global, program-memory
    // and sample files are merged into it. False while busy or a dialog runs, and for an
    // unknown kind or a file that could not be opened or read (its message shown once; the
    // document unchanged).
    bool OpenFile(const char* path);
    // True for a front end's success. Otherwise a file it could not open at all (missing, not
    // a regular file, unreadable) is told here; a reader that failed has told its own failure.
    static bool CheckOpenResult(const CYmFileIO& io, int result, CYmWindow* owner);
    // The Edit menu's items for the page in front.
    void UpdateEditMenu();
    // Runs the command of a menu id; false for an id that is no command.
    bool ExecuteCommand(uint32_t id);

    void CmdNew();
    void CmdOpen();
    void CmdSave();
    void CmdSaveAs();
    void CmdExit();
    void CmdCut();
    void CmdCopy();
    void CmdPaste();
    void CmdClear();
    void CmdReceiveAll();
    void CmdTransmitAll();
    void CmdPreferences();
    void CmdAbout();

    // --- Services -------------------------------------------------------------------------
    CQ4470AudioEngine* GetAudioEngine() const { return m_audioEngine.Get(); }
    CQ4470MidiManager* GetMidiManager() const { return m_midiManager.get(); }
    CQ4470PreferencesData* GetPreferences() const { return m_preferences.Get(); }
    CYmMenuBar* GetMenuBar() const { return m_menuBar.get(); }

    // The transfers' view of the host.
    YmWindowHandle GetTransferWindow() override;
    CQ4470MidiPortSettings* GetMidiPortSettings() override;
    CQ4470MidiManager* GetTransferManager() override { return GetMidiManager(); }
    void SetTransferBusy(bool busy) override { SetBusy(busy); }

private:
    void InstallWindowContext();
    void RemoveWindowContext();
    // Listeners as they are now; walks skip those that left meanwhile.
    template <typename Call>
    void ForEachListener(Call&& call);
    bool IsListening(const CQ4470HostListener* listener) const;
    // A fresh front end: the current file is forgotten.
    void ForgetCurrentFile();
    int32_t OpenFileByKind(const std::string& path);
    bool AskTransmitQuestion(uint32_t index);

    Options m_options;
    YmRef<CQ4470AudioEngine> m_audioEngine;
    std::vector<CQ4470HostListener*> m_listeners;
    CYmWindow* m_mainWindow = nullptr;
    std::unique_ptr<CYmWindowDialogParent> m_dialogParent;
    std::unique_ptr<CQ4470DeviceContextScope> m_deviceContext;  // over m_dialogParent
    std::unique_ptr<CQ4470AllDataIO> m_allDataIO;
    YmRef<CQ4470PreferencesData> m_preferences;
    std::unique_ptr<CQ4470MidiManager> m_midiManager;
    std::unique_ptr<CYmMenuBar> m_menuBar;
    std::unique_ptr<CYmCriticalSection> m_lock;
    std::unique_ptr<CQ4470DataManager> m_dataManager;
    int32_t m_dataSetId = -1;
    int32_t m_page = kSampleLibrarianPage;
    int32_t m_sampleBank = 0;
    int32_t m_globalSubPage = 1;
    int32_t m_extCtrlPage = 0;
    int32_t m_extCtrl = 4;
    int32_t m_windowX = 50;
    int32_t m_windowY = 50;
    bool m_busy = false;
    bool m_dialogShown = false;
    enum CompressedAudio { kCompressedAbsent, kCompressedPresent, kCompressedAskWhenNeeded };
    CompressedAudio m_compressedAudio = kCompressedAbsent;
    bool m_sharedManagers = false;
};

// The application's host (null before start-up and after shut-down), and its preview renderer
// and MIDI manager.
CQ4470Host* GetHost();
CQ4470AudioEngine* GetAudioEngine();
CQ4470MidiManager* GetMidiManager();
