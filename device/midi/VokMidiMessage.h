#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One MIDI event: a short message, a System Exclusive message or a meta event (0xFF, type,
// length, data). The accessors serve listeners; the port sends a message by its status and data.
class CVokMidiMessage {
public:
    CVokMidiMessage() = default;
    explicit CVokMidiMessage(uint8_t status);
    CVokMidiMessage(uint8_t status, uint8_t data1);
    CVokMidiMessage(uint8_t status, uint8_t data1, uint8_t data2);
    CVokMidiMessage(const uint8_t* bytes, int32_t length);
    // Takes the bytes over without copying them.
    explicit CVokMidiMessage(std::vector<uint8_t>&& bytes);
    // A meta event: 0xFF, type, data length, then the data.
    static CVokMidiMessage Meta(uint8_t type, uint8_t dataLength, const uint8_t* data);

    const uint8_t* GetBytes() const { return m_bytes.data(); }
    int32_t GetLength() const { return static_cast<int32_t>(m_bytes.size()); }
    // Gives the bytes back to the caller, leaving the message empty.
    std::vector<uint8_t> TakeBytes() { return std::move(m_bytes); }

    // Two values that every message of this system carries as 0.
    int32_t GetTime() const { return m_time; }
    int32_t GetPort() const { return m_port; }

    bool IsMetaEvent() const;
    int32_t GetMetaType() const;
    int32_t GetMetaLength() const;
    // The meta data, or null for other messages and when the data length is 0.
    const uint8_t* GetMetaData() const;
    // The meta data as text, cut to the buffer; false for other messages.
    bool GetMetaText(char* buffer, int32_t bufferLength) const;

    int32_t GetChannel() const;
    void SetChannel(int32_t channel);

    bool IsNote() const;
    bool IsNoteOn() const;
    bool IsNoteOff() const;
    bool IsControlChange() const;
    bool IsPitchBend() const;
    bool IsProgramChange() const;
    bool IsSysEx() const;
    bool IsClock() const;

    uint8_t GetStatus() const;
    uint8_t GetData1() const;
    uint8_t GetData2() const;

private:
    bool IsChannelMessage() const;
    uint8_t ByteAt(size_t index) const { return index < m_bytes.size() ? m_bytes[index] : 0; }

    std::vector<uint8_t> m_bytes;
    int32_t m_time = 0;
    int32_t m_port = 0;
};
