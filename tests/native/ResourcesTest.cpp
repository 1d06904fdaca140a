/*
 * Looks up an embedded probe file by type and name, with and without its extension, and checks
 * that a failed lookup gives an empty span.
 */
#include "native/Resources.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The view borrows the resource's bytes without copying them.
std::string_view AsText(std::span<const unsigned char> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(EmbeddedResources, FoundByTypeAndNameWithoutRegardToCase)
{
    const struct { const char* type; const char* name; } cases[] = {
        {"TEST", "probe.txt"}, {"test", "PROBE.TXT"}, {"Test", "Probe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.name);
        EXPECT_EQ(AsText(native::FindResource(c.type, c.name)), "embedded resource probe\n");
    }
}

TEST(EmbeddedResources, MissingResourceIsEmpty)
{
    EXPECT_FALSE(native::HasResource("TEST", "absent"));
    EXPECT_TRUE(native::FindResource("PNG", "probe").empty());
    // The extension may be left out, but not cut short.
    EXPECT_TRUE(native::FindResource("TEST", "probe.t").empty());
}

}  // namespace
