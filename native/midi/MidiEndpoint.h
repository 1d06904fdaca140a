#pragma once

#include <poll.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace native::midi {

enum class MidiDirection { Input, Output };

// Where a MIDI port comes from.
enum class MidiBackend {
    RawMidi,   // an ALSA rawmidi subdevice (hardware)
    Socket,    // a Unix stream socket named in ZT5_MIDI_SOCKETS
    Loopback,  // an in-process pair, for tests
};

// One MIDI input or output that the system offers.
struct MidiDeviceInfo {
    MidiBackend backend = MidiBackend::RawMidi;
    std::string name;     // what the user sees and what ports are matched by
    std::string address;  // "hw:C,D,S", the socket's path or the loopback's name
    // Identifiers of the driver behind the port; 0 where the system does not say.
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
};

enum class IoStatus {
    Ok,          // count bytes moved
    WouldBlock,  // nothing can move now; poll again
    Ended,       // the peer is gone; nothing more will arrive
    Failed,      // the port broke
};

struct IoResult {
    IoStatus status = IoStatus::Ok;
    size_t count = 0;
};

// An open MIDI input or output. Reads and writes never block; the owner polls the descriptors
// and calls Read or Write when they are ready. An endpoint is used by one thread at a time.
class MidiEndpoint {
public:
    MidiEndpoint(MidiDeviceInfo info, MidiDirection direction)
        : m_info(std::move(info)), m_direction(direction)
    {
    }
    MidiEndpoint(const MidiEndpoint&) = delete;
    MidiEndpoint& operator=(const MidiEndpoint&) = delete;
    virtual ~MidiEndpoint() = default;

    const MidiDeviceInfo& Info() const { return m_info; }
    MidiDirection Direction() const { return m_direction; }

    virtual int PollDescriptorCount() const = 0;
    // Fills at most space descriptors with the events of this endpoint's direction; returns how
    // many were filled.
    virtual int FillPollDescriptors(pollfd* descriptors, int space) const = 0;
    // The events that poll() reported on the descriptors filled before, as POLLIN, POLLOUT,
    // POLLERR and POLLHUP bits.
    virtual short ReadyEvents(const pollfd* descriptors, int count) const = 0;

    virtual IoResult Read(uint8_t* buffer, size_t size) = 0;
    virtual IoResult Write(const uint8_t* bytes, size_t size) = 0;
    // Waits until the bytes written so far have left (outputs only).
    virtual void Drain() {}

private:
    MidiDeviceInfo m_info;
    MidiDirection m_direction;
};

}  // namespace native::midi
