#include "app/host/Q4470Host.h"

#include "app/Q4470StringTable.h"
#include "app/about/Q4470AboutWindow.h"
#include "app/host/Q4470Alert.h"
#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470HostListener.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/preferences/Q4470PreferencesDialog.h"
#include "app/preview/Q4470AudioEngine.h"
#include "device/audiofiles/Q4470QuickTimeFileIO.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470DataManager.h"
#include "device/exceptions/Q4470FileException.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "device/fileio/Q4470ExternalSampleImporter.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "device/transfer/Q4470DeviceContext.h"
#include "device/transfer/Q4470MidiManager.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "framework/core/YmAutoLock.h"
#include "framework/core/YmCriticalSection.h"
#include "framework/dialogs/YmWindowDialogParent.h"
#include "framework/managers/Q4470ClipboardTypeManager.h"
#include "framework/managers/Q4470FontManager.h"
#include "framework/managers/Q4470ResourceManager.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "framework/menus/YmMenuBar.h"
#include "framework/windows/YmWindow.h"
#include "native/window/Menu.h"
#include "platform/VokClipboard.h"
#include "platform/menu/VokMenuBar.h"

#include <glib.h>

#include <algorithm>

namespace {

using StringTable = CYmStringTableSingleton<CQ4470StringTable>;

native::NativeWindow NativeOf(CYmWindow* window)
{
    return window != nullptr && window->GetNativeWindow() != nullptr ? window->GetNativeWindow()->Toolkit() : nullptr;
}

CYmWindow* MainWindowOfHost()
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetMainWindow() : nullptr;
}

bool ClipboardHolds(const char* key)
{
    const int32_t format = GetYmClipboardType(key);
    if (format <= 0) return false;
    CVokClipboard clipboard;
    return clipboard.IsFormatAvailable(static_cast<uint32_t>(format));
}

// Clears the busy flag on every way out of a file command.
class BusyScope {
public:
    explicit BusyScope(CQ4470Host& host) : m_host(host) { m_host.SetBusy(true); }
    ~BusyScope() { m_host.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CQ4470Host& m_host;
};

void ShowOpenFailure(CYmWindow* owner)
{
    CQ4470MessageBox().Show(CYmFileIO::kOpenFailedMessage, CQ4470MessageBox::kStyleError, owner);
}

// A file of a kind no front end takes, named on the command line or handed over by a second
// start: told as "Unsupported file format.", never passed over in silence.
void ShowUnsupportedKind()
{
    CQ4470FileException(CQ4470FileException::kWrongFormat).ShowAlert();
}

// The page that a front end's result leads to, or -1.
int32_t PageOrFailure(const CYmFileIO& io, int result, int32_t page, CYmWindow* owner)
{
    return CQ4470Host::CheckOpenResult(io, result, owner) ? page : -1;
}

}  // namespace

CQ4470Host* GetHost()
{
    return dynamic_cast<CQ4470Host*>(GetYmHost());
}

CQ4470AudioEngine* GetAudioEngine()
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetAudioEngine() : nullptr;
}

CQ4470MidiManager* GetMidiManager()
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetMidiManager() : nullptr;
}

bool CQ4470Host::CheckOpenResult(const CYmFileIO& io, int result, CYmWindow* owner)
{
    if (result == CYmFileIO::kDone) return true;
    if (result == CYmFileIO::kFailed && !io.FailureShown()) ShowOpenFailure(owner);
    return false;
}

CQ4470Host::CQ4470Host() : CQ4470Host(Options{}) {}

CQ4470Host::CQ4470Host(Options options) : CYmHost(0), m_options(std::move(options)) {}

CQ4470Host::~CQ4470Host() = default;

