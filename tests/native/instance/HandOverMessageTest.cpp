/*
 * Checks the hand-over message without a socket: picking a path from the command line, encoding
 * it, and reading the bytes back. A message is a four-byte length followed by the path, and
 * HandOverReader collects it from pieces of any size.
 */
#include "native/instance/HandOverMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace native::instance {
namespace {

struct ArgumentCase {
    std::vector<std::string> arguments;
    std::string expected;
};

TEST(HandOverArgument, TakesTheFirstArgumentThatIsNoOptionMadeAbsolute)
{
    // The program name, empty strings and words starting with '-' are passed over. A leading slash
    // makes a path, not an option, so "/y" is returned as it stands.
    const std::vector<ArgumentCase> cases = {
        {{"zt5-editor", "-x", "a.t5a", "b.t5a"}, "/home/user/a.t5a"},
        {{"zt5-editor"}, ""},
        {{"zt5-editor", "-x", "-y"}, ""},
        {{"zt5-editor", "/y", "a.t5a"}, "/y"},
        {{"zt5-editor", "rel/a.t5a"}, "/home/user/rel/a.t5a"},
        {{"zt5-editor", "../other/./b.t5a"}, "/home/other/b.t5a"},
        {{"zt5-editor", "", "c.t5a"}, "/home/user/c.t5a"},
        {{"zt5-editor", "-", "d.t5a"}, "/home/user/d.t5a"},
        {{"zt5-editor", "caf\xe9.t5a"}, "/home/user/caf\xe9.t5a"},  // not UTF-8: bytes kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandOverArgument(c.arguments, "/home/user"), c.expected) << c.arguments.back();
    }
}

TEST(HandOverArgument, KeepsALongPathWhole)
{
    // Common Linux file systems end a name at 255 bytes, so this also shows that the file need not
    // exist.
    const std::string name(2000, 'n');
    EXPECT_EQ(HandOverArgument({"zt5-editor", name}, "/w"), "/w/" + name);
}

std::string Frame(const std::string& path)
{
    const std::vector<uint8_t> bytes = EncodeHandOver(path);
    return std::string(bytes.begin(), bytes.end());
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    HandOverReader::State state;
    std::string path;
};

TEST(HandOverReader, AcceptsOnlyWholeMessagesWithinTheLimit)
{
    using State = HandOverReader::State;
    const std::string longest(kMaxPathBytes, 'p');
    // Strings with NUL bytes need an explicit length, or they would end at the first NUL. Four
    // 0xff bytes announce 4294967295 bytes and are refused on the header alone. The message cut to
    // 10 bytes holds the header and 6 of the 16 path bytes.
    const std::vector<ReaderCase> cases = {
        {"path", Frame("/home/user/a.t5a"), State::kComplete, "/home/user/a.t5a"},
        {"empty: raise only", Frame(""), State::kComplete, ""},
        {"longest path", Frame(longest), State::kComplete, longest},
        {"one byte too long", Frame(longest + "p"), State::kInvalid, ""},
        {"huge length", std::string("\xff\xff\xff\xff", 4), State::kInvalid, ""},
        {"NUL inside", Frame(std::string("/a\0b", 4)), State::kInvalid, ""},
        {"cut short", Frame("/home/user/a.t5a").substr(0, 10), State::kIncomplete, ""},
        {"header cut short", std::string("\0\0", 2), State::kIncomplete, ""},
        {"bytes after the message ignored", Frame("/a") + "junk", State::kComplete, "/a"},
    };
    for (const auto& c : cases) {
        HandOverReader whole;
        EXPECT_EQ(whole.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.state) << c.name;
        if (c.state == State::kComplete) {
            EXPECT_EQ(whole.GetPath(), c.path) << c.name;
        }

        HandOverReader piecewise;  // the same bytes one at a time
        // Feeding goes on after the outcome is settled, so later bytes must not change it: "junk"
        // arrives one byte at a time after kComplete.
        for (char byte : c.bytes) piecewise.Feed(reinterpret_cast<const uint8_t*>(&byte), 1);
        EXPECT_EQ(piecewise.GetState(), c.state) << c.name;
        if (c.state == State::kComplete) {
            EXPECT_EQ(piecewise.GetPath(), c.path) << c.name;
        }
    }
}

TEST(HandOverMessage, LengthIsBigEndian)
{
    // 0x0102 is 258; its two low bytes differ, so a swapped order would show.
    const std::vector<uint8_t> bytes = EncodeHandOver(std::string(0x0102, 'x'));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(bytes.size(), 4u + 0x0102);
}

}  // namespace
}  // namespace native::instance
