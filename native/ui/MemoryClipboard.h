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
    std::optional<std::string> GetText() override { return m_text; }
    bool SetText(std::string_view utf8) override;

    // Another program took the clipboard: only its one format remains.
    void TakenByOtherProgram(ClipboardFormat format, std::span<const uint8_t> bytes);
    // Another program took the clipboard with plain text: only that text remains.
    void TextTakenByOtherProgram(std::string_view utf8);
    void Clear()
    {
        m_data.clear();
        m_text.reset();
    }
    // Makes the next SetData or SetText fail, as when the system refuses the memory.
    void FailNextSet() { m_failNextSet = true; }

private:
    bool ConsumeFailure();

    std::map<ClipboardFormat, std::vector<uint8_t>> m_data;
    std::optional<std::string> m_text;
    bool m_failNextSet = false;
};

}  // namespace native
