#pragma once

#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"

// The parameter layer of the 14 switch-type controllers (the sample banks, program memories,
// Hold SW and Pad Touch): Enable, assign type (Note, CC or one of the real-time messages), MIDI
// channel, note or control change number, off and on values and switch type. A real-time
// message hides every row but Enable and the assign type; Note shows the note row with velocity
// captions, CC the control change row with value captions.
class CQ4470ExtCtrlSwitchLayer : public CQ4470ExtCtrlParamLayerBase {
public:
    CQ4470ExtCtrlSwitchLayer();
    ~CQ4470ExtCtrlSwitchLayer() override;

    bool OnCreate() override;
    void RefreshAll() override;
    void UpdateFromData() override;
    virtual void UpdateControllerName();
    void OnValueChange(CVokControl* widget, int value) override;
    // 0 Note, 1 CC: the assign type with no real-time message; 2..4 Start, Continue, Stop: the
    // real-time message, the assign type kept.
    void SetAssignType(int32_t value);
};
