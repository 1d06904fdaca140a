/*
 * Tests a settings file kept on disk as key=value text: opening creates it, loads it, or sets a
 * damaged one aside and starts afresh. Each test works on a path in its own temporary folder and
 * looks at the result both through the object and directly in the file system. Writes reach the
 * disk during the Set call, so the tests read the file while the object is still open.
 */
#include "native/core/KeyFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using native::KeyFile;
namespace fs = std::filesystem;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    // The mask keeps the permission bits and removes the file type that st_mode also holds.
    return status.st_mode & 0777;
}

class KeyFileTest : public ::testing::Test {
protected:
    TempDir m_dir;
    // The two folders above the file do not exist at first, so Open has to make them unless the
    // test has done so.
    std::string Path() const { return m_dir.File("maker/program/settings.conf"); }
};

TEST_F(KeyFileTest, ValuesSurviveReopeningUnderTheirOwnNames)
{
    {
        // The inner scope ends this object before the file is opened again, so the values below
        // must come from disk.
        KeyFile file;
        ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kCreated);
        EXPECT_TRUE(file.SetInt("MainWindow-X", -50));
        EXPECT_TRUE(file.SetInt("BufferSize", 2048));
        EXPECT_TRUE(file.SetString("LastFolder", "/home/user/My Samples/#1"));
        // Blanks at both ends, a line break, a tab and a backslash would be lost or misread if
        // they were written without escaping.
        EXPECT_TRUE(file.SetString("Multi", " leading blank\nsecond line\ttab \\ end "));
    }
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kLoaded);
    EXPECT_EQ(file.GetInt("MainWindow-X"), -50);
    EXPECT_EQ(file.GetInt("BufferSize"), 2048);
    EXPECT_EQ(file.GetString("LastFolder"), "/home/user/My Samples/#1");
    EXPECT_EQ(file.GetString("Multi"), " leading blank\nsecond line\ttab \\ end ");
    // The raw text shows that the name and the number are stored readably, not only that they can
    // be read back.
    EXPECT_NE(ReadAll(Path()).find("MainWindow-X=-50"), std::string::npos);
}

TEST_F(KeyFileTest, TheFileAndTheFoldersItNeedsArePrivate)
{
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kCreated);
    ASSERT_TRUE(file.SetInt("A", 1));
    // 0600 lets only the owner read and write; the folders need 0700, since entering a folder
    // takes the execute bit.
    EXPECT_EQ(PermissionsOf(Path()), 0600u);
    EXPECT_EQ(PermissionsOf(m_dir.File("maker/program")), 0700u);
    EXPECT_EQ(PermissionsOf(m_dir.File("maker")), 0700u);
}

TEST_F(KeyFileTest, AWriteReplacesTheFileWholeWithoutATemporaryLeftBehind)
{
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kCreated);
    struct stat before {};
    // The file is already on disk after Open, before any value is set, so there is an inode to
    // compare with.
    ASSERT_EQ(stat(Path().c_str(), &before), 0);
    ASSERT_TRUE(file.SetString("Key", "value"));
    struct stat after {};
    ASSERT_EQ(stat(Path().c_str(), &after), 0);
    // A new file renamed over the old one, never the old one rewritten in place.
    EXPECT_NE(after.st_ino, before.st_ino);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir.File("maker/program")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.conf"});
}

TEST_F(KeyFileTest, AnUnparsableFileIsKeptAsideAndAFreshOneStarted)
{
    fs::create_directories(m_dir.File("maker/program"));
    const std::string garbage = "this is not\x01 a key file\n[unterminated\n";
    WriteAll(Path(), garbage);
    // The first backup name is taken, so the damaged file has to go to ".bak.1" and leave the
    // older copy as it is.
    WriteAll(Path() + ".bak", "an older copy");

    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kStartedAfresh);
    EXPECT_EQ(file.SetAsidePath(), Path() + ".bak.1");
    EXPECT_EQ(ReadAll(Path() + ".bak.1"), garbage);
    EXPECT_EQ(ReadAll(Path() + ".bak"), "an older copy");
    EXPECT_FALSE(file.GetInt("Anything").has_value());
    EXPECT_TRUE(file.SetInt("Fresh", 3));
    // Writing to the fresh file must not reach the copy set aside.
    EXPECT_EQ(ReadAll(Path() + ".bak.1"), garbage);
}

