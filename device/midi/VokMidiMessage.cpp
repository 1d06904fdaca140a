/*
 * Builds MIDI events as a run of bytes and classifies them from those bytes alone. The test for a
 * meta event takes precedence: GetStatus, GetData1 and GetData2 give 0 for one, so the channel and
 * note tests built on GetStatus turn false without a check of their own. IsSysEx and IsClock
 * compare the raw first byte instead.
 */
#include "device/midi/VokMidiMessage.h"

#include <algorithm>
#include <cstring>

CVokMidiMessage::CVokMidiMessage(uint8_t status) : m_bytes{status} {}

CVokMidiMessage::CVokMidiMessage(uint8_t status, uint8_t data1) : m_bytes{status, data1} {}

CVokMidiMessage::CVokMidiMessage(uint8_t status, uint8_t data1, uint8_t data2)
    : m_bytes{status, data1, data2}
{
}

CVokMidiMessage::CVokMidiMessage(const uint8_t* bytes, int32_t length)
{
    if (bytes != nullptr && length > 0) m_bytes.assign(bytes, bytes + length);
}

CVokMidiMessage::CVokMidiMessage(std::vector<uint8_t>&& bytes) : m_bytes(std::move(bytes)) {}

CVokMidiMessage CVokMidiMessage::Meta(uint8_t type, uint8_t dataLength, const uint8_t* data)
{
    // With null data the payload is filled with zeros, so the length byte still holds: type 1 and
    // length 2 give FF 01 02 00 00.
    std::vector<uint8_t> bytes{0xFF, type, dataLength};
    if (data != nullptr) bytes.insert(bytes.end(), data, data + dataLength);
    else bytes.resize(bytes.size() + dataLength, 0);
    return CVokMidiMessage(std::move(bytes));
}

bool CVokMidiMessage::IsMetaEvent() const
{
    // A lone 0xFF is the System Reset of live MIDI, so only three bytes or more count as a meta
    // event.
    return m_bytes.size() >= 3 && m_bytes[0] == 0xFF;
}

int32_t CVokMidiMessage::GetMetaType() const
{
    return IsMetaEvent() ? m_bytes[1] : -1;
}

int32_t CVokMidiMessage::GetMetaLength() const
{
    return IsMetaEvent() ? m_bytes[2] : 0;
}

const uint8_t* CVokMidiMessage::GetMetaData() const
{
    if (!IsMetaEvent() || m_bytes[2] == 0 || m_bytes.size() <= 3) return nullptr;
    return m_bytes.data() + 3;
}

bool CVokMidiMessage::GetMetaText(char* buffer, int32_t bufferLength) const
{
    if (!IsMetaEvent() || buffer == nullptr || bufferLength <= 0) return false;
    // Takes the smaller of the declared and the held length; the subtraction cannot wrap, as a
    // meta event has at least 3 bytes. With 10 declared, 7 held and a buffer of 5, 4 characters
    // are copied and the terminator goes to buffer[4].
    size_t available = std::min<size_t>(m_bytes[2], m_bytes.size() - 3);
    size_t count = std::min<size_t>(available, static_cast<size_t>(bufferLength - 1));
    if (count > 0) std::memcpy(buffer, m_bytes.data() + 3, count);
    buffer[count] = '\0';
    return true;
}

bool CVokMidiMessage::IsChannelMessage() const
{
    uint8_t status = GetStatus();
    // From 0xF0 up the low nibble is part of the message type, not a channel.
    return status >= 0x80 && status <= 0xEF;
}

int32_t CVokMidiMessage::GetChannel() const
{
    return IsChannelMessage() ? (m_bytes[0] & 0x0F) : 0;
}

void CVokMidiMessage::SetChannel(int32_t channel)
{
    // Channels wrap at 16: 17 on status 0x93 gives 0x91.
    if (IsChannelMessage()) m_bytes[0] = static_cast<uint8_t>((m_bytes[0] & 0xF0) | (channel & 0x0F));
}

bool CVokMidiMessage::IsNote() const
{
    uint8_t status = GetStatus();
    return status >= 0x80 && status <= 0x9F;
}

bool CVokMidiMessage::IsNoteOn() const
{
    return (GetStatus() & 0xF0) == 0x90;
}

bool CVokMidiMessage::IsNoteOff() const
{
    return (GetStatus() & 0xF0) == 0x80;
}

bool CVokMidiMessage::IsControlChange() const
{
    return (GetStatus() & 0xF0) == 0xB0;
}

bool CVokMidiMessage::IsPitchBend() const
{
    return (GetStatus() & 0xF0) == 0xE0;
}

bool CVokMidiMessage::IsProgramChange() const
{
    return (GetStatus() & 0xF0) == 0xC0;
}

bool CVokMidiMessage::IsSysEx() const
{
    return ByteAt(0) == 0xF0;
}

bool CVokMidiMessage::IsClock() const
{
    return ByteAt(0) == 0xF8;
}

uint8_t CVokMidiMessage::GetStatus() const
{
    return IsMetaEvent() ? 0 : ByteAt(0);
}

uint8_t CVokMidiMessage::GetData1() const
{
    return IsMetaEvent() ? 0 : ByteAt(1);
}

uint8_t CVokMidiMessage::GetData2() const
{
    return IsMetaEvent() ? 0 : ByteAt(2);
}
