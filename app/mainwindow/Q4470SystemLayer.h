#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <string>
#include <vector>

// The tool bar across the top of the main window (700 by 87): Open, Save (as Save As),
// Receive and Transmit of the whole document, and the three page tabs, whose highlight follows
// the host's page.
class CQ4470SystemLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr int kHeight = 87;
    static constexpr int32_t kTabKind = 0;
    static constexpr int32_t kCommandKind = 1;

    CQ4470SystemLayer();
    ~CQ4470SystemLayer() override;

    // The skins its first show draws: the background, then the strips of its controls.
    static void AppendSkinBitmaps(std::vector<std::string>& names);
    bool Create(int x, int y, int width, int height, CYmWindowBase* window) override;
    bool OnCreate() override;
    void OnButtonClicked(CYmControl* button) override;
    void OnPageChanged(int32_t page) override;
    // The tab of the host's page on, the others off.
    void UpdateTabs();
};
