/*
 * Finds ALSA rawmidi ports and opens them as non-blocking endpoints. Listing goes through a
 * process-wide cache that compares a stamp of the device folder and scans again when the stamp
 * differs or the last result was not fit to keep. A scan walks cards, devices and subdevices and
 * gives each port an "hw:C,D,S" address, which opening later hands back to ALSA. The endpoint owns
 * the ALSA port and turns negative ALSA results into IoStatus values.
 */
#include "native/midi/RawMidiBackend.h"

#include <alsa/asoundlib.h>
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

namespace native::midi {
namespace {

struct ControlCloser {
    void operator()(snd_ctl_t* control) const { snd_ctl_close(control); }
};
struct RawMidiCloser {
    void operator()(snd_rawmidi_t* port) const { snd_rawmidi_close(port); }
};
struct InfoFreer {
    void operator()(snd_rawmidi_info_t* info) const { snd_rawmidi_info_free(info); }
};
struct ParamsFreer {
    void operator()(snd_rawmidi_params_t* params) const { snd_rawmidi_params_free(params); }
};
using ControlHandle = std::unique_ptr<snd_ctl_t, ControlCloser>;
using RawMidiHandle = std::unique_ptr<snd_rawmidi_t, RawMidiCloser>;
using InfoHandle = std::unique_ptr<snd_rawmidi_info_t, InfoFreer>;
using ParamsHandle = std::unique_ptr<snd_rawmidi_params_t, ParamsFreer>;

// Buffer sizes tried in turn: the kernel caps what it grants.
constexpr size_t kBufferSizes[] = {1024 * 1024, 256 * 1024, 64 * 1024};

std::string Number(int value)
{
    // Room enough for a 32-bit int, whose longest text, "-2147483648", has 11 characters. to_chars
    // writes no terminating null, so the string is built from the end pointer.
    char text[16];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string();
}

std::string HardwareAddress(int card, int device, int subdevice)
{
    return "hw:" + Number(card) + "," + Number(device) + "," + Number(subdevice);
}

snd_rawmidi_stream_t StreamOf(MidiDirection direction)
{
    return direction == MidiDirection::Input ? SND_RAWMIDI_STREAM_INPUT : SND_RAWMIDI_STREAM_OUTPUT;
}

void AddSubdevices(snd_ctl_t* control, int card, int device, MidiDirection direction,
                   std::vector<MidiDeviceInfo>& devices)
{
    snd_rawmidi_info_t* raw = nullptr;
    if (snd_rawmidi_info_malloc(&raw) < 0) return;
    InfoHandle info(raw);
    snd_rawmidi_info_set_device(info.get(), static_cast<unsigned>(device));
    snd_rawmidi_info_set_stream(info.get(), StreamOf(direction));
    // Subdevice 0 is asked first to learn the device's name and how many subdevices this direction
    // has.
    snd_rawmidi_info_set_subdevice(info.get(), 0);
    if (snd_ctl_rawmidi_info(control, info.get()) < 0) return;  // no such direction
    unsigned count = snd_rawmidi_info_get_subdevices_count(info.get());
    // Copied into a string because the queries in the loop overwrite the info object that the
    // returned pointer refers to.
    std::string deviceName = snd_rawmidi_info_get_name(info.get());
    for (unsigned sub = 0; sub < count; ++sub) {
        snd_rawmidi_info_set_subdevice(info.get(), sub);
        // A subdevice that cannot be queried is left out, and the others keep their own numbers.
        if (snd_ctl_rawmidi_info(control, info.get()) < 0) continue;
        MidiDeviceInfo entry;
        entry.backend = MidiBackend::RawMidi;
        std::string subName = snd_rawmidi_info_get_subdevice_name(info.get());
        if (count == 1 || subName.empty()) {
            // Names count from 1 while addresses count from 0. A device "Synth" with two unnamed
            // subdevices gives "Synth 1" at "hw:1,0,0" and "Synth 2" at "hw:1,0,1" when it is
            // device 0 of card 1.
            entry.name = count == 1 ? deviceName : deviceName + " " + Number(static_cast<int>(sub) + 1);
        } else {
            entry.name = subName;
        }
        entry.address = HardwareAddress(card, device, static_cast<int>(sub));
        devices.push_back(std::move(entry));
    }
}

// Both directions of every rawmidi device of the given cards, through their control devices.
RawMidiPorts ScanCards(const std::vector<int>& cards)
{
    RawMidiPorts ports;
    for (int card : cards) {
        snd_ctl_t* raw = nullptr;
        if (snd_ctl_open(&raw, ("hw:" + Number(card)).c_str(), 0) < 0) {
            // The ports of the other cards are still returned, but the mark stops List from
            // keeping this result, so the next call tries the card again.
            ports.complete = false;
            continue;
        }
        ControlHandle control(raw);
        // Starting from -1 asks ALSA for the first device; it sets the number back to -1 after the
        // last one, which ends the loop.
        int device = -1;
        while (snd_ctl_rawmidi_next_device(control.get(), &device) == 0 && device >= 0) {
            AddSubdevices(control.get(), card, device, MidiDirection::Input, ports.inputs);
            AddSubdevices(control.get(), card, device, MidiDirection::Output, ports.outputs);
        }
    }
    return ports;
}

// The card number of a control device's node name ("controlC3"), or -1.
int CardOfNodeName(const char* name)
{
    constexpr std::string_view kPrefix = "controlC";
    const std::string_view text(name);
    // The size test also refuses the bare prefix, which has no digits to parse.
    if (text.size() <= kPrefix.size() || text.substr(0, kPrefix.size()) != kPrefix) return -1;
    int card = -1;
    const char* first = text.data() + kPrefix.size();
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, card);
    // The whole rest of the name must be the number: "controlC12" gives 12, but "controlC1x" gives
    // -1 because parsing stops at the x.
    return error == std::errc() && end == last && card >= 0 ? card : -1;
}

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

void SetError(std::string* error, std::string text)
{
    if (error != nullptr) *error = std::move(text);
}

class RawMidiEndpoint : public MidiEndpoint {
public:
    RawMidiEndpoint(RawMidiHandle port, const MidiDeviceInfo& info, MidiDirection direction)
        : MidiEndpoint(info, direction), m_port(std::move(port))
    {
    }

