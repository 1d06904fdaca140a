#pragma once

#include "controls/button/YmControlOnOffButton.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmWindowLayer.h"

#include <cstdint>

class CVokBmp;
struct BitmapListDescriptor;
struct ButtonDescriptor;
struct CheckBoxDescriptor;
struct DragAreaDescriptor;
struct EditTextDescriptor;
struct FaderDescriptor;
struct KnobDescriptor;
struct ListDescriptor;
struct PopupParameterDescriptor;
struct ScrollBarDescriptor;
struct StaticTextDescriptor;
struct TextSwitchDescriptor;
struct ValueKnobDescriptor;
struct ValueParameterDescriptor;
struct VuMeterDescriptor;
struct WaveGraphDescriptor;

// A framework layer that builds its controls from layout records. Each factory creates one
// control per record, in order: the record's background field becomes the given bitmap (or the
// layer's own background when none is given), the control takes the next id of the page's
// counter and its kind number as user value, joins the layer, takes the key focus on a click,
// reports to the layer and is shown (drawn at the next tick). The composite kinds put their
// children on this layer too.
//
// A record whose Create fails ends the call with false: that control is deleted, those made
// before it stay and the counter has advanced by their number. A null bindings array gives
// every control the default binding; a count of 0 creates nothing and answers true. The
// application's page layers derive from this one.
class CYmControlLayer : public CYmWindowLayer {
public:
    CYmControlLayer() = default;
    ~CYmControlLayer() override = default;

    virtual bool AddKnobs(const KnobDescriptor* records, const ControlBinding* bindings, int count, int32_t* nextId,
                          CVokBmp* background);
    virtual bool AddEditTexts(const EditTextDescriptor* records, const ControlBinding* bindings, int count,
                              int32_t* nextId, CVokBmp* background);
    virtual bool AddStaticTexts(const StaticTextDescriptor* records, const ControlBinding* bindings, int count,
                                int32_t* nextId, CVokBmp* background);
    virtual bool AddButtons(const ButtonDescriptor* records, const ControlBinding* bindings, int count, int32_t* nextId,
                            CVokBmp* background);
    virtual bool AddOnOffButtons(const OnOffButtonDescriptor* records, const ControlBinding* bindings, int count,
                                 int32_t* nextId, CVokBmp* background);
    virtual bool AddVerticalFaders(const FaderDescriptor* records, const ControlBinding* bindings, int count,
                                   int32_t* nextId, CVokBmp* background);
    virtual bool AddHorizontalFaders(const FaderDescriptor* records, const ControlBinding* bindings, int count,
                                     int32_t* nextId, CVokBmp* background);
    virtual bool AddScrollBars(const ScrollBarDescriptor* records, const ControlBinding* bindings, int count,
                               int32_t* nextId, CVokBmp* background);
    virtual bool AddBitmapLists(const BitmapListDescriptor* records, const ControlBinding* bindings, int count,
                                int32_t* nextId, CVokBmp* background);
    virtual bool AddLists(const ListDescriptor* records, const ControlBinding* bindings, int count, int32_t* nextId,
                          CVokBmp* background);
    virtual bool AddTextSwitches(const TextSwitchDescriptor* records, const ControlBinding* bindings, int count,
                                 int32_t* nextId, CVokBmp* background);
    virtual bool AddValueKnobs(const ValueKnobDescriptor* records, const ControlBinding* bindings, int count,
                               int32_t* nextId, CVokBmp* background);
    virtual bool AddPopupParameters(const PopupParameterDescriptor* records, const ControlBinding* bindings, int count,
                                    int32_t* nextId, CVokBmp* background);
    virtual bool AddValueParameters(const ValueParameterDescriptor* records, const ControlBinding* bindings, int count,
                                    int32_t* nextId, CVokBmp* background);
    virtual bool AddCheckBoxes(const CheckBoxDescriptor* records, const ControlBinding* bindings, int count,
                               int32_t* nextId, CVokBmp* background);
    virtual bool AddWaveGraphs(const WaveGraphDescriptor* records, const ControlBinding* bindings, int count,
                               int32_t* nextId, CVokBmp* background);
    virtual bool AddHorizontalVuMeters(const VuMeterDescriptor* records, const ControlBinding* bindings, int count,
                                       int32_t* nextId, CVokBmp* background);
    // The background argument goes into the records unchanged, null included.
    virtual bool AddDragAreas(const DragAreaDescriptor* records, const ControlBinding* bindings, int count,
                              int32_t* nextId, CVokBmp* background);

};
