#pragma once

#include <cstddef>
#include <string_view>

namespace native {

// The longest prefix of the text that fits into maxBytes bytes without splitting a UTF-8
// character (bytes of a broken sequence count as characters of their own).
std::string_view Utf8PrefixBytes(std::string_view text, size_t maxBytes);
// The prefix of at most maxCharacters characters.
std::string_view Utf8PrefixCharacters(std::string_view text, size_t maxCharacters);

}  // namespace native
