#pragma once

#include "native/ui/MessageBox.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The number of a clipboard format name, the same for the whole run (registered formats are
// 0xC000 and above); 0 for an empty name.
uint32_t VokRegisterClipboardFormat(const char* name);

// Raw clipboard access by registered format number, and the plain text every program shares.
// The caller opens, works and closes; the data of a format is fetched once per opening, so its
// size and its bytes agree. Data under our format names, and any text, may come from any
// program: callers check it before use. User-interface thread only.
class CVokClipboard {
public:
    CVokClipboard() = default;
    CVokClipboard(const CVokClipboard&) = delete;
    CVokClipboard& operator=(const CVokClipboard&) = delete;
    // Closes the clipboard if its user left it open.
    virtual ~CVokClipboard();

    // The owner window is only recorded; false when already open.
    bool Open(native::NativeWindow owner = nullptr);
    // False when it was not open.
    bool Close();
    bool IsOpen() const { return m_open; }

    // Needs no opening.
    bool IsFormatAvailable(uint32_t format);
    // The size in bytes of the format's data, 0 when there is none or the clipboard is closed.
    uint32_t GetDataSize(uint32_t format);
    // Copies count bytes of the format's data. False when closed, when there is no such data,
    // or when count exceeds the data's size: never more than the data holds is copied.
    bool GetData(uint32_t format, void* buffer, uint32_t count);
    // Places or replaces this one format and keeps the others; false when closed or refused.
    bool SetData(uint32_t format, const void* bytes, uint32_t count);
    // The plain text (UTF-8); nothing when closed or when the clipboard holds none. Reading
    // another program's text runs a nested loop until it answers: the caller checks afterwards
    // that what it pastes into is still there.
    std::optional<std::string> GetText();
    // Places or replaces the plain text and keeps the formats; false when closed or refused.
    bool SetText(std::string_view utf8);

private:
    const std::vector<uint8_t>* Fetch(uint32_t format);

    bool m_open = false;
    native::NativeWindow m_owner = nullptr;
    std::map<uint32_t, std::optional<std::vector<uint8_t>>> m_fetched;
};
