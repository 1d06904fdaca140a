#pragma once

#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"

// The parameter layer of the XY pad: its eight pad assignments at once (Enable, control change
// number and MIDI channel of each, rows 38 to 45). Only the rows the pad pattern uses are shown:
// 7 for pattern 0, 1 for patterns 1 and 2, all 8 for 3 to 6.
class CQ4470ExtCtrlXyPadLayer : public CQ4470ExtCtrlParamLayerBase {
public:
    CQ4470ExtCtrlXyPadLayer();
    ~CQ4470ExtCtrlXyPadLayer() override;

    bool OnCreate() override;
    void RefreshAll() override;
    void UpdateFromData() override;
    virtual void UpdateControllerName();
};
