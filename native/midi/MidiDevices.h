#pragma once

#include "native/midi/MidiEndpoint.h"

#include <memory>
#include <string>
#include <vector>

namespace native::midi {

// Every MIDI port of one direction the editor can use, indexed from 0: the rawmidi subdevices
// first, then the paths of ZT5_MIDI_SOCKETS, then the loopbacks of this process. The list is read
// anew on every call.
std::vector<MidiDeviceInfo> ListMidiDevices(MidiDirection direction);

// Opens one port of the list; null with a readable reason when it cannot be opened.
std::unique_ptr<MidiEndpoint> OpenMidiEndpoint(const MidiDeviceInfo& device, MidiDirection direction,
                                               std::string* error = nullptr);

}  // namespace native::midi
