/*
 * Frames a path as a four-byte length followed by its bytes, puts it together again from pieces of
 * any size, and picks such a path from a command line. The reader keeps its progress between calls
 * to Feed, so one reader serves one message; once complete or invalid, it ignores further input.
 */
#include "native/instance/HandOverMessage.h"

#include <glib.h>

#include <algorithm>
#include <cstring>

namespace native::instance {

std::vector<uint8_t> EncodeHandOver(std::string_view path)
{
    const auto length = static_cast<uint32_t>(path.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(kLengthBytes + path.size());
    // Highest byte first, matching the shifts in Feed: a path of 300 bytes starts with 0, 0, 1,
    // 44.
    bytes.push_back(static_cast<uint8_t>(length >> 24));
    bytes.push_back(static_cast<uint8_t>(length >> 16));
    bytes.push_back(static_cast<uint8_t>(length >> 8));
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.insert(bytes.end(), path.begin(), path.end());
    return bytes;
}

HandOverReader::State HandOverReader::Feed(const uint8_t* bytes, size_t size)
{
    while (size > 0 && m_state == State::kIncomplete) {
        if (m_headerBytes < kLengthBytes) {
            const size_t take = std::min(size, kLengthBytes - m_headerBytes);
            std::memcpy(m_header + m_headerBytes, bytes, take);
            m_headerBytes += take;
            bytes += take;
            size -= take;
            if (m_headerBytes < kLengthBytes) break;
            m_length = (uint32_t{m_header[0]} << 24) | (uint32_t{m_header[1]} << 16) |
                       (uint32_t{m_header[2]} << 8) | uint32_t{m_header[3]};
            // Checked before the reserve below, so an outsized length allocates nothing.
            if (m_length > kMaxPathBytes) {
                m_state = State::kInvalid;
                break;
            }
            m_path.reserve(m_length);
        }
        const size_t take = std::min(size, static_cast<size_t>(m_length) - m_path.size());
        if (std::memchr(bytes, 0, take) != nullptr) {
            m_state = State::kInvalid;
            break;
        }
        m_path.append(reinterpret_cast<const char*>(bytes), take);
        bytes += take;
        size -= take;
        // Also reached with nothing taken, when the input ended with the header: a length of 0 is
        // then complete at once.
        if (m_path.size() == m_length) m_state = State::kComplete;
    }
    if (m_state == State::kIncomplete && m_headerBytes == kLengthBytes && m_length == 0) {
        m_state = State::kComplete;
    }
    return m_state;
}

std::string HandOverArgument(const std::vector<std::string>& arguments, const std::string& workingFolder)
{
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.empty() || argument[0] == '-') continue;
        // Resolves the dots by text alone, so the file need not exist: "../b.txt" in "/home/a"
        // gives "/home/b.txt". An empty folder stands for the current directory of this process.
        gchar* absolute = g_canonicalize_filename(argument.c_str(), workingFolder.empty() ? nullptr : workingFolder.c_str());
        std::string path(absolute);
        g_free(absolute);
        return path;
    }
    return {};
}

}  // namespace native::instance
