#pragma once

#include "app/host/Q4470HostListener.h"
#include "framework/windows/YmContainerLayer.h"

#include <cstdint>
#include <vector>

// A container layer with one fixed child that is always in view (a tool bar, a header, a
// list) and a row of pages of which one is shown at a time beside it. The fixed child and each
// page are made by the subclass the first time they are needed and kept, hidden and detached
// while away, until the container closes. The container registers itself with the host when
// it is created and leaves the host's list when it closes.
class CQ4470PagedContainer : public CYmContainerLayer, public CQ4470HostListener {
public:
    // The order in which the pages are closed (the fixed child always goes last).
    enum class ClosingOrder { FirstToLast, LastToFirst };

    ~CQ4470PagedContainer() override;

    // The container over the window, registered with the host.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CYmContainerLayer::Create;

    // The fixed child first (made on the first add), then the subclass's initial page.
    void OnYmAddLayer(bool recompose) override;
    // The fixed child and the shown page hidden and taken out.
    void OnYmRemoveLayer(bool recompose) override;
    // Off the host's list; pages and fixed child removed, destroyed and released; then the
    // container's own close.
    bool CanDestroy() override;

    int32_t GetDataSetId() const { return m_dataSetId; }

protected:
    // forgetsShownPage: the closing also sets the shown page back to -1.
    CQ4470PagedContainer(int32_t pageCount, ClosingOrder closingOrder, bool forgetsShownPage);

    // A page in range: made on first use, added and shown, and from then the shown page. Out
    // of range, or when the page cannot be made, nothing happens.
    void ShowPage(int32_t page);
    // A page that exists: hidden and taken out. Others (-1) do nothing.
    void HidePage(int32_t page);
    // Another page to the front with the window's flush suspended: the shown page goes, the
    // new one comes, then OnPageSwitched. The page already shown does nothing.
    void SwitchToPage(int32_t page);
    // The page once made, else null (also out of range).
    CYmWindowLayer* GetPage(int32_t page) const;
    int32_t GetShownPage() const { return m_shownPage; }
    void SetShownPage(int32_t page) { m_shownPage = page; }
    CYmWindowLayer* GetFixedChild() const { return m_fixedChild; }

    // The one place the fixed child and each page are made (created over the window).
    virtual CYmWindowLayer* MakeFixedChild() = 0;
    virtual CYmWindowLayer* MakePage(int32_t page) = 0;
    // The page shown when the container comes into view.
    virtual int32_t InitialPage() const = 0;
    // Called by SwitchToPage with the page asked for, while the flush is still suspended.
    virtual void OnPageSwitched(int32_t /*page*/) {}

private:
    void LeaveHost();
    void CloseLayer(CYmWindowLayer*& layer);
    void CloseAll();

    std::vector<CYmWindowLayer*> m_pages;
    CYmWindowLayer* m_fixedChild = nullptr;
    ClosingOrder m_closingOrder;
    bool m_forgetsShownPage;
    int32_t m_shownPage = -1;
    int32_t m_dataSetId = -1;
    bool m_listening = false;
};
