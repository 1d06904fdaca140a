#include "app/pages/extctrl/ExtCtrlParamControls.h"

namespace extctrl {

ControlBinding BindingOf(const ParamControlSpec& spec)
{
    const bool caption = spec.kind == ParamControlKind::kTitle || spec.kind == ParamControlKind::kCaption;
    return MakeControlBinding(spec.name, spec.group, spec.item, ControlBinding::kNone,
                              caption ? kBindCaption : kBindParameter, spec.bound);
}

}  // namespace extctrl
