#pragma once

#include "native/ui/ClipboardFormats.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace native {

// The clipboard by registered format number. Setting a format places or replaces that one
// format and keeps the others this program put there. Data under our format names may come
// from any program: users check its size and tag before use. User-interface thread only.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual bool IsFormatAvailable(ClipboardFormat format) = 0;
    // Nothing when the clipboard holds no data of the format.
    virtual std::optional<std::vector<uint8_t>> GetData(ClipboardFormat format) = 0;
    virtual bool SetData(ClipboardFormat format, std::span<const uint8_t> bytes) = 0;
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
