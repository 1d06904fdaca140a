#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace native::instance {

// The one message a second start of the editor sends to the running one: a 4-byte big-endian
// length, then that many bytes of an absolute path (none: only raise the window). A path is a
// byte string, not necessarily UTF-8, with no NUL byte in it.
constexpr size_t kMaxPathBytes = 4095;  // PATH_MAX less its terminator
constexpr size_t kLengthBytes = 4;

std::vector<uint8_t> EncodeHandOver(std::string_view path);

// Collects one message from the bytes of a connection as they arrive.
class HandOverReader {
public:
    enum class State { kIncomplete, kComplete, kInvalid };

    // Takes the next bytes; once complete or invalid, further bytes change nothing. A length
    // above kMaxPathBytes or a NUL byte in the path makes the message invalid.
    State Feed(const uint8_t* bytes, size_t size);
    State GetState() const { return m_state; }
    const std::string& GetPath() const { return m_path; }

private:
    State m_state = State::kIncomplete;
    uint8_t m_header[kLengthBytes] = {};
    size_t m_headerBytes = 0;
    uint32_t m_length = 0;
    std::string m_path;
};

// The path a second start hands over: the first argument after the program name that does not
// begin with '-', made absolute against the working folder (lexically: "." and ".." resolved,
// no link followed). Empty when there is none.
std::string HandOverArgument(const std::vector<std::string>& arguments, const std::string& workingFolder);

}  // namespace native::instance
