/*
 * Builds a page's controls from layout records: each factory method hands its records to the
 * BuildControls template together with a control class, a kind number and a background rule. The
 * template copies a record, fills in its background, creates the control, adds it to this layer
 * and makes the layer its listener, so the reports of the controls arrive here. Calls that share
 * one id counter number their controls consecutively, so the order of the calls on a page decides
 * which id a control gets.
 */
#include "controls/factory/YmControlLayer.h"

#include "controls/factory/YmControlFactory.h"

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
    // The two fader numbers have to match the second template argument of CYmControlFaderOf, 7 and
    // 8, which its GetControlType returns; otherwise a fader's user value and control type would
    // disagree.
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

}  // namespace

// Control and Record must be complete types where this expands, because BuildControls copies each
// record by value and allocates the control. The class header only forward-declares records such
// as KnobDescriptor.
#define ZT5_FACTORY(Name, Control, Record, KindNumber, Substitute)                                                     \
    bool CYmControlLayer::Name(const Record* records, const ControlBinding* bindings, int count, int32_t* nextId,      \
                               CVokBmp* background)                                                                    \
    {                                                                                                                  \
        return BuildControls<Control, Record>(*this, records, bindings, count, nextId, background, KindNumber,        \
                                              Substitute);                                                             \
    }

// With the counter at 10, three records get ids 10, 11 and 12 and leave it at 13. If the second
// Create fails, one knob stays, the counter reads 11 and the call answers false. A null counter
// makes the ids of that call start at 0.
ZT5_FACTORY(AddKnobs, CYmControlKnob, KnobDescriptor, kKnob, true)
ZT5_FACTORY(AddEditTexts, CYmControlEditText, EditTextDescriptor, kEditText, true)
ZT5_FACTORY(AddStaticTexts, CYmControlStaticText, StaticTextDescriptor, kStaticText, true)
ZT5_FACTORY(AddButtons, CYmControlButton, ButtonDescriptor, kButton, true)
ZT5_FACTORY(AddOnOffButtons, CYmControlOnOffButton, OnOffButtonDescriptor, kOnOffButton, true)
ZT5_FACTORY(AddVerticalFaders, CYmControlVerticalFader, FaderDescriptor, kVerticalFader, true)
ZT5_FACTORY(AddHorizontalFaders, CYmControlHorizontalFader, FaderDescriptor, kHorizontalFader, true)
ZT5_FACTORY(AddScrollBars, CYmControlScrollBar, ScrollBarDescriptor, kScrollBar, true)
ZT5_FACTORY(AddBitmapLists, CYmControlBitmapList, BitmapListDescriptor, kBitmapList, true)
ZT5_FACTORY(AddLists, CYmControlList, ListDescriptor, kList, true)
ZT5_FACTORY(AddTextSwitches, CYmControlTextSwitch, TextSwitchDescriptor, kTextSwitch, true)
ZT5_FACTORY(AddValueKnobs, CYmControlValueKnob, ValueKnobDescriptor, kValueKnob, true)
ZT5_FACTORY(AddPopupParameters, CYmControlPopupParameter, PopupParameterDescriptor, kPopupParameter, true)
ZT5_FACTORY(AddValueParameters, CYmControlValueParameter, ValueParameterDescriptor, kValueParameter, true)
ZT5_FACTORY(AddCheckBoxes, CYmControlCheckBox, CheckBoxDescriptor, kCheckBox, true)
ZT5_FACTORY(AddWaveGraphs, CYmControlWaveGraph, WaveGraphDescriptor, kWaveGraph, true)
ZT5_FACTORY(AddHorizontalVuMeters, CYmControlHorizontalVuMeter, VuMeterDescriptor, kVuMeter, true)
ZT5_FACTORY(AddDragAreas, CYmControlDragArea, DragAreaDescriptor, kDragArea, false)

#undef ZT5_FACTORY
