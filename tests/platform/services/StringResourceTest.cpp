/*
 * Covers a table of interface texts, keyed by number and language, from the parser through the
 * built-in table to the loading functions. Parsing either accepts a whole text or leaves the table
 * empty. A lookup falls back from Japanese to English, and the loaders pick the language from the
 * current interface setting.
 */
#include "platform/VokStringResource.h"

#include "native/core/UiLanguage.h"

#include <gtest/gtest.h>

namespace {

// The section headers [1033] and [1041] in the tables below carry these two numbers.
constexpr uint16_t kEnglish = native::kLanguageEnglish;
constexpr uint16_t kJapanese = native::kLanguageJapanese;

TEST(StringResource, ParsesLanguagesIdsAndEscapes)
{
    CVokStringResource table;
    // The text mixes both line endings. Repeated and trailing blanks belong to the value, and the
    // escapes stand for a newline and a backslash.
    ASSERT_TRUE(table.Parse("# comment\r\n[1033]\r\n1=One\r\n2=two  blanks \\n\\\\ end \r\n\n"
                            "[1041]\n1=\xE4\xB8\x80\n3=\n"));
    EXPECT_EQ(table.Find(1, kEnglish), "One");
    EXPECT_EQ(table.Find(2, kEnglish), "two  blanks \n\\ end ");
    EXPECT_EQ(table.Find(1, kJapanese), "\xE4\xB8\x80");
    EXPECT_EQ(table.Find(2, kJapanese), "two  blanks \n\\ end ");  // English where Japanese lacks it
    // An entry with nothing after the equals sign is present and empty, so no English text is
    // looked for. English itself does not fall back to Japanese.
    EXPECT_EQ(table.Find(3, kJapanese), "");
    EXPECT_FALSE(table.Find(3, kEnglish).has_value());
    EXPECT_FALSE(table.Find(9, kEnglish).has_value());
}

TEST(StringResource, AMalformedTableIsRefusedWhole)
{
    for (const char* text : {"1=before any language\n", "[1033]\nno equals sign\n", "[1033]\nx=letters\n",
                             "[1033]\n1=a\n1=duplicate\n", "[1033]\n1=bad \\t escape\n", "[1033]\n1=ends \\",
                             "[abc]\n", "[]\n"}) {
        CVokStringResource table;
        EXPECT_FALSE(table.Parse(text)) << text;
        // Some of these texts begin with valid lines, such as 1=a before its duplicate. The count
        // of 0 shows that those are not kept either.
        EXPECT_EQ(table.Count(kEnglish), 0u) << text;
    }
}

TEST(StringResource, TheEmbeddedTableHoldsEveryTextInBothLanguages)
{
    const auto& table = CVokStringResource::Module();
    EXPECT_EQ(table.Count(kEnglish), 35u);
    // The counts matter beside the loop: a missing Japanese text would be found in English and
    // pass there. Numbers 0 to 34 make 35 texts.
    EXPECT_EQ(table.Count(kJapanese), 35u);
    for (uint32_t id = 0; id <= 34; ++id) {
        EXPECT_FALSE(table.Find(id, kEnglish).value_or("").empty()) << id;
        EXPECT_FALSE(table.Find(id, kJapanese).value_or("").empty()) << id;
    }
}

TEST(StringResource, LoadingFollowsTheInterfaceLanguage)
{
    {
        native::ScopedUiLanguage english(native::UiLanguage::kEnglish);
        EXPECT_EQ(VokLoadString(30), "Failed to open the file.");
    }
    native::ScopedUiLanguage japanese(native::UiLanguage::kJapanese);
    EXPECT_EQ(VokLoadString(30), "ファイルを開けませんでした");
    // An unknown number gives an empty text, not an error.
    EXPECT_EQ(VokLoadString(1000), "");
}

TEST(StringResource, TheBufferLoaderCutsWholeCharactersOnly)
{
    native::ScopedUiLanguage japanese(native::UiLanguage::kJapanese);
    // One of the 8 bytes is for the terminator. A third character would need 9 bytes, so the copy
    // stops after 6.
    char buffer[8];
    // "ファイル..." is three bytes a character: seven bytes hold two characters.
    EXPECT_EQ(VokLoadString(30, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "ファ");
    EXPECT_EQ(VokLoadString(1000, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // With a size of 0 there is no room even for the terminator, and the result is 0.
    EXPECT_EQ(VokLoadString(30, buffer, 0), 0);
}

}  // namespace
