#include "app/mainwindow/Q4470SystemLayer.h"

#include "app/host/Q4470Host.h"
#include "controls/button/YmControlButton.h"

#include <cstring>
#include <iterator>

namespace {

struct ToolBarButton {
    const char* name;
    const char* bitmap;
    int x;
    int y;
    int states;
    int32_t kind;
    int32_t value;
};

constexpr ToolBarButton kButtons[] = {
    {"BtnOpen", "ButtonAllOpen", 10, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone},
    {"BtnSave", "ButtonAllSave", 125, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone},
    {"BtnReceive", "ButtonAllReceive", 260, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone},
    {"BtnTransmit", "ButtonAllTransmit", 375, 7, 1, CQ4470SystemLayer::kCommandKind, ControlBinding::kNone},
    {"PageSampleLib", "ButtonTabModeSampleLibrarian", 8, 42, 2, CQ4470SystemLayer::kTabKind, 0},
    {"PageProgMemory", "ButtonTabModeProgramMemory", 167, 42, 2, CQ4470SystemLayer::kTabKind, 1},
    {"PageGlobal", "ButtonTabModeGlobal", 326, 42, 2, CQ4470SystemLayer::kTabKind, 2},
};

constexpr const char* kTabs[] = {"PageSampleLib", "PageProgMemory", "PageGlobal"};

}  // namespace

CQ4470SystemLayer::CQ4470SystemLayer()
{
    SetName("CQ4470SystemLayer");
}

CQ4470SystemLayer::~CQ4470SystemLayer() = default;

bool CQ4470SystemLayer::Create(int x, int y, int width, int height, CYmWindowBase* window)
{
    return CreatePage(x, y, width, height, window, -1, "BG_MainToolBar", this);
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
        if (CYmControl* control = GetControlByName(kTabs[tab])) control->SetValue(tab == page ? 1 : 0, true);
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
    const char* name = button->GetName();
    if (std::strcmp(name, "BtnOpen") == 0) {
        host->CmdOpen();
    } else if (std::strcmp(name, "BtnSave") == 0) {
        host->CmdSaveAs();
    } else if (std::strcmp(name, "BtnReceive") == 0) {
        host->CmdReceiveAll();
    } else if (std::strcmp(name, "BtnTransmit") == 0) {
        host->CmdTransmitAll();
    }
}

void CQ4470SystemLayer::OnPageChanged(int32_t)
{
    UpdateTabs();
}
