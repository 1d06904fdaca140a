/*
 * Holds a tree of menu items, builds it from a small text format and converts item labels for
 * display. Parsing first picks a language section, then reads its lines recursively, one level for
 * each nested popup. Items only point to their submenus; the parsed ones are owned by the root
 * menu, whatever their depth, so the root must outlive any use of them. Lookups and the revision
 * count walk the same submenu pointers, which therefore must not form a cycle.
 */
#include "native/window/Menu.h"

#include <charconv>

namespace native {

void Menu::Insert(size_t position, MenuItem item)
{
    // A position past the end appends, so a caller need not know the exact count.
    if (position > m_items.size()) position = m_items.size();
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
    Touch();
}

bool Menu::Remove(size_t position)
{
    if (position >= m_items.size()) return false;
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(position));
    Touch();
    return true;
}

// The pointer holds only until the next Insert or Remove, which may move the items. Changes made
// through it do not pass through Touch.
MenuItem* Menu::ItemAt(size_t position)
{
    return position < m_items.size() ? &m_items[position] : nullptr;
}

const MenuItem* Menu::ItemAt(size_t position) const
{
    return position < m_items.size() ? &m_items[position] : nullptr;
}

MenuItem* Menu::FindCommand(uint32_t command)
{
    // The cast only takes off the const added on this line, since the menu itself is not const
    // here.
    return const_cast<MenuItem*>(static_cast<const Menu*>(this)->FindCommand(command));
}

const MenuItem* Menu::FindCommand(uint32_t command) const
{
    for (const MenuItem& item : m_items) {
        // The search is depth first in item order, so the first of several equal commands wins. An
        // item that opens a submenu never matches by its own command number.
        if (!item.separator && item.submenu == nullptr && item.command == command) return &item;
        if (item.submenu != nullptr) {
            if (const MenuItem* found = item.submenu->FindCommand(command)) return found;
        }
    }
    return nullptr;
}

uint64_t Menu::Revision() const
{
    // A change inside a submenu changes what the whole menu shows.
    uint64_t revision = m_revision;
    // With an own count of 3 and a submenu at 2 the result is 5; when the submenu goes to 3, it
    // becomes 6, so a caller can watch the root alone.
    for (const MenuItem& item : m_items) {
        if (item.submenu != nullptr) revision += item.submenu->Revision();
    }
    return revision;
}

Menu* Menu::Adopt(std::unique_ptr<Menu> submenu)
{
    // The vector may move its pointers as it grows, but not the menus they own, so the returned
    // address stays valid.
    m_owned.push_back(std::move(submenu));
    return m_owned.back().get();
}

namespace {

// A cursor over the text that yields trimmed, meaningful lines. The lines are views into the text,
// which must outlive them.
struct Lines {
    std::string_view text;
    size_t position = 0;
    int number = 0;

    bool Next(std::string_view& line)
    {
        while (position < text.size()) {
            size_t end = text.find('\n', position);
            // A last line without a newline ends at the text's end; position then lands one past
            // it, and the next call returns false.
            if (end == std::string_view::npos) end = text.size();
            line = text.substr(position, end - position);
            position = end + 1;
            ++number;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
                line.remove_suffix(1);
            }
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
            // Blank and comment lines are skipped only after they were counted, so number keeps
            // step with the text.
            if (line.empty() || line.front() == '#') continue;
            return true;
        }
        return false;
    }
};

bool StartsWithWord(std::string_view line, std::string_view word)
{
    // The character after the word must be a space or the line's end, so "ITEMS" is not taken for
    // "ITEM". A line shorter than the word fails the first comparison and is never indexed.
    return line.substr(0, word.size()) == word && (line.size() == word.size() || line[word.size()] == ' ');
}

// A quoted text with the escapes \t, \" and \\; the rest of the line follows.
bool ReadQuoted(std::string_view& rest, std::string& out)
{
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '"') return false;
    rest.remove_prefix(1);
    out.clear();
    while (!rest.empty()) {
        const char c = rest.front();
        rest.remove_prefix(1);
        if (c == '"') return true;
        if (c == '\\' && !rest.empty()) {
            const char e = rest.front();
            rest.remove_prefix(1);
            // Any escaped character other than t stands for itself, which covers \" and \\.
            out += e == 't' ? '\t' : e;
            continue;
        }
        out += c;
    }
    return false;
}

