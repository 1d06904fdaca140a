#include "app/application/Q4470Application.h"

#include "app/about/Q4470AboutWindow.h"
#include "app/host/Q4470Host.h"
#include "app/mainwindow/Q4470MainContainer.h"
#include "app/mainwindow/Q4470MainWindow.h"
#include "framework/core/YmUtilities.h"
#include "framework/managers/YmResourceManager.h"
#include "native/core/EventLoop.h"
#include "native/instance/HandOverMessage.h"
#include "native/instance/SingleInstance.h"
#include "native/ui/Gtk.h"
#include "platform/menu/VokMenuBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

std::string WorkingFolder()
{
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

CQ4470Application::CQ4470Application() = default;

CQ4470Application::~CQ4470Application() = default;

int CQ4470Application::GetTimerInterval()
{
    return CQ4470Host::kTimerInterval;
}

bool CQ4470Application::HandOverToRunningEditor(const std::string& folder)
{
    std::string error;
    const std::string place = folder.empty() ? native::instance::PrivateFolder(&error) : folder;
    if (place.empty()) {
        std::fprintf(stderr, "%s: runs without the single-instance check: %s\n", kTitle, error.c_str());
        return false;
    }
    m_instance = std::make_unique<native::instance::SingleInstance>(place);
    using Role = native::instance::SingleInstance::Role;
    const Role role = m_instance->Start(&error);
    if (role == Role::kUnavailable) {
        std::fprintf(stderr, "%s: runs without the single-instance check: %s\n", kTitle, error.c_str());
        m_instance.reset();
        return false;
    }
    if (role == Role::kPrimary) return false;
    std::string path = native::instance::HandOverArgument(GetCommandLine(), WorkingFolder());
    if (path.size() > native::instance::kMaxPathBytes) {
        // Never cut: a shortened path could name another file. The editor only comes forward.
        std::fprintf(stderr, "%s: the path is too long to open (%zu bytes)\n", kTitle, path.size());
        path.clear();
    }
    m_instance->Send(path);
    m_instance.reset();
    return true;
}

bool CQ4470Application::Init()
{
    if (HandOverToRunningEditor()) return false;
    if (!native::EnsureGtk()) {
        std::fprintf(stderr, "%s: cannot open the display; set DISPLAY to an X server\n", kTitle);
        m_earlyExitCode = kNoDisplayExitCode;
        m_instance.reset();
        return false;
    }
    m_host = new CQ4470Host();
    SetHost(m_host);
    m_host->Create();  // a service that fails to start leaves the editor without it
    // The first frame's skins decode on a worker while the toolkit builds the window.
    if (CYmResourceManager* resources = GetYmResourceManager()) {
        resources->PreloadInBackground(CQ4470MainContainer::FirstFrameBitmaps(m_host->GetPage()));
    }
    return CYmApplication::Init();
}

void CQ4470Application::ClampWindowPosition(const CVokRect& workArea, int32_t& x, int32_t& y)
{
    int64_t left = x;
    int64_t top = y;
    if (left + CQ4470MainWindow::kClientWidth > workArea.right) left = int64_t{workArea.right} - CQ4470MainWindow::kClientWidth;
    if (top + CQ4470MainWindow::kClientHeight > workArea.bottom) top = int64_t{workArea.bottom} - CQ4470MainWindow::kClientHeight;
    left = std::max<int64_t>(left, workArea.left);
    top = std::max<int64_t>(top, workArea.top);
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
}

bool CQ4470Application::InitInstance()
{
    m_host->AskForCompressedAudioWhenNeeded();
    CreateMenuBar();

    CVokRect workArea;
    GetDesktopWorkArea(workArea);
    int32_t x = 0;
    int32_t y = 0;
    m_host->GetWindowPosition(x, y);
    ClampWindowPosition(workArea, x, y);

    m_mainWindow = new CQ4470MainWindow();
    m_mainWindow->Create(kTitle, x, y, CQ4470MainWindow::kClientWidth, CQ4470MainWindow::kClientHeight,
                         CQ4470MainWindow::kStyle, m_menuBar.get(), nullptr, m_host->GetDataSetId());
    m_mainWindow->Show();
    SetMainWindow(m_mainWindow);
    m_mainWindow->BringToFront();
    m_host->SetMainWindow(m_mainWindow);
    ListenForLaterStarts();
    return true;
}

void CQ4470Application::ListenForLaterStarts()
{
    if (!m_instance) return;
    const native::WindowId window = m_mainWindow->GetWindowId();
    m_instance->Listen([this, window](const std::string& path) {
        // Through the window's queue: dropped once the window is gone.
        native::EventLoop::Instance().PostTask(window, [this, path] {
            if (m_mainWindow != nullptr) m_mainWindow->ReceiveHandOver(path);
        });
    });
}

void CQ4470Application::ExitInstance()
{
    m_instance.reset();
    CQ4470AboutWindow::DestroyShared();
    if (m_host != nullptr) m_host->SetMainWindow(nullptr);
    if (m_mainWindow != nullptr) {
        CQ4470MainWindow* window = m_mainWindow;
        m_mainWindow = nullptr;
        SetMainWindow(nullptr);
        window->Destroy();
        window->ReleaseRef();
    }
    DestroyMenuBar();
    if (m_host != nullptr) {
        CQ4470Host* host = m_host;
        m_host->Destroy();
        SetHost(nullptr);
        m_host = nullptr;
        host->ReleaseRef();
    }
}

bool CQ4470Application::QuitRequested()
{
    if (m_host != nullptr) m_host->CmdExit();
    return true;
}

bool CQ4470Application::OpenDocument(const char* path)
{
    return m_host != nullptr && m_host->OpenFile(path);
}

void CQ4470Application::CreateMenuBar()
{
    m_menuBar = std::make_unique<CVokMenuBar>();
    m_menuBar->LoadByName("main", "MenuBar");  // without it the window has no menu; the keys still work
}

void CQ4470Application::DestroyMenuBar()
{
    if (m_menuBar) m_menuBar->Unload();
    m_menuBar.reset();
}
