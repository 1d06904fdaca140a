#include "app/pages/global/Q4470GlobalContainer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"

CQ4470GlobalContainer::CQ4470GlobalContainer() : CQ4470PagedContainer(2, ClosingOrder::FirstToLast, true)
{
    SetName("CQ4470GlobalContainer");
}

CQ4470GlobalLayer* CQ4470GlobalContainer::GetHeader() const
{
    return static_cast<CQ4470GlobalLayer*>(GetFixedChild());
}

CQ4470GlobalGlobalLayer* CQ4470GlobalContainer::GetSettingsPage() const
{
    return static_cast<CQ4470GlobalGlobalLayer*>(GetPage(kSettingsSubPage));
}

CQ4470ExtCtrlContainer* CQ4470GlobalContainer::GetExtCtrlPage() const
{
    return static_cast<CQ4470ExtCtrlContainer*>(GetPage(kExtCtrlSubPage));
}

CYmWindowLayer* CQ4470GlobalContainer::MakeFixedChild()
{
    auto* header = new CQ4470GlobalLayer();
    header->Create(GetRect().left, GetRect().top, GetWidth(), CQ4470GlobalLayer::kHeight, GetYmWindow(),
                   GetDataSetId());
    return header;
}

CYmWindowLayer* CQ4470GlobalContainer::MakePage(int32_t subPage)
{
    const int left = GetRect().left;
    const int top = GetRect().top + CQ4470GlobalLayer::kHeight;
    const int height = GetHeight() - CQ4470GlobalLayer::kHeight;
    if (subPage == kSettingsSubPage) {
        auto* settings = new CQ4470GlobalGlobalLayer();
        settings->Create(left, top, GetWidth(), height, GetYmWindow(), GetDataSetId());
        return settings;
    }
    if (subPage == kExtCtrlSubPage) {
        auto* extCtrl = new CQ4470ExtCtrlContainer();
        extCtrl->Create(left, top, GetWidth(), height, GetYmWindow(), GetDataSetId());
        return extCtrl;
    }
    return nullptr;
}

int32_t CQ4470GlobalContainer::InitialPage() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetGlobalSubPage() : kExtCtrlSubPage;
}

void CQ4470GlobalContainer::OnYmAddLayer(bool recompose)
{
    CQ4470PagedContainer::OnYmAddLayer(recompose);
    // The sub-page may have changed while the page was away.
    if (CQ4470GlobalLayer* header = GetHeader()) header->RefreshTabs();
}

void CQ4470GlobalContainer::OnGlobalSubPageChanged(int32_t subPage)
{
    SwitchToPage(subPage);
}

void CQ4470GlobalContainer::OnPageSwitched(int32_t subPage)
{
    SetShownPage(subPage);
    if (CQ4470GlobalLayer* header = GetHeader()) header->RefreshTabs();
}

CQ4470ExtCtrlContainer* CQ4470GlobalContainer::CurrentExtCtrlPage() const
{
    CQ4470Host* host = GetHost();
    if (host == nullptr || host->GetGlobalSubPage() != kExtCtrlSubPage) return nullptr;
    return GetExtCtrlPage();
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
