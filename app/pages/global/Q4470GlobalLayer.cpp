#include "app/pages/global/Q4470GlobalLayer.h"

#include "app/host/Q4470DialogFlag.h"
#include "app/host/Q4470Host.h"
#include "app/layers/PageControlBuilder.h"
#include "app/layers/PageMessages.h"
#include "app/pages/global/Q4470PageServices.h"
#include "controls/variants/Q4470Button.h"
#include "device/data/Q4470GlobalData.h"
#include "device/fileio/Q4470DataFileIO.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"

#include <array>
#include <string_view>

namespace {

constexpr const char* kBackgroundBitmap = "BG_GlobalEditCommon";
constexpr int32_t kBindTab = 0;
constexpr int32_t kBindCommand = 3;
constexpr int32_t kSysExFilterRow = 5;

constexpr const char* kLoadButton = "BtnLoad";
constexpr const char* kSaveButton = "BtnSave";
constexpr const char* kReceiveButton = "BtnReceive";
constexpr const char* kTransmitButton = "BtnTransmit";
constexpr const char* kGlobalTab = "PageGlblGlobal";
constexpr const char* kExtCtrlTab = "PageGlblExtCtrl";

// The header's controls in creation order: the four commands, then the two tabs.
constexpr std::array<PageControlSpec, 6> kControls{{
    ButtonRow(kLoadButton, 16, 1, "ButtonGlobalLoad", 1, -1, kBindCommand),
    ButtonRow(kSaveButton, 129, 1, "ButtonGlobalSave", 1, -1, kBindCommand),
    ButtonRow(kReceiveButton, 261, 1, "ButtonGlobalReceive", 1, -1, kBindCommand),
    ButtonRow(kTransmitButton, 374, 1, "ButtonGlobalTransmit", 1, -1, kBindCommand),
    ButtonRow(kGlobalTab, 156, 37, "ButtonTabGlobalGlobal", 2, 0, kBindTab),
    ButtonRow(kExtCtrlTab, 18, 37, "ButtonTabGlobalExtCtrl", 2, 1, kBindTab),
}};

constexpr int kLoadButtonId = ControlIdInTable(kControls, kLoadButton);
constexpr int kSaveButtonId = ControlIdInTable(kControls, kSaveButton);
constexpr int kReceiveButtonId = ControlIdInTable(kControls, kReceiveButton);
constexpr int kTransmitButtonId = ControlIdInTable(kControls, kTransmitButton);
constexpr int kGlobalTabId = ControlIdInTable(kControls, kGlobalTab);
constexpr int kExtCtrlTabId = ControlIdInTable(kControls, kExtCtrlTab);

using Page = CQ4470GlobalLayer;

// What a click on each command button runs.
constexpr CQ4470ClickHandlers<Page, kControls.size()> kClickHandlers{
    {kLoadButtonId, &Page::LoadGlobalData},
    {kSaveButtonId, &Page::SaveGlobalData},
    {kReceiveButtonId, &Page::ReceiveGlobalData},
    {kTransmitButtonId, &Page::TransmitGlobalData},
};

void SetBusy(bool busy)
{
    if (CQ4470Host* host = GetHost()) host->SetBusy(busy);
}

}  // namespace

CQ4470GlobalLayer::CQ4470GlobalLayer()
{
    SetName("CQ4470GlobalLayer");
}

CQ4470GlobalLayer::~CQ4470GlobalLayer() = default;

void CQ4470GlobalLayer::AppendSkinBitmaps(std::vector<std::string>& names)
{
    names.emplace_back(kBackgroundBitmap);
    ::AppendSkinBitmaps(kControls, names);
}

bool CQ4470GlobalLayer::Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId)
{
    return CreatePage(x, y, width, height, window, dataSetId, kBackgroundBitmap, this);
}

bool CQ4470GlobalLayer::OnCreate()
{
    if (!BuildPageControls(*this, kControls, &ControlIdCounter())) return false;
    RefreshTabs();
    return true;
}

void CQ4470GlobalLayer::RefreshTabs()
{
    CQ4470Host* host = GetHost();
    if (host == nullptr) return;
    const int32_t subPage = host->GetGlobalSubPage();
    if (subPage != 0 && subPage != 1) return;
    if (CYmControl* tab = PageControl(kGlobalTabId)) tab->SetValue(subPage == 0 ? 1 : 0, true);
    if (CYmControl* tab = PageControl(kExtCtrlTabId)) tab->SetValue(subPage == 1 ? 1 : 0, true);
}

void CQ4470GlobalLayer::OnButtonClicked(CYmControl* control)
{
    if (control == nullptr) return;
    const ControlBinding& binding = control->GetBinding();
    if (binding.kind == kBindTab) {
        if (CQ4470Host* host = GetHost()) host->SetGlobalSubPage(binding.value);
        // A vetoed change leaves the tabs showing the host's sub-page.
        RefreshTabs();
        return;
    }
    kClickHandlers.Run(*this, PageControlId(control));
}

void CQ4470GlobalLayer::LoadGlobalData()
{
    CQ4470GlobalDataIO io;
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470GlobalData* global = FindPageGlobalData(GetDataSetId());
    if (global == nullptr) return;
    SetBusy(true);
    const int result = io.Open(global, GetWindow());
    SetBusy(false);
    // Only a finished load changes the document: a failure has shown its message already.
    if (result != CYmFileIO::kDone) return;
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
    SendMessageToAllPages(this, CQ4470Host::kGlobalDataLoaded);
}

void CQ4470GlobalLayer::SaveGlobalData()
{
    CQ4470GlobalDataIO io;
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470GlobalData* global = FindPageGlobalData(GetDataSetId());
    if (global == nullptr) return;
    SetBusy(true);
    io.SaveAs(global, GetWindow());
    SetBusy(false);
}

void CQ4470GlobalLayer::ReceiveGlobalData()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    CQ4470GlobalData* global = FindPageGlobalData(GetDataSetId());
    if (global == nullptr) return;
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    if (!global->ReceiveFromDevice()) return;
    if (CQ4470Host* host = GetHost()) host->SetModified(true);
    SendMessageToAllPages(this, CQ4470Host::kGlobalDataLoaded);
}

void CQ4470GlobalLayer::TransmitGlobalData()
{
    CQ4470DialogFlag flag;
    if (!flag.Begin()) return;
    // Without global data there is nothing to send, and nothing to ask about.
    CQ4470GlobalData* global = FindPageGlobalData(GetDataSetId());
    if (global == nullptr) return;
    if (PageWarnsBeforeTransmit() && !AskPageQuestion(kOverwriteGlobalQuestion)) return;
    ParameterAddress sysExFilter;
    sysExFilter.group = kSysExFilterRow;
    if (global->GetParameter(sysExFilter) == 0 && !AskPageQuestion(kSysExFilterQuestion)) return;
    SendMessageToAllPages(this, CQ4470Host::kTransferStarting);
    global->TransmitToDevice();
}
