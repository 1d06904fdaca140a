#pragma once

#include "app/host/Q4470HostListener.h"
#include "framework/YmContainerLayer.h"

#include <cstdint>

class CQ4470ExtCtrlContainer;
class CQ4470GlobalGlobalLayer;
class CQ4470GlobalLayer;

// The Global page (page id 2): the header across the top, 81 pixels high, over one of two
// sub-pages that fill the rest: 0 the global settings, 1 the external-controller setup. Every
// child is made on first use and kept until the container closes; the sub-page shown follows
// the host's global sub-page. The Edit commands reach the Ext Ctrl sub-page while it is the
// host's; on the settings they do nothing.
class CQ4470GlobalContainer : public CYmContainerLayer, public CQ4470HostListener {
public:
    static constexpr int32_t kPageId = 2;
    static constexpr int32_t kSettingsSubPage = 0;
    static constexpr int32_t kExtCtrlSubPage = 1;

    CQ4470GlobalContainer();
    ~CQ4470GlobalContainer() override;

    // The container over the window, registered with the host.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CYmContainerLayer::Create;

    // The header (made on the first add) and the host's sub-page come in; on removal both go.
    // The container manages its children itself instead of remembering them.
    void OnYmAddLayer(bool recompose) override;
    void OnYmRemoveLayer(bool recompose) override;
    // The settings, the Ext Ctrl sub-page and the header removed, destroyed and released; off
    // the host's list; then the container's own close.
    bool CanDestroy() override;

    // 0 or 1: that sub-page is made on first use, added and shown. Other values do nothing.
    void ShowSubPage(int32_t subPage);
    // 0 or 1: that sub-page is hidden and taken out. Other values (-1) do nothing.
    void HideSubPage(int32_t subPage);

    // --- Host-listener face ---------------------------------------------------------------
    void OnGlobalSubPageChanged(int32_t subPage) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    int32_t GetPageId() override { return kPageId; }

    int32_t GetCurrentSubPage() const { return m_currentSubPage; }
    int32_t GetDataSetId() const { return m_dataSetId; }
    CQ4470GlobalLayer* GetHeader() const { return m_header; }
    CQ4470GlobalGlobalLayer* GetSettingsPage() const { return m_settingsPage; }
    CQ4470ExtCtrlContainer* GetExtCtrlPage() const { return m_extCtrlPage; }

private:
    // The Ext Ctrl sub-page, when it is the host's sub-page and exists.
    CQ4470ExtCtrlContainer* CurrentExtCtrlPage() const;
    void CloseChild(CYmWindowLayer* child);
    void CloseAll();

    CQ4470GlobalLayer* m_header = nullptr;
    CQ4470GlobalGlobalLayer* m_settingsPage = nullptr;
    CQ4470ExtCtrlContainer* m_extCtrlPage = nullptr;
    int32_t m_currentSubPage = -1;
    int32_t m_dataSetId = -1;
    bool m_listening = false;
};
