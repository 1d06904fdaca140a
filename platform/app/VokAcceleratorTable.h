#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CVokWindow;
struct VokMessage;

// Keys that give commands: each entry a virtual key with its modifiers (1 Shift, 2 Ctrl,
// 4 Alt) and the command it gives.
class CVokAcceleratorTable {
public:
    struct Entry {
        uint32_t virtualKey = 0;
        uint32_t modifiers = 0;
        uint32_t command = 0;
    };

    // Reads an accelerator resource: one entry a line, "Ctrl+Shift+S 40035"; the key is a
    // letter, a digit, F1 to F12, Delete, Insert, Escape, Enter, Tab, Space or Backspace;
    // '#' starts a comment line. Null when a line cannot be read.
    static std::unique_ptr<CVokAcceleratorTable> Parse(std::string_view text);
    // The resource of type "ACCELERATORS" with that name; null when missing or malformed.
    static std::unique_ptr<CVokAcceleratorTable> Load(const char* name);

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(uint32_t virtualKey, uint32_t modifiers) const;
    // The entry of a key-down message with the modifiers held now; null for any other message.
    const Entry* Match(const VokMessage& message) const;

    // Offers a key message for the window: a matching key gives the window its command (after
    // the window's menu had the chance to bring its items up to date; the key of a disabled
    // item gives nothing). True when the message was consumed.
    bool Translate(CVokWindow* window, const VokMessage& message) const;

private:
    std::vector<Entry> m_entries;
};
