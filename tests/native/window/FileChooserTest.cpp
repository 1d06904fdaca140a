#include "native/ui/ScriptedMessageBox.h"
#include "native/window/HeadlessBackend.h"
#include "native/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace native;

TEST(FilePatterns, MatchWithoutRegardToCaseAndStarDotStarMatchesNamesWithoutDot)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } cases[] = {
        {"a.t5a", "*.t5a", true}, {"A.T5A", "*.t5a", true}, {"a.t5ax", "*.t5a", false},
        {"song.AIFF", "*.aif;*.aiff", true}, {"song.aif", "*.aif; *.aiff", true}, {"README", "*.*", true},
        {"README", "*.wav", false}, {"x.wav", "", false}, {"x.wav", "*", true}, {"take1.wav", "take?.wav", true},
        {"take12.wav", "take?.wav", false}, {"a.b.c", "*.c", true},
    };
    for (const auto& c : cases) EXPECT_EQ(FileNameMatchesPatterns(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

TEST(SaveNames, TheFiltersOrTheDefaultExtensionIsAppendedToANameWithoutOne)
{
    FileChooserRequest request;
    request.save = true;
    request.defaultExtension = "t5a";
    request.filters = {{"All data", "*.t5a"}, {"Everything", "*.*"}};
    EXPECT_EQ(ExtensionToAppend(request, 1), "t5a");
    EXPECT_EQ(ExtensionToAppend(request, 2), "t5a");
    request.filters = {{"Wave", "*.wav"}};
    request.defaultExtension = "aif";
    EXPECT_EQ(ExtensionToAppend(request, 1), "wav");
    request.defaultExtension = "*.*";
    EXPECT_EQ(ExtensionToAppend(request, 1), "wav");
    request.filters = {{"All", "*.*"}};
    EXPECT_EQ(ExtensionToAppend(request, 1), "");
    request.defaultExtension = "";
    EXPECT_EQ(ExtensionToAppend(request, 1), "");

    EXPECT_EQ(WithDefaultExtension("/tmp/song", "wav"), "/tmp/song.wav");
    EXPECT_EQ(WithDefaultExtension("/tmp/song.aif", "wav"), "/tmp/song.aif");
    EXPECT_EQ(WithDefaultExtension("/tmp/v1.2/song", "wav"), "/tmp/v1.2/song.wav");
    EXPECT_EQ(WithDefaultExtension("/tmp/song", ""), "/tmp/song");
}

class SaveConfirmation : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zt5-chooser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::FILE* f = std::fopen((folder + "/old.t5a").c_str(), "wb");
        std::fclose(f);
        request.save = true;
        request.title = "Save ZT5+ All Data File";
        request.defaultExtension = "t5a";
        request.filters = {{"ZT5+ All Data Files (*.t5a)", "*.t5a"}};
        request.confirmOverwrite = true;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string folder;
    FileChooserRequest request;
    ScriptedMessageBox boxes;
    ScopedMessageBoxBackend installBoxes{boxes};
};

TEST_F(SaveConfirmation, AsksAboutTheFinalNameOnlyWhenItExists)
{
    EXPECT_EQ(FinishSaveName(request, folder + "/new", 1, nullptr), folder + "/new.t5a");
    EXPECT_TRUE(boxes.Shown().empty());

    boxes.Answer(MessageAnswer::kNo);
    EXPECT_EQ(FinishSaveName(request, folder + "/old", 1, nullptr), std::nullopt);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Last().text.find("\"old.t5a\" already exists"), std::string::npos);
    EXPECT_EQ(boxes.Last().buttons, MessageButtons::kYesNo);

    boxes.Answer(MessageAnswer::kYes);
    EXPECT_EQ(FinishSaveName(request, folder + "/old.t5a", 1, nullptr), folder + "/old.t5a");
}

TEST_F(SaveConfirmation, ScriptedChooserOffersAnotherNameAfterADeclinedReplace)
{
    HeadlessBackend backend;
    backend.ChooseFile(folder + "/old");
    backend.ChooseFile(folder + "/other");
    boxes.Answer(MessageAnswer::kNo);
    const FileChooserResult result = backend.RunFileChooser(request);
    EXPECT_EQ(result.outcome, FileChooserResult::Outcome::kChosen);
    EXPECT_EQ(result.path, folder + "/other.t5a");
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST(ScriptedChooser, ListsWhatTheBrowseFilterAndTheSelectedFilterLetThrough)
{
    HeadlessBackend backend;
    backend.SetListing({{"/d/a.wav", false}, {"/d/b.WAV", false}, {"/d/c.aif", false}, {"/d/sub", true},
                        {"/d/bad.wav", false}});
    FileChooserRequest request;
    request.filters = {{"Wave", "*.wav"}, {"AIFF", "*.aif"}};
    request.browseFilter = [](const std::string& path, bool) { return path.find("bad") == std::string::npos; };
    backend.CancelFileChooser();
    EXPECT_EQ(backend.RunFileChooser(request).outcome, FileChooserResult::Outcome::kCancelled);
    EXPECT_EQ(backend.LastVisibleEntries(), (std::vector<std::string>{"/d/a.wav", "/d/b.WAV", "/d/sub"}));
    request.filterIndex = 2;
    backend.FailFileChooser();
    EXPECT_EQ(backend.RunFileChooser(request).outcome, FileChooserResult::Outcome::kFailed);
    EXPECT_EQ(backend.LastVisibleEntries(), (std::vector<std::string>{"/d/c.aif", "/d/sub"}));
    EXPECT_EQ(backend.FileChoosers().size(), 2u);
}

}  // namespace
