#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <cstdint>

// Shows a page that is not built yet as its background pictures only (for the Global page the
// header over the Ext Ctrl sub-page's two panels). It has no controls and is no page for the
// clipboard commands (page id -1).
class CQ4470StandInPage : public CQ4470LayerBase, public CQ4470HostListener {
public:
    explicit CQ4470StandInPage(int32_t page);
    ~CQ4470StandInPage() override;

    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    void DrawBackground() override;
    int32_t GetShownPage() const { return m_page; }

private:
    int32_t m_page;
};
