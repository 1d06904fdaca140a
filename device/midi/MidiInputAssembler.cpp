#include "device/midi/MidiInputAssembler.h"

#include <cstring>

namespace {

// The position of the first status byte (bit 7 set) at or after position, or size.
size_t FindStatus(const uint8_t* bytes, size_t position, size_t size)
{
    constexpr uint64_t kHighBits = 0x8080808080808080ULL;
    while (position + 8 <= size) {
        uint64_t word;
        std::memcpy(&word, bytes + position, sizeof word);
        if ((word & kHighBits) != 0) break;
        position += 8;
    }
    while (position < size && bytes[position] < 0x80) ++position;
    return position;
}

}  // namespace

int32_t CMidiInputAssembler::ShortMessageLength(uint8_t status)
{
    if (status < 0x80) return 0;
    if (status < 0xC0) return 3;  // note off, note on, key pressure, control change
    if (status < 0xE0) return 2;  // program change, channel pressure
    if (status < 0xF0) return 3;  // pitch bend
    switch (status) {
    case 0xF0:
        return 0;  // System Exclusive
    case 0xF1:     // time code quarter frame
    case 0xF3:     // song select
        return 2;
    case 0xF2:  // song position
        return 3;
    default:
        return 1;  // F4, F5 (undefined), F6 (tune request), a stray F7, real-time F8 to FF
    }
}

void CMidiInputAssembler::Reset()
{
    m_sysEx.Clear();
    m_discarding = false;
    m_pieceCount = 0;
    m_pieceStart = nullptr;
    m_shortHave = 0;
    m_shortNeed = 0;
}

void CMidiInputAssembler::Feed(const uint8_t* bytes, size_t size)
{
    m_pieceCount = 0;
    m_pieceStart = nullptr;
    size_t position = 0;
    while (position < size) {
        position = IsInSysEx() ? FeedSysEx(bytes, size, position) : FeedOutside(bytes, size, position);
    }
    if (m_sysEx.IsInMessage() && m_pieceCount > 0) m_sink.OnSysExProgress(m_pieceCount, m_pieceStart);
    m_pieceCount = 0;
    m_pieceStart = nullptr;
}

size_t CMidiInputAssembler::FeedSysEx(const uint8_t* bytes, size_t size, size_t position)
{
    size_t status = FindStatus(bytes, position, size);
    if (status > position) AppendData(bytes + position, status - position);
    if (status == size) return size;

    uint8_t byte = bytes[status];
    if (byte >= 0xF8) {
        EmitSingle(byte);
        return status + 1;
    }
    if (byte != 0xF7) {
        // Any other status byte, F0 included, ends the message unfinished; it is read anew.
        AbandonSysEx();
        return status;
    }
    AppendData(bytes + status, 1);
    if (m_discarding) {
        m_discarding = false;  // the end of a message dropped for its length
        return status + 1;
    }
    m_sysEx.SetInMessage(false);
    int32_t count = m_pieceCount;
    const uint8_t* chunk = m_pieceStart;
    m_pieceCount = 0;
    m_pieceStart = nullptr;
    m_sink.OnSysExMessage(m_sysEx.Storage(), count, chunk);
    m_sysEx.Clear();
    return status + 1;
}

size_t CMidiInputAssembler::FeedOutside(const uint8_t* bytes, size_t size, size_t position)
{
    uint8_t byte = bytes[position];
    if (byte >= 0xF8) {
        EmitSingle(byte);  // leaves a short message in progress alone
        return position + 1;
    }
    if (byte < 0x80) {
        if (m_shortNeed == 0) return FindStatus(bytes, position, size);  // stray data bytes
        m_short[m_shortHave++] = byte;
        if (m_shortHave == m_shortNeed) {
            m_sink.OnShortMessage(m_shortNeed, m_short);
            m_shortHave = 0;
            m_shortNeed = 0;
        }
        return position + 1;
    }
    // A status byte: a short message still missing data bytes is dropped.
    m_shortHave = 0;
    m_shortNeed = 0;
    if (byte == 0xF0) {
        StartSysEx(bytes + position);
        return position + 1;
    }
    int32_t length = ShortMessageLength(byte);
    if (length == 1) {
        EmitSingle(byte);
        return position + 1;
    }
    m_short[0] = byte;
    m_shortHave = 1;
    m_shortNeed = length;
    return position + 1;
}

void CMidiInputAssembler::StartSysEx(const uint8_t* at)
{
    m_sysEx.Clear();
    m_sysEx.SetInMessage(true);
    m_discarding = false;
    m_pieceCount = 0;
    m_pieceStart = nullptr;
    AppendData(at, 1);
}

void CMidiInputAssembler::AppendData(const uint8_t* bytes, size_t count)
{
    if (m_discarding) return;
    if (m_sysEx.Size() + count > kMaxSysExLength) {
        m_sysEx.Release();
        m_discarding = true;
        ++m_oversized;
        m_pieceCount = 0;
        m_pieceStart = nullptr;
        return;
    }
    if (m_pieceStart == nullptr) m_pieceStart = bytes;
    m_pieceCount += static_cast<int32_t>(count);
    m_sysEx.Append(bytes, count);
}

void CMidiInputAssembler::AbandonSysEx()
{
    m_sysEx.Clear();
    m_discarding = false;
    m_pieceCount = 0;
    m_pieceStart = nullptr;
}

void CMidiInputAssembler::EmitSingle(uint8_t byte)
{
    const uint8_t single[1] = {byte};
    m_sink.OnShortMessage(1, single);
}
