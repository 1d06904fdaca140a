/*
 * These tests run the preferences object against a real key file in a temporary folder. A typical
 * test puts values into the file, either through the object's setters or behind its back with
 * Store, then builds an object on the same path, calls Load and checks the getters. Stored reads
 * the file through a key file of its own, so it shows what was written rather than what an object
 * holds in memory. A second object on the same path stands for the next run of the program. The
 * last test needs no file and works on environment variables.
 */
#include "app/preferences/Q4470PreferencesData.h"

#include "native/core/KeyFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Prefs = CQ4470PreferencesData;

// The framework builds a new fixture for each test, so each starts with its own folder and no
// preferences file.
class PreferencesDataTest : public ::testing::Test {
protected:
    std::string Path() const { return dir.File("Tolv/ZT5+ Editor/preferences.conf"); }

    // Writes values straight into the key file, as an earlier run (or another program) left them.
    void Store(const char* name, const std::string& text)
    {
        native::KeyFile file;
        // A file that does not exist yet must not count as a failure here: several tests call
        // Store before any Load. A failed assertion leaves only this helper, and the test goes on.
        ASSERT_NE(file.Open(Path()), native::KeyFile::OpenResult::kFailed);
        ASSERT_TRUE(file.SetString(name, text));
    }
    std::optional<std::string> Stored(const char* name)
    {
        // The result is empty both when the file cannot be opened and when it lacks the name.
        native::KeyFile file;
        if (file.Open(Path()) == native::KeyFile::OpenResult::kFailed) return std::nullopt;
        return file.GetString(name);
    }

    TempDir dir;
};

