#include "app/about/Q4470AboutWindow.h"

#include "app/about/Q4470AboutLayer.h"
#include "app/icon/Q4470WindowIcon.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"

namespace {

CQ4470AboutWindow* g_shared = nullptr;

}  // namespace

CQ4470AboutWindow::CQ4470AboutWindow() = default;

CQ4470AboutWindow::~CQ4470AboutWindow()
{
    if (GetNativeWindow() != nullptr) Destroy();
}

bool CQ4470AboutWindow::CreateCentered(const char* title, CVokMenuBar* menuBar)
{
    int x = 0;
    int y = 0;
    GetCenteredWindowPosition(CQ4470AboutLayer::kSize, CQ4470AboutLayer::kSize, x, y);
    const bool created = CYmWindow::Create(title, x, y, CQ4470AboutLayer::kSize, CQ4470AboutLayer::kSize,
                                           kStyleCaption, menuBar, nullptr);
    SetQ4470WindowIcon(this);
    return created;
}

bool CQ4470AboutWindow::OnCreate()
{
    CYmWindow::OnCreate();
    m_layer = std::make_unique<CQ4470AboutLayer>();
    m_layer->Create(this);
    AddLayer(m_layer.get(), false);
    m_layer->Show(true);
    return true;
}

void CQ4470AboutWindow::OnDestroy()
{
    UnregisterMessageWindow();
    CYmWindowBase::RemoveAllLayers(false);
    if (m_layer) {
        m_layer->Close();
        m_layer.reset();
    }
    CYmWindow::OnDestroy();
}

bool CQ4470AboutWindow::OnClose()
{
    Hide();
    return false;
}

CQ4470AboutWindow* CQ4470AboutWindow::ShowShared()
{
    if (g_shared == nullptr) {
        g_shared = new CQ4470AboutWindow();
        g_shared->CreateCentered(kTitle, nullptr);
    }
    g_shared->Show();
    g_shared->BringToFront();
    return g_shared;
}

CQ4470AboutWindow* CQ4470AboutWindow::GetShared()
{
    return g_shared;
}

void CQ4470AboutWindow::DestroyShared()
{
    CQ4470AboutWindow* window = g_shared;
    g_shared = nullptr;
    if (window == nullptr) return;
    window->Destroy();
    window->ReleaseRef();
}
