#pragma once

#include "app/layers/Q4470PagedContainer.h"

#include <cstdint>

class CQ4470ExtCtrlContainer;
class CQ4470GlobalGlobalLayer;
class CQ4470GlobalLayer;

// The Global page (page id 2): the header across the top, 81 pixels high, over one of two
// sub-pages that fill the rest: 0 the global settings, 1 the external-controller setup. Every
// child is made on first use and kept until the container closes; the sub-page shown follows
// the host's global sub-page. The Edit commands reach the Ext Ctrl sub-page while it is the
// host's; on the settings they do nothing.
class CQ4470GlobalContainer : public CQ4470PagedContainer {
public:
    static constexpr int32_t kPageId = 2;
    static constexpr int32_t kSettingsSubPage = 0;
    static constexpr int32_t kExtCtrlSubPage = 1;

    CQ4470GlobalContainer();

    // The header (made on the first add) and the host's sub-page come in, then the header's
    // tabs are refreshed; on removal both go. The settings, the Ext Ctrl sub-page and the
    // header are closed in that order.
    void OnYmAddLayer(bool recompose) override;

    // 0 or 1: that sub-page is made on first use, added and shown. Other values do nothing.
    void ShowSubPage(int32_t subPage) { ShowPage(subPage); }
    // 0 or 1: that sub-page is hidden and taken out. Other values (-1) do nothing.
    void HideSubPage(int32_t subPage) { HidePage(subPage); }

    // --- Host-listener face ---------------------------------------------------------------
    // The sub-page asked for becomes the current one (even one out of range) and the tabs
    // are refreshed.
    void OnGlobalSubPageChanged(int32_t subPage) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    int32_t GetPageId() override { return kPageId; }

    int32_t GetCurrentSubPage() const { return GetShownPage(); }
    CQ4470GlobalLayer* GetHeader() const;
    CQ4470GlobalGlobalLayer* GetSettingsPage() const;
    CQ4470ExtCtrlContainer* GetExtCtrlPage() const;

protected:
    CYmWindowLayer* MakeFixedChild() override;
    CYmWindowLayer* MakePage(int32_t subPage) override;
    int32_t InitialPage() const override;
    void OnPageSwitched(int32_t subPage) override;

private:
    // The Ext Ctrl sub-page, when it is the host's sub-page and exists.
    CQ4470ExtCtrlContainer* CurrentExtCtrlPage() const;
};
