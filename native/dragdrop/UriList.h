#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace native {

// The local files of a text/uri-list: one URI a line (CR LF or LF), '#' lines are comments.
// Only absolute file: URIs of this machine (no host, or "localhost") count, with their escapes
// decoded. A path that would not fit a buffer of capacity bytes with its terminator is
// skipped, never cut; so are remote, relative and malformed URIs.
std::vector<std::string> LocalPathsFromUriList(std::string_view text, size_t capacity);

// A text/uri-list naming the files (absolute paths), CR LF after each line.
std::string UriListFromPaths(const std::vector<std::string>& paths);

}  // namespace native
