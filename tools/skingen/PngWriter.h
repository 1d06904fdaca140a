#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skingen {

// Writes straight-alpha RGBA pixels as an 8-bit PNG: RGB when every pixel is opaque, RGBA
// otherwise. The settings are fixed and no time or text chunk is written, so the same pixels
// always give the same bytes. The file is written beside its place and renamed into it.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace skingen
