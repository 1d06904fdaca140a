#pragma once

#include "app/layers/Q4470PagedContainer.h"

#include <cstdint>

class CQ4470GlobalExtCtrlLayer;

// The Ext Ctrl sub-page of the Global page: the controller list (360 pixels wide) on the left
// and, over the rest of the width, the parameter layer of the selected controller's kind
// (0 switch, 1 slider, 2 XY pad). Every child is made the first time it is needed and kept until
// the container closes (the XY-pad, slider and switch pages, then the list); the parameter
// layer shown follows the host's ext-ctrl page. The Edit menu's Cut, Copy, Paste and Clear
// reach the controller list through it.
class CQ4470ExtCtrlContainer : public CQ4470PagedContainer {
public:
    static constexpr int32_t kListWidth = 360;
    static constexpr int32_t kParamPageCount = 3;

    CQ4470ExtCtrlContainer();

    // Host-listener face.
    void OnExtCtrlPageChanged(int32_t page) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;

    // 0..2: that parameter page is made on first use, added and shown. Other values do nothing.
    void ShowParamPage(int32_t page) { ShowPage(page); }
    // 0..2: that parameter page is hidden and taken out. Other values (-1) do nothing.
    void HideParamPage(int32_t page) { HidePage(page); }

    int32_t GetCurrentParamPage() const { return GetShownPage(); }
    CQ4470GlobalExtCtrlLayer* GetList() const;
    // The parameter page 0..2 once made, else null.
    CYmWindowLayer* GetParamPage(int32_t page) const { return GetPage(page); }

protected:
    CYmWindowLayer* MakeFixedChild() override;
    CYmWindowLayer* MakePage(int32_t page) override;
    int32_t InitialPage() const override;
};
