#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/extctrl/Q4470ExtCtrlSliderLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlSwitchLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlXyPadLayer.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "framework/YmWindowBase.h"

CQ4470ExtCtrlContainer::CQ4470ExtCtrlContainer()
{
    CYmObject::SetName("CQ4470ExtCtrlContainer");
}

CQ4470ExtCtrlContainer::~CQ4470ExtCtrlContainer()
{
    if (m_listening) {
        if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
        m_listening = false;
    }
    CloseAll();
}

bool CQ4470ExtCtrlContainer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    m_dataSetId = dataSetId;
    const bool created = CYmContainerLayer::Create(x, y, width, height, window);
    if (CQ4470Host* host = GetHost(); host != nullptr && !m_listening) {
        host->AddListener(this);
        m_listening = true;
    }
    return created;
}

CYmWindowLayer* CQ4470ExtCtrlContainer::GetParamPage(int32_t page) const
{
    return static_cast<uint32_t>(page) < kParamPageCount ? m_paramPages[static_cast<size_t>(page)] : nullptr;
}

CYmWindowLayer* CQ4470ExtCtrlContainer::MakeParamPage(int32_t page)
{
    CQ4470ExtCtrlParamLayerBase* layer = nullptr;
    switch (page) {
    case 0: layer = new CQ4470ExtCtrlSwitchLayer(); break;
    case 1: layer = new CQ4470ExtCtrlSliderLayer(); break;
    case 2: layer = new CQ4470ExtCtrlXyPadLayer(); break;
    default: return nullptr;
    }
    const CVokRect& rect = GetRect();
    layer->Create(rect.left + kListWidth, rect.top, GetWidth() - kListWidth, GetHeight(), GetYmWindow(), m_dataSetId);
    return layer;
}

void CQ4470ExtCtrlContainer::OnYmAddLayer(bool)
{
    if (m_list == nullptr) {
        m_list = new CQ4470GlobalExtCtrlLayer();
        const CVokRect& rect = GetRect();
        m_list->Create(rect.left, rect.top, kListWidth, GetHeight(), GetYmWindow(), m_dataSetId);
    }
    AddLayer(m_list, false);
    m_list->Show(false);
    CQ4470Host* host = GetHost();
    ShowParamPage(host != nullptr ? host->GetExtCtrlPage() : 0);
}

void CQ4470ExtCtrlContainer::OnYmRemoveLayer(bool)
{
    if (m_list != nullptr) {
        m_list->Hide(false);
        RemoveLayer(m_list, false);
    }
    HideParamPage(m_currentParamPage);
}

void CQ4470ExtCtrlContainer::ShowParamPage(int32_t page)
{
    if (static_cast<uint32_t>(page) >= kParamPageCount) return;
    CYmWindowLayer*& layer = m_paramPages[static_cast<size_t>(page)];
    if (layer == nullptr) layer = MakeParamPage(page);
    if (layer == nullptr) return;
    AddLayer(layer, false);
    layer->Show(false);
    m_currentParamPage = page;
}

void CQ4470ExtCtrlContainer::HideParamPage(int32_t page)
{
    CYmWindowLayer* layer = GetParamPage(page);
    if (layer == nullptr) return;
    layer->Hide(false);
    RemoveLayer(layer, false);
}

void CQ4470ExtCtrlContainer::OnExtCtrlPageChanged(int32_t page)
{
    if (page == m_currentParamPage) return;
    CYmWindowBase* window = GetYmWindow();
    if (window != nullptr) window->SetFlushSuspended(true);
    HideParamPage(m_currentParamPage);
    ShowParamPage(page);
    if (window != nullptr) window->SetFlushSuspended(false);
}

void CQ4470ExtCtrlContainer::Cut()
{
    if (m_list != nullptr) m_list->Cut();
}

void CQ4470ExtCtrlContainer::Copy()
{
    if (m_list != nullptr) m_list->Copy();
}

void CQ4470ExtCtrlContainer::Paste()
{
    if (m_list != nullptr) m_list->Paste();
}

void CQ4470ExtCtrlContainer::Delete()
{
    if (m_list != nullptr) m_list->Delete();
}

void CQ4470ExtCtrlContainer::CloseLayer(CYmWindowLayer* layer)
{
    if (layer == nullptr) return;
    RemoveLayer(layer, false);
    layer->Destroy();
    layer->ReleaseRef();
}

void CQ4470ExtCtrlContainer::CloseAll()
{
    // The XY-pad, slider and switch pages, then the list.
    for (int32_t page = kParamPageCount - 1; page >= 0; --page) {
        CYmWindowLayer* layer = m_paramPages[static_cast<size_t>(page)];
        m_paramPages[static_cast<size_t>(page)] = nullptr;
        CloseLayer(layer);
    }
    CYmWindowLayer* list = m_list;
    m_list = nullptr;
    CloseLayer(list);
    m_currentParamPage = -1;
}

bool CQ4470ExtCtrlContainer::CanDestroy()
{
    if (m_listening) {
        if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
        m_listening = false;
    }
    CloseAll();
    return Close();
}