TEST_F(KeyFileTest, AnUnreadableFileIsKeptAside)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
    fs::create_directories(m_dir.File("maker/program"));
    WriteAll(Path(), "[Preferences]\nA=1\n");
    // With no permissions the file cannot be read, but it can still be renamed, because that
    // depends on the rights to its folder.
    chmod(Path().c_str(), 0);
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kStartedAfresh);
    EXPECT_EQ(file.SetAsidePath(), Path() + ".bak");
    // Reading is allowed again only so that the test can compare the contents.
    chmod((Path() + ".bak").c_str(), 0600);
    EXPECT_EQ(ReadAll(Path() + ".bak"), "[Preferences]\nA=1\n");
}

TEST_F(KeyFileTest, WhatCannotBeOpenedStaysClosedAndTouchesNothing)
{
    fs::create_directories(Path());  // a folder where the file should be
    KeyFile file;
    EXPECT_EQ(file.Open(Path()), KeyFile::OpenResult::kFailed);
    EXPECT_FALSE(file.IsOpen());
    // Without an open file a write reports failure and a read gives no value, so callers need no
    // check of their own beforehand.
    EXPECT_FALSE(file.SetInt("A", 1));
    EXPECT_FALSE(file.GetInt("A").has_value());
    EXPECT_TRUE(fs::is_directory(Path()));
    EXPECT_FALSE(fs::exists(Path() + ".bak"));
}

TEST_F(KeyFileTest, IntegersAreReadOnlyFromWholeDecimal32BitTexts)
{
    fs::create_directories(m_dir.File("maker/program"));
    // 4294967295 is 2^32 - 1 and fits 32 bits, so it is read as the same bit pattern, -1;
    // 4294967296 needs a 33rd bit and gives no value. Trailing letters, an empty text and
    // hexadecimal are refused as a whole, not read in part.
    WriteAll(Path(),
             "[Preferences]\nPlain=42\nNegative=-7\nUnsigned=4294967295\nTooLarge=4294967296\n"
             "Text=abc\nTrailing=12px\nEmpty=\nHex=0x10\n");
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kLoaded);
    const struct {
        const char* name;
        std::optional<int32_t> expected;
    } cases[] = {
        {"Plain", 42},         {"Negative", -7},         {"Unsigned", -1},    {"TooLarge", std::nullopt},
        {"Text", std::nullopt}, {"Trailing", std::nullopt}, {"Empty", std::nullopt}, {"Hex", std::nullopt},
        {"Missing", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(file.GetInt(c.name), c.expected) << c.name;
}

TEST_F(KeyFileTest, NamesAndValuesTheFormatCannotHoldAreRefused)
{
    KeyFile file;
    ASSERT_EQ(file.Open(Path()), KeyFile::OpenResult::kCreated);
    // An equals sign would end the name early, a bracket would look like a group heading, a line
    // break would split the entry, and blanks at the ends would not survive reading.
    for (const char* name : {"", "a=b", "[x]", "line\nbreak", " lead", "trail "})
        EXPECT_FALSE(file.SetInt(name, 1)) << '"' << name << '"';
    // Blanks inside a name, plus signs and slashes are allowed.
    EXPECT_TRUE(file.SetInt("ZT5+ Editor/Window-X", 1));
    // The bytes FF and FE do not occur in any UTF-8 text.
    EXPECT_FALSE(file.SetString("Bad", "\xFF\xFE not UTF-8"));
    // The refused value leaves no entry behind under its name.
    EXPECT_FALSE(file.GetString("Bad").has_value());
}

}  // namespace