bool ReadNumber(std::string_view rest, uint32_t& value)
{
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // The number must reach the end of the line: "12x" fails, and so do an empty rest and a value
    // too large for 32 bits.
    return result.ec == std::errc() && result.ptr == rest.data() + rest.size();
}

// Nested calls share one Lines, so when a popup's END returns, the outer call goes on with the
// line after it. The outermost level ends at the next LANGUAGE line or at the end of the text. On
// failure the menu is left partly filled, and Parse discards it.
bool ParseBody(Lines& lines, Menu& root, Menu& menu, bool nested, std::string& error)
{
    std::string_view line;
    while (lines.Next(line)) {
        if (line == "END") {
            if (nested) return true;
            error = "END without POPUP";
            return false;
        }
        if (StartsWithWord(line, "LANGUAGE")) {
            if (!nested) {
                // The next section starts: this one is complete.
                return true;
            }
            error = "LANGUAGE inside a POPUP";
            return false;
        }
        MenuItem item;
        if (line == "SEPARATOR") {
            item.separator = true;
        } else if (StartsWithWord(line, "POPUP")) {
            std::string_view rest = line.substr(5);
            if (!ReadQuoted(rest, item.text)) {
                error = "POPUP needs a quoted text";
                return false;
            }
            // The root adopts submenus of every depth, so moving the item into its parent below
            // carries only a pointer.
            item.submenu = root.Adopt(std::make_unique<Menu>());
            if (!ParseBody(lines, root, *item.submenu, true, error)) return false;
        } else if (StartsWithWord(line, "ITEM")) {
            std::string_view rest = line.substr(4);
            if (!ReadQuoted(rest, item.text) || !ReadNumber(rest, item.command) || item.command == 0 ||
                item.command > 0xFFFF) {
                error = "ITEM needs a quoted text and a command number from 1 to 65535";
                return false;
            }
        } else {
            error = "unknown line";
            return false;
        }
        menu.Insert(menu.Count(), std::move(item));
    }
    if (nested) {
        error = "POPUP without END";
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Menu> Menu::Parse(std::string_view text, std::string_view language, std::string* error)
{
    std::string reason;
    // Find the sections first, then read the chosen one.
    Lines scan{text};
    std::string_view line;
    size_t chosen = std::string_view::npos;
    size_t first = std::string_view::npos;
    while (scan.Next(line)) {
        if (!StartsWithWord(line, "LANGUAGE")) continue;
        std::string_view name = line.substr(8);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        // position already lies behind the LANGUAGE line here. Reading from there matters, as
        // ParseBody would take the section's own header for the start of the next one and return
        // an empty menu.
        if (first == std::string_view::npos) first = scan.position;
        if (name == language && chosen == std::string_view::npos) chosen = scan.position;
    }
    // An unknown language falls back to the first section; of two sections with the same name the
    // earlier one is used.
    if (chosen == std::string_view::npos) chosen = first;
    if (chosen == std::string_view::npos) {
        if (error != nullptr) *error = "no LANGUAGE section";
        return nullptr;
    }
    Lines lines{text, chosen};
    auto menu = std::make_unique<Menu>();
    if (!ParseBody(lines, *menu, *menu, false, reason)) {
        if (error != nullptr) *error = "line " + std::to_string(lines.number) + ": " + reason;
        return nullptr;
    }
    return menu;
}

std::string MenuLabelWithoutMarks(std::string_view text, std::string* shortcut)
{
    const size_t tab = text.find('\t');
    if (shortcut != nullptr) *shortcut = tab == std::string_view::npos ? std::string() : std::string(text.substr(tab + 1));
    // Without a tab the count is npos, which takes the whole text. "&Save\tCtrl+S" gives the label
    // "Save" and the shortcut "Ctrl+S", and "R&&D" gives "R&D".
    const std::string_view label = text.substr(0, tab);
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += label[i];
    }
    return out;
}

std::string MenuLabelWithMnemonic(std::string_view text)
{
    const std::string_view label = text.substr(0, text.find('\t'));
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == '&') {
            if (i + 1 < label.size() && label[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            // An underscore marks the mnemonic in the result, so a literal one is doubled:
            // "&Save_as" becomes "_Save__as".
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace native
