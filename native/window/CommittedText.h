#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace native {

// The characters of text an input method committed (UTF-8) that the editor's fonts can show:
// 32 to 126. Every other character, a whole multi-byte sequence included, is dropped, never
// replaced. In UTF-8 the bytes of a multi-byte sequence are all 128 or more, so no part of one
// can pass as a printable character.
inline std::vector<uint32_t> ShowableCommittedCharacters(std::string_view utf8)
{
    std::vector<uint32_t> characters;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) characters.push_back(byte);
    }
    return characters;
}

}  // namespace native
