#pragma once

#include "controls/button/YmControlButton.h"
#include "framework/ControlBinding.h"
#include "framework/YmWindowLayer.h"

#include <cstdint>

class CQ4470HostListener;
class CVokBmp;

// The base of every page layer of the editor (tool bar, pages, the Global and Ext Ctrl
// layers): a click on the layer's empty background ends any text editing on it, and so does
// taking the layer out of view; the page creation looks up the background, builds the
// controls (in OnCreate), registers the page with the host and marks it for redraw; the page
// close takes the page off the host's list, so no notification reaches it once it goes.
class CQ4470LayerBase : public CYmWindowLayer {
public:
    CQ4470LayerBase();
    ~CQ4470LayerBase() override;

    // A page layer: background by name (none for null), the layer over the window, then the
    // listener registered with the host. False when the layer cannot be made.
    bool CreatePage(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId,
                    const char* backgroundName, CQ4470HostListener* listener);
    int32_t GetDataSetId() const { return m_dataSetId; }

    // A click where no control is commits any edit in progress.
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    // Taken out of view (another page comes to the front): an edit in progress is committed.
    void OnYmRemoveLayer(bool recompose) override;
    // The shared page close: off the host's list, closed, controls deleted.
    bool CanDestroy() override;

    // The application's push buttons from their records, ids continuing the counter; a null
    // background gives the layer's own. Stops at the first control that cannot be made.
    bool AddQ4470Buttons(const ButtonDescriptor* records, const ControlBinding* bindings, int count, int32_t& nextId,
                         CVokBmp* background);

protected:
    // Leaves the host's list (also when the layer is deleted without a close).
    void LeaveHost();

private:
    int32_t m_dataSetId = -1;
    CQ4470HostListener* m_listener = nullptr;
};
