#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <cstdint>
#include <string>
#include <vector>

// The Global page's header, 81 pixels high across the page: the commands that load, save,
// receive and transmit the global block alone, and the two tabs that choose the sub-page
// through the host (Ext Ctrl left of Global). A tab is lit while its sub-page is the host's.
class CQ4470GlobalLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr int32_t kHeight = 81;
    static constexpr uint32_t kOverwriteGlobalQuestion = 31;
    static constexpr uint32_t kSysExFilterQuestion = 33;

    CQ4470GlobalLayer();
    ~CQ4470GlobalLayer() override;

    // The header over the window, registered with the host, marked for redraw.
    // The skins its first show draws: the background, then the strips of its controls.
    static void AppendSkinBitmaps(std::vector<std::string>& names);
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CQ4470LayerBase::Create;

    bool OnCreate() override;
    // A tab asks the host for its sub-page; a command button runs its command.
    void OnButtonClicked(CYmControl* control) override;
    // Taken out of view, the header has no edit to end.
    void OnYmRemoveLayer(bool) override {}

    // The tabs show the host's sub-page (0 or 1; other values leave them).
    void RefreshTabs();

    // Each runs only when no other dialog or transfer does, and only with a document.
    void LoadGlobalData();
    void SaveGlobalData();
    void ReceiveGlobalData();
    // The overwrite question when the preference asks for it, then the System Exclusive
    // filter question when the block switches the unit's System Exclusive off; No to either
    // sends nothing.
    void TransmitGlobalData();
};
