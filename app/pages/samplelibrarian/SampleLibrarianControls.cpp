#include "app/pages/samplelibrarian/SampleLibrarianControls.h"

namespace samplelibrarian {

const ControlSpec* FindControlSpec(std::string_view name)
{
    const int id = ControlIdOf(name);
    return id < 0 ? nullptr : &kControls[static_cast<size_t>(id)];
}

int ControlIdOf(std::string_view name)
{
    for (size_t i = 0; i < kControls.size(); ++i) {
        if (name == kControls[i].name) return static_cast<int>(i);
    }
    return -1;
}

ControlBinding BindingOf(const ControlSpec& spec)
{
    return MakeControlBinding(spec.name, spec.group, spec.item, spec.value, spec.bindingKind, spec.bound);
}

}  // namespace samplelibrarian
