/*
 * Answers lookups by walking the table of embedded resources from its start to the null type that
 * ends it. The first entry whose type and name both match wins, so table order decides between
 * entries that match alike.
 */
#include "native/Resources.h"

#include "native/EmbeddedResource.h"

#include <cctype>

namespace native {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, so bytes above 127 go through
        // unsigned char first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool NameMatches(std::string_view fileName, std::string_view wanted)
{
    if (EqualsIgnoringCase(fileName, wanted)) return true;
    const std::size_t dot = fileName.rfind('.');
    // Only the last extension is optional: "a.b" finds "a.b.png", but "a" does not.
    return dot != std::string_view::npos && EqualsIgnoringCase(fileName.substr(0, dot), wanted);
}

const EmbeddedResource* Lookup(std::string_view type, std::string_view name)
{
    for (const EmbeddedResource* entry = kEmbeddedResources; entry->type != nullptr; ++entry) {
        if (EqualsIgnoringCase(entry->type, type) && NameMatches(entry->name, name)) return entry;
    }
    return nullptr;
}

}  // namespace

std::span<const unsigned char> FindResource(std::string_view type, std::string_view name)
{
    const EmbeddedResource* entry = Lookup(type, name);
    if (entry == nullptr) return {};
    return {entry->data, entry->size};
}

bool HasResource(std::string_view type, std::string_view name)
{
    return Lookup(type, name) != nullptr;
}

}  // namespace native