    int PollDescriptorCount() const override { return snd_rawmidi_poll_descriptors_count(m_port.get()); }

    int FillPollDescriptors(pollfd* descriptors, int space) const override
    {
        int filled = snd_rawmidi_poll_descriptors(m_port.get(), descriptors, static_cast<unsigned>(space));
        // An ALSA error counts as no descriptors filled, so callers never see a negative count.
        return filled < 0 ? 0 : filled;
    }

    short ReadyEvents(const pollfd* descriptors, int count) const override
    {
        unsigned short events = 0;
        // ALSA has to translate the raw poll results, since a plugin's descriptors need not show
        // the port's own direction. The cast is there because the function takes a non-const
        // pointer.
        if (snd_rawmidi_poll_descriptors_revents(m_port.get(), const_cast<pollfd*>(descriptors),
                                                 static_cast<unsigned>(count), &events) < 0) {
            // Reported as an error event so that the owner does not take a broken port for an idle
            // one.
            return POLLERR;
        }
        return static_cast<short>(events);
    }

    IoResult Read(uint8_t* buffer, size_t size) override
    {
        ssize_t got = snd_rawmidi_read(m_port.get(), buffer, size);
        return Translate(got);
    }

    IoResult Write(const uint8_t* bytes, size_t size) override
    {
        ssize_t sent = snd_rawmidi_write(m_port.get(), bytes, size);
        return Translate(sent);
    }

    void Drain() override { snd_rawmidi_drain(m_port.get()); }

private:
    static IoResult Translate(ssize_t result)
    {
        // ALSA returns the negated error code as its result, so errno is not consulted. Zero or
        // more is the number of bytes moved, which may be less than was asked for.
        if (result >= 0) return {IoStatus::Ok, static_cast<size_t>(result)};
        // An interrupted call is treated like a full or empty buffer: the owner polls and tries
        // again.
        if (result == -EAGAIN || result == -EINTR) return {IoStatus::WouldBlock, 0};
        if (result == -ENODEV) return {IoStatus::Ended, 0};  // unplugged
        return {IoStatus::Failed, 0};
    }

    RawMidiHandle m_port;
};

// Asks for 1048576 bytes first, then 262144, then 65536, and stops at the first size that is
// accepted. Nothing is reported when all are refused; the port is then used with the settings it
// already has.
void ConfigureBuffer(snd_rawmidi_t* port, MidiDirection direction)
{
    snd_rawmidi_params_t* raw = nullptr;
    if (snd_rawmidi_params_malloc(&raw) < 0) return;
    ParamsHandle params(raw);
    for (size_t size : kBufferSizes) {
        // Read afresh in each round so that every attempt starts from the port's real settings and
        // not from the refused ones.
        if (snd_rawmidi_params_current(port, params.get()) < 0) return;
        snd_rawmidi_params_set_buffer_size(port, params.get(), size);
        // Lets poll report the port ready as soon as a single byte can move.
        snd_rawmidi_params_set_avail_min(port, params.get(), 1);
        // Closing an output must not send active-sensing bytes into the unit.
        if (direction == MidiDirection::Output) snd_rawmidi_params_set_no_active_sensing(port, params.get(), 1);
        if (snd_rawmidi_params(port, params.get()) == 0) return;
    }
}

}  // namespace

