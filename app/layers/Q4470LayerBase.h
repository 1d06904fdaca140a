#pragma once

#include "app/layers/PageControls.h"
#include "controls/button/YmControlButton.h"
#include "controls/factory/YmControlLayer.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470CheckBox.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470EditText.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470StaticText.h"
#include "controls/variants/Q4470TextButton.h"
#include "controls/wave/YmControlWaveGraph.h"
#include "framework/windows/ControlBinding.h"

#include <cstdint>

class CQ4470HostListener;
class CVokBmp;

// The base of every page layer of the editor (tool bar, pages, the Global and Ext Ctrl
// layers): a click on the layer's empty background ends any text editing on it, and so does
// taking the layer out of view; the page creation looks up the background, builds the
// controls (in OnCreate), registers the page with the host and marks it for redraw; the page
// close takes the page off the host's list, so no notification reaches it once it goes.
//
// Every editor control the page adds is kept by its id (CQ4470PageControls): a page reaches the
// controls of its table by id and finds the control that reports through its widget's id.
//
// The base calls the page's RefreshPage when the page is shown and when the document was
// replaced (message 0), so every page that shows data says once what showing it means.
class CQ4470LayerBase : public CYmControlLayer {
public:
    // Why a page shows its data again.
    enum class RefreshCause {
        kShown,         // it comes into view (or has just been built)
        kDataReplaced,  // the data behind it was replaced or reloaded
    };

    CQ4470LayerBase();
    ~CQ4470LayerBase() override;

    // A page layer: background by name (none for null), the layer over the window, then the
    // listener registered with the host. False when the layer cannot be made.
    bool CreatePage(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId,
                    const char* backgroundName, CQ4470HostListener* listener);
    int32_t GetDataSetId() const { return m_dataSetId; }

    // A click where no control is commits any edit in progress.
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    // A press on a control commits an edit in progress in any other control first, as a focus
    // change does, so what was typed reaches the item it was typed for. Pages that handle a
    // press before this base call EndOtherEdits first themselves.
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    // Shown: RefreshPage(kShown).
    void OnYmAddLayer(bool recompose) override;
    // Taken out of view (another page comes to the front): an edit in progress is committed.
    void OnYmRemoveLayer(bool recompose) override;
    // Message 0 (the document was replaced): RefreshPage(kDataReplaced). Never consumed; a page
    // that handles other types passes every message on to this one.
    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;
    // The page's controls show its data again. A page without data to show keeps this one,
    // which does nothing.
    virtual void RefreshPage(RefreshCause cause);
    // The shared page close: off the host's list, closed, controls deleted.
    bool CanDestroy() override;

    // The layer's control lists, with the page's controls by id following them.
    bool AddControl(CYmControl* control, bool redraw) override;
    bool RemoveControl(CYmControl* control, bool redraw) override;
    bool RemoveControl(CVokLayerControl* control) override;
    void RemoveAllControls() override;

    // The factories of the application's control variants, made like the framework's: one
    // control per record, ids continuing the page's counter, a null background giving the
    // layer's own; the first control that cannot be made ends the call with false.
    virtual bool AddQ4470Buttons(const ButtonDescriptor* records, const ControlBinding* bindings, int count,
                                 int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470OnOffButtons(const Q4470OnOffButtonDescriptor* records, const ControlBinding* bindings,
                                      int count, int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470TextButtons(const Q4470TextButtonDescriptor* records, const ControlBinding* bindings,
                                     int count, int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470StaticTexts(const Q4470StaticTextDescriptor* records, const ControlBinding* bindings,
                                     int count, int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470EditTexts(const Q4470EditTextDescriptor* records, const ControlBinding* bindings, int count,
                                   int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470ValueParameters(const Q4470ValueParameterDescriptor* records,
                                         const ControlBinding* bindings, int count, int32_t* nextId,
                                         CVokBmp* background);
    virtual bool AddQ4470PopupParameters(const Q4470PopupParameterDescriptor* records,
                                         const ControlBinding* bindings, int count, int32_t* nextId,
                                         CVokBmp* background);
    virtual bool AddQ4470CheckBoxes(const Q4470CheckBoxDescriptor* records, const ControlBinding* bindings, int count,
                                    int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470WaveGraphs(const WaveGraphDescriptor* records, const ControlBinding* bindings, int count,
                                    int32_t* nextId, CVokBmp* background);
    virtual bool AddQ4470PopupStaticTexts(const StaticTextDescriptor* records, const ControlBinding* bindings,
                                          int count, int32_t* nextId, CVokBmp* background);

protected:
    // Leaves the host's list (also when the layer is deleted without a close).
    void LeaveHost();

    const CQ4470PageControls& PageControls() const { return m_pageControls; }
    // The page's control of that id, or null.
    CYmControl* PageControl(int32_t id) const { return m_pageControls.At(id); }
    // The page's control whose widget reports, or null.
    CYmControl* ReportingControl(const CVokControl* widget) const { return m_pageControls.OfWidget(widget); }
    // Commits an edit in progress in any control but the pressed one.
    void EndOtherEdits(const CVokControl* pressed) { StopEditingExcept(ReportingControl(pressed)); }
    // The id of a control of the page, or -1.
    int32_t PageControlId(const CVokControl* widget) const { return m_pageControls.IdOf(widget); }
    int32_t PageControlId(const CYmControl* control) const { return m_pageControls.IdOf(control); }

private:
    CQ4470PageControls m_pageControls;
    int32_t m_dataSetId = -1;
    CQ4470HostListener* m_listener = nullptr;
};
