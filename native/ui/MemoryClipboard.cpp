/*
 * Keeps the bytes of each format in a map and the plain text beside it, so setting one leaves the
 * others in place; the two methods that play another program's part clear everything first, as a
 * change of owner would.
 */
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

bool MemoryClipboard::ConsumeFailure()
{
    const bool fail = m_failNextSet;
    m_failNextSet = false;
    return fail;
}

bool MemoryClipboard::SetData(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    // ConsumeFailure is asked first, so a pending failure is used up even when the format is 0 and
    // would be refused anyway.
    if (ConsumeFailure() || format == 0) return false;
    m_data[format].assign(bytes.begin(), bytes.end());
    return true;
}

bool MemoryClipboard::SetText(std::string_view utf8)
{
    if (ConsumeFailure()) return false;
    m_text.emplace(utf8);
    return true;
}

void MemoryClipboard::TakenByOtherProgram(ClipboardFormat format, std::span<const uint8_t> bytes)
{
    Clear();
    m_data[format].assign(bytes.begin(), bytes.end());
}

void MemoryClipboard::TextTakenByOtherProgram(std::string_view utf8)
{
    Clear();
    m_text.emplace(utf8);
}

}  // namespace native
