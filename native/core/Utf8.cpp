/*
 * Cuts UTF-8 text to a byte or character limit without splitting a character. Both functions step
 * from character to character and return a view into the caller's text, which must outlive it.
 */
#include "native/core/Utf8.h"

namespace native {

namespace {

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the character that starts at position (at least 1).
size_t CharacterLength(std::string_view text, size_t position)
{
    size_t end = position + 1;
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0xC0) return 1;  // ASCII, or a stray continuation byte
    // The lead byte gives the expected length, but only continuation bytes really present are
    // counted: 0xE3 followed by 'A' has length 1.
    const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    while (end < text.size() && end - position < expected &&
           IsContinuation(static_cast<unsigned char>(text[end])))
        ++end;
    return end - position;
}

}  // namespace

std::string_view Utf8PrefixBytes(std::string_view text, size_t maxBytes)
{
    size_t kept = 0;
    while (kept < text.size()) {
        const size_t length = CharacterLength(text, kept);
        // With a limit of 2, "aé" gives "a", as the two-byte é would reach 3.
        if (kept + length > maxBytes) break;
        kept += length;
    }
    return text.substr(0, kept);
}

std::string_view Utf8PrefixCharacters(std::string_view text, size_t maxCharacters)
{
    size_t kept = 0;
    for (size_t count = 0; count < maxCharacters && kept < text.size(); ++count)
        kept += CharacterLength(text, kept);
    return text.substr(0, kept);
}

}  // namespace native
