#pragma once

#include <cstddef>

namespace native {

// One resource compiled into the binary: its type (the folder it came from), its file name and
// its bytes. The generated table ends with an entry whose type is null.
struct EmbeddedResource {
    const char* type;
    const char* name;
    const unsigned char* data;
    std::size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];

}  // namespace native
