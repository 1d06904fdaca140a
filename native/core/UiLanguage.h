#pragma once

#include <cstdint>
#include <optional>

namespace native {

// The language of the user interface's texts.
enum class UiLanguage { kEnglish, kJapanese };

// The language identifiers the string tables are stored under.
inline constexpr uint16_t kLanguageEnglish = 1033;
inline constexpr uint16_t kLanguageJapanese = 1041;

// The override when one is set, else the language of the environment's message locale.
UiLanguage GetUiLanguage();
uint16_t GetUiLanguageId();
// Sets (or with nullopt clears) a language that wins over the environment.
void SetUiLanguageOverride(std::optional<UiLanguage> language);

// The POSIX order: the first non-empty of LC_ALL, LC_MESSAGES and LANG names the locale; one
// whose language is "ja" ("ja", "ja_JP.UTF-8", "ja@...") means Japanese, anything else English.
UiLanguage UiLanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Installs a language for the life of the object and restores the previous override.
class ScopedUiLanguage {
public:
    explicit ScopedUiLanguage(UiLanguage language);
    ScopedUiLanguage(const ScopedUiLanguage&) = delete;
    ScopedUiLanguage& operator=(const ScopedUiLanguage&) = delete;
    ~ScopedUiLanguage();

private:
    std::optional<UiLanguage> m_previous;
};

}  // namespace native
