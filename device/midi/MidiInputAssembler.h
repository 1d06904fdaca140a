#pragma once

#include "device/midi/SysExBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Turns a MIDI input byte stream, read in pieces of any size, into short messages and whole
// System Exclusive messages. Its state lasts from one piece to the next: a message may be cut
// anywhere. Real-time bytes (F8 to FF) may come anywhere, also inside a System Exclusive message
// or a short message, and pass as one-byte messages without ending it. A System Exclusive
// message longer than kMaxSysExLength is dropped whole, so a peer that never sends F7 cannot
// exhaust memory.
class CMidiInputAssembler {
public:
    // Four times 1 MiB: the largest message of the unit is 3,070,840 bytes.
    static constexpr size_t kMaxSysExLength = 4 * 1024 * 1024;

    class Sink {
    public:
        virtual ~Sink() = default;
        // A complete short message of 1 to 3 bytes.
        virtual void OnShortMessage(int32_t length, const uint8_t* bytes) = 0;
        // Bytes of the open System Exclusive message arrived in this piece: count of them, the
        // first at chunk (real-time bytes between them are not counted). Not called for the
        // piece in which the message ends: OnSysExMessage carries that count.
        virtual void OnSysExProgress(int32_t count, const uint8_t* chunk) = 0;
        // A whole message, F0 to F7. The sink may move the bytes out for the length of the call
        // and must leave the vector with them when it returns. count and chunk are the message's
        // bytes in this last piece.
        virtual void OnSysExMessage(std::vector<uint8_t>& message, int32_t count, const uint8_t* chunk) = 0;
    };

    explicit CMidiInputAssembler(Sink& sink) : m_sink(sink) {}

    void Feed(const uint8_t* bytes, size_t size);
    // Forgets any message in progress (a port opened again).
    void Reset();

    bool IsInSysEx() const { return m_sysEx.IsInMessage() || m_discarding; }
    // Messages dropped for their length since the start.
    uint64_t OversizedCount() const { return m_oversized; }

    // The length of a short message by its status byte (1 for the single-byte system messages;
    // F0 is not a short message and gives 0).
    static int32_t ShortMessageLength(uint8_t status);

private:
    size_t FeedSysEx(const uint8_t* bytes, size_t size, size_t position);
    size_t FeedOutside(const uint8_t* bytes, size_t size, size_t position);
    void StartSysEx(const uint8_t* at);
    void AppendData(const uint8_t* bytes, size_t count);
    void AbandonSysEx();
    void EmitSingle(uint8_t byte);

    Sink& m_sink;
    CSysExBuffer m_sysEx;
    bool m_discarding = false;  // inside a message that grew too long, until its end
    uint64_t m_oversized = 0;

    // The message's bytes in the current piece, for progress.
    int32_t m_pieceCount = 0;
    const uint8_t* m_pieceStart = nullptr;

    // A short message waiting for its data bytes.
    uint8_t m_short[3] = {};
    int32_t m_shortHave = 0;
    int32_t m_shortNeed = 0;
};
