#include "app/mainwindow/Q4470MainWindow.h"

#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/icon/Q4470WindowIcon.h"
#include "app/layers/PageMessages.h"
#include "app/mainwindow/Q4470MainContainer.h"
#include "device/fileio/YmFileIO.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "platform/dragdrop/VokDragData.h"
#include "platform/window/VokMessages.h"

namespace {

constexpr uint32_t kFileFormat = 15;
constexpr int kEffectNone = 0;
constexpr int kEffectCopy = 2;

bool IsAllDataName(const std::string& path)
{
    const std::string name = FileNameOfPath(path);
    return FileExtensionIs(name.c_str(), "t5a") || FileExtensionIs(name.c_str(), "zta");
}

}  // namespace

CQ4470MainWindow::CQ4470MainWindow() = default;

CQ4470MainWindow::~CQ4470MainWindow()
{
    if (GetNativeWindow() != nullptr) Destroy();
}

bool CQ4470MainWindow::Create(const char* title, int x, int y, int width, int height, uint32_t flags,
                              CVokMenuBar* menuBar, CYmWindowBase* parent, int32_t dataSetId)
{
    m_dataSetId = dataSetId;
    const bool created = CYmWindow::Create(title, x, y, width, height, flags, menuBar, parent);
    SetQ4470WindowIcon(this);
    return created;
}

bool CQ4470MainWindow::OnCreate()
{
    CYmWindow::OnCreate();
    m_container = new CQ4470MainContainer();
    m_container->Create(0, 0, GetClientWidth(), GetClientHeight(), this, m_dataSetId);
    AddLayer(m_container, false);
    m_container->Show(true);
    UpdateTitle();
    return true;
}

void CQ4470MainWindow::OnDestroy()
{
    UnregisterMessageWindow();
    CYmWindowBase::RemoveAllLayers(false);
    if (m_container != nullptr) {
        CQ4470MainContainer* container = m_container;
        m_container = nullptr;
        container->Destroy();
        container->ReleaseRef();
    }
    CYmWindow::OnDestroy();
}

bool CQ4470MainWindow::IsNormalPlacement() const
{
    return GetNativeWindow() != nullptr && GetNativeWindow()->Placement() == native::WindowPlacement::kNormal;
}

void CQ4470MainWindow::StorePosition()
{
    CVokRect rect;
    CQ4470Host* host = GetHost();
    if (host != nullptr && IsNormalPlacement() && GetWindowRect(rect)) host->SetWindowPosition(rect.left, rect.top);
}

void CQ4470MainWindow::OnMoved(int x, int y)
{
    CYmWindow::OnMoved(x, y);
    StorePosition();
}

bool CQ4470MainWindow::OnClose()
{
    CQ4470Host* host = GetHost();
    if (host == nullptr) return false;
    CQ4470DialogFlag flag;
    if (!flag.Begin() || !host->ConfirmSaveChanges()) return false;
    StorePosition();
    if (CYmApplication* application = GetYmApplication()) application->Quit();
    return false;
}

intptr_t CQ4470MainWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == vokmsg::kInitMenu) {
        if (CQ4470Host* host = GetHost()) host->UpdateEditMenu();
        return 1;
    }
    return CYmWindow::WindowProc(message, wParam, lParam);
}

intptr_t CQ4470MainWindow::OnWmCommand(uint32_t, uintptr_t wParam, intptr_t)
{
    CQ4470Host* host = GetHost();
    return host != nullptr && host->ExecuteCommand(static_cast<uint32_t>(wParam & 0xFFFF)) ? 1 : 0;
}

bool CQ4470MainWindow::OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*)
{
    if (message.type == CQ4470Host::kModifiedChanged) UpdateTitle();
    if (message.type == CQ4470Host::kFileDropped && message.arg1 == 0) OpenDroppedFile();
    return false;
}

std::string CQ4470MainWindow::ComposeTitle(const std::string& fileTitle, bool modified)
{
    return fileTitle + (modified ? " *" : "") + " - " + CQ4470Host::kProgramTitle;
}

void CQ4470MainWindow::UpdateTitle()
{
    CQ4470Host* host = GetHost();
    if (host != nullptr) SetTitle(ComposeTitle(host->GetFileTitle(), host->IsModified()).c_str());
}

int CQ4470MainWindow::FindAllDataFile(const CVokDragData* data)
{
    if (data == nullptr) return -1;
    for (int i = 0; i < data->GetItemCount(); ++i) {
        const CVokDragItem* item = data->GetItem(i);
        if (item != nullptr && item->format == kFileFormat && IsAllDataName(item->path)) return i;
    }
    return -1;
}

bool CQ4470MainWindow::OnDragEnter(CVokDragSource*, CVokDragData* data, int, int, uint32_t, int* effect)
{
    const bool offered = FindAllDataFile(data) >= 0;
    if (effect != nullptr) *effect = offered ? kEffectCopy : kEffectNone;
    return offered;
}

bool CQ4470MainWindow::OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                  int* effect)
{
    return OnDragEnter(source, data, x, y, modifiers, effect);
}

bool CQ4470MainWindow::OnDrop(CVokDragSource*, CVokDragData* data, int, int, uint32_t, int* effect)
{
    bool accepted = false;
    {
        std::lock_guard<std::mutex> lock(m_dropLock);
        const int index = m_dropPending ? -1 : FindAllDataFile(data);
        if (index >= 0) {
            m_droppedPath = data->GetItem(index)->path;
            m_dropPending = true;
            accepted = true;
        }
    }
    if (effect != nullptr) *effect = accepted ? kEffectCopy : kEffectNone;
    // Opened from the message loop once the drag has ended, not inside the drop.
    if (accepted) SendMessageToAllPages(this, CQ4470Host::kFileDropped, 0);
    return accepted;
}

bool CQ4470MainWindow::IsDropPending() const
{
    std::lock_guard<std::mutex> lock(m_dropLock);
    return m_dropPending;
}

bool CQ4470MainWindow::OpenDroppedFile()
{
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_dropLock);
        if (!m_dropPending) return false;
        path = m_droppedPath;
    }
    CQ4470Host* host = GetHost();
    const bool opened = host != nullptr && host->OpenFile(path.c_str());
    std::lock_guard<std::mutex> lock(m_dropLock);
    m_dropPending = false;
    return opened;
}

void CQ4470MainWindow::ReceiveHandOver(const std::string& path)
{
    if (GetNativeWindow() != nullptr) {
        Show();
        if (GetNativeWindow()->Placement() == native::WindowPlacement::kMinimized) Restore();
        GetNativeWindow()->Present();
    }
    if (path.empty()) return;
    if (CQ4470Host* host = GetHost()) host->OpenFile(path.c_str());
}
