#include "framework/managers/YmStringTable.h"
#include "native/core/UiLanguage.h"
#include "platform/VokFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// A read-only file over bytes in memory, positioned like a stream.
class MemoryFile : public CVokFile {
public:
    explicit MemoryFile(std::string bytes) : m_bytes(std::move(bytes)) {}

    bool Close() override { return true; }
    bool IsOpen() const override { return true; }
    size_t Read(void* buffer, size_t count) override
    {
        const size_t available = m_bytes.size() - m_position;
        const size_t n = count < available ? count : available;
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    size_t Write(const void*, size_t) override { return 0; }
    bool Seek(int64_t offset, int origin) override
    {
        const int64_t base = origin == kFromCurrent ? static_cast<int64_t>(m_position)
                             : origin == kFromEnd   ? static_cast<int64_t>(m_bytes.size())
                                                    : 0;
        const int64_t target = base + offset;
        if (target < 0 || target > static_cast<int64_t>(m_bytes.size())) return false;
        m_position = static_cast<size_t>(target);
        return true;
    }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

using Lists = std::map<std::string, std::vector<std::string>>;

// Every key of the table with its texts, read back through the lookups.
Lists ReadBack(const CYmStringTable& table, const Lists& expected)
{
    Lists found;
    for (const auto& [key, texts] : expected) {
        const int count = table.GetCount(key.c_str());
        for (int i = 0; i < count; ++i) found[key].push_back(table.GetString(key.c_str(), i));
    }
    return found;
}

struct ParseCase {
    const char* what;
    std::string input;
    bool loaded;
    Lists lists;
};

const ParseCase kParseCases[] = {
    {"comment inside a list", "*A\r\nx\r\n; note\r\ny\r\n*B\r\nz\r\n", true, {{"A", {"x", "y"}}, {"B", {"z"}}}},
    {"lone CR line ends", "*A\rx\r; note\ry\r*B\rz\r", true, {{"A", {"x", "y"}}, {"B", {"z"}}}},
    {"lone LF line ends", "*A\nx\n; note\ny\n*B\nz\n", true, {{"A", {"x", "y"}}, {"B", {"z"}}}},
    {"leading spaces skipped, trailing kept", "*A\r\n  x  \r\n", true, {{"A", {"x  "}}}},
    {"tabs before a text skipped, inside kept", "*A\r\n\t\tx\ty\r\n", true, {{"A", {"x\ty"}}}},
    {"empty lines between texts", "*A\r\n\r\n\r\nx\r\n\r\ny\r\n", true, {{"A", {"x", "y"}}}},
    {"key keeps its spaces", "* Key  \r\nx\r\n", true, {{" Key  ", {"x"}}}},
    {"a repeated key continues its list", "*A\r\nx\r\n*B\r\ny\r\n*A\r\nz\r\n", true, {{"A", {"x", "z"}}, {"B", {"y"}}}},
    {"comments before the first key", "; head\r\n\r\n;more\r\n*A\r\nx\r\n", true, {{"A", {"x"}}}},
    {"last text without a line end", "*A\r\nx\r\ny", true, {{"A", {"x", "y"}}}},
    {"CR as the last byte", "*A\r\nx\r", true, {{"A", {"x"}}}},
    {"byte 0xFF ends the data", "*A\r\nx\xFFy\r\nz\r\n", true, {{"A", {"x"}}}},
    {"a semicolon inside a text is kept", "*A\r\nx ; y\r\n", true, {{"A", {"x ; y"}}}},
    {"a key without texts has none", "*A\r\n*B\r\nx\r\n", true, {{"A", {}}, {"B", {"x"}}}},
    {"first entry is a text", "x\r\n*A\r\ny\r\n", false, {{"A", {}}}},
    {"empty data", "", false, {}},
    {"only comments", "; a\r\n; b\r\n", false, {}},
    {"first entry is an empty key", "*\r\nx\r\n", false, {}},
    {"an empty key stops, keeping what came before", "*A\r\nx\r\n*\r\ny\r\n*B\r\nz\r\n", false, {{"A", {"x"}}, {"B", {}}}},
};

TEST(YmStringTable, ParsesTheCases)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.what);
        CYmStringTable table;
        MemoryFile file(c.input);
        EXPECT_EQ(table.LoadFromFile(file), c.loaded);
        Lists nonEmpty;
        for (const auto& [key, texts] : c.lists) {
            if (!texts.empty()) nonEmpty[key] = texts;
        }
        EXPECT_EQ(ReadBack(table, c.lists), nonEmpty);
        EXPECT_EQ(table.GetNumKeys(), static_cast<int>(nonEmpty.size()));
    }
}

