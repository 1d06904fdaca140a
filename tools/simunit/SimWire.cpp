/*
 * Converts between 8-bit data and the 7-bit bytes that MIDI allows inside a message, and cuts an
 * incoming stream into messages. The packing functions keep no state, while the reader remembers
 * an unfinished message between calls and hands each finished one to its handlers. Pack and Unpack
 * must agree with PackedLength, which callers also use to check sizes.
 */
#include "tools/simunit/SimWire.h"

#include <string>

namespace simunit {

// Longer than any message of the unit.
constexpr size_t kLongestMessage = 8 * 1024 * 1024;

size_t PackedLength(size_t n)
{
    // A last group that is not full still needs its own byte of top bits: 16 bytes make two groups
    // of 8 and a rest of 2 + 1, 19 in all.
    size_t groups = n / 7;
    size_t rest = n % 7;
    return groups * 8 + (rest != 0 ? rest + 1 : 0);
}

Bytes Pack(const uint8_t* data, size_t n)
{
    Bytes packed;
    packed.reserve(PackedLength(n));
    for (size_t group = 0; group < n; group += 7) {
        size_t count = n - group < 7 ? n - group : 7;
        uint8_t top = 0;
        for (size_t j = 0; j < count; ++j) {
            // The bytes 81 02 give a top byte of 01 and pack to 01 01 02. Only bits 0 to 6 are
            // used, so the top byte is itself valid MIDI data.
            if (data[group + j] & 0x80) top |= static_cast<uint8_t>(1u << j);
        }
        packed.push_back(top);
        for (size_t j = 0; j < count; ++j) packed.push_back(data[group + j] & 0x7F);
    }
    return packed;
}

bool Unpack(const uint8_t* packed, size_t packedLength, size_t n, Bytes& out)
{
    // Checked before out is touched, so a failure leaves it unchanged. Surplus packed bytes are
    // ignored; a caller that wants an exact length must test it.
    if (packedLength < PackedLength(n)) return false;
    out.assign(n, 0);
    size_t in = 0;
    for (size_t group = 0; group < n; group += 7) {
        uint8_t top = packed[in++];
        size_t count = n - group < 7 ? n - group : 7;
        for (size_t j = 0; j < count; ++j) {
            uint8_t low = packed[in++] & 0x7F;
            out[group + j] = static_cast<uint8_t>(low | (((top >> j) & 1) << 7));
        }
    }
    return true;
}

// Lengths include the status byte itself.
static size_t ShortLength(uint8_t status)
{
    if (status >= 0x80 && status <= 0xBF) return 3;
    if (status >= 0xC0 && status <= 0xDF) return 2;
    if (status >= 0xE0 && status <= 0xEF) return 3;
    if (status == 0xF1 || status == 0xF3) return 2;
    if (status == 0xF2) return 3;
    return 1;
}

void SysExReader::Status(uint8_t byte)
{
    m_short.clear();
    m_shortLength = 0;
    if (byte == 0xF0) {
        m_message.assign(1, 0xF0);
        m_inSysEx = true;
        return;
    }
    if (m_inSysEx) {
        m_inSysEx = false;
        if (byte == 0xF7) {
            m_message.push_back(0xF7);
            // The handler gets a reference to the buffer cleared on the next line, so it must copy
            // what it keeps.
            m_onMessage(m_message);
            m_message.clear();
            return;
        }
        m_message.clear();  // cut short by another status byte
    }
    size_t length = ShortLength(byte);
    if (length == 1) {
        m_onShort(Bytes{byte});
        return;
    }
    m_short.assign(1, byte);
    m_shortLength = length;
}

void SysExReader::Read(const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        uint8_t byte = bytes[i];
        if (byte >= 0xF8) continue;  // real-time: ignored wherever it comes
        if (byte & 0x80) {
            Status(byte);
            continue;
        }
        if (m_inSysEx) {
            m_message.push_back(byte);
            // The rest of the data is then dropped, and an F7 that ends it is reported as a
            // one-byte short message.
            if (m_message.size() > kLongestMessage) {  // never ends: forget it
                m_message.clear();
                m_inSysEx = false;
            }
        } else if (m_shortLength > 0) {
            m_short.push_back(byte);
            if (m_short.size() == m_shortLength) {
                m_onShort(m_short);
                // Running status is not followed: data bytes after a complete short message are
                // dropped until a new status byte.
                m_short.clear();
                m_shortLength = 0;
            }
        }
    }
}

std::string Hex(const Bytes& bytes, size_t limit)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        if (i > 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    if (bytes.size() > limit) text += " ...";
    return text;
}

}  // namespace simunit
