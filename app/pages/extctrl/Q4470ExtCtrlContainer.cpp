/*
 * Supplies the paged container with its children: one fixed child, the controller list, and three
 * parameter pages picked by number. The base class gets them through MakeFixedChild and MakePage
 * and its starting page through InitialPage; later page changes arrive from the host at
 * OnExtCtrlPageChanged. The four edit commands go to the list alone, whichever parameter page is
 * showing.
 */
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"

#include "app/host/Q4470Host.h"
#include "app/pages/extctrl/Q4470ExtCtrlSliderLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlSwitchLayer.h"
#include "app/pages/extctrl/Q4470ExtCtrlXyPadLayer.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"

CQ4470ExtCtrlContainer::CQ4470ExtCtrlContainer()
    : CQ4470PagedContainer(kParamPageCount, ClosingOrder::LastToFirst, true)
{
    CYmObject::SetName("CQ4470ExtCtrlContainer");
}

CQ4470GlobalExtCtrlLayer* CQ4470ExtCtrlContainer::GetList() const
{
    return static_cast<CQ4470GlobalExtCtrlLayer*>(GetFixedChild());
}

CYmWindowLayer* CQ4470ExtCtrlContainer::MakeFixedChild()
{
    auto* list = new CQ4470GlobalExtCtrlLayer();
    const CVokRect& rect = GetRect();
    list->Create(rect.left, rect.top, kListWidth, GetHeight(), GetYmWindow(), GetDataSetId());
    return list;
}

CYmWindowLayer* CQ4470ExtCtrlContainer::MakePage(int32_t page)
{
    CQ4470ExtCtrlParamLayerBase* layer = nullptr;
    switch (page) {
    case 0: layer = new CQ4470ExtCtrlSwitchLayer(); break;
    case 1: layer = new CQ4470ExtCtrlSliderLayer(); break;
    case 2: layer = new CQ4470ExtCtrlXyPadLayer(); break;
    // A number outside 0..2 leaves here, before Create would run on a null layer. The cases must
    // stay in step with kParamPageCount.
    default: return nullptr;
    }
    const CVokRect& rect = GetRect();
    // In a container 1000 wide the page starts 360 from the left edge and is 640 wide, so it meets
    // the list without overlap.
    layer->Create(rect.left + kListWidth, rect.top, GetWidth() - kListWidth, GetHeight(), GetYmWindow(),
                  GetDataSetId());
    return layer;
}

int32_t CQ4470ExtCtrlContainer::InitialPage() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetExtCtrlPage() : 0;
}

void CQ4470ExtCtrlContainer::OnExtCtrlPageChanged(int32_t page)
{
    SwitchToPage(page);
}

void CQ4470ExtCtrlContainer::Cut()
{
    if (CQ4470GlobalExtCtrlLayer* list = GetList()) list->Cut();
}

void CQ4470ExtCtrlContainer::Copy()
{
    if (CQ4470GlobalExtCtrlLayer* list = GetList()) list->Copy();
}

void CQ4470ExtCtrlContainer::Paste()
{
    if (CQ4470GlobalExtCtrlLayer* list = GetList()) list->Paste();
}

void CQ4470ExtCtrlContainer::Delete()
{
    if (CQ4470GlobalExtCtrlLayer* list = GetList()) list->Delete();
}
