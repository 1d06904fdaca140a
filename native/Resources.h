#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace native {

// Finds an embedded resource by type and name, both without regard to case. The name matches
// the file's whole name ("ZT5StringResources.txt") or its name without the last extension
// ("BG_ABOUT" for "bg_about.png"). Returns an empty span when there is none; the bytes live
// as long as the program.
std::span<const unsigned char> FindResource(std::string_view type, std::string_view name);

// Whether a resource of that type and name exists (it may be empty).
bool HasResource(std::string_view type, std::string_view name);

}  // namespace native
