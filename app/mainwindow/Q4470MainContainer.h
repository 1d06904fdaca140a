#pragma once

#include "app/host/Q4470HostListener.h"
#include "framework/YmContainerLayer.h"

#include <array>
#include <cstdint>

class CQ4470SystemLayer;

// The main window's client area: the tool bar across the top and below it one of the three
// pages. Pages are made the first time they are shown and kept (hidden and detached while
// another page is in front) until the container closes. It follows the host's page.
class CQ4470MainContainer : public CYmContainerLayer, public CQ4470HostListener {
public:
    static constexpr int kPageCount = 3;

    CQ4470MainContainer();
    ~CQ4470MainContainer() override;

    // The container over the window, registered with the host.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CYmContainerLayer::Create;

    // Tool bar first (made on the first add), then the host's page.
    void OnYmAddLayer(bool recompose) override;
    void OnYmRemoveLayer(bool recompose) override;
    // Pages and tool bar removed, closed and deleted; off the host's list.
    bool CanDestroy() override;
    void OnPageChanged(int32_t page) override;

    void ShowPage(int32_t page);
    void HidePage(int32_t page);
    int32_t GetShownPage() const { return m_shownPage; }
    CYmWindowLayer* GetPage(int32_t page) const;
    CQ4470SystemLayer* GetToolBar() const { return m_toolBar; }

private:
    // The one place a page is made: each page's class is named here.
    CYmWindowLayer* MakePage(int32_t page);
    template <typename Page, typename... Arguments>
    CYmWindowLayer* Build(Arguments... arguments);
    void CloseLayer(CYmWindowLayer*& layer);

    std::array<CYmWindowLayer*, kPageCount> m_pages{};
    CQ4470SystemLayer* m_toolBar = nullptr;
    int32_t m_shownPage = -1;
    int32_t m_dataSetId = -1;
    bool m_listening = false;
};
