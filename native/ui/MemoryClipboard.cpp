#include "native/ui/MemoryClipboard.h"

namespace native {

bool MemoryClipboard::IsFormatAvailable(ClipboardFormat format)
{
    return m_data.count(format) != 0;
}

std::optional<std::vector<uint8_t>> MemoryClipboard::GetData(ClipboardFormat format)
{
    auto it = m_data.find(format);
    if (it == m_data.end()) return std::nullopt;
    return it->second;
}

bool MemoryClipboard::SetData(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    if (m_failNextSet) {
        m_failNextSet = false;
        return false;
    }
    if (format == 0) return false;
    m_data[format].assign(bytes.begin(), bytes.end());
    return true;
}

void MemoryClipboard::TakenByOtherProgram(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    m_data.clear();
    m_data[format].assign(bytes.begin(), bytes.end());
}

}  // namespace native