// Adding or removing a device node changes the folder's times, which is how a plugged or unplugged
// card shows up. Any one differing field is enough to cause a new scan.
bool RawMidiPortCache::FolderStamp::operator==(const FolderStamp& other) const
{
    return exists == other.exists && inode == other.inode && size == other.size && links == other.links &&
           SameTime(modified, other.modified) && SameTime(changed, other.changed);
}

// Nothing is read here; the first List call does the first scan. Folder and scanner are
// parameters, so the cache logic does not depend on real hardware.
RawMidiPortCache::RawMidiPortCache(std::string deviceFolder, Scanner scanner)
    : m_folder(std::move(deviceFolder)), m_scanner(std::move(scanner))
{
}

RawMidiPortCache& RawMidiPortCache::System()
{
    static RawMidiPortCache cache("/dev/snd", &ScanCards);
    return cache;
}

RawMidiPortCache::FolderStamp RawMidiPortCache::ReadStamp() const
{
    FolderStamp stamp;
    struct stat info {};
    // A path that is missing or is not a folder leaves the stamp as constructed, and List then
    // looks for no cards.
    if (::stat(m_folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return stamp;
    stamp.exists = true;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.links = info.st_nlink;
    stamp.modified = info.st_mtim;
    stamp.changed = info.st_ctim;
    return stamp;
}

std::vector<int> RawMidiPortCache::CardsInFolder() const
{
    std::vector<int> cards;
    std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(m_folder.c_str()));
    if (!directory) return cards;
    while (const dirent* entry = ::readdir(directory.get())) {
        const int card = CardOfNodeName(entry->d_name);
        if (card >= 0) cards.push_back(card);
    }
    // readdir promises no order, so sorting is what keeps the ports in card order from one scan to
    // the next.
    std::sort(cards.begin(), cards.end());
    return cards;
}

std::vector<MidiDeviceInfo> RawMidiPortCache::List(MidiDirection direction)
{
    // Held during the scan as well, so a second caller waits and can then use the fresh result
    // instead of scanning at the same time.
    std::lock_guard lock(m_mutex);
    // Taken before the scan: a card that appears while scanning changes the folder afterwards, and
    // the next call sees a different stamp.
    const FolderStamp stamp = ReadStamp();
    if (!m_kept || !(stamp == m_stamp)) {
        const std::vector<int> cards = stamp.exists ? CardsInFolder() : std::vector<int>();
        // One scan fills both directions, so listing inputs and then outputs can share it. Without
        // cards the scanner is not called.
        m_ports = cards.empty() ? RawMidiPorts() : m_scanner(cards);
        m_stamp = stamp;
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // A young folder is scanned again on each call, because a node can still change in ways
        // the folder's stamp does not show, such as its permissions. A folder modified at second
        // 100 counts as settled only after second 100 + kSettleSeconds. A modification time ahead
        // of the clock gives a negative age and is not settled either.
        const bool settled = !stamp.exists || now.tv_sec - stamp.modified.tv_sec > kSettleSeconds;
        // The ports are returned below in either case; this only decides whether the next call may
        // reuse them.
        m_kept = m_ports.complete && settled;
    }
    return direction == MidiDirection::Input ? m_ports.inputs : m_ports.outputs;
}

std::vector<MidiDeviceInfo> ListRawMidiDevices(MidiDirection direction)
{
    return RawMidiPortCache::System().List(direction);
}

std::unique_ptr<MidiEndpoint> OpenRawMidiEndpoint(const MidiDeviceInfo& device,
                                                  MidiDirection direction, std::string* error)
{
    snd_rawmidi_t* raw = nullptr;
    // Passing null for one handle opens the other direction alone, so an input and an output at
    // the same address are separate ports with separate owners.
    int result = direction == MidiDirection::Input
                     ? snd_rawmidi_open(&raw, nullptr, device.address.c_str(), SND_RAWMIDI_NONBLOCK)
                     : snd_rawmidi_open(nullptr, &raw, device.address.c_str(), SND_RAWMIDI_NONBLOCK);
    if (result < 0 || raw == nullptr) {
        SetError(error, "cannot open the MIDI port \"" + device.address + "\": " + snd_strerror(result));
        return nullptr;
    }
    // Owned from here on, so the port is closed if creating the endpoint throws.
    RawMidiHandle port(raw);
    ConfigureBuffer(port.get(), direction);
    // Non-blocking stays on: the worker polls and never waits inside a read or write.
    snd_rawmidi_nonblock(port.get(), 1);
    return std::make_unique<RawMidiEndpoint>(std::move(port), device, direction);
}

}  // namespace native::midi
