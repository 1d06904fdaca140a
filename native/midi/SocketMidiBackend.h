#pragma once

#include "native/midi/MidiEndpoint.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace native::midi {

// The environment variable that lists the socket ports, paths separated by ':'.
inline constexpr const char* kMidiSocketsVariable = "ZT5_MIDI_SOCKETS";

// The paths of a ':'-separated list, empty entries left out.
std::vector<std::string> SplitSocketPaths(std::string_view list);
// A socket port is named after its path's last component ("/tmp/sim/zt5" -> "zt5").
std::string SocketPortName(std::string_view path);

// One port per path of ZT5_MIDI_SOCKETS, each both an input and an output.
std::vector<MidiDeviceInfo> ListSocketDevices();

// Connects to the socket at the device's path (or shares the connection that the other
// direction of the same path already holds). The peer must run as this user or as root.
std::unique_ptr<MidiEndpoint> OpenSocketEndpoint(const MidiDeviceInfo& device,
                                                 MidiDirection direction, std::string* error);

}  // namespace native::midi
