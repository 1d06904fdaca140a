/*
 * Converts a tempo between its number and the text or integer that an edit field holds. Formatting
 * goes through DisplayedTempo, which cuts to one decimal instead of rounding, while parsing
 * returns the typed number uncut. Both directions use the charconv functions, which ignore the
 * locale.
 */
#include "app/pages/samplelibrarian/SampleTempoText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace samplelibrarian {

float DisplayedTempo(double tempo)
{
    // The small addition comes before the cut so that a value just below a tenth still reaches it:
    // 99.89999 becomes about 999.001 and shows as 99.9, where a bare cut would give 99.8.
    const float shifted = (static_cast<float>(tempo) + 0.0001f) * 10.0f;
    return std::trunc(shifted) / 10.0f;
}

std::string FormatTempoText(double tempo)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), DisplayedTempo(tempo),
                                      std::chars_format::fixed, 1);
    // A number too long for the 32 characters makes to_chars fail, and the text is then empty. On
    // success there is no terminator, so the end comes from result.ptr.
    if (result.ec != std::errc()) return {};
    return std::string(buffer.data(), result.ptr);
}

int32_t TempoControlValue(double tempo)
{
    // NaN and the infinities give 0. The limits below come before the cast because casting a
    // double outside the int32_t range is undefined.
    if (!std::isfinite(tempo)) return 0;
    const double truncated = std::trunc(tempo);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

std::optional<double> ParseTempoText(const char* text)
{
    if (text == nullptr) return std::nullopt;
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsBlank(*begin)) ++begin;
    while (end > begin && IsBlank(end[-1])) --end;
    bool negative = false;
    // from_chars takes a minus but no plus, so the sign is removed here for both. A second sign,
    // as in "+-5", then fails the digit test below.
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    // Only plain decimals: no "inf", "nan" or hexadecimal forms.
    if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.')) return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    // A number followed by anything else is not a tempo: "1a0" must not be read as 1.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace samplelibrarian
