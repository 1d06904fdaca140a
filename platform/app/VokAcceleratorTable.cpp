/*
 * Turns key messages into menu commands by a table parsed from text lines such as "Ctrl+S 200".
 * Load fetches the text from the resources and Parse builds the entries. Translate then matches a
 * key-down message against them, lets the window refresh its menu, and sends the command unless
 * its menu item is disabled. A true result means the key is used up, whether or not a command was
 * sent.
 */
#include "platform/app/VokAcceleratorTable.h"

#include "native/Resources.h"
#include "native/window/InputTranslator.h"
#include "native/window/Menu.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokWindow.h"

#include <cctype>
#include <charconv>
#include <string>

namespace {

std::string Lower(std::string_view text)
{
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

uint32_t KeyFromName(std::string_view name)
{
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        // Letters and digits use their upper-case character code as the key code, so "s" and "S"
        // both give 0x53. 0 stands for an unknown key.
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<uint32_t>(c);
        return 0;
    }
    const std::string key = Lower(name);
    // Any longer name that begins with f must be F1 to F12: "f5" gives kF1 + 4, while "f13" gives
    // 0. No key name tested further down begins with f.
    if (key.size() >= 2 && key[0] == 'f') {
        int number = 0;
        const auto result = std::from_chars(key.data() + 1, key.data() + key.size(), number);
        if (result.ec == std::errc() && result.ptr == key.data() + key.size() && number >= 1 && number <= 12) {
            return native::vk::kF1 + static_cast<uint32_t>(number - 1);
        }
        return 0;
    }
    if (key == "delete" || key == "del") return native::vk::kDelete;
    if (key == "insert" || key == "ins") return native::vk::kInsert;
    if (key == "escape" || key == "esc") return native::vk::kEscape;
    if (key == "enter" || key == "return") return native::vk::kReturn;
    if (key == "tab") return native::vk::kTab;
    if (key == "space") return native::vk::kSpace;
    if (key == "backspace") return native::vk::kBack;
    return 0;
}

// Reads "Ctrl+Shift+S 200" as command 200, both modifier bits and key 0x53. The entry may be
// partly filled when the result is false.
bool ParseLine(std::string_view line, CVokAcceleratorTable::Entry& entry)
{
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view keys = line.substr(0, space);
    std::string_view number = line.substr(space + 1);
    while (!number.empty() && number.front() == ' ') number.remove_prefix(1);
    const auto result = std::from_chars(number.data(), number.data() + number.size(), entry.command);
    // The command must fit into 16 bits because Translate puts a 1 directly above it: 200 is sent
    // as 0x100C8. Command 0 is refused.
    if (result.ec != std::errc() || result.ptr != number.data() + number.size() || entry.command == 0 ||
        entry.command > 0xFFFF) {
        return false;
    }
    entry.modifiers = 0;
    while (true) {
        const size_t plus = keys.find('+');
        // What follows the last '+' is the key. A '+' at the very end stays in the name, which
        // KeyFromName does not know, so the line fails.
        if (plus == std::string_view::npos || plus + 1 == keys.size()) break;
        const std::string modifier = Lower(keys.substr(0, plus));
        if (modifier == "ctrl") entry.modifiers |= native::kModCtrl;
        else if (modifier == "shift") entry.modifiers |= native::kModShift;
        else if (modifier == "alt") entry.modifiers |= native::kModAlt;
        else return false;
        keys.remove_prefix(plus + 1);
    }
    entry.virtualKey = KeyFromName(keys);
    return entry.virtualKey != 0;
}

}  // namespace

std::unique_ptr<CVokAcceleratorTable> CVokAcceleratorTable::Parse(std::string_view text)
{
    auto table = std::make_unique<CVokAcceleratorTable>();
    size_t position = 0;
    while (position < text.size()) {
        size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        // May step past the end of the text when the last line has no line break; the loop
        // condition then stops.
        position = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        Entry entry;
        // One malformed line rejects the whole table, whereas a text of blank lines and comments
        // gives a valid empty one.
        if (!ParseLine(line, entry)) return nullptr;
        table->m_entries.push_back(entry);
    }
    return table;
}

std::unique_ptr<CVokAcceleratorTable> CVokAcceleratorTable::Load(const char* name)
{
    if (name == nullptr) return nullptr;
    const auto bytes = native::FindResource("ACCELERATORS", name);
    if (bytes.empty()) return nullptr;
    return Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

const CVokAcceleratorTable::Entry* CVokAcceleratorTable::Find(uint32_t virtualKey, uint32_t modifiers) const
{
    for (const Entry& entry : m_entries) {
        // Modifiers must be equal, so Ctrl+S does not fire while Shift is held too. Of two entries
        // with the same keys the first wins.
        if (entry.virtualKey == virtualKey && entry.modifiers == modifiers) return &entry;
    }
    return nullptr;
}

const CVokAcceleratorTable::Entry* CVokAcceleratorTable::Match(const VokMessage& message) const
{
    if (message.message != vokmsg::kKeyDown && message.message != vokmsg::kSysKeyDown) return nullptr;
    // The modifiers come from the current keyboard state, not from the message. Other bits are
    // masked off because Find compares for equality.
    const uint32_t modifiers = native::GetKeyboardState().Modifiers() & (native::kModShift | native::kModCtrl | native::kModAlt);
    return Find(static_cast<uint32_t>(message.wParam), modifiers);
}

bool CVokAcceleratorTable::Translate(CVokWindow* window, const VokMessage& message) const
{
    if (window == nullptr || window->GetNativeWindow() == nullptr) return false;
    const Entry* entry = Match(message);
    if (entry == nullptr) return false;
    // The menu brings its items up to date first; a disabled item's key is swallowed.
    window->WindowProc(vokmsg::kInitMenu, 0, 0);
    // Looked up only after the menu refresh above, so the disabled state is current. Without a
    // menu bar, or when no item carries the command, the command is still sent.
    if (CVokWindowMenu* bar = window->GetMenuBar(); bar != nullptr && bar->GetMenu() != nullptr) {
        const native::MenuItem* item = bar->GetMenu()->FindCommand(entry->command);
        if (item != nullptr && (item->disabled || item->grayed)) return true;
    }
    // The high word 1 marks a command from an accelerator.
    window->WindowProc(vokmsg::kCommand, (uintptr_t{1} << 16) | entry->command, 0);
    // The window's answer to the command is not consulted: a matched key counts as handled.
    return true;
}
