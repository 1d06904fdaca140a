#include "device/fileio/YmFileIO.h"

#include <gtest/gtest.h>

namespace {

TEST(FileExtension, MatchesTheWholeTextAfterTheLastDotOfTheFileNameWithoutRegardToCase)
{
    const struct {
        const char* name;
        const char* extension;
        bool expected;
    } cases[] = {
        {"song.t5a", "t5a", true},
        {"SONG.T5A", "t5a", true},
        {"/home/me/Song.T5a", "t5a", true},
        {"two.dots.t5a", "t5a", true},
        {".t5a", "t5a", true},
        // A bare name has no extension, also when it spells one.
        {"t5a", "t5a", false},
        {"/home/me/t5a", "t5a", false},
        // The whole extension counts, not its first three letters.
        {"x.t5ab", "t5a", false},
        {"x.t5ax", "t5a", false},
        {"x.t5", "t5a", false},
        {"x.", "t5a", false},
        {"x.t5a.bak", "t5a", false},
        // A dot in a folder name is no extension of the file.
        {"/data/old.t5a/file", "t5a", false},
        {"/data/old.t5a/", "t5a", false},
        {"loop.aif", "aif", true},
        {"loop.aiff", "aiff", true},
        {"loop.AIFF", "aiff", true},
        {"loop.aiff", "aif", false},
        {"loop.aif", "aiff", false},
        {"loop.aiffx", "aiff", false},
        {"loop.wav", "wav", true},
        {"loop.wave", "wav", false},
        {"x.t5a", "", false},
        {"x", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtensionIs(c.name, c.extension), c.expected) << c.name << " as " << c.extension;
    }
}

TEST(FileExtension, MissingNamesHaveNoExtension)
{
    EXPECT_FALSE(FileExtensionIs(nullptr, "t5a"));
    EXPECT_FALSE(FileExtensionIs("x.t5a", nullptr));
}

} // namespace