bool CQ4470Host::OnCreate()
{
    m_listeners.clear();
    CQ4470ResourceManager::Acquire();
    CQ4470FontManager::Acquire();
    CQ4470ClipboardTypeManager::Acquire();
    StringTable::Acquire();
    m_sharedManagers = true;

    m_dataManager = std::make_unique<CQ4470DataManager>();
    m_dataManager->Open();
    m_dataSetId = m_dataManager->NextId();
    m_dataManager->CreateData(m_dataSetId);
    SetDataManager(m_dataManager.get());

    m_allDataIO = std::make_unique<CQ4470AllDataIO>();
    m_preferences = YmRef<CQ4470PreferencesData>::Adopt(
        m_options.preferencesPath.empty() ? new CQ4470PreferencesData()
                                          : new CQ4470PreferencesData(m_options.preferencesPath));
    m_preferences->Load();
    m_lock = std::make_unique<CYmCriticalSection>("HostFileLock");

    m_midiManager = std::make_unique<CQ4470MidiManager>();
    m_midiManager->Initialize(this);

    m_audioEngine = YmRef<CQ4470AudioEngine>::Adopt(
        m_options.audioDevice.empty() ? new CQ4470AudioEngine(this) : new CQ4470AudioEngine(this, m_options.audioDevice));
    m_audioEngine->Setup(YmAudioFormat{48000, 2, 16, 4}, m_preferences->GetAudioBufferSize());

    m_windowX = m_preferences->GetWindowX();
    m_windowY = m_preferences->GetWindowY();
    m_menuBar = std::make_unique<CYmMenuBar>();
    return true;
}

void CQ4470Host::OnDestroy()
{
    m_menuBar.reset();
    if (m_preferences) {
        m_preferences->SetWindowX(m_windowX);
        m_preferences->SetWindowY(m_windowY);
    }
    if (m_audioEngine) {
        // Word of a preview still queued for the user-interface thread is dropped.
        m_audioEngine->SetHost(nullptr);
        m_audioEngine->CYmAudioEngine::Stop();
        m_audioEngine->Shutdown();
        m_audioEngine.Reset();
    }
    if (m_midiManager) m_midiManager->Terminate();
    m_midiManager.reset();
    m_allDataIO.reset();
    m_preferences.Reset();
    if (m_dataManager) m_dataManager->Close();
    SetDataManager(nullptr);
    m_dataManager.reset();
    m_dataSetId = -1;
    if (m_sharedManagers) {
        StringTable::Release();
        CQ4470ClipboardTypeManager::Release();
        CQ4470FontManager::Release();
        CQ4470ResourceManager::Release();
        m_sharedManagers = false;
    }
}

// --- Document state ---------------------------------------------------------------------------

CQ4470AllData* CQ4470Host::GetDocument() const
{
    return m_dataManager ? dynamic_cast<CQ4470AllData*>(m_dataManager->GetData(m_dataSetId)) : nullptr;
}

bool CQ4470Host::IsModified() const
{
    CQ4470AllData* document = GetDocument();
    return document != nullptr && document->GetUserFlag() != 0;
}

void CQ4470Host::SetModified(bool modified)
{
    CQ4470AllData* document = GetDocument();
    if (document == nullptr) return;
    document->SetUserFlag(modified ? 1 : 0);
    PostHostMessage(kModifiedChanged);
}

std::string CQ4470Host::GetFileTitle() const
{
    if (!m_allDataIO || !m_allDataIO->HasCurrentFile()) return "Untitled";
    gchar* shown = g_filename_display_name(m_allDataIO->GetDisplayName());
    std::string title(shown);
    g_free(shown);
    return title;
}

void CQ4470Host::ForgetCurrentFile()
{
    m_allDataIO = std::make_unique<CQ4470AllDataIO>();
}

// --- Pages ------------------------------------------------------------------------------------

bool CQ4470Host::IsListening(const CQ4470HostListener* listener) const
{
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

template <typename Call>
void CQ4470Host::ForEachListener(Call&& call)
{
    // By index, so that a listener registered during the walk is reached too; one that left
    // is not called again.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        CQ4470HostListener* listener = m_listeners[i];
        if (!call(*listener)) return;
        if (i < m_listeners.size() && m_listeners[i] != listener) {
            // The list changed under the call: continue after this listener's new place.
            auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
            if (found == m_listeners.end()) {
                --i;  // it left: the next listener now sits at i
            } else {
                i = static_cast<size_t>(found - m_listeners.begin());
            }
        }
    }
}

