#pragma once

#include "native/midi/MidiEndpoint.h"
#include "native/core/UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace native::midi {

// An in-process MIDI port for tests. While the object lives, the system lists one input and one
// output of its name (after the hardware and socket ports); what the editor writes to the output
// arrives here, and what is sent from here arrives at the input. The far end is this object.
class MidiLoopback {
public:
    explicit MidiLoopback(std::string name);
    MidiLoopback(const MidiLoopback&) = delete;
    MidiLoopback& operator=(const MidiLoopback&) = delete;
    ~MidiLoopback();

    const std::string& Name() const { return m_name; }
    bool IsValid() const { return m_far.IsValid(); }

    // Sends every byte, waiting up to timeoutMs for room; false when the time ran out.
    bool Send(const std::vector<uint8_t>& bytes, int timeoutMs = 5000);
    bool Send(const uint8_t* bytes, size_t size, int timeoutMs = 5000);
    // What arrives within timeoutMs, at most maximum bytes (returns as soon as any came).
    std::vector<uint8_t> Receive(size_t maximum, int timeoutMs);
    // Exactly count bytes, or fewer when the time ran out.
    std::vector<uint8_t> ReceiveExactly(size_t count, int timeoutMs);
    // Bytes up to and including the next F7, or what came before the time ran out.
    std::vector<uint8_t> ReceiveSysEx(int timeoutMs);

    // Closes the far end: the port sees its peer gone.
    void Disconnect();

private:
    std::string m_name;
    UniqueFd m_far;
    std::vector<uint8_t> m_pending;  // received beyond the last ReceiveSysEx
};

// The loopback ports that exist now, in the order they were made.
std::vector<MidiDeviceInfo> ListLoopbackDevices();
std::unique_ptr<MidiEndpoint> OpenLoopbackEndpoint(const MidiDeviceInfo& device,
                                                   MidiDirection direction, std::string* error);

}  // namespace native::midi
