#pragma once

#include "native/midi/MidiEndpoint.h"

#include <memory>
#include <string>
#include <vector>

namespace native::midi {

// Every ALSA rawmidi subdevice of the given direction, on every card, in card, device and
// subdevice order. The sequencer is not used: it drops System Exclusive data when a device's
// buffer is full.
std::vector<MidiDeviceInfo> ListRawMidiDevices(MidiDirection direction);

// Opens the subdevice at the device's address ("hw:C,D,S") non-blocking, with a large buffer
// so that a dump of megabytes survives a reader held up for a while.
std::unique_ptr<MidiEndpoint> OpenRawMidiEndpoint(const MidiDeviceInfo& device,
                                                  MidiDirection direction, std::string* error);

}  // namespace native::midi
