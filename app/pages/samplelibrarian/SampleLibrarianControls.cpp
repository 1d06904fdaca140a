#include "app/pages/samplelibrarian/SampleLibrarianControls.h"

namespace samplelibrarian {

const ControlSpec* FindControlSpec(std::string_view name)
{
    const int id = ControlIdOf(name);
    return id < 0 ? nullptr : &kControls[static_cast<size_t>(id)];
}

ControlBinding BindingOf(const ControlSpec& spec)
{
    return MakeControlBinding(spec.name, spec.group, spec.item, spec.value, spec.bindingKind, spec.bound);
}

}  // namespace samplelibrarian
