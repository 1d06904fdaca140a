#pragma once

#include "app/layers/Q4470PagedContainer.h"

#include <cstdint>
#include <string>
#include <vector>

class CQ4470SystemLayer;

// The main window's client area: the tool bar across the top and below it one of the three
// pages. Pages are made the first time they are shown and kept (hidden and detached while
// another page is in front) until the container closes. It follows the host's page.
class CQ4470MainContainer : public CQ4470PagedContainer {
public:
    static constexpr int kPageCount = 3;

    CQ4470MainContainer();

    // The skins of the first frame with that page in front: the tool bar's, then the page's.
    static std::vector<std::string> FirstFrameBitmaps(int32_t page);

    // The host's page to the front.
    void OnPageChanged(int32_t page) override;

    using CQ4470PagedContainer::GetPage;
    using CQ4470PagedContainer::GetShownPage;
    using CQ4470PagedContainer::HidePage;
    using CQ4470PagedContainer::ShowPage;
    CQ4470SystemLayer* GetToolBar() const;

protected:
    CYmWindowLayer* MakeFixedChild() override;
    // The one place a page is made: each page's class is named here.
    CYmWindowLayer* MakePage(int32_t page) override;
    int32_t InitialPage() const override;

private:
    template <typename Page, typename... Arguments>
    CYmWindowLayer* Build(Arguments... arguments);
};
