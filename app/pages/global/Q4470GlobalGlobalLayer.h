#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <cstdint>

class CQ4470GlobalData;

// The global settings sub-page: pad LED mode, pad scroll text, program name display, message
// scroll speed, global MIDI channel, clock, the four MIDI filters and the MIDI assignment of the
// pad, FX depth, slider, hold switch and sample-bank buttons. Each bound control shows its
// global parameter as the data holds it; an edit goes straight into the document's global data,
// refreshes every control (a switched-off row greys its number) and marks the document
// modified. Messages 0 and 3 (the document replaced, the global data loaded or received) and
// each showing refresh the page.
class CQ4470GlobalGlobalLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    CQ4470GlobalGlobalLayer();
    ~CQ4470GlobalGlobalLayer() override;

    // The page over the window, registered with the host, marked for redraw.
    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CQ4470LayerBase::Create;

    bool OnCreate() override;
    // Shown: the scroll text where it differs, then every bound control. The data replaced (message 0,
    // and 3 for the global data): the same with the scroll text set whatever it shows.
    void RefreshPage(RefreshCause cause) override;

    // --- Control-listener face ------------------------------------------------------------
    void OnValueChange(CVokControl* widget, int value) override;
    void OnTextEnter(CVokControl* widget, const char* text) override;
    // A click on the scroll text opens it for typing with everything selected.
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;

    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;
    bool OnMessageReceived(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender);

    // Every bound control takes its parameter's value (numbers of switched-off rows disabled).
    void UpdateFromData();
    // The field takes the data's scroll text when forced or when the two differ.
    void UpdateScrollText(bool forced);

private:
    void SetParam(CYmControl* control, int value);
    CQ4470GlobalData* GetGlobalData() const;
};
