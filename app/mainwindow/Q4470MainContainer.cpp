#include "app/mainwindow/Q4470MainContainer.h"

#include "app/host/Q4470Host.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"
#include "framework/YmWindowBase.h"

CQ4470MainContainer::CQ4470MainContainer()
{
    SetName("CQ4470MainContainer");
}

CQ4470MainContainer::~CQ4470MainContainer()
{
    if (m_listening) {
        if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
    }
    for (CYmWindowLayer*& page : m_pages) CloseLayer(page);
    if (m_toolBar != nullptr) {
        CYmWindowLayer* toolBar = m_toolBar;
        m_toolBar = nullptr;
        CloseLayer(toolBar);
    }
}

bool CQ4470MainContainer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    m_dataSetId = dataSetId;
    const bool created = CYmContainerLayer::Create(x, y, width, height, window);
    if (CQ4470Host* host = GetHost(); host != nullptr && !m_listening) {
        host->AddListener(this);
        m_listening = true;
    }
    return created;
}

template <typename Page, typename... Arguments>
CYmWindowLayer* CQ4470MainContainer::Build(Arguments... arguments)
{
    auto* page = new Page(arguments...);
    page->Create(0, CQ4470SystemLayer::kHeight, GetWidth(), GetHeight() - CQ4470SystemLayer::kHeight, GetYmWindow(),
                 m_dataSetId);
    return page;
}

CYmWindowLayer* CQ4470MainContainer::MakePage(int32_t page)
{
    switch (page) {
    case CQ4470Host::kSampleLibrarianPage: return Build<CQ4470SampleLibrarianLayer>();
    case CQ4470Host::kProgramMemoryPage: return Build<CQ4470ProgramMemoryLayer>();
    case CQ4470Host::kGlobalPage: return Build<CQ4470GlobalContainer>();
    default: return nullptr;
    }
}

CYmWindowLayer* CQ4470MainContainer::GetPage(int32_t page) const
{
    return static_cast<uint32_t>(page) < kPageCount ? m_pages[static_cast<size_t>(page)] : nullptr;
}

void CQ4470MainContainer::OnYmAddLayer(bool)
{
    if (m_toolBar == nullptr) {
        m_toolBar = new CQ4470SystemLayer();
        m_toolBar->Create(0, 0, GetWidth(), CQ4470SystemLayer::kHeight, GetYmWindow());
    }
    AddLayer(m_toolBar, false);
    m_toolBar->Show(false);
    CQ4470Host* host = GetHost();
    ShowPage(host != nullptr ? host->GetPage() : CQ4470Host::kSampleLibrarianPage);
}

void CQ4470MainContainer::OnYmRemoveLayer(bool)
{
    if (m_toolBar != nullptr) {
        m_toolBar->Hide(false);
        RemoveLayer(m_toolBar, false);
    }
    HidePage(m_shownPage);
}

void CQ4470MainContainer::ShowPage(int32_t page)
{
    if (static_cast<uint32_t>(page) >= kPageCount) return;
    CYmWindowLayer*& layer = m_pages[static_cast<size_t>(page)];
    if (layer == nullptr) layer = MakePage(page);
    if (layer == nullptr) return;
    AddLayer(layer, false);
    layer->Show(false);
    m_shownPage = page;
}

void CQ4470MainContainer::HidePage(int32_t page)
{
    CYmWindowLayer* layer = GetPage(page);
    if (layer == nullptr) return;
    layer->Hide(false);
    RemoveLayer(layer, false);
}

void CQ4470MainContainer::OnPageChanged(int32_t page)
{
    if (page == m_shownPage) return;
    CYmWindowBase* window = GetYmWindow();
    if (window != nullptr) window->SetFlushSuspended(true);
    HidePage(m_shownPage);
    ShowPage(page);
    if (window != nullptr) window->SetFlushSuspended(false);
}

void CQ4470MainContainer::CloseLayer(CYmWindowLayer*& layer)
{
    if (layer == nullptr) return;
    CYmWindowLayer* closing = layer;
    layer = nullptr;
    RemoveLayer(closing, false);
    closing->Destroy();
    closing->ReleaseRef();
}

bool CQ4470MainContainer::CanDestroy()
{
    if (m_listening) {
        if (CQ4470Host* host = GetHost()) host->RemoveListener(this);
        m_listening = false;
    }
    for (CYmWindowLayer*& page : m_pages) CloseLayer(page);
    if (m_toolBar != nullptr) {
        CYmWindowLayer* toolBar = m_toolBar;
        m_toolBar = nullptr;
        CloseLayer(toolBar);
    }
    return Close();
}
