/*
 * Checks how the interface language follows from three locale settings and how a scoped override
 * takes precedence. The table passes explicit values to the lookup, with null for an unset
 * variable, while the second test goes through the real environment.
 */
#include "native/core/UiLanguage.h"

#include <gtest/gtest.h>

namespace {

using native::UiLanguage;

TEST(UiLanguage, ChosenFromTheFirstSetLocaleVariable)
{
    // The first value that is neither null nor empty decides alone: "C" in lcAll gives English
    // although both later ones are Japanese. The language code must be exactly "ja", so "jam"
    // stays English.
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        UiLanguage expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, UiLanguage::kEnglish},
        {nullptr, nullptr, "ja_JP.UTF-8", UiLanguage::kJapanese},
        {nullptr, nullptr, "ja", UiLanguage::kJapanese},
        {nullptr, nullptr, "ja@cjknarrow", UiLanguage::kJapanese},
        {nullptr, "ja_JP.eucJP", "en_US.UTF-8", UiLanguage::kJapanese},
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", UiLanguage::kEnglish},
        {"C", "ja_JP.UTF-8", "ja_JP.UTF-8", UiLanguage::kEnglish},
        {"", "", "ja_JP.UTF-8", UiLanguage::kJapanese},  // empty counts as unset
        {"ja_JP.UTF-8", "en_US", "en_US", UiLanguage::kJapanese},
        {nullptr, nullptr, "jv_ID", UiLanguage::kEnglish},
        {nullptr, nullptr, "jam", UiLanguage::kEnglish},
        {nullptr, nullptr, "POSIX", UiLanguage::kEnglish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcMessages ? c.lcMessages : "-") +
                     " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(native::UiLanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(UiLanguage, AnOverrideWinsOverTheEnvironmentAndIsRestored)
{
    // LC_ALL ranks first, so the other locale variables of the machine cannot change the outcome.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(native::GetUiLanguage(), UiLanguage::kJapanese);
    EXPECT_EQ(native::GetUiLanguageId(), native::kLanguageJapanese);
    {
        native::ScopedUiLanguage english(UiLanguage::kEnglish);
        EXPECT_EQ(native::GetUiLanguage(), UiLanguage::kEnglish);
        EXPECT_EQ(native::GetUiLanguageId(), native::kLanguageEnglish);
    }
    EXPECT_EQ(native::GetUiLanguage(), UiLanguage::kJapanese);
    unsetenv("LC_ALL");
}

}  // namespace
