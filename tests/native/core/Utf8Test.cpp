#include "native/core/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, PrefixesNeverSplitACharacter)
{
    const std::string_view text = "a\xE3\x81\x82z";  // a, HIRAGANA A (3 bytes), z
    const struct {
        size_t bytes;
        std::string_view expected;
    } byBytes[] = {{0, ""}, {1, "a"}, {2, "a"}, {3, "a"}, {4, "a\xE3\x81\x82"}, {9, text}};
    for (const auto& c : byBytes) EXPECT_EQ(native::Utf8PrefixBytes(text, c.bytes), c.expected) << c.bytes;

    EXPECT_EQ(native::Utf8PrefixCharacters(text, 2), "a\xE3\x81\x82");
    EXPECT_EQ(native::Utf8PrefixCharacters(text, 3), text);
    // Broken sequences count byte by byte and are never read past the end.
    EXPECT_EQ(native::Utf8PrefixCharacters("\xE3\x81", 1), "\xE3\x81");
    EXPECT_EQ(native::Utf8PrefixCharacters("\x81\x81x", 2), "\x81\x81");
}

}  // namespace
