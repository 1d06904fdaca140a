#include "controls/factory/YmControlLayer.h"

#include "controls/button/YmControlButton.h"
#include "controls/button/YmControlOnOffButton.h"
#include "controls/composite/YmControlCheckBox.h"
#include "controls/composite/YmControlPopupParameter.h"
#include "controls/composite/YmControlValueKnob.h"
#include "controls/composite/YmControlValueParameter.h"
#include "controls/fader/YmControlFader.h"
#include "controls/knob/YmControlKnob.h"
#include "controls/list/YmControlList.h"
#include "controls/meter/YmControlHorizontalVuMeter.h"
#include "controls/scrollbar/YmControlScrollBar.h"
#include "controls/switch/YmControlBitmapList.h"
#include "controls/switch/YmControlTextSwitch.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/wave/YmControlDragArea.h"
#include "controls/wave/YmControlWaveGraph.h"

namespace {

// Kind numbers, which the controls also carry as their user value.
enum Kind {
    kKnob = 0,
    kButton = 1,
    kOnOffButton = 2,
    kTextSwitch = 3,
    kStaticText = 5,
    kEditText = 6,
    kVerticalFader = 7,
    kHorizontalFader = 8,
    kBitmapList = 9,
    kScrollBar = 11,
    kList = 12,
    kVuMeter = 14,
    kValueKnob = 15,
    kPopupParameter = 16,
    kValueParameter = 17,
    kWaveGraph = 19,
    kDragArea = 20,
    kCheckBox = 21,
};

// Whether the control's Create takes the layer for its children.
enum class WithLayer { kNo, kYes };

// The common steps after a control was made and created: on the layer, key focus on click, the
// layer as listener, shown without redraw.
template <typename Control>
void Install(CYmControlLayer& layer, Control* control)
{
    layer.AddControl(static_cast<CYmControl*>(control), false);
    static_cast<CVokControl*>(control)->SetTakesKeyFocusOnClick(true);
    static_cast<CYmControl*>(control)->SetListener(static_cast<CVokControlListener*>(&layer));
    static_cast<CVokControl*>(control)->Show(false);
}

// One factory call: every record in order, stopping at the first control that cannot be created.
template <typename Control, typename Record>
bool Build(CYmControlLayer& layer, const Record* records, const ControlBinding* bindings, int count, int32_t* nextId,
           CVokBmp* background, bool substituteBackground, int kind, WithLayer withLayer)
{
    if (count <= 0) return true;
    if (records == nullptr) return false;
    int32_t localCounter = 0;
    int32_t& id = nextId != nullptr ? *nextId : localCounter;
    for (int i = 0; i < count; ++i) {
        Record working = records[i];
        working.background = substituteBackground ? (background != nullptr ? background : layer.GetBackground()) : background;
        const ControlBinding* binding = bindings != nullptr ? &bindings[i] : nullptr;
        auto* control = new Control();
        bool created = false;
        if constexpr (requires { control->Create(&working, static_cast<CVokWindowLayer*>(&layer), id, kind, binding); }) {
            created = withLayer == WithLayer::kYes &&
                      control->Create(&working, static_cast<CVokWindowLayer*>(&layer), id, kind, binding);
        } else {
            created = control->Create(&working, id, kind, binding);
        }
        if (!created) {
            // Nothing of it reached the layer: it goes, the controls before it stay.
            control->ReleaseRef();
            return false;
        }
        Install(layer, control);
        ++id;
    }
    return true;
}

}  // namespace

#define ZT5_FACTORY(Name, Control, Record, KindNumber, Layer, Substitute)                                              \
    bool CYmControlLayer::Name(const Record* records, const ControlBinding* bindings, int count, int32_t* nextId,      \
                               CVokBmp* background)                                                                    \
    {                                                                                                                  \
        return Build<Control, Record>(*this, records, bindings, count, nextId, background, Substitute, KindNumber,     \
                                      Layer);                                                                          \
    }

ZT5_FACTORY(AddKnobs, CYmControlKnob, KnobDescriptor, kKnob, WithLayer::kNo, true)
ZT5_FACTORY(AddEditTexts, CYmControlEditText, EditTextDescriptor, kEditText, WithLayer::kNo, true)
ZT5_FACTORY(AddStaticTexts, CYmControlStaticText, StaticTextDescriptor, kStaticText, WithLayer::kNo, true)
ZT5_FACTORY(AddButtons, CYmControlButton, ButtonDescriptor, kButton, WithLayer::kNo, true)
ZT5_FACTORY(AddOnOffButtons, CYmControlOnOffButton, OnOffButtonDescriptor, kOnOffButton, WithLayer::kNo, true)
ZT5_FACTORY(AddVerticalFaders, CYmControlVerticalFader, FaderDescriptor, kVerticalFader, WithLayer::kNo, true)
ZT5_FACTORY(AddHorizontalFaders, CYmControlHorizontalFader, FaderDescriptor, kHorizontalFader, WithLayer::kNo, true)
ZT5_FACTORY(AddScrollBars, CYmControlScrollBar, ScrollBarDescriptor, kScrollBar, WithLayer::kNo, true)
ZT5_FACTORY(AddBitmapLists, CYmControlBitmapList, BitmapListDescriptor, kBitmapList, WithLayer::kNo, true)
ZT5_FACTORY(AddLists, CYmControlList, ListDescriptor, kList, WithLayer::kNo, true)
ZT5_FACTORY(AddTextSwitches, CYmControlTextSwitch, TextSwitchDescriptor, kTextSwitch, WithLayer::kNo, true)
ZT5_FACTORY(AddValueKnobs, CYmControlValueKnob, ValueKnobDescriptor, kValueKnob, WithLayer::kYes, true)
ZT5_FACTORY(AddPopupParameters, CYmControlPopupParameter, PopupParameterDescriptor, kPopupParameter, WithLayer::kYes, true)
ZT5_FACTORY(AddValueParameters, CYmControlValueParameter, ValueParameterDescriptor, kValueParameter, WithLayer::kYes, true)
ZT5_FACTORY(AddCheckBoxes, CYmControlCheckBox, CheckBoxDescriptor, kCheckBox, WithLayer::kYes, true)
ZT5_FACTORY(AddWaveGraphs, CYmControlWaveGraph, WaveGraphDescriptor, kWaveGraph, WithLayer::kNo, true)
ZT5_FACTORY(AddHorizontalVuMeters, CYmControlHorizontalVuMeter, VuMeterDescriptor, kVuMeter, WithLayer::kNo, true)
ZT5_FACTORY(AddDragAreas, CYmControlDragArea, DragAreaDescriptor, kDragArea, WithLayer::kNo, false)

#undef ZT5_FACTORY
