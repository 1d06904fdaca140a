#include "app/layers/Q4470LayerBase.h"

#include "app/host/Q4470Host.h"
#include "controls/factory/YmControlFactory.h"
#include "controls/variants/Q4470Button.h"
#include "controls/variants/Q4470CheckBox.h"
#include "controls/variants/Q4470ControlValueParameter.h"
#include "controls/variants/Q4470ControlWaveGraph.h"
#include "controls/variants/Q4470EditText.h"
#include "controls/variants/Q4470OnOffButton.h"
#include "controls/variants/Q4470PopupParameter.h"
#include "controls/variants/Q4470PopupStaticText.h"
#include "controls/variants/Q4470StaticText.h"
#include "controls/variants/Q4470TextButton.h"
#include "framework/managers/YmResourceManager.h"

CQ4470LayerBase::CQ4470LayerBase() = default;

CQ4470LayerBase::~CQ4470LayerBase()
{
    LeaveHost();
}

bool CQ4470LayerBase::CreatePage(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId,
                                 const char* backgroundName, CQ4470HostListener* listener)
{
    m_dataSetId = dataSetId;
    if (backgroundName != nullptr) SetBackground(GetYmBitmap(backgroundName));
    if (!CYmWindowLayer::Create(x, y, width, height, window)) return false;
    if (listener != nullptr) {
        if (CQ4470Host* host = GetHost()) {
            host->AddListener(listener);
            m_listener = listener;
        }
    }
    Invalidate(false);
    return true;
}

void CQ4470LayerBase::LeaveHost()
{
    if (m_listener == nullptr) return;
    if (CQ4470Host* host = GetHost()) host->RemoveListener(m_listener);
    m_listener = nullptr;
}

bool CQ4470LayerBase::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    StopEditing();
    CYmWindowLayer::OnLButtonDown(mouse, x, y, modifiers);
    return true;
}

bool CQ4470LayerBase::OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers)
{
    EndOtherEdits(widget);
    return CYmControlLayer::OnMouseLDown(widget, x, y, modifiers);
}

void CQ4470LayerBase::OnYmAddLayer(bool)
{
    RefreshPage(RefreshCause::kShown);
}

void CQ4470LayerBase::OnYmRemoveLayer(bool)
{
    StopEditing();
}

bool CQ4470LayerBase::OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*)
{
    if (message.type == CQ4470Host::kDocumentReplaced) RefreshPage(RefreshCause::kDataReplaced);
    return false;
}

void CQ4470LayerBase::RefreshPage(RefreshCause) {}

bool CQ4470LayerBase::CanDestroy()
{
    LeaveHost();
    return Close();
}

bool CQ4470LayerBase::AddControl(CYmControl* control, bool redraw)
{
    const bool added = CYmControlLayer::AddControl(control, redraw);
    // The lists take every control with a widget, whatever the platform layer answers.
    m_pageControls.Keep(control);
    return added;
}

bool CQ4470LayerBase::RemoveControl(CYmControl* control, bool redraw)
{
    if (control != nullptr) m_pageControls.Forget(control->GetWidget());
    return CYmControlLayer::RemoveControl(control, redraw);
}

bool CQ4470LayerBase::RemoveControl(CVokLayerControl* control)
{
    m_pageControls.Forget(control);
    return CYmControlLayer::RemoveControl(control);
}

void CQ4470LayerBase::RemoveAllControls()
{
    m_pageControls.Clear();
    CYmControlLayer::RemoveAllControls();
}

#define ZT5_Q4470_FACTORY(Name, Control, Record, Kind)                                                            \
    bool CQ4470LayerBase::Name(const Record* records, const ControlBinding* bindings, int count, int32_t* nextId, \
                               CVokBmp* background)                                                              \
    {                                                                                                            \
        return BuildControls<Control, Record>(*this, records, bindings, count, nextId, background, Kind);       \
    }

ZT5_Q4470_FACTORY(AddQ4470Buttons, CQ4470Button, ButtonDescriptor, 1)
ZT5_Q4470_FACTORY(AddQ4470OnOffButtons, CQ4470OnOffButton, Q4470OnOffButtonDescriptor, 2)
ZT5_Q4470_FACTORY(AddQ4470TextButtons, CQ4470TextButton, Q4470TextButtonDescriptor, 1)
ZT5_Q4470_FACTORY(AddQ4470StaticTexts, CQ4470StaticText, Q4470StaticTextDescriptor, 5)
ZT5_Q4470_FACTORY(AddQ4470EditTexts, CQ4470EditText, Q4470EditTextDescriptor, 6)
ZT5_Q4470_FACTORY(AddQ4470ValueParameters, CQ4470ControlValueParameter, Q4470ValueParameterDescriptor, 17)
ZT5_Q4470_FACTORY(AddQ4470PopupParameters, CQ4470PopupParameter, Q4470PopupParameterDescriptor, 16)
ZT5_Q4470_FACTORY(AddQ4470CheckBoxes, CQ4470CheckBox, Q4470CheckBoxDescriptor, 21)
ZT5_Q4470_FACTORY(AddQ4470WaveGraphs, CQ4470ControlWaveGraph, WaveGraphDescriptor, 19)
ZT5_Q4470_FACTORY(AddQ4470PopupStaticTexts, CQ4470PopupStaticText, StaticTextDescriptor, 5)

#undef ZT5_Q4470_FACTORY
