#include "app/mainwindow/Q4470MainContainer.h"

#include "app/host/Q4470Host.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"

CQ4470MainContainer::CQ4470MainContainer() : CQ4470PagedContainer(kPageCount, ClosingOrder::FirstToLast, false)
{
    SetName("CQ4470MainContainer");
}

std::vector<std::string> CQ4470MainContainer::FirstFrameBitmaps(int32_t page)
{
    std::vector<std::string> names;
    CQ4470SystemLayer::AppendSkinBitmaps(names);
    switch (page) {
    case CQ4470Host::kSampleLibrarianPage: CQ4470SampleLibrarianLayer::AppendSkinBitmaps(names); break;
    case CQ4470Host::kProgramMemoryPage: CQ4470ProgramMemoryLayer::AppendSkinBitmaps(names); break;
    case CQ4470Host::kGlobalPage: CQ4470GlobalLayer::AppendSkinBitmaps(names); break;
    default: break;
    }
    return names;
}

CQ4470SystemLayer* CQ4470MainContainer::GetToolBar() const
{
    return static_cast<CQ4470SystemLayer*>(GetFixedChild());
}

CYmWindowLayer* CQ4470MainContainer::MakeFixedChild()
{
    auto* toolBar = new CQ4470SystemLayer();
    toolBar->Create(0, 0, GetWidth(), CQ4470SystemLayer::kHeight, GetYmWindow());
    return toolBar;
}

template <typename Page, typename... Arguments>
CYmWindowLayer* CQ4470MainContainer::Build(Arguments... arguments)
{
    auto* page = new Page(arguments...);
    page->Create(0, CQ4470SystemLayer::kHeight, GetWidth(), GetHeight() - CQ4470SystemLayer::kHeight, GetYmWindow(),
                 GetDataSetId());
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

int32_t CQ4470MainContainer::InitialPage() const
{
    CQ4470Host* host = GetHost();
    return host != nullptr ? host->GetPage() : CQ4470Host::kSampleLibrarianPage;
}

void CQ4470MainContainer::OnPageChanged(int32_t page)
{
    SwitchToPage(page);
}
