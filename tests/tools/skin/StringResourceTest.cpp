/*
 * Checks the editor's text resource in two ways: through CQ4470StringTable, as the fixture creates
 * it, and as raw bytes, through ResourceText and ResourceLines. The raw view covers what the table
 * does not show, such as line ends, empty lines and the order of the lists. kKeys and
 * kCategorySizes hold the expected shape, and the tests compare both views with them, so a change
 * to the resource needs a matching change here.
 */
#include "app/Q4470StringTable.h"
#include "framework/core/YmUtilities.h"
#include "native/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct KeyCount {
    const char* key;
    int count;
};

// Every list of the text resource, in file order, with its number of texts.
const KeyCount kKeys[] = {
    {"EnaDis", 2},         {"WaveChannels", 2},       {"Ext-SwType", 2},        {"Osc1Wave", 9},
    {"IF-ExportButtonMenu", 3}, {"PadLedSetting", 11}, {"ScrollSpeed", 3},       {"Clock", 3},
    {"ExtControllerName", 17}, {"ExtMessageType", 5},  {"ExtSwitchType", 2},     {"ExtPadPattern", 7},
    {"ExtRealTimeAssign", 4}, {"NoteNumber", 128},     {"ProgramName", 150},     {"ProgramCategory", 13},
    {"ErrorMessage-File", 12}, {"ErrorMessage-MIDI", 7}, {"LooperType", 2},      {"WE-Normalize", 1},
};

// Sizes of the 13 program categories, in program order.
const int kCategorySizes[] = {20, 2, 18, 27, 17, 8, 6, 20, 7, 4, 6, 10, 5};

std::string_view ResourceText()
{
    // The view does not own the text: it points at the storage that bytes refers to, which must
    // outlive this call.
    const auto bytes = native::FindResource(CQ4470StringTable::kResourceType, CQ4470StringTable::kResourceName);
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Splits the text at each CR LF, so "a", CR LF, CR LF, "b", CR LF gives "a", an empty line and
// "b". Text after the last CR LF would not become a line; the check at the end reports it in the
// calling test instead.
std::vector<std::string> ResourceLines()
{
    std::vector<std::string> lines;
    const std::string_view text = ResourceText();
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string_view::npos; end = text.find("\r\n", start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the last line must end with CR LF";
    return lines;
}

class StringResource : public ::testing::Test {
protected:
    // Each test gets a table of its own. If Create fails, the assertion keeps the test body from
    // running.
    void SetUp() override { ASSERT_TRUE(m_table.Create()); }
    CQ4470StringTable m_table;
};

TEST_F(StringResource, HoldsEveryKeyWithItsCount)
{
    EXPECT_EQ(m_table.GetNumKeys(), static_cast<int>(std::size(kKeys)));
    for (const KeyCount& k : kKeys) EXPECT_EQ(m_table.GetCount(k.key), k.count) << k.key;
    // The 150 names have the indexes 0 to 149, so 150 is the first one past the end.
    EXPECT_EQ(m_table.GetString("ProgramName", 150), nullptr);
    EXPECT_EQ(m_table.GetString("ProgramName", -1), nullptr);
}

TEST_F(StringResource, FileHasTheExpectedShape)
{
    const std::vector<std::string> lines = ResourceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "; Tolv ZT5+ Editor String Resources");
    EXPECT_EQ(lines[1], "");
    // Key lines in order, each list followed by one empty line except the last.
    std::vector<std::pair<std::string, int>> lists;
    // A line that starts with a star opens a list, another non-empty line adds one text to the
    // latest list, and an empty line must stand between two lists. The messages add 1 to the index
    // to give line numbers as an editor shows them.
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        EXPECT_EQ(line.find('\t'), std::string::npos) << "line " << i + 1;
        // The loop variable is unsigned because a signed char would make bytes from 0x80 up
        // negative, and they would pass the comparison.
        for (unsigned char c : line) EXPECT_LT(c, 0x80) << "line " << i + 1;
        if (!line.empty() && line[0] == '*') {
            lists.emplace_back(line.substr(1), 0);
        } else if (!line.empty()) {
            // A text before the first key has no list to count in, and back() on an empty vector
            // is undefined.
            ASSERT_FALSE(lists.empty());
            ++lists.back().second;
        } else {
            EXPECT_FALSE(lists.empty());
            // The line after an empty one must be a key, so two empty lines in a row fail, and so
            // does one at the end.
            EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1].starts_with("*")) << "empty line " << i + 1;
        }
    }
    ASSERT_EQ(lists.size(), std::size(kKeys));
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i].first, kKeys[i].key);
        EXPECT_EQ(lists[i].second, kKeys[i].count) << kKeys[i].key;
    }
}

