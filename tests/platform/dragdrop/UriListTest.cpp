/*
 * Parses text/uri-list data with LocalPathsFromUriList and compares the paths it returns: first
 * line by line, then for a whole list with mixed line ends, and last for a list that
 * UriListFromPaths built from known paths. Each parse passes 1024 as the size a path must fit in,
 * terminator included.
 */
#include "native/dragdrop/UriList.h"

#include <gtest/gtest.h>

namespace {

using native::LocalPathsFromUriList;

TEST(UriList, OnlyLocalAbsoluteFileUrisBecomePaths)
{
    const std::string longPath = "/" + std::string(1022, 'a');  // 1023 bytes: fits with its terminator
    const std::string tooLong = "/" + std::string(1023, 'a');
    const struct {
        std::string line;
        std::vector<std::string> paths;
    } cases[] = {
        {"file:///tmp/a.wav", {"/tmp/a.wav"}},
        {"file:///tmp/with%20space%25.wav", {"/tmp/with space%.wav"}},
        {"file:///tmp/%E3%81%82.wav", {"/tmp/\xE3\x81\x82.wav"}},
        {"file://localhost/tmp/b.aif", {"/tmp/b.aif"}},
        {"file://otherhost/tmp/c.wav", {}},
        {"file:relative/c.wav", {}},
        {"relative/c.wav", {}},
        {"/tmp/bare-path.wav", {}},
        {"http://example.invalid/d.wav", {}},
        {"file:///tmp/nul%00byte", {}},
        {"file:///tmp/slash%2Fescaped", {}},
        {"file:///tmp/bad%zzescape", {}},
        {"# file:///tmp/commented.wav", {}},
        {"", {}},
        {"file://" + longPath, {longPath}},
        {"file://" + tooLong, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalPathsFromUriList(c.line + "\r\n", 1024), c.paths) << c.line;
    }
}

TEST(UriList, LinesEndWithCrLfOrLfAndKeepTheirOrder)
{
    // The remote line and the one after it end in a bare LF, the third file line has blanks on
    // both sides, and the last has no line end.
    const std::string list = "# a comment\r\nfile:///one\r\nfile://remote/skip\nfile:///two\n  file:///three  \r\nfile:///four";
    EXPECT_EQ(LocalPathsFromUriList(list, 1024), (std::vector<std::string>{"/one", "/two", "/three", "/four"}));
}

TEST(UriList, PathsMakeAListThatReadsBack)
{
    // A space, a percent sign, a '#' and non-ASCII bytes must all survive the round trip.
    const std::vector<std::string> paths{"/tmp/a b.wav", "/tmp/50%.aif", "/tmp/\xE3\x81\x82#1.wav"};
    const std::string list = native::UriListFromPaths(paths);
    EXPECT_NE(list.find("\r\n"), std::string::npos);
    EXPECT_EQ(LocalPathsFromUriList(list, 1024), paths);
}

}  // namespace
