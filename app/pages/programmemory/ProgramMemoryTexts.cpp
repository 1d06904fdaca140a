#include "app/pages/programmemory/ProgramMemoryTexts.h"

#include "device/data/Q4470ProgramCategories.h"
#include "framework/managers/YmStringTable.h"

#include <algorithm>
#include <charconv>

namespace programmemory {

namespace {

constexpr size_t kNameLimit = 256;

// Entry index of the list, clamped to its entries; empty for an empty or missing list.
std::string ListEntry(const CYmStringTable* strings, const char* key, int32_t index)
{
    if (strings == nullptr) return {};
    const int count = strings->GetCount(key);
    if (count <= 0) return {};
    const char* text = strings->GetString(key, std::clamp(index, 0, count - 1));
    return text != nullptr ? text : "";
}

}  // namespace

int32_t ClampProgram(int32_t program)
{
    return std::clamp(program, 0, kLastProgram);
}

std::string FormatMemoryName(int32_t program, const CYmStringTable* strings)
{
    std::string text = "[";
    text += ListEntry(strings, "ProgramCategory", GetProgramCategory(program));
    text += '-';
    text += std::to_string(GetProgramIndexInCategory(program) + 1);
    text += "]  ";
    text += ListEntry(strings, "ProgramName", program);
    if (text.size() > kNameLimit) text.resize(kNameLimit);
    return text;
}

std::string FormatMotionLength(int64_t milliseconds)
{
    char buffer[48] = {};
    const double seconds = static_cast<double>(milliseconds) / 1000.0;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, seconds, std::chars_format::fixed, 1);
    std::string text(buffer, result.ptr);
    return text + " sec";
}

}  // namespace programmemory
