/*
 * Finds menu text in the "MENU" resources and parses it into the single menu this object owns.
 * Both lookups end in LoadFromText, and another load succeeds only after Unload.
 */
#include "platform/menu/VokMenuBar.h"

#include "native/Resources.h"
#include "native/core/UiLanguage.h"

#include <string>

CVokMenuBar::~CVokMenuBar() = default;

bool CVokMenuBar::LoadById(int id)
{
    return LoadByName(nullptr, std::to_string(id).c_str());
}

bool CVokMenuBar::LoadByName(const char*, const char* name)
{
    if (m_menu != nullptr || name == nullptr) return false;
    const auto bytes = native::FindResource("MENU", name);
    if (bytes.empty()) return false;
    // The resource's size travels with the pointer, so no terminating zero is needed here.
    return LoadFromText({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

bool CVokMenuBar::LoadFromText(std::string_view text)
{
    if (m_menu != nullptr) return false;
    const char* language = native::GetUiLanguage() == native::UiLanguage::kJapanese ? "ja" : "en";
    m_menu = native::Menu::Parse(text, language, nullptr);
    return m_menu != nullptr;
}

void CVokMenuBar::Unload()
{
    m_menu.reset();
}