TEST_F(PreferencesDataTest, EmptyFileGivesTheDefaultsAndIsCreated)
{
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_EQ(prefs.GetWindowX(), 50);
    EXPECT_EQ(prefs.GetWindowY(), 50);
    EXPECT_TRUE(prefs.GetWarnBeforeTransmit());
    EXPECT_FALSE(prefs.GetUseDirectAccess());
    EXPECT_TRUE(prefs.GetMidiDeviceAutoDetect());
    EXPECT_STREQ(prefs.GetMidiInDeviceName(), "");
    // A stored index without a value is -2, while the detected ones further down start at -1.
    EXPECT_EQ(prefs.GetMidiInDeviceIndex(), -2);
    EXPECT_STREQ(prefs.GetMidiOutDeviceName(), "");
    EXPECT_EQ(prefs.GetMidiOutDeviceIndex(), -2);
    EXPECT_EQ(prefs.GetAudioBufferSize(), 8192);
    EXPECT_EQ(prefs.GetDetectedMidiInDeviceIndex(), -1);
    EXPECT_EQ(prefs.GetDetectedMidiOutDeviceIndex(), -1);
    // No setter has been called, so Load alone must have created the file and its folders.
    EXPECT_TRUE(std::filesystem::exists(Path()));
    struct stat info {};
    ASSERT_EQ(stat(Path().c_str(), &info), 0);
    // The mask drops the file type bits; what is left lets the owner read and write and gives
    // nobody else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(PreferencesDataTest, SettersWriteAtOnceUnderTheOldValueNames)
{
    {
        Prefs prefs(Path());
        prefs.Load();
        prefs.SetWarnBeforeTransmit(false);
        prefs.SetUseDirectAccess(true);
        prefs.SetWindowX(-120);
        prefs.SetWindowY(300);
        prefs.SetMidiDeviceAutoDetect(false);
        prefs.SetMidiInDeviceName("ZT5+ In");
        prefs.SetMidiInDeviceIndex(3);
        prefs.SetMidiOutDeviceName("ZT5+ Out");
        prefs.SetMidiOutDeviceIndex(4);
        // Written already, before the object goes.
        EXPECT_EQ(Stored("MidiInDeviecName"), "ZT5+ In");
    }
    // The file holds booleans as 0 or 1 and numbers as decimal text. The names are the file's
    // format: changing one, even to mend its spelling, would lose the values users have already
    // stored.
    const std::pair<const char*, const char*> expected[] = {
        {"WarnBeforeTransmit", "0"}, {"UseDirectAccess", "1"},    {"MainWindow-X", "-120"},
        {"MainWindow-Y", "300"},     {"MidiDeviceAutoDetect", "0"}, {"MidiInDeviecName", "ZT5+ In"},
        {"MidiInDeviceIndex", "3"},  {"MidiOutDeviceName", "ZT5+ Out"}, {"MidiOutDeviceIndex", "4"},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(Stored(name), value) << name;
    EXPECT_EQ(Stored("MidiInDeviceName"), std::nullopt);  // the correctly spelt name is not used
    EXPECT_EQ(Stored("AudioBufferSize"), std::nullopt);    // never written

    Prefs again(Path());
    again.Load();
    EXPECT_FALSE(again.GetWarnBeforeTransmit());
    EXPECT_TRUE(again.GetUseDirectAccess());
    EXPECT_EQ(again.GetWindowX(), -120);
    EXPECT_EQ(again.GetWindowY(), 300);
    EXPECT_FALSE(again.GetMidiDeviceAutoDetect());
    EXPECT_STREQ(again.GetMidiInDeviceName(), "ZT5+ In");
    EXPECT_EQ(again.GetMidiInDeviceIndex(), 3);
    EXPECT_STREQ(again.GetMidiOutDeviceName(), "ZT5+ Out");
    EXPECT_EQ(again.GetMidiOutDeviceIndex(), 4);
}

TEST_F(PreferencesDataTest, AudioBufferSizeIsValidated)
{
    // Text that is no number, zero, negatives and 4294967295, which does not fit an int32_t, give
    // the default 8192. Other values are brought into range, 100 up to 1024 and 2097152 down to
    // 1048576, and rounded down to a multiple of 4: 8191 becomes 8188 and 4098 becomes 4096.
    const std::pair<const char*, int32_t> cases[] = {
        {"8192", 8192},  {"0", 8192},       {"-4096", 8192},   {"100", 1024},   {"8191", 8188},
        {"4098", 4096},  {"2097152", 1048576}, {"4294967295", 8192}, {"lots", 8192}, {"", 8192},
    };
    for (const auto& [text, expected] : cases) {
        Store("AudioBufferSize", text);
        Prefs prefs(Path());
        prefs.Load();
        EXPECT_EQ(prefs.GetAudioBufferSize(), expected) << text;
        EXPECT_EQ(prefs.GetAudioBufferSize() % 4, 0) << text;
    }
}

TEST_F(PreferencesDataTest, EveryValueTheFileHoldsUnreadableTakesItsDefault)
{
    // Values an earlier run left, then each one spoilt: numbers that are none, names too long.
    {
        // Each value set here differs from its default, so falling back to an earlier value would
        // show below.
        Prefs prefs(Path());
        prefs.Load();
        prefs.SetWarnBeforeTransmit(false);
        prefs.SetUseDirectAccess(true);
        prefs.SetWindowX(7);
        prefs.SetWindowY(8);
        prefs.SetMidiDeviceAutoDetect(false);
        prefs.SetMidiInDeviceName("in");
        prefs.SetMidiInDeviceIndex(3);
        prefs.SetMidiOutDeviceName("out");
        prefs.SetMidiOutDeviceIndex(4);
    }
    for (const char* name : {"WarnBeforeTransmit", "UseDirectAccess", "MainWindow-X", "MainWindow-Y",
                             "AudioBufferSize", "MidiDeviceAutoDetect", "MidiInDeviceIndex", "MidiOutDeviceIndex"}) {
        Store(name, "not a number");
    }
    // Any short text would be a valid name, so the names are spoilt by length instead.
    Store("MidiInDeviecName", std::string(300, 'i'));
    Store("MidiOutDeviceName", std::string(300, 'o'));
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_TRUE(prefs.GetWarnBeforeTransmit());
    EXPECT_FALSE(prefs.GetUseDirectAccess());
    EXPECT_EQ(prefs.GetWindowX(), 50);
    EXPECT_EQ(prefs.GetWindowY(), 50);
    EXPECT_EQ(prefs.GetAudioBufferSize(), 8192);
    EXPECT_TRUE(prefs.GetMidiDeviceAutoDetect());
    EXPECT_STREQ(prefs.GetMidiInDeviceName(), "");
    EXPECT_EQ(prefs.GetMidiInDeviceIndex(), -2);
    EXPECT_STREQ(prefs.GetMidiOutDeviceName(), "");
    EXPECT_EQ(prefs.GetMidiOutDeviceIndex(), -2);
}

TEST_F(PreferencesDataTest, BooleansCountAnyNonZeroAsOn)
{
    // The 0 and the -1 both go against their defaults, so a value wrongly taken as unreadable
    // would be noticed.
    Store("WarnBeforeTransmit", "7");
    Store("MidiDeviceAutoDetect", "0");
    Store("UseDirectAccess", "-1");
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_TRUE(prefs.GetWarnBeforeTransmit());
    EXPECT_FALSE(prefs.GetMidiDeviceAutoDetect());
    EXPECT_TRUE(prefs.GetUseDirectAccess());
}

TEST_F(PreferencesDataTest, NamesLongerThanTheFieldAreNotCut)
{
    // 255 bytes is the longest name Load accepts; one byte more and the whole name is dropped, not
    // shortened.
    Store("MidiInDeviecName", std::string(255, 'a'));
    Store("MidiOutDeviceName", std::string(256, 'b'));  // too long for the field: the default
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_EQ(std::string(prefs.GetMidiInDeviceName()), std::string(255, 'a'));
    EXPECT_STREQ(prefs.GetMidiOutDeviceName(), "");

    // Set in memory, a longer name keeps 255 bytes of whole characters.
    std::string japanese;
    for (int i = 0; i < 90; ++i) japanese += "ポ";  // 270 bytes
    prefs.SetDetectedMidiInDeviceName(japanese.c_str());
    EXPECT_EQ(std::string(prefs.GetDetectedMidiInDeviceName()), japanese.substr(0, 255));
    // The setter shortens where Load rejects: the 270 bytes become 255, which is 85 characters of
    // three bytes each.
    prefs.SetMidiOutDeviceName(japanese.c_str());
    EXPECT_EQ(std::string(prefs.GetMidiOutDeviceName()).size(), 255u);
}

TEST_F(PreferencesDataTest, DetectedPairLivesForTheRunOnly)
{
    Prefs prefs(Path());
    prefs.Load();
    prefs.SetDetectedMidiInDeviceName("unit in");
    prefs.SetDetectedMidiInDeviceIndex(2);
    prefs.SetDetectedMidiOutDeviceName("unit out");
    prefs.SetDetectedMidiOutDeviceIndex(5);
    EXPECT_STREQ(prefs.GetDetectedMidiOutDeviceName(), "unit out");
    EXPECT_EQ(prefs.GetDetectedMidiOutDeviceIndex(), 5);
    // The raw text is searched, so a detected name stored under any key would be found.
    std::ifstream file(Path());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("unit"), std::string::npos);

    // Loading again on the same object also clears the detected pair.
    prefs.Load();
    EXPECT_STREQ(prefs.GetDetectedMidiInDeviceName(), "");
    EXPECT_EQ(prefs.GetDetectedMidiInDeviceIndex(), -1);
}

TEST_F(PreferencesDataTest, UnreadableFileIsKeptAsideAndDefaultsApply)
{
    // An output stream creates no folders, so without this the broken file would never be written.
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    {
        std::ofstream broken(Path());
        // The group header is not closed and the last two bytes are not valid UTF-8. The 7 would
        // show up as the window position if the file were read after all.
        broken << "[Preferences\nMainWindow-X=7\n\xff\xfe";
    }
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_EQ(prefs.GetWindowX(), 50);
    EXPECT_TRUE(std::filesystem::exists(Path() + ".bak"));
    // After the bad file is set aside, saving works again, as the second object's 9 proves.
    prefs.SetWindowX(9);
    Prefs again(Path());
    again.Load();
    EXPECT_EQ(again.GetWindowX(), 9);
}

TEST_F(PreferencesDataTest, UnopenableFileLeavesDefaultsAndWritesNothing)
{
    // A folder where the file should be: it can be neither read nor written.
    std::filesystem::create_directories(Path());
    Prefs prefs(Path());
    prefs.Load();
    EXPECT_EQ(prefs.GetAudioBufferSize(), 8192);
    prefs.SetWindowX(77);  // stored in memory only
    EXPECT_EQ(prefs.GetWindowX(), 77);
    // The folder is still in place, neither replaced by a file nor moved aside.
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST(PreferencesPathTest, DefaultPathFollowsTheConfigFolder)
{
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards saved is
    // only compared with null.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/config-test", 1);
    EXPECT_EQ(CQ4470PreferencesData::DefaultPath(), "/tmp/config-test/Tolv/ZT5+ Editor/preferences.conf");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    // This makes sure HOME is set, since the next line builds a string from it and must not get
    // null.
    setenv("HOME", std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root", 1);
    EXPECT_EQ(CQ4470PreferencesData::DefaultPath(), std::string(std::getenv("HOME")) + "/.config/Tolv/ZT5+ Editor/preferences.conf");
    // The environment is shared with later tests in the process, so a variable that was unset is
    // removed again rather than left empty.
    if (saved != nullptr) {
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
