#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"
#include "app/pages/extctrl/ExtCtrlParamControls.h"

#include <cstdint>
#include <span>

class CQ4470GlobalData;

// The base of the Ext Ctrl parameter layers (switch, slider, XY pad): the right-hand column
// of the sub-page that edits the selected controller's setup. Bound controls (kind 1) write
// their edits straight into the global block (group -2 meaning the selected controller's row),
// then message 5 goes to every window and the document is marked modified; the layer refreshes
// itself when that message (or 0 or 3) comes back, and each time it is added.
class CQ4470ExtCtrlParamLayerBase : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr const char* kBackground = "BG_ExtCtrlParamEdit";

    CQ4470ExtCtrlParamLayerBase();
    ~CQ4470ExtCtrlParamLayerBase() override;

    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CQ4470LayerBase::Create;
    // Shown, and after message 0: RefreshAll.
    void RefreshPage(RefreshCause cause) override;

    virtual void RefreshAll();
    // Every bound parameter control shows its value; enabled states are left alone.
    virtual void UpdateFromData();
    // Writes an edit of a bound control into the global block, then message 5 and modified.
    virtual void SetParam(CYmControl* control, int value);

    void OnValueChange(CVokControl* widget, int value) override;
    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;

    // 22 + index for controllers 0..16, else 0.
    static int32_t GroupOfController(int32_t index);

protected:
    CQ4470GlobalData* GlobalData() const;
    // The binding's row: the selected controller's for group -2.
    int32_t ResolveGroup(const ControlBinding& binding) const;
    int32_t ReadParameter(int32_t group, int32_t item) const;
    static bool IsBoundParameter(const ControlBinding& binding);
    // Builds the table's controls in order, ids from the page's counter.
    bool BuildControls(std::span<const PageControlSpec> table);
    // The title: the selected controller's name from "ExtControllerName".
    void SetControllerName();
};