void CQ4470Host::SetPage(int32_t page)
{
    if (static_cast<uint32_t>(page) > kGlobalPage) return;
    bool allowed = true;
    ForEachListener([&](CQ4470HostListener& listener) { return allowed = listener.MayChangePage(page); });
    if (!allowed) return;
    m_page = page;
    ForEachListener([&](CQ4470HostListener& listener) {
        listener.OnPageChanged(page);
        return true;
    });
}

void CQ4470Host::SetGlobalSubPage(int32_t subPage)
{
    if (static_cast<uint32_t>(subPage) > 1) return;
    bool allowed = true;
    ForEachListener([&](CQ4470HostListener& listener) { return allowed = listener.MayChangeGlobalSubPage(subPage); });
    if (!allowed) return;
    m_globalSubPage = subPage;
    ForEachListener([&](CQ4470HostListener& listener) {
        listener.OnGlobalSubPageChanged(subPage);
        return true;
    });
}

void CQ4470Host::SetExtCtrlPage(int32_t page)
{
    if (static_cast<uint32_t>(page) > 2) return;
    bool allowed = true;
    ForEachListener([&](CQ4470HostListener& listener) { return allowed = listener.MayChangeExtCtrlPage(page); });
    if (!allowed) return;
    m_extCtrlPage = page;
    ForEachListener([&](CQ4470HostListener& listener) {
        listener.OnExtCtrlPageChanged(page);
        return true;
    });
}

int32_t CQ4470Host::ExtCtrlPageOf(int32_t controller)
{
    if (controller <= 13) return 0;
    return controller <= 15 ? 1 : 2;
}

void CQ4470Host::SelectExtCtrl(int32_t controller)
{
    if (static_cast<uint32_t>(controller) > 16) return;
    SetExtCtrlPage(ExtCtrlPageOf(controller));
    m_extCtrl = controller;
}

void CQ4470Host::SetSampleBank(int32_t bank)
{
    if (static_cast<uint32_t>(bank) <= 3) m_sampleBank = bank;
}

// --- Flags ------------------------------------------------------------------------------------

void CQ4470Host::SetBusy(bool busy)
{
    CYmAutoLock lock(m_lock.get());
    m_busy = busy;
}

bool CQ4470Host::IsBusy() const
{
    CYmAutoLock lock(m_lock.get());
    return m_busy;
}

bool CQ4470Host::HasCompressedAudio() const
{
    if (m_compressedAudio == kCompressedAskWhenNeeded) return CQ4470QuickTimeFileIO::IsAvailable();
    return m_compressedAudio == kCompressedPresent;
}

bool CQ4470Host::HasCompressedAudioFor(const char* fileName) const
{
    return CQ4470ExternalSampleImporter::IsCompressedName(fileName) && HasCompressedAudio();
}

bool CQ4470Host::TakeDialogFlag()
{
    {
        CYmAutoLock lock(m_lock.get());
        if (m_dialogShown) return false;
        m_dialogShown = true;
    }
    if (m_mainWindow != nullptr) m_mainWindow->EnableDrop(false);
    return true;
}

void CQ4470Host::ReleaseDialogFlag()
{
    {
        CYmAutoLock lock(m_lock.get());
        m_dialogShown = false;
    }
    if (m_mainWindow != nullptr) m_mainWindow->EnableDrop(true);
}

bool CQ4470Host::IsDialogShown() const
{
    CYmAutoLock lock(m_lock.get());
    return m_dialogShown;
}

// --- Main window ------------------------------------------------------------------------------

