#include "app/pages/extctrl/ExtCtrlParamControls.h"

#include <cstring>

namespace extctrl {

ControlBinding BindingOf(const ParamControlSpec& spec)
{
    const bool caption = spec.kind == ParamControlKind::kTitle || spec.kind == ParamControlKind::kCaption;
    return MakeControlBinding(spec.name, spec.group, spec.item, ControlBinding::kNone,
                              caption ? kBindCaption : kBindParameter, spec.bound);
}

const ParamControlSpec* FindParamControl(std::span<const ParamControlSpec> table, const char* name)
{
    for (const ParamControlSpec& spec : table) {
        if (std::strcmp(spec.name, name) == 0) return &spec;
    }
    return nullptr;
}

}  // namespace extctrl
