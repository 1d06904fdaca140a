/*
 * Reads and writes preferences through one native::KeyFile, whose presence in m_key is what counts
 * as open. Open always drops the previous file first, and the reads and writes check m_key on each
 * call, so callers need no check of their own.
 */
#include "platform/VokPreferences.h"

#include "native/core/KeyFile.h"
#include "native/core/Utf8.h"

#include <cstring>

namespace {

void CopyTerminated(char* buffer, uint32_t size, std::string_view text)
{
    // size must be at least 1, or size - 1 would wrap round to a huge limit; ReadString returns
    // early on 0.
    const std::string_view kept = native::Utf8PrefixBytes(text, size - 1);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
}

}  // namespace

CVokPreferences::CVokPreferences() = default;

CVokPreferences::~CVokPreferences()
{
    Close();
}

bool CVokPreferences::Open(const char* path)
{
    Close();
    if (path == nullptr) return false;
    auto key = std::make_unique<native::KeyFile>();
    // The new file goes into m_key only after it opened, so a failure leaves nothing open, not the
    // earlier file.
    if (key->Open(path) == native::KeyFile::OpenResult::kFailed) return false;
    m_key = std::move(key);
    return true;
}

void CVokPreferences::Close()
{
    m_key.reset();
}

bool CVokPreferences::IsOpen() const
{
    return m_key != nullptr;
}

int32_t CVokPreferences::ReadInt(const char* name, int32_t defaultValue)
{
    if (!m_key || name == nullptr) return defaultValue;
    return m_key->GetInt(name).value_or(defaultValue);
}

void CVokPreferences::ReadString(const char* name, char* buffer, uint32_t size, const char* defaultText)
{
    if (buffer == nullptr || size == 0) return;
    if (m_key && name != nullptr) {
        const auto value = m_key->GetString(name);
        // A stored text is never cut: 7 bytes fit a buffer of 8, but 8 bytes yield the default.
        if (value && value->size() + 1 <= size) {
            CopyTerminated(buffer, size, *value);
            return;
        }
    }
    CopyTerminated(buffer, size, defaultText != nullptr ? defaultText : "");
}

void CVokPreferences::WriteInt(const char* name, int32_t value)
{
    if (m_key && name != nullptr) m_key->SetInt(name, value);
}

void CVokPreferences::WriteString(const char* name, const char* text)
{
    if (m_key && name != nullptr && text != nullptr) m_key->SetString(name, text);
}

std::string CVokPreferences::SetAsidePath() const
{
    return m_key ? m_key->SetAsidePath() : std::string();
}
