/*
 * Joins the ports of three backends into one list and sends each open request to the backend named
 * in the port's MidiDeviceInfo. Nothing is kept between calls, so the backend field is what ties a
 * listed port to its opener.
 */
#include "native/midi/MidiDevices.h"

#include "native/midi/MidiLoopback.h"
#include "native/midi/RawMidiBackend.h"
#include "native/midi/SocketMidiBackend.h"

namespace native::midi {

std::vector<MidiDeviceInfo> ListMidiDevices(MidiDirection direction)
{
    std::vector<MidiDeviceInfo> devices = ListRawMidiDevices(direction);
    std::vector<MidiDeviceInfo> sockets = ListSocketDevices();
    std::vector<MidiDeviceInfo> loopbacks = ListLoopbackDevices();
    devices.insert(devices.end(), sockets.begin(), sockets.end());
    devices.insert(devices.end(), loopbacks.begin(), loopbacks.end());
    return devices;
}

std::unique_ptr<MidiEndpoint> OpenMidiEndpoint(const MidiDeviceInfo& device, MidiDirection direction,
                                               std::string* error)
{
    switch (device.backend) {
    case MidiBackend::RawMidi:
        return OpenRawMidiEndpoint(device, direction, error);
    case MidiBackend::Socket:
        return OpenSocketEndpoint(device, direction, error);
    case MidiBackend::Loopback:
        return OpenLoopbackEndpoint(device, direction, error);
    }
    // Reached only when backend holds a value outside the enumerators, since each case returns.
    if (error != nullptr) *error = "unknown kind of MIDI port";
    return nullptr;
}

}  // namespace native::midi
