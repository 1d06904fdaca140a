#pragma once

#include "native/ui/ClipboardFormats.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace native {

// The clipboard by registered format number, and its plain text. Setting a format (or the text)
// places or replaces that one and keeps the others this program put there. Data under our
// format names, and any text, may come from any program: users check it before use.
// User-interface thread only.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual bool IsFormatAvailable(ClipboardFormat format) = 0;
    // Nothing when the clipboard holds no data of the format.
    virtual std::optional<std::vector<uint8_t>> GetData(ClipboardFormat format) = 0;
    virtual bool SetData(ClipboardFormat format, std::span<const uint8_t> bytes) = 0;
    // The plain text (UTF-8) every program reads and writes; nothing when there is none. Reading
    // another program's text may run a nested loop until it answers.
    virtual std::optional<std::string> GetText() = 0;
    virtual bool SetText(std::string_view utf8) = 0;
};

// The installed backend: the GTK clipboard unless a replacement is installed.
ClipboardBackend& GetClipboardBackend();
// Installs a replacement (null restores GTK) and returns the previous replacement or null.
ClipboardBackend* SetClipboardBackend(ClipboardBackend* backend);

class ScopedClipboardBackend {
public:
    explicit ScopedClipboardBackend(ClipboardBackend& backend) : m_previous(SetClipboardBackend(&backend)) {}
    ScopedClipboardBackend(const ScopedClipboardBackend&) = delete;
    ScopedClipboardBackend& operator=(const ScopedClipboardBackend&) = delete;
    ~ScopedClipboardBackend() { SetClipboardBackend(m_previous); }

private:
    ClipboardBackend* m_previous;
};

}  // namespace native
