#pragma once

#include "device/midi/VokMidiMessage.h"

#include <cstdint>

class CVokMidi;

// What a MIDI port tells about what it receives and sends. Every call arrives on the port's
// worker thread; the bytes are valid only during the call. A listener must not change the
// port's listener list from inside a call.
class CVokMidiListener {
public:
    virtual ~CVokMidiListener() = default;

    // A short message (1 to 3 bytes), including real-time bytes met inside System Exclusive data.
    virtual void OnShortData(CVokMidi* /*port*/, int32_t /*length*/, const uint8_t* /*bytes*/) {}
    virtual void OnMessage(CVokMidi* /*port*/, const CVokMidiMessage& /*message*/) {}
    // A whole System Exclusive message, F0 to F7.
    virtual void OnSysExData(CVokMidi* /*port*/, int32_t /*length*/, const uint8_t* /*bytes*/) {}
    virtual void OnSysExMessage(CVokMidi* /*port*/, const CVokMidiMessage& /*message*/) {}
    // Bytes of the System Exclusive message being received: length of them arrived in one read,
    // starting at chunk.
    virtual void OnReceiveProgress(CVokMidi* /*port*/, int32_t /*length*/, const uint8_t* /*chunk*/) {}
    // A long message handed to Out has left the port.
    virtual void OnSendComplete(CVokMidi* /*port*/, int32_t /*length*/) {}
    // A short message as it came from the port, before OnShortData.
    virtual void OnShortDataRaw(CVokMidi* /*port*/, int32_t /*length*/, const uint8_t* /*bytes*/) {}
};