TEST_F(StringResource, KeepsTheTrailingSpacesOfTheJetPrograms)
{
    EXPECT_STREQ(m_table.GetString("ProgramName", 24), "Jet + ");
    EXPECT_STREQ(m_table.GetString("ProgramName", 25), "Jet - ");
    // In the bytes themselves, so that a tool that strips trailing spaces is caught at once.
    EXPECT_NE(ResourceText().find("\r\nJet + \r\nJet - \r\n"), std::string_view::npos);
}

TEST_F(StringResource, NoteNamesAreThoseOfNoteNumberToName)
{
    for (int note = 0; note < 128; ++note) {
        char name[8] = {};
        NoteNumberToName(name, note, sizeof name);
        EXPECT_STREQ(m_table.GetString("NoteNumber", note), name) << note;
    }
    // Fixed names keep the table and the function from agreeing on a shifted octave: 60 / 12 - 1 =
    // 4 gives C4, and 127 is 10 * 12 + 7, which gives G9.
    EXPECT_STREQ(m_table.GetString("NoteNumber", 0), "C-1");
    EXPECT_STREQ(m_table.GetString("NoteNumber", 60), "C4");
    EXPECT_STREQ(m_table.GetString("NoteNumber", 127), "G9");
}

TEST_F(StringResource, ProgramNamesAreKnownOrNamedAfterTheirCategory)
{
    const std::pair<int, const char*> known[] = {
        {0, "Morphing Filter"}, {1, "Low Pass Filter"}, {4, "72dB/oct LPF"},
        {24, "Jet + "},         {25, "Jet - "},          {149, "Vocoder Mix"},
    };
    int program = 0;
    for (int category = 0; category < 13; ++category) {
        const std::string categoryName = m_table.GetString("ProgramCategory", category);
        for (int i = 0; i < kCategorySizes[category]; ++i, ++program) {
            // The number counts within the category and goes on past programs with a name of their
            // own: 0 and 1 are known names, yet program 2 is still "Filter 3". The first 12
            // categories hold 145 programs, so program 148 has i = 3 and is "Vocoder 4", while 149
            // takes its known name.
            std::string expected = categoryName + " " + std::to_string(i + 1);
            for (const auto& [index, name] : known) {
                if (index == program) expected = name;
            }
            EXPECT_EQ(m_table.GetString("ProgramName", program), expected) << program;
        }
    }
    EXPECT_EQ(program, 150);
    EXPECT_STREQ(m_table.GetString("ProgramName", 2), "Filter 3");
    EXPECT_STREQ(m_table.GetString("ProgramName", 148), "Vocoder 4");
}

TEST_F(StringResource, ShortListsHoldTheirTexts)
{
    // Several cases take the last text of a list, such as index 10 of the 11 in PadLedSetting,
    // where a lost or extra line would show.
    const struct {
        const char* key;
        int index;
        const char* text;
    } cases[] = {
        {"EnaDis", 1, "Enable"},          {"PadLedSetting", 10, "Chain"},
        {"PadLedSetting", 2, "Type 1"},   {"ExtControllerName", 16, "Pad Assign"},
        {"ExtControllerName", 4, "Program Memory 1"}, {"ExtRealTimeAssign", 2, "CONT"},
        {"IF-ExportButtonMenu", 0, "Export to ZT5+ Sample File"}, {"ProgramCategory", 12, "Vocoder"},
        {"ErrorMessage-MIDI", 4, "Timeout."}, {"WE-Normalize", 0, "Normalize"},
    };
    for (const auto& c : cases) EXPECT_STREQ(m_table.GetString(c.key, c.index), c.text) << c.key << c.index;
}

}  // namespace
