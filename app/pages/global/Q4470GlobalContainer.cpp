#include "app/pages/global/Q4470GlobalContainer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "framework/YmWindowBase.h"

CQ4470GlobalContainer::CQ4470GlobalContainer()
{
    SetName("CQ4470GlobalContainer");
}

CQ4470GlobalContainer::~CQ4470GlobalContainer()
{
    CloseAll();
}

bool CQ4470GlobalContainer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    m_dataSetId = dataSetId;
    const bool created = CYmContainerLayer::Create(x, y, width, height, window);
    if (CQ4470Host* host = GetHost(); host != nullptr && !m_listening) {
        host->AddListener(this);
        m_listening = true;
    }
    return created;
}

void CQ4470GlobalContainer::OnYmAddLayer(bool)
{
    if (m_header == nullptr) {
        m_header = new CQ4470GlobalLayer();
        m_header->Create(GetRect().left, GetRect().top, GetWidth(), CQ4470GlobalLayer::kHeight, GetYmWindow(),
                         m_dataSetId);
    }
    AddLayer(m_header, false);
    m_header->Show(false);
    CQ4470Host* host = GetHost();
    ShowSubPage(host != nullptr ? host->GetGlobalSubPage() : kExtCtrlSubPage);
    // The sub-page may have changed while the page was away.
    m_header->RefreshTabs();
}

void CQ4470GlobalContainer::OnYmRemoveLayer(bool)
{
    if (m_header != nullptr) {
        m_header->Hide(false);
        RemoveLayer(m_header, false);
    }
    HideSubPage(m_currentSubPage);
}

void CQ4470GlobalContainer::ShowSubPage(int32_t subPage)
{
    const int left = GetRect().left;
    const int top = GetRect().top + CQ4470GlobalLayer::kHeight;
    const int height = GetHeight() - CQ4470GlobalLayer::kHeight;
    CYmWindowLayer* layer = nullptr;
    if (subPage == kSettingsSubPage) {
        if (m_settingsPage == nullptr) {
            m_settingsPage = new CQ4470GlobalGlobalLayer();
            m_settingsPage->Create(left, top, GetWidth(), height, GetYmWindow(), m_dataSetId);
        }
        layer = m_settingsPage;
    } else if (subPage == kExtCtrlSubPage) {
        if (m_extCtrlPage == nullptr) {
            m_extCtrlPage = new CQ4470ExtCtrlContainer();
            m_extCtrlPage->Create(left, top, GetWidth(), height, GetYmWindow(), m_dataSetId);
        }
        layer = m_extCtrlPage;
    } else {
        return;
    }
    if (layer != nullptr) {
        AddLayer(layer, false);
        layer->Show(false);
    }
    m_currentSubPage = subPage;
}

void CQ4470GlobalContainer::HideSubPage(int32_t subPage)
{
    CYmWindowLayer* layer = nullptr;
    if (subPage == kSettingsSubPage) layer = m_settingsPage;
    else if (subPage == kExtCtrlSubPage) layer = m_extCtrlPage;
    if (layer == nullptr) return;
    layer->Hide(false);
    RemoveLayer(layer, false);
}

void CQ4470GlobalContainer::OnGlobalSubPageChanged(int32_t subPage)
{
    if (subPage == m_currentSubPage) return;
    CYmWindowBase* window = GetYmWindow();
    if (window != nullptr) window->SetFlushSuspended(true);
    HideSubPage(m_currentSubPage);
    ShowSubPage(subPage);
    m_currentSubPage = subPage;
    if (m_header != nullptr) m_header->RefreshTabs();
    if (window != nullptr) window->SetFlushSuspended(false);
}

CQ4470ExtCtrlContainer* CQ4470GlobalContainer::CurrentExtCtrlPage() const
{
    CQ4470Host* host = GetHost();
    if (host == nullptr || host->GetGlobalSubPage() != kExtCtrlSubPage) return nullptr;
    return m_extCtrlPage;
}

void CQ4470GlobalContainer::Cut()
{
    if (CQ4470ExtCtrlContainer* page = CurrentExtCtrlPage()) page->Cut();
}

void CQ4470GlobalContainer::Copy()
{
    if (CQ4470ExtCtrlContainer* page = CurrentExtCtrlPage()) page->Copy();
}

void CQ4470GlobalContainer::Paste()
{
    if (CQ4470ExtCtrlContainer* page = CurrentExtCtrlPage()) page->Paste();
}

void CQ4470GlobalContainer::Delete()
{
    if (CQ4470ExtCtrlContainer* page = CurrentExtCtrlPage()) page->Delete();
}

void CQ4470GlobalContainer::CloseChild(CYmWindowLayer* child)
{
    if (child == nullptr) return;
    RemoveLayer(child, false);
    child->Destroy();
    child->ReleaseRef();
}

void CQ4470GlobalContainer::CloseAll()
{
    if (m_listening) {
        if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
        m_listening = false;
    }
    CYmWindowLayer* settings = m_settingsPage;
    m_settingsPage = nullptr;
    CloseChild(settings);
    CYmWindowLayer* extCtrl = m_extCtrlPage;
    m_extCtrlPage = nullptr;
    CloseChild(extCtrl);
    CYmWindowLayer* header = m_header;
    m_header = nullptr;
    CloseChild(header);
    m_currentSubPage = -1;
}

bool CQ4470GlobalContainer::CanDestroy()
{
    CloseAll();
    return Close();
}
