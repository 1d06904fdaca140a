#include "app/mainwindow/Q4470SystemLayer.h"

#include "app/host/Q4470Host.h"
#include "app/layers/PageControlBuilder.h"
#include "app/layers/PageControlTable.h"
#include "app/layers/PageControls.h"

#include <array>

namespace {

constexpr const char* kBackgroundBitmap = "BG_MainToolBar";

// The ids of the command buttons; the tab of page 0 follows them, the others in page order.
enum : int32_t { kOpenId, kSaveId, kReceiveId, kTransmitId, kFirstTabId };

// The tool bar's buttons in creation order (a row's index is its id): the four document
// commands, then the three page tabs.
constexpr std::array<PageControlSpec, 7> kControls{{
    ButtonRow("BtnOpen", 10, 7, "ButtonAllOpen", 1, ControlBinding::kNone, CQ4470SystemLayer::kCommandKind),
    ButtonRow("BtnSave", 125, 7, "ButtonAllSave", 1, ControlBinding::kNone, CQ4470SystemLayer::kCommandKind),
    ButtonRow("BtnReceive", 260, 7, "ButtonAllReceive", 1, ControlBinding::kNone, CQ4470SystemLayer::kCommandKind),
    ButtonRow("BtnTransmit", 375, 7, "ButtonAllTransmit", 1, ControlBinding::kNone, CQ4470SystemLayer::kCommandKind),
    ButtonRow("PageSampleLib", 8, 42, "ButtonTabModeSampleLibrarian", 2, 0, CQ4470SystemLayer::kTabKind),
    ButtonRow("PageProgMemory", 167, 42, "ButtonTabModeProgramMemory", 2, 1, CQ4470SystemLayer::kTabKind),
    ButtonRow("PageGlobal", 326, 42, "ButtonTabModeGlobal", 2, 2, CQ4470SystemLayer::kTabKind),
}};

// The host command each command button runs.
constexpr CQ4470ClickHandlers<CQ4470Host, kControls.size()> kCommands{
    {kOpenId, &CQ4470Host::CmdOpen},
    {kSaveId, &CQ4470Host::CmdSaveAs},
    {kReceiveId, &CQ4470Host::CmdReceiveAll},
    {kTransmitId, &CQ4470Host::CmdTransmitAll},
};

}  // namespace

CQ4470SystemLayer::CQ4470SystemLayer()
{
    SetName("CQ4470SystemLayer");
}

CQ4470SystemLayer::~CQ4470SystemLayer() = default;

void CQ4470SystemLayer::AppendSkinBitmaps(std::vector<std::string>& names)
{
    names.emplace_back(kBackgroundBitmap);
    ::AppendSkinBitmaps(kControls, names);
}

bool CQ4470SystemLayer::Create(int x, int y, int width, int height, CYmWindowBase* window)
{
    return CreatePage(x, y, width, height, window, -1, kBackgroundBitmap, this);
}

bool CQ4470SystemLayer::OnCreate()
{
    if (!BuildPageControls(*this, kControls, &ControlIdCounter())) return false;
    UpdateTabs();
    return true;
}

void CQ4470SystemLayer::UpdateTabs()
{
    CQ4470Host* host = GetHost();
    if (host == nullptr) return;
    const int32_t page = host->GetPage();
    if (static_cast<uint32_t>(page) > CQ4470Host::kGlobalPage) return;
    for (int32_t tab = 0; tab <= CQ4470Host::kGlobalPage; ++tab) {
        if (CYmControl* control = PageControl(kFirstTabId + tab)) control->SetValue(tab == page ? 1 : 0, true);
    }
}

void CQ4470SystemLayer::OnButtonClicked(CYmControl* button)
{
    CQ4470Host* host = GetHost();
    if (host == nullptr || button == nullptr) return;
    const ControlBinding& binding = button->GetBinding();
    if (binding.kind == kTabKind) {
        host->SetPage(binding.value);
        UpdateTabs();  // a vetoed change puts the highlight back
        return;
    }
    kCommands.Run(*host, PageControlId(button));
}

void CQ4470SystemLayer::OnPageChanged(int32_t)
{
    UpdateTabs();
}
