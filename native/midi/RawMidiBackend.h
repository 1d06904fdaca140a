#pragma once

#include "native/midi/MidiEndpoint.h"

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace native::midi {

// Every ALSA rawmidi subdevice of the given direction, on every card, in card, device and
// subdevice order. The sequencer is not used: it drops System Exclusive data when a device's
// buffer is full. The cards are scanned again only when /dev/snd has changed since the last
// scan (RawMidiPortCache), so that asking for the list before every port open costs one stat.
std::vector<MidiDeviceInfo> ListRawMidiDevices(MidiDirection direction);

// Opens the subdevice at the device's address ("hw:C,D,S") non-blocking, with a large buffer
// so that a dump of megabytes survives a reader held up for a while.
std::unique_ptr<MidiEndpoint> OpenRawMidiEndpoint(const MidiDeviceInfo& device,
                                                  MidiDirection direction, std::string* error);

// The rawmidi ports of both directions as one scan of the sound cards found them.
struct RawMidiPorts {
    std::vector<MidiDeviceInfo> inputs;
    std::vector<MidiDeviceInfo> outputs;
    // False when a card of the folder could not be read (its permissions may not be set yet):
    // such a scan is not kept.
    bool complete = true;
};

// Keeps the last scan of the sound cards for as long as their device folder stays as it was.
// The kernel adds and removes a card's nodes there ("controlC<card>" among them), which changes
// the folder's modification and change times, size and link count. A scan taken within
// kSettleSeconds of the folder's last change is not kept: file times are coarse, so a card
// added in the same tick would otherwise go unseen. A folder that does not exist means no
// cards, found without any scan. Thread-safe.
class RawMidiPortCache {
public:
    static constexpr int kSettleSeconds = 2;

    // Scans the given cards (their numbers, ascending) for ports.
    using Scanner = std::function<RawMidiPorts(const std::vector<int>& cards)>;

    RawMidiPortCache(std::string deviceFolder, Scanner scanner);
    RawMidiPortCache(const RawMidiPortCache&) = delete;
    RawMidiPortCache& operator=(const RawMidiPortCache&) = delete;

    std::vector<MidiDeviceInfo> List(MidiDirection direction);

    // The ALSA cards' folder and the scan over their control devices.
    static RawMidiPortCache& System();

private:
    struct FolderStamp {
        bool exists = false;
        ino_t inode = 0;
        off_t size = 0;
        nlink_t links = 0;
        timespec modified{};
        timespec changed{};
        bool operator==(const FolderStamp& other) const;
    };

    FolderStamp ReadStamp() const;
    std::vector<int> CardsInFolder() const;

    const std::string m_folder;
    const Scanner m_scanner;
    std::mutex m_mutex;
    bool m_kept = false;
    FolderStamp m_stamp;
    RawMidiPorts m_ports;
};

}  // namespace native::midi