void CQ4470Host::SetMainWindow(CYmWindow* window)
{
    if (m_mainWindow != nullptr) RemoveWindowContext();
    m_mainWindow = window;
    if (m_mainWindow == nullptr) return;
    InstallWindowContext();
    if (m_menuBar && window->GetMenuBar() != nullptr && window->GetMenuBar()->GetMenu() != nullptr) {
        m_menuBar->Attach(window->GetMenuBar()->GetMenu());
    }
}

// Everything through which the device code reaches the editor, installed in one call over the
// main window; removed in the reverse order.
void CQ4470Host::InstallWindowContext()
{
    m_dialogParent = std::make_unique<CYmWindowDialogParent>(m_mainWindow);
    m_deviceContext = std::make_unique<CQ4470DeviceContextScope>(
        Q4470DeviceContext{this, m_dialogParent.get(), &MainWindowOfHost, &NativeOf});
}

void CQ4470Host::RemoveWindowContext()
{
    m_deviceContext.reset();
    m_dialogParent.reset();
}

void CQ4470Host::GetWindowPosition(int32_t& left, int32_t& top) const
{
    left = m_windowX;
    top = m_windowY;
}

void CQ4470Host::SetWindowPosition(int32_t left, int32_t top)
{
    m_windowX = left;
    m_windowY = top;
}

YmWindowHandle CQ4470Host::GetTransferWindow()
{
    return m_dialogParent.get();
}

CQ4470MidiPortSettings* CQ4470Host::GetMidiPortSettings()
{
    return m_preferences.Get();
}

// --- Listeners --------------------------------------------------------------------------------

void CQ4470Host::AddListener(CQ4470HostListener* listener)
{
    if (listener != nullptr) m_listeners.push_back(listener);
}