TEST(YmStringTable, KeepsLinesLongerThan255CharactersWhole)
{
    const std::string longKey(300, 'k');
    const std::string longText = "t" + std::string(400, ' ') + "end  ";
    CYmStringTable table;
    MemoryFile file("*" + longKey + "\r\n" + longText + "\r\nshort\r\n");
    ASSERT_TRUE(table.LoadFromFile(file));
    ASSERT_EQ(table.GetCount(longKey.c_str()), 2);
    EXPECT_EQ(table.GetString(longKey.c_str(), 0), longText);
    EXPECT_STREQ(table.GetString(longKey.c_str(), 1), "short");
    EXPECT_EQ(table.GetNumKeys(), 1);
}

TEST(YmStringTable, LookupsOutsideTheListsGiveNothing)
{
    CYmStringTable table;
    MemoryFile file("*A\r\nx\r\ny\r\n");
    ASSERT_TRUE(table.LoadFromFile(file));
    EXPECT_EQ(table.GetString("A", 2), nullptr);
    EXPECT_EQ(table.GetString("A", -1), nullptr);
    EXPECT_EQ(table.GetString("a", 0), nullptr);  // keys keep their case
    EXPECT_EQ(table.GetString("B", 0), nullptr);
    EXPECT_EQ(table.GetString(nullptr, 0), nullptr);
    EXPECT_EQ(table.GetCount("B"), 0);
    EXPECT_EQ(table.GetCount(nullptr), 0);
}

TEST(YmStringTable, TextsStayValidWhileTheListGrows)
{
    CYmStringTable table;
    table.AddString("K", "first");
    const char* first = table.GetString("K", 0);
    for (int i = 0; i < 1000; ++i) table.AddString("K", "more");
    EXPECT_EQ(table.GetString("K", 0), first);
    EXPECT_STREQ(first, "first");
    EXPECT_EQ(table.GetCount("K"), 1001);
}

TEST(YmStringTable, LanguagesHaveTablesOfTheirOwn)
{
    CYmStringTable table;
    EXPECT_EQ(table.GetLanguage(), 0);
    table.AddString("K", "english");
    table.SetLanguage(1);
    EXPECT_EQ(table.GetCount("K"), 0);
    table.AddString("K", "japanese");
    table.SetLanguage(7);  // not a language: nothing changes
    EXPECT_EQ(table.GetLanguage(), 1);
    EXPECT_STREQ(table.GetString("K", 0), "japanese");
    table.SetLanguage(0);
    EXPECT_STREQ(table.GetString("K", 0), "english");
    EXPECT_TRUE(table.Create());  // the base has nothing to load
    EXPECT_EQ(table.GetCount("K"), 1);
}

TEST(YmStringTable, DefaultLanguageFollowsTheLocale)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved != nullptr ? saved : "";
    CYmStringTable table;
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    table.SetLanguage(-1);
    EXPECT_EQ(table.GetLanguage(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    table.SetLanguage(-1);
    EXPECT_EQ(table.GetLanguage(), 0);
    if (saved != nullptr) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// The table picks the same user-interface language as every other text: an installed language
// wins over the locale, and only a locale whose language is "ja" means Japanese.
TEST(YmStringTable, DefaultLanguageIsTheUserInterfaceLanguage)
{
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved != nullptr ? saved : "";
    CYmStringTable table;
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    {
        native::ScopedUiLanguage japanese(native::UiLanguage::kJapanese);
        table.SetLanguage(-1);
        EXPECT_EQ(table.GetLanguage(), 1);
    }
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    {
        native::ScopedUiLanguage english(native::UiLanguage::kEnglish);
        table.SetLanguage(-1);
        EXPECT_EQ(table.GetLanguage(), 0);
    }
    setenv("LC_ALL", "jam_JM.UTF-8", 1);
    table.SetLanguage(-1);
    EXPECT_EQ(table.GetLanguage(), 0);
    if (saved != nullptr) {
        setenv("LC_ALL", savedValue.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

TEST(YmStringTable, ReadsALoneCrFileFromDisk)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.File("lists.txt");
    std::ofstream(path, std::ios::binary) << "; lists\r\r*A\rx\r; c\ry\r*B\rz";
    CVokFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary));
    CYmStringTable table;
    EXPECT_TRUE(table.LoadFromFile(file));
    file.Close();
    EXPECT_EQ(ReadBack(table, {{"A", {}}, {"B", {}}}), (Lists{{"A", {"x", "y"}}, {"B", {"z"}}}));
}

}  // namespace
