#pragma once

#include "native/ui/Clipboard.h"

#include <map>

namespace native {

// An in-memory clipboard for tests and headless runs.
class MemoryClipboard final : public ClipboardBackend {
public:
    bool IsFormatAvailable(ClipboardFormat format) override;
    std::optional<std::vector<uint8_t>> GetData(ClipboardFormat format) override;
    bool SetData(ClipboardFormat format, std::span<const uint8_t> bytes) override;

    // Another program took the clipboard: only its one format remains.
    void TakenByOtherProgram(ClipboardFormat format, std::span<const uint8_t> bytes);
    void Clear() { m_data.clear(); }
    // Makes the next SetData fail, as when the system refuses the memory.
    void FailNextSet() { m_failNextSet = true; }

private:
    std::map<ClipboardFormat, std::vector<uint8_t>> m_data;
    bool m_failNextSet = false;
};

}  // namespace native