void CQ4470Host::RemoveListener(CQ4470HostListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

CQ4470HostListener* CQ4470Host::FindListenerByPage(int32_t page) const
{
    for (CQ4470HostListener* listener : m_listeners) {
        if (listener->GetPageId() == page) return listener;
    }
    return nullptr;
}

void CQ4470Host::PostHostMessage(int32_t type, int32_t a, int32_t b, int32_t c, int32_t d)
{
    CYmMessageManager* manager = GetMessageManager();
    if (manager == nullptr) return;
    HostMessage message;
    InitYmMessage(message, type, a, b, c, d);
    manager->SendMessageToAll(message, nullptr);
}

void CQ4470Host::NotifyPreviewFinished()
{
    ForEachListener([](CQ4470HostListener& listener) {
        listener.OnPreviewFinished();
        return true;
    });
}

void CQ4470Host::NotifyPreviewLooped()
{
    ForEachListener([](CQ4470HostListener& listener) {
        listener.OnPreviewLooped();
        return true;
    });
}

// --- Commands ---------------------------------------------------------------------------------

bool CQ4470Host::ConfirmSaveChanges()
{
    CQ4470AllData* document = GetDocument();
    if (document == nullptr || !IsModified()) return true;
    CQ4470Alert alert;
    switch (alert.AskSaveChanges(GetFileTitle().c_str(), m_mainWindow)) {
    case CYmAlert::kResultYes:
        if (m_allDataIO->Save(document, m_mainWindow) != CYmFileIO::kDone) return false;
        SetModified(false);
        return true;
    case CYmAlert::kResultNo:
        return true;
    default:
        return false;
    }
}

bool CQ4470Host::OpenFile(const char* path)
{
    if (path == nullptr || IsBusy()) return false;
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return false;
    BusyScope busy(*this);
    if (GetDocument() == nullptr) return false;
    const std::string whole(path);
    if (whole.size() > kMaxPathBytes) {
        // Never cut: a shortened path could name another file.
        ShowOpenFailure(m_mainWindow);
        return false;
    }
    const int32_t page = OpenFileByKind(whole);
    if (page < 0) return false;
    if (page <= kGlobalPage) {
        SetModified(true);
        SetPage(page);
    }
    PostHostMessage(kDocumentReplaced);
    return true;
}

// The page a merged file shows (3 for all data, which replaces the document), or -1 when
// nothing was opened.
int32_t CQ4470Host::OpenFileByKind(const std::string& path)
{
    constexpr int32_t kReplaced = 3;
    CQ4470AllData* document = GetDocument();
    const std::string name = FileNameOfPath(path);
    const bool earlierModel = FileExtensionIs(name.c_str(), "zta");
    if (FileExtensionIs(name.c_str(), "t5a") || earlierModel) {
        if (!ConfirmSaveChanges()) return -1;
        const int result = m_allDataIO->OpenPath(document, path.c_str());
        if (PageOrFailure(*m_allDataIO, result, kReplaced, m_mainWindow) < 0) return -1;
        if (earlierModel) ForgetCurrentFile();  // a later Save asks for a name
        SetModified(false);
        return kReplaced;
    }
    CQ4470ExternalSampleImporter importer(HasCompressedAudioFor(name.c_str()));
    if (importer.TypeOf(name.c_str()) == CQ4470ExternalSampleImporter::kUnknown) {
        if (FileExtensionIs(name.c_str(), "t5g") || FileExtensionIs(name.c_str(), "ztg")) {
            CQ4470GlobalDataIO io;
            const int result = io.OpenPath(document->GetGlobalData(), path.c_str());
            return PageOrFailure(io, result, kGlobalPage, m_mainWindow);
        }
        if (FileExtensionIs(name.c_str(), "t5p")) {
            CQ4470ProgramMemoryDataIO io;
            const int result = io.OpenPath(document->GetProgramMemorySet(), path.c_str());
            return PageOrFailure(io, result, kProgramMemoryPage, m_mainWindow);
        }
        ShowUnsupportedKind();
        return -1;
    }
    const int result = importer.OpenPath(document->GetSampleData(m_sampleBank), path.c_str());
    return PageOrFailure(importer, result, kSampleLibrarianPage, m_mainWindow);
}

void CQ4470Host::UpdateEditMenu()
{
    if (!m_menuBar) return;
    bool paste = false;
    bool others = true;
    switch (m_page) {
    case kSampleLibrarianPage:
        paste = ClipboardHolds("SampleData");
        break;
    case kProgramMemoryPage:
        paste = ClipboardHolds("ProgramMemory");
        break;
    case kGlobalPage:
        others = m_globalSubPage == 1 && (m_extCtrlPage == 0 || m_extCtrlPage == 1);
        paste = others && ClipboardHolds("ExtCtrlData");
        break;
    default:
        break;
    }
    m_menuBar->EnableItem(kCmdPaste, paste);
    m_menuBar->EnableItem(kCmdCopy, others);
    m_menuBar->EnableItem(kCmdCut, others);
    m_menuBar->EnableItem(kCmdClear, others);
}

bool CQ4470Host::ExecuteCommand(uint32_t id)
{
    switch (id) {
    case kCmdPaste: CmdPaste(); return true;
    case kCmdClear: CmdClear(); return true;
    case kCmdPreferences: CmdPreferences(); return true;
    case kCmdTransmitAll: CmdTransmitAll(); return true;
    case kCmdReceiveAll: CmdReceiveAll(); return true;
    case kCmdAbout: CmdAbout(); return true;
    case kCmdCut: CmdCut(); return true;
    case kCmdCopy: CmdCopy(); return true;
    case kCmdNew: CmdNew(); return true;
    case kCmdOpen: CmdOpen(); return true;
    case kCmdSave: CmdSave(); return true;
    case kCmdSaveAs: CmdSaveAs(); return true;
    case kCmdExit: CmdExit(); return true;
    default: return false;
    }
}

void CQ4470Host::CmdNew()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || IsBusy()) return;
    CQ4470AllData* document = GetDocument();
    if (document == nullptr || !ConfirmSaveChanges()) return;
    document->Initialize();
    ForgetCurrentFile();
    SetModified(false);
    PostHostMessage(kDocumentReplaced);
}

