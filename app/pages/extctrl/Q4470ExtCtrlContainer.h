#pragma once

#include "app/host/Q4470HostListener.h"
#include "framework/YmContainerLayer.h"

#include <array>
#include <cstdint>

class CQ4470GlobalExtCtrlLayer;

// The Ext Ctrl sub-page of the Global page: the controller list (360 pixels wide) on the left
// and, over the rest of the width, the parameter layer of the selected controller's kind
// (0 switch, 1 slider, 2 XY pad). Every child is made the first time it is needed and kept until
// the container closes; the parameter layer shown follows the host's ext-ctrl page. The Edit
// menu's Cut, Copy, Paste and Clear reach the controller list through it.
class CQ4470ExtCtrlContainer : public CYmContainerLayer, public CQ4470HostListener {
public:
    static constexpr int32_t kListWidth = 360;
    static constexpr int32_t kParamPageCount = 3;

    CQ4470ExtCtrlContainer();
    ~CQ4470ExtCtrlContainer() override;

    // The container over the window, registered with the host. False when the layer cannot be
    // made.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CYmContainerLayer::Create;

    // The list first (made on the first add), then the host's parameter page.
    void OnYmAddLayer(bool recompose) override;
    void OnYmRemoveLayer(bool recompose) override;
    // The XY-pad, slider and switch pages and the list removed, destroyed and released; off the
    // host's list.
    bool CanDestroy() override;

    // Host-listener face.
    void OnExtCtrlPageChanged(int32_t page) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;

    // 0..2: that parameter page is made on first use, added and shown. Other values do nothing.
    void ShowParamPage(int32_t page);
    // 0..2: that parameter page is hidden and taken out. Other values (-1) do nothing.
    void HideParamPage(int32_t page);

    int32_t GetCurrentParamPage() const { return m_currentParamPage; }
    int32_t GetDataSetId() const { return m_dataSetId; }
    CQ4470GlobalExtCtrlLayer* GetList() const { return m_list; }
    // The parameter page 0..2 once made, else null.
    CYmWindowLayer* GetParamPage(int32_t page) const;

private:
    CYmWindowLayer* MakeParamPage(int32_t page);
    void CloseLayer(CYmWindowLayer* layer);
    void CloseAll();

    CQ4470GlobalExtCtrlLayer* m_list = nullptr;
    std::array<CYmWindowLayer*, kParamPageCount> m_paramPages{};
    int32_t m_currentParamPage = -1;
    int32_t m_dataSetId = -1;
    bool m_listening = false;
};
