/*
 * Hands out format numbers in order of registration, from one mutex-guarded table that lives for
 * the whole run. Numbers are not freed or reused, so a number and its name stay paired.
 */
#include "native/ui/ClipboardFormats.h"

#include <cctype>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace native {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::string> names;                    // index = format - first
    std::unordered_map<std::string, ClipboardFormat> byFoldedName;
};

Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

std::string Folded(std::string_view name)
{
    std::string folded(name);
    // The cast matters: tolower is undefined for most negative values, which a plain char above
    // 127 can be.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

ClipboardFormat RegisterClipboardFormat(std::string_view name)
{
    // An embedded null is refused, since the name is later passed on as a C string and would be
    // cut short there.
    if (name.empty() || name.find('\0') != std::string_view::npos) return 0;
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    const std::string folded = Folded(name);
    if (auto it = registry.byFoldedName.find(folded); it != registry.byFoldedName.end())
        return it->second;
    // The last offset is 0xFFFF - 0xC000 = 16383, so this refuses once 16384 names are held.
    if (registry.names.size() > kLastRegisteredFormat - kFirstRegisteredFormat) return 0;
    const auto format = static_cast<ClipboardFormat>(kFirstRegisteredFormat + registry.names.size());
    registry.names.emplace_back(name);
    registry.byFoldedName.emplace(folded, format);
    return format;
}

std::optional<std::string> ClipboardFormatName(ClipboardFormat format)
{
    Registry& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= registry.names.size())
        return std::nullopt;
    return registry.names[format - kFirstRegisteredFormat];
}

}  // namespace native
