/*
 * Parses the message table line by line into a map keyed by language and id, and answers lookups
 * from it. The current language is carried from line to line, so a language header must come
 * before its texts. VokLoadString goes through the shared table that Module builds on first use,
 * and its buffer form cuts the same text to size.
 */
#include "platform/VokStringResource.h"

#include "native/Resources.h"
#include "native/core/UiLanguage.h"
#include "native/core/Utf8.h"

#include <charconv>
#include <cstring>

namespace {

constexpr uint16_t kEnglish = native::kLanguageEnglish;

template <typename Number>
bool ParseNumber(std::string_view text, Number& value)
{
    // The whole text must be one number that fits the type: "30 " and "+30" fail, and so does
    // 70000 for a 16-bit language.
    if (text.empty()) return false;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

std::optional<std::string> Unescape(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result.push_back(text[i]);
            continue;
        }
        // A backslash at the very end has nothing to escape and makes the line malformed, as does
        // an unknown escape.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case 'n': result.push_back('\n'); break;
        case '\\': result.push_back('\\'); break;
        default: return std::nullopt;
        }
    }
    return result;
}

}  // namespace

bool CVokStringResource::Parse(std::string_view text)
{
    m_texts.clear();
    // 0 means that no language has begun; ParseLine refuses a text while it holds and refuses
    // "[0]" as a header.
    uint16_t language = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a further line break the rest becomes empty, so the last line needs none.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!ParseLine(line, language)) {
            m_texts.clear();
            return false;
        }
    }
    return true;
}

bool CVokStringResource::ParseLine(std::string_view line, uint16_t& language)
{
    if (line.empty() || line.front() == '#') return true;
    if (line.front() == '[') {
        return line.size() > 2 && line.back() == ']' && ParseNumber(line.substr(1, line.size() - 2), language) &&
               language != 0;
    }
    // The first '=' separates, so "30=a=b" stores "a=b" under 30.
    const size_t equals = line.find('=');
    uint32_t id = 0;
    if (language == 0 || equals == std::string_view::npos || !ParseNumber(line.substr(0, equals), id))
        return false;
    auto value = Unescape(line.substr(equals + 1));
    if (!value) return false;
    // The same id may appear under another language, but a repeat within one makes emplace report
    // false and the whole parse fail.
    return m_texts.emplace(std::make_pair(language, id), std::move(*value)).second;  // no duplicates
}

std::optional<std::string> CVokStringResource::Find(uint32_t id, uint16_t language) const
{
    if (auto it = m_texts.find({language, id}); it != m_texts.end()) return it->second;
    if (auto it = m_texts.find({kEnglish, id}); it != m_texts.end()) return it->second;
    return std::nullopt;
}

size_t CVokStringResource::Count(uint16_t language) const
{
    size_t count = 0;
    for (const auto& [key, text] : m_texts) count += key.first == language ? 1 : 0;
    return count;
}

const CVokStringResource& CVokStringResource::Module()
{
    // A local static is initialised once even when several threads arrive together. A malformed
    // resource leaves the table empty, so each lookup finds nothing.
    static const CVokStringResource table = [] {
        CVokStringResource parsed;
        const auto bytes = native::FindResource(kResourceType, kResourceName);
        parsed.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return parsed;
    }();
    return table;
}

std::string VokLoadString(uint32_t id)
{
    return CVokStringResource::Module().Find(id, native::GetUiLanguageId()).value_or(std::string());
}

int VokLoadString(uint32_t id, char* buffer, int bufferSize)
{
    if (buffer == nullptr || bufferSize <= 0) return 0;
    const std::string text = VokLoadString(id);
    // The check above keeps bufferSize - 1 from going negative; a size of 1 leaves room for the
    // terminator alone.
    const std::string_view kept = native::Utf8PrefixBytes(text, static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
    return static_cast<int>(kept.size());
}
