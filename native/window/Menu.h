#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace native {

class Menu;

// One entry of a menu. Texts use '&' before the mnemonic letter and '\t' before the shortcut
// text, as the menu resources write them.
struct MenuItem {
    bool separator = false;
    std::string text;
    uint32_t command = 0;
    bool disabled = false;
    bool grayed = false;
    bool checked = false;
    bool columnBreak = false;  // starts a new column (with a bar)
    Menu* submenu = nullptr;   // not owned by the item
};

// A menu as the program builds it: the model that the backends show as a menu bar or a popup.
// Changes count up a revision, so a backend that shows the menu knows when to refresh it.
class Menu {
public:
    Menu() = default;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    size_t Count() const { return m_items.size(); }
    // Inserts before the position; a position at or past the end appends.
    void Insert(size_t position, MenuItem item);
    bool Remove(size_t position);
    MenuItem* ItemAt(size_t position);
    const MenuItem* ItemAt(size_t position) const;
    // The first item with that command, searched depth first through the submenus.
    MenuItem* FindCommand(uint32_t command);
    const MenuItem* FindCommand(uint32_t command) const;
    const std::vector<MenuItem>& Items() const { return m_items; }

    // Call after changing an item through ItemAt or FindCommand.
    void Touch() { ++m_revision; }
    uint64_t Revision() const;

    // Opaque data of the owner (the popup that built the menu).
    void SetUserData(void* data) { m_userData = data; }
    void* UserData() const { return m_userData; }

    // Keeps a submenu alive as long as this menu.
    Menu* Adopt(std::unique_ptr<Menu> submenu);

    // Reads a menu resource. The text holds one section per language, each starting with a line
    // "LANGUAGE en" or "LANGUAGE ja", then lines POPUP "text" ... END, ITEM "text" id and
    // SEPARATOR, nested as the menu is; '#' starts a comment line. The section of the language
    // asked for is read, else the first one. Null (and the reason) when the text is malformed.
    static std::unique_ptr<Menu> Parse(std::string_view text, std::string_view language, std::string* error);

private:
    std::vector<MenuItem> m_items;
    std::vector<std::unique_ptr<Menu>> m_owned;
    uint64_t m_revision = 0;
    void* m_userData = nullptr;
};

// Removes the '&' marks (an "&&" stays one '&') and cuts the text at the tab: the label
// without mnemonic and shortcut. The shortcut is returned through the second argument.
std::string MenuLabelWithoutMarks(std::string_view text, std::string* shortcut = nullptr);
// The same label with GTK's '_' mnemonic in place of '&' ("__" for a literal '_').
std::string MenuLabelWithMnemonic(std::string_view text);

}  // namespace native
