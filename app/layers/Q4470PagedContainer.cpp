#include "app/layers/Q4470PagedContainer.h"

#include "app/host/Q4470Host.h"
#include "framework/windows/YmWindowBase.h"

CQ4470PagedContainer::CQ4470PagedContainer(int32_t pageCount, ClosingOrder closingOrder, bool forgetsShownPage)
    : m_pages(static_cast<size_t>(pageCount), nullptr), m_closingOrder(closingOrder),
      m_forgetsShownPage(forgetsShownPage)
{
}

CQ4470PagedContainer::~CQ4470PagedContainer()
{
    CloseAll();
}

bool CQ4470PagedContainer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    m_dataSetId = dataSetId;
    const bool created = CYmContainerLayer::Create(x, y, width, height, window);
    if (CQ4470Host* host = GetHost(); host != nullptr && !m_listening) {
        host->AddListener(this);
        m_listening = true;
    }
    return created;
}

void CQ4470PagedContainer::OnYmAddLayer(bool)
{
    if (m_fixedChild == nullptr) m_fixedChild = MakeFixedChild();
    if (m_fixedChild != nullptr) {
        AddLayer(m_fixedChild, false);
        m_fixedChild->Show(false);
    }
    ShowPage(InitialPage());
}

void CQ4470PagedContainer::OnYmRemoveLayer(bool)
{
    if (m_fixedChild != nullptr) {
        m_fixedChild->Hide(false);
        RemoveLayer(m_fixedChild, false);
    }
    HidePage(m_shownPage);
}

bool CQ4470PagedContainer::CanDestroy()
{
    CloseAll();
    return Close();
}

CYmWindowLayer* CQ4470PagedContainer::GetPage(int32_t page) const
{
    return static_cast<size_t>(static_cast<uint32_t>(page)) < m_pages.size() ? m_pages[static_cast<size_t>(page)]
                                                                              : nullptr;
}

void CQ4470PagedContainer::ShowPage(int32_t page)
{
    if (static_cast<size_t>(static_cast<uint32_t>(page)) >= m_pages.size()) return;
    CYmWindowLayer*& layer = m_pages[static_cast<size_t>(page)];
    if (layer == nullptr) layer = MakePage(page);
    if (layer == nullptr) return;
    AddLayer(layer, false);
    layer->Show(false);
    m_shownPage = page;
}

void CQ4470PagedContainer::HidePage(int32_t page)
{
    CYmWindowLayer* layer = GetPage(page);
    if (layer == nullptr) return;
    layer->Hide(false);
    RemoveLayer(layer, false);
}

void CQ4470PagedContainer::SwitchToPage(int32_t page)
{
    if (page == m_shownPage) return;
    CYmWindowBase* window = GetYmWindow();
    if (window != nullptr) window->SetFlushSuspended(true);
    HidePage(m_shownPage);
    ShowPage(page);
    OnPageSwitched(page);
    if (window != nullptr) window->SetFlushSuspended(false);
}

void CQ4470PagedContainer::LeaveHost()
{
    if (!m_listening) return;
    if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
    m_listening = false;
}

void CQ4470PagedContainer::CloseLayer(CYmWindowLayer*& layer)
{
    if (layer == nullptr) return;
    CYmWindowLayer* closing = layer;
    layer = nullptr;
    RemoveLayer(closing, false);
    closing->Destroy();
    closing->ReleaseRef();
}

void CQ4470PagedContainer::CloseAll()
{
    LeaveHost();
    if (m_closingOrder == ClosingOrder::FirstToLast) {
        for (CYmWindowLayer*& page : m_pages) CloseLayer(page);
    } else {
        for (auto page = m_pages.rbegin(); page != m_pages.rend(); ++page) CloseLayer(*page);
    }
    CloseLayer(m_fixedChild);
    if (m_forgetsShownPage) m_shownPage = -1;
}
