#include "app/mainwindow/Q4470SystemLayer.h"

#include "app/host/Q4470Host.h"
#include "controls/button/YmControlButton.h"

#include <cstring>
#include <iterator>

namespace {

// A button of the tool bar; its index in the table is its id.
struct ToolBarButton {
    const char* name;
    const char* bitmap;
    int x;
    int y;
    int states;
    int32_t kind;
    int32_t value;
    void (CQ4470Host::*command)();  // a command button's host command
};

constexpr ToolBarButton kButtons[] = {
    {"BtnOpen", "ButtonAllOpen", 10, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone, &CQ4470Host::CmdOpen},
    {"BtnSave", "ButtonAllSave", 125, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone,
     &CQ4470Host::CmdSaveAs},
    {"BtnReceive", "ButtonAllReceive", 260, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone,
     &CQ4470Host::CmdReceiveAll},
    {"BtnTransmit", "ButtonAllTransmit", 375, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone,
     &CQ4470Host::CmdTransmitAll},
    {"PageSampleLib", "ButtonTabModeSampleLibrarian", 8, 42, 2, CQ4470SystemLayer::kTabKind, 0, nullptr},
    {"PageProgMemory", "ButtonTabModeProgramMemory", 167, 42, 2, CQ4470SystemLayer::kTabKind, 1, nullptr},
    {"PageGlobal", "ButtonTabModeGlobal", 326, 42, 2, CQ4470SystemLayer::kTabKind, 2, nullptr},
};

constexpr const char* kBackgroundBitmap = "BG_MainToolBar";

// The tab of page 0 is the first tab; the others follow in page order.
constexpr int kFirstTabId = 4;

}  // namespace

CQ4470SystemLayer::CQ4470SystemLayer()
{
    SetName("CQ4470SystemLayer");
}

CQ4470SystemLayer::~CQ4470SystemLayer() = default;

void CQ4470SystemLayer::AppendSkinBitmaps(std::vector<std::string>& names)
{
    names.emplace_back(kBackgroundBitmap);
    for (const ToolBarButton& button : kButtons) names.emplace_back(button.bitmap);
}

bool CQ4470SystemLayer::Create(int x, int y, int width, int height, CYmWindowBase* window)
{
    return CreatePage(x, y, width, height, window, -1, kBackgroundBitmap, this);
}

bool CQ4470SystemLayer::OnCreate()
{
    constexpr int kCount = static_cast<int>(std::size(kButtons));
    ButtonDescriptor records[kCount];
    ControlBinding bindings[kCount];
    for (int i = 0; i < kCount; ++i) {
        const ToolBarButton& button = kButtons[i];
        records[i].x = button.x;
        records[i].y = button.y;
        records[i].backgroundX = button.x;
        records[i].backgroundY = button.y;
        std::strncpy(records[i].bitmapName, button.bitmap, ControlDescriptor::kBitmapNameCapacity - 1);
        records[i].states = button.states;
        bindings[i] = MakeControlBinding(button.name, ControlBinding::kNone, ControlBinding::kNone, button.value,
                                         button.kind, false);
    }
    AddQ4470Buttons(records, bindings, kCount, &ControlIdCounter(), nullptr);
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
    const int id = PageControlId(button);
    if (id >= 0 && id < static_cast<int>(std::size(kButtons)) && kButtons[id].command != nullptr) {
        (host->*kButtons[id].command)();
    }
}

void CQ4470SystemLayer::OnPageChanged(int32_t)
{
    UpdateTabs();
}
