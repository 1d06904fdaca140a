#include "app/pages/samplelibrarian/SampleLibrarianControls.h"

namespace samplelibrarian {

const PageControlSpec* FindControlSpec(std::string_view name)
{
    const int id = ControlIdOf(name);
    return id < 0 ? nullptr : &kControls[static_cast<size_t>(id)];
}

}  // namespace samplelibrarian
