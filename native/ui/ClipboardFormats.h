#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace native {

using ClipboardFormat = uint32_t;

// The file-list format of drags (not offered on the clipboard).
inline constexpr ClipboardFormat kFileListFormat = 15;
// Registered formats are numbered from here up, above every predefined format number.
inline constexpr ClipboardFormat kFirstRegisteredFormat = 0xC000;
inline constexpr ClipboardFormat kLastRegisteredFormat = 0xFFFF;

// The process-wide number of a format name: the same name (without regard to case) gives the
// same number for the whole run. 0 for an empty name or when the numbers are used up. Safe
// from any thread.
ClipboardFormat RegisterClipboardFormat(std::string_view name);
// The name a format was registered under (its first spelling), the target offered for it.
std::optional<std::string> ClipboardFormatName(ClipboardFormat format);

}  // namespace native
