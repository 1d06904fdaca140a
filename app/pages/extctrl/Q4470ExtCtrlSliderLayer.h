#pragma once

#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"

// The parameter layer of the two continuous controllers (FX Depth and the slider): Enable, MIDI
// channel, control change number and the value range. A disabled controller greys every
// parameter but Enable.
class CQ4470ExtCtrlSliderLayer : public CQ4470ExtCtrlParamLayerBase {
public:
    CQ4470ExtCtrlSliderLayer();
    ~CQ4470ExtCtrlSliderLayer() override;

    bool OnCreate() override;
    void RefreshAll() override;
    void UpdateFromData() override;
    virtual void UpdateControllerName();
};