void CQ4470Host::CmdOpen()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || IsBusy()) return;
    BusyScope busy(*this);
    CQ4470AllData* document = GetDocument();
    if (!ConfirmSaveChanges() || document == nullptr) return;
    if (m_allDataIO->Open(document, m_mainWindow) != CYmFileIO::kDone) return;
    if (FileExtensionIs(m_allDataIO->GetDisplayName(), "zta")) ForgetCurrentFile();
    SetModified(false);
    PostHostMessage(kDocumentReplaced);
}

void CQ4470Host::CmdSave()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || IsBusy()) return;
    BusyScope busy(*this);
    if (CQ4470AllData* document = GetDocument(); document != nullptr &&
                                                 m_allDataIO->Save(document, m_mainWindow) == CYmFileIO::kDone) {
        SetModified(false);
    }
}

void CQ4470Host::CmdSaveAs()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || IsBusy()) return;
    BusyScope busy(*this);
    if (CQ4470AllData* document = GetDocument(); document != nullptr &&
                                                 m_allDataIO->SaveAs(document, m_mainWindow) == CYmFileIO::kDone) {
        SetModified(false);
    }
}

void CQ4470Host::CmdExit()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin() || !ConfirmSaveChanges()) return;
    if (CYmApplication* application = GetYmApplication()) application->Quit();
}

void CQ4470Host::CmdCut()
{
    if (CQ4470HostListener* listener = FindListenerByPage(m_page)) listener->Cut();
}

void CQ4470Host::CmdCopy()
{
    if (CQ4470HostListener* listener = FindListenerByPage(m_page)) listener->Copy();
}

void CQ4470Host::CmdPaste()
{
    if (CQ4470HostListener* listener = FindListenerByPage(m_page)) listener->Paste();
}

void CQ4470Host::CmdClear()
{
    if (CQ4470HostListener* listener = FindListenerByPage(m_page)) listener->Delete();
}

void CQ4470Host::CmdReceiveAll()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    PostHostMessage(kTransferStarting);
    CQ4470AllData* document = GetDocument();
    if (document != nullptr && document->ReceiveFromDevice()) {
        SetModified(true);
        PostHostMessage(kDocumentReplaced);
    }
}

bool CQ4470Host::AskTransmitQuestion(uint32_t index)
{
    return CQ4470MessageBox().Show(index, CQ4470MessageBox::kStylePrompt, m_mainWindow) == CYmAlert::kResultYes;
}

void CQ4470Host::CmdTransmitAll()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470AllData* document = GetDocument();
    if (document == nullptr) return;
    if (m_preferences && m_preferences->GetWarnBeforeTransmit() && !AskTransmitQuestion(kOverwriteAllQuestion)) return;
    ParameterAddress sysExFilter;
    sysExFilter.group = 5;
    if (document->GetGlobalData()->GetParameter(sysExFilter) == 0 && !AskTransmitQuestion(kSysExFilterQuestion)) return;
    PostHostMessage(kTransferStarting);
    document->TransmitToDevice();
}

void CQ4470Host::CmdPreferences()
{
    if (!m_preferences) return;
    CQ4470PreferencesDialog dialog(m_preferences.Get());
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    if (dialog.DoModalWithWindow(m_mainWindow, 0) != 1 || !m_preferences->GetMidiDeviceAutoDetect() || !m_midiManager) {
        return;
    }
    std::string inName;
    std::string outName;
    int32_t inIndex = CQ4470MidiPortSettings::kNoDevice;
    int32_t outIndex = CQ4470MidiPortSettings::kNoDevice;
    m_midiManager->FindDevice(0, inName, inIndex);
    m_midiManager->FindDevice(1, outName, outIndex);
    m_preferences->SetDetectedMidiOutDeviceIndex(outIndex);
    m_preferences->SetDetectedMidiOutDeviceName(outName.c_str());
    m_preferences->SetDetectedMidiInDeviceIndex(inIndex);
    m_preferences->SetDetectedMidiInDeviceName(inName.c_str());
}

void CQ4470Host::CmdAbout()
{
    CQ4470AboutWindow::ShowShared();
}
