#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace simunit {

using Bytes = std::vector<uint8_t>;

// The unit's own 7-in-8 packing: per group of up to seven bytes, a byte of their top bits
// (bit j for byte j of the group), then the bytes' low seven bits.
size_t PackedLength(size_t n);
Bytes Pack(const uint8_t* data, size_t n);
// n bytes from packed data; false when the packed data is too short.
bool Unpack(const uint8_t* packed, size_t packedLength, size_t n, Bytes& out);

// Cuts the received byte stream into System Exclusive messages. Real-time bytes are skipped
// wherever they come; any other status byte ends an unfinished message; short messages are
// reported as they are. State is kept between reads.
class SysExReader {
public:
    using MessageHandler = std::function<void(const Bytes& message)>;
    using ShortHandler = std::function<void(const Bytes& message)>;

    SysExReader(MessageHandler onMessage, ShortHandler onShort)
        : m_onMessage(std::move(onMessage)), m_onShort(std::move(onShort))
    {
    }
    void Read(const uint8_t* bytes, size_t size);

private:
    void Status(uint8_t byte);

    MessageHandler m_onMessage;
    ShortHandler m_onShort;
    Bytes m_message;
    bool m_inSysEx = false;
    Bytes m_short;
    size_t m_shortLength = 0;
};

// Readable hex, at most limit bytes then "...".
std::string Hex(const Bytes& bytes, size_t limit = 24);

}  // namespace simunit
