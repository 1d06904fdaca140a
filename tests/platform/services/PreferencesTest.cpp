/*
 * Tests a preferences store that keeps named integers and strings in a file and hands back a
 * caller-supplied default whenever a value cannot be used. Each test opens the store on a path
 * inside its own temporary folder, writes or prepares a file, and reads through the same or a
 * second object. Missing names, wrong types, short buffers, a closed store and unreadable files
 * all lead to the default rather than to an error the reader must handle.
 */
#include "platform/VokPreferences.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    TempDir m_dir;
    // The path has nested folders and a name with a space and a plus sign. Several tests call Open
    // without creating those folders themselves.
    std::string Path() const { return m_dir.File("Tolv/ZT5+ Editor/preferences.conf"); }
};

TEST_F(PreferencesTest, WrittenValuesAreReadBackAfterReopening)
{
    {
        // The inner block destroys this object before the second one opens the file, so the values
        // must have been written out by then without an explicit Close.
        CVokPreferences preferences;
        ASSERT_TRUE(preferences.Open(Path().c_str()));
        preferences.WriteInt("MainWindow-X", 120);
        preferences.WriteInt("MainWindow-Y", -8);
        preferences.WriteString("MidiInPort", "ZT5+ MIDI 1");
    }
    CVokPreferences preferences;
    ASSERT_TRUE(preferences.Open(Path().c_str()));
    // The default of 50 differs from both stored numbers, so a value that was lost would show up
    // here.
    EXPECT_EQ(preferences.ReadInt("MainWindow-X", 50), 120);
    EXPECT_EQ(preferences.ReadInt("MainWindow-Y", 50), -8);
    char text[32] = {};
    preferences.ReadString("MidiInPort", text, sizeof text, "none");
    EXPECT_STREQ(text, "ZT5+ MIDI 1");

    struct stat status {};
    ASSERT_EQ(stat(Path().c_str(), &status), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner only.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(PreferencesTest, MissingValuesGiveTheirDefaults)
{
    CVokPreferences preferences;
    ASSERT_TRUE(preferences.Open(Path().c_str()));
    EXPECT_EQ(preferences.ReadInt("MainWindow-X", 50), 50);
    // The old contents must be overwritten by the default, not left standing.
    char text[16] = "stale";
    preferences.ReadString("MidiOutPort", text, sizeof text, "default");
    EXPECT_STREQ(text, "default");
}

TEST_F(PreferencesTest, AStringThatDoesNotFitGivesTheDefault)
{
    CVokPreferences preferences;
    ASSERT_TRUE(preferences.Open(Path().c_str()));
    preferences.WriteString("Fits", "abc");        // 3 characters and the terminator
    preferences.WriteString("TooLong", "abcd");    // one more
    // Each case reads into 4 bytes. "abc" needs exactly 4 with its terminator and fits, while
    // "abcd" needs 5, so its default is used instead of a cut value. A null default counts as an
    // empty one.
    const struct {
        const char* name;
        const char* defaultText;
        const char* expected;
    } cases[] = {
        {"Fits", "dflt", "abc"},
        {"TooLong", "dflt", "dfl"},  // the default, cut so that the buffer stays terminated
        {"TooLong", "", ""},
        {"TooLong", nullptr, ""},
    };
    for (const auto& c : cases) {
        // The buffer starts without any terminator, so ReadString has to supply it.
        char buffer[4] = {'x', 'x', 'x', 'x'};
        preferences.ReadString(c.name, buffer, sizeof buffer, c.defaultText);
        EXPECT_STREQ(buffer, c.expected) << c.name;
    }
}

TEST_F(PreferencesTest, ATextIsNoIntegerAndAnIntegerReadsAsText)
{
    CVokPreferences preferences;
    ASSERT_TRUE(preferences.Open(Path().c_str()));
    preferences.WriteString("Name", "twelve");
    preferences.WriteInt("Number", 12);
    // A stored text that is no number gives the default 7, while a stored number can be read as
    // its decimal text.
    EXPECT_EQ(preferences.ReadInt("Name", 7), 7);
    char text[8] = {};
    preferences.ReadString("Number", text, sizeof text, "");
    EXPECT_STREQ(text, "12");
}

TEST_F(PreferencesTest, WithNothingOpenReadsGiveDefaultsAndWritesDoNothing)
{
    CVokPreferences preferences;
    // The store is not open, so this value is dropped and the read below gives its default.
    preferences.WriteInt("MainWindow-X", 1);
    EXPECT_EQ(preferences.ReadInt("MainWindow-X", 50), 50);

    std::filesystem::create_directories(Path());  // a folder stands where the file belongs
    EXPECT_FALSE(preferences.Open(Path().c_str()));
    EXPECT_FALSE(preferences.IsOpen());
    preferences.WriteString("A", "b");
    char text[4] = "zz";
    preferences.ReadString("A", text, sizeof text, "d");
    EXPECT_STREQ(text, "d");

    // The object stays usable after the failed Open and can be opened on another path.
    ASSERT_TRUE(preferences.Open(m_dir.File("other.conf").c_str()));
    preferences.Close();
    EXPECT_EQ(preferences.ReadInt("X", -3), -3);
}

TEST_F(PreferencesTest, AnUnreadableFileIsKeptAsBakAndDefaultsApply)
{
    // Opening an output stream creates no folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before Open reads them.
    std::ofstream(Path()) << "MainWindow-X=99\n\x01garbage without a group\n";
    CVokPreferences preferences;
    // Open still succeeds: the bad file is set aside under its name plus ".bak", and the store
    // starts out empty.
    ASSERT_TRUE(preferences.Open(Path().c_str()));
    EXPECT_EQ(preferences.SetAsidePath(), Path() + ".bak");
    EXPECT_EQ(preferences.ReadInt("MainWindow-X", 50), 50);
    preferences.WriteInt("MainWindow-X", 60);

    std::ifstream kept(Path() + ".bak");
    std::stringstream text;
    text << kept.rdbuf();
    // The copy must match the original byte for byte, even after a new value has been written to
    // the store.
    EXPECT_EQ(text.str(), "MainWindow-X=99\n\x01garbage without a group\n");
}

}  // namespace
