/*
 * Chooses between English and Japanese for the interface. A process-wide atomic override wins when
 * set; otherwise the environment's locale variables are read again on each call. The scoped class
 * saves the override, replaces it and puts it back, so nested scopes must end in reverse order.
 */
#include "native/core/UiLanguage.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace native {

namespace {

// -1 no override, else the UiLanguage value.
std::atomic<int> g_override{-1};

std::optional<UiLanguage> CurrentOverride()
{
    const int value = g_override.load(std::memory_order_acquire);
    if (value < 0) return std::nullopt;
    return static_cast<UiLanguage>(value);
}

// An empty variable counts as unset, so the next one in the order is tried.
bool IsSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

UiLanguage UiLanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    const char* chosen = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    if (!IsSet(chosen)) return UiLanguage::kEnglish;
    const std::string_view locale(chosen);
    if (locale.substr(0, 2) != "ja") return UiLanguage::kEnglish;
    // Also guards the read of the third character below.
    if (locale.size() == 2) return UiLanguage::kJapanese;
    const char next = locale[2];
    // The separator check keeps other codes starting with "ja" out: "jav_ID" has 'v' here and
    // gives English.
    return next == '_' || next == '.' || next == '@' ? UiLanguage::kJapanese : UiLanguage::kEnglish;
}

UiLanguage GetUiLanguage()
{
    if (auto language = CurrentOverride()) return *language;
    return UiLanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}

uint16_t GetUiLanguageId()
{
    return GetUiLanguage() == UiLanguage::kJapanese ? kLanguageJapanese : kLanguageEnglish;
}

void SetUiLanguageOverride(std::optional<UiLanguage> language)
{
    g_override.store(language ? static_cast<int>(*language) : -1, std::memory_order_release);
}

// The initializer reads the old override before the body replaces it; nullopt is kept as well, so
// restoring can mean clearing.
ScopedUiLanguage::ScopedUiLanguage(UiLanguage language) : m_previous(CurrentOverride())
{
    SetUiLanguageOverride(language);
}

ScopedUiLanguage::~ScopedUiLanguage()
{
    SetUiLanguageOverride(m_previous);
}

}  // namespace native
