/*
 * Converts between absolute paths and the text of a URI list, leaving the escaping to GLib.
 * Reading cuts the text into lines, trims each and lets LocalPath decide whether it counts. Both
 * directions drop an entry they cannot convert and carry on, so the result may hold fewer entries
 * than the input.
 */
#include "native/dragdrop/UriList.h"

#include <glib.h>

#include <cstring>
#include <memory>

namespace native {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GString_ = std::unique_ptr<gchar, GFreeDeleter>;

std::string_view Trimmed(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

bool LocalPath(std::string_view uri, size_t capacity, std::string& path)
{
    const std::string text(uri);
    // GLib reads up to the first NUL, so text with one inside would otherwise pass as a shorter
    // URI.
    if (text.find('\0') != std::string::npos) return false;
    gchar* host = nullptr;
    GError* error = nullptr;
    GString_ file(g_filename_from_uri(text.c_str(), &host, &error));
    GString_ hostName(host);
    if (error != nullptr) g_error_free(error);
    if (file == nullptr) return false;
    if (hostName != nullptr && std::strcmp(hostName.get(), "localhost") != 0) return false;
    const size_t length = std::strlen(file.get());
    // The capacity counts bytes after decoding, terminator included: at 260, a path of 259 bytes
    // passes and one of 260 is skipped.
    if (length == 0 || file.get()[0] != '/' || length + 1 > capacity) return false;
    path.assign(file.get(), length);
    return true;
}

}  // namespace

std::vector<std::string> LocalPathsFromUriList(std::string_view text, size_t capacity)
{
    std::vector<std::string> paths;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        // The last line may lack its LF; then the whole rest is consumed, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::string path;
        if (LocalPath(line, capacity, path)) paths.push_back(std::move(path));
    }
    return paths;
}

std::string UriListFromPaths(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) {
        GError* error = nullptr;
        GString_ uri(g_filename_to_uri(path.c_str(), nullptr, &error));
        if (error != nullptr) g_error_free(error);
        if (uri == nullptr) continue;
        list += uri.get();
        list += "\r\n";
    }
    return list;
}

}  // namespace native
