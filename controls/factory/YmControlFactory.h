#pragma once

#include "controls/factory/YmControlLayer.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <cstdint>

class CVokBmp;
class CVokWindowLayer;

// One factory call of a control layer (the library's factories and the application's variant
// factories): every record in order, each with its background (the given bitmap, else the
// layer's own; left as the record has it when substituteBackground is false), created with the
// next id of the counter and the kind as user value, added through the layer's own AddControl,
// taking the key focus on a click, reporting to the layer and shown without redraw. A control
// whose Create takes a layer gets this one for its children. The first record whose Create fails
// ends the call with false: that control is released, those before it stay.
template <typename Control, typename Record>
bool BuildControls(CYmControlLayer& layer, const Record* records, const ControlBinding* bindings, int count,
                   int32_t* nextId, CVokBmp* background, int kind, bool substituteBackground = true)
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
            created = control->Create(&working, static_cast<CVokWindowLayer*>(&layer), id, kind, binding);
        } else {
            created = control->Create(&working, id, kind, binding);
        }
        if (!created) {
            // Nothing of it reached the layer: it goes, the controls before it stay.
            control->ReleaseRef();
            return false;
        }
        layer.AddControl(static_cast<CYmControl*>(control), false);
        static_cast<CVokControl*>(control)->SetTakesKeyFocusOnClick(true);
        static_cast<CYmControl*>(control)->SetListener(static_cast<CVokControlListener*>(&layer));
        static_cast<CVokControl*>(control)->Show(false);
        ++id;
    }
    return true;
}
