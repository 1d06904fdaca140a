/*
 * Reads and writes the clipboard backend between Open and Close, keeping the raw data of the
 * formats read in that span. Sizes and copies both go through Fetch, which fills the cache; text
 * goes straight to the backend, uncached.
 */
#include "platform/VokClipboard.h"

#include "native/ui/Clipboard.h"
#include "native/ui/ClipboardFormats.h"

#include <cstring>
#include <limits>
#include <span>

uint32_t VokRegisterClipboardFormat(const char* name)
{
    return name == nullptr ? 0 : native::RegisterClipboardFormat(name);
}

CVokClipboard::~CVokClipboard()
{
    Close();
}

bool CVokClipboard::Open(native::NativeWindow owner)
{
    if (m_open) return false;
    m_open = true;
    m_owner = owner;
    m_fetched.clear();
    return true;
}

bool CVokClipboard::Close()
{
    if (!m_open) return false;
    m_open = false;
    m_owner = nullptr;
    m_fetched.clear();
    return true;
}

bool CVokClipboard::IsFormatAvailable(uint32_t format)
{
    return native::GetClipboardBackend().IsFormatAvailable(format);
}

const std::vector<uint8_t>* CVokClipboard::Fetch(uint32_t format)
{
    if (!m_open) return nullptr;
    auto it = m_fetched.find(format);
    // An absent format is stored as an empty optional, so the backend is not asked again during
    // this opening.
    if (it == m_fetched.end()) it = m_fetched.emplace(format, native::GetClipboardBackend().GetData(format)).first;
    // The pointer leads into the map entry: it is good until SetData erases that format or Open or
    // Close clears the cache.
    return it->second ? &*it->second : nullptr;
}

uint32_t CVokClipboard::GetDataSize(uint32_t format)
{
    const auto* data = Fetch(format);
    // A size that does not fit 32 bits is reported as 0, not cut short.
    if (data == nullptr || data->size() > std::numeric_limits<uint32_t>::max()) return 0;
    return static_cast<uint32_t>(data->size());
}

bool CVokClipboard::GetData(uint32_t format, void* buffer, uint32_t count)
{
    const auto* data = Fetch(format);
    if (data == nullptr || count > data->size()) return false;
    // A zero count succeeds even with a null buffer, provided the format has data.
    if (count == 0) return true;
    if (buffer == nullptr) return false;
    std::memcpy(buffer, data->data(), count);
    return true;
}

bool CVokClipboard::SetData(uint32_t format, const void* bytes, uint32_t count)
{
    if (!m_open || (bytes == nullptr && count != 0)) return false;
    const auto* first = static_cast<const uint8_t*>(bytes);
    // Dropped before writing, so the next read in this opening fetches again, even if the backend
    // refuses the new data.
    m_fetched.erase(format);
    return native::GetClipboardBackend().SetData(format, std::span<const uint8_t>(first, count));
}

std::optional<std::string> CVokClipboard::GetText()
{
    if (!m_open) return std::nullopt;
    return native::GetClipboardBackend().GetText();
}

bool CVokClipboard::SetText(std::string_view utf8)
{
    if (!m_open) return false;
    return native::GetClipboardBackend().SetText(utf8);
}
