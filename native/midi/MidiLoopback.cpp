/*
 * Builds in-process MIDI ports from Unix socket pairs. The MidiLoopback keeps the far end, while
 * the near end goes into a process-wide table as a StreamConnection. Listing and opening go
 * through that table under its mutex, and opening finds the record by address. The send and
 * receive methods work on the far end against a deadline, and bytes read past the end of a SysEx
 * message wait in m_pending for the next receive.
 */
#include "native/midi/MidiLoopback.h"

#include "native/midi/StreamConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>

namespace native::midi {
namespace {

struct LoopbackRecord {
    // Serves only as an identity for the destructor to compare; it is not dereferenced through the
    // record.
    const MidiLoopback* owner;
    std::string name;
    std::string address;  // unique, so that two loopbacks of one name stay apart
    std::shared_ptr<StreamConnection> near;
};

struct LoopbackTable {
    std::mutex mutex;
    std::vector<LoopbackRecord> records;
    // Only ever counts up, so the address of a destroyed loopback is not given to a later one. The
    // first address is "loopback-1".
    uint64_t serial = 0;
};

LoopbackTable& Table()
{
    // Built on first use, so a loopback made during static initialisation still finds a
    // constructed table.
    static LoopbackTable table;
    return table;
}

using Clock = std::chrono::steady_clock;

int RemainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at zero because poll takes a negative timeout as "wait without limit". With the
    // deadline 20 ms past, the result is 0 and poll only checks the current state.
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd descriptor{fd, events, 0};
    int ready;
    do {
        ready = ::poll(&descriptor, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A hang-up or an error also counts as ready, which leaves it to the caller's next send or
    // recv to find out what happened.
    return ready > 0;
}

}  // namespace

MidiLoopback::MidiLoopback(std::string name) : m_name(std::move(name))
{
    int pair[2];
    // Failure is not thrown: m_far stays invalid, IsValid answers false and no port is listed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
    UniqueFd near(pair[0]);
    m_far.Reset(pair[1]);
    if (!MakeNonBlocking(near.Get()) || !MakeNonBlocking(m_far.Get())) {
        // The near end closes itself on return, but m_far is a member and must be reset for
        // IsValid to report the failure.
        m_far.Reset();
        return;
    }
    EnlargeSocketBuffers(near.Get(), 4 * 1024 * 1024);
    EnlargeSocketBuffers(m_far.Get(), 4 * 1024 * 1024);
    LoopbackTable& table = Table();
    std::lock_guard lock(table.mutex);
    std::string address = "loopback-" + std::to_string(++table.serial);
    table.records.push_back({this, m_name, std::move(address),
                             std::make_shared<StreamConnection>(std::move(near))});
}

MidiLoopback::~MidiLoopback()
{
    LoopbackTable& table = Table();
    std::lock_guard lock(table.mutex);
    // Matches by owner because names may repeat. A loopback whose constructor gave up has no
    // record, and then nothing is erased.
    std::erase_if(table.records, [this](const LoopbackRecord& record) { return record.owner == this; });
}

bool MidiLoopback::Send(const std::vector<uint8_t>& bytes, int timeoutMs)
{
    return Send(bytes.data(), bytes.size(), timeoutMs);
}

bool MidiLoopback::Send(const uint8_t* bytes, size_t size, int timeoutMs)
{
    // The deadline is fixed once, so many partial sends share one timeout instead of each getting
    // a new one.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
        // process. The socket may take part of the data: if 4 of 10 bytes go, the next round sends
        // the remaining 6.
        ssize_t sent = ::send(m_far.Get(), bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            size -= static_cast<size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        if (!WaitFor(m_far.Get(), POLLOUT, RemainingMs(deadline))) return false;
    }
    return true;
}

std::vector<uint8_t> MidiLoopback::Receive(size_t maximum, int timeoutMs)
{
    std::vector<uint8_t> bytes;
    // Left-over bytes are older than anything in the socket, so they go out first and without
    // waiting, even when there are fewer than maximum.
    if (!m_pending.empty()) {
        size_t take = std::min(maximum, m_pending.size());
        bytes.assign(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(take));
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<ptrdiff_t>(take));
        return bytes;
    }
    if (!m_far.IsValid() || !WaitFor(m_far.Get(), POLLIN, timeoutMs)) return bytes;
    bytes.resize(maximum);
    ssize_t got = ::recv(m_far.Get(), bytes.data(), maximum, MSG_DONTWAIT);
    // An empty result stands for a timeout, a closed peer and a failed read alike.
    bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return bytes;
}

std::vector<uint8_t> MidiLoopback::ReceiveExactly(size_t count, int timeoutMs)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> bytes;
    while (bytes.size() < count) {
        // Asks only for what is still missing, so nothing is read beyond count. With count 10 and
        // 4 bytes received, the next call asks for 6.
        std::vector<uint8_t> more = Receive(count - bytes.size(), RemainingMs(deadline));
        if (more.empty()) break;
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

std::vector<uint8_t> MidiLoopback::ReceiveSysEx(int timeoutMs)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<uint8_t> bytes;
    for (;;) {
        std::vector<uint8_t> more = Receive(65536, RemainingMs(deadline));
        if (more.empty()) return bytes;
        // One read may hold the end of this message and the start of the next. From F0 01 F7 90 40
        // the caller gets F0 01 F7, and 90 40 goes to m_pending.
        auto end = std::find(more.begin(), more.end(), uint8_t{0xF7});
        if (end != more.end()) {
            bytes.insert(bytes.end(), more.begin(), end + 1);
            // Inserted at the front because Receive may have taken only the first 65536 bytes of
            // m_pending; what is still there came later than this rest.
            m_pending.insert(m_pending.begin(), end + 1, more.end());
            return bytes;
        }
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
}

void MidiLoopback::Disconnect()
{
    m_far.Reset();
}

std::vector<MidiDeviceInfo> ListLoopbackDevices()
{
    std::vector<MidiDeviceInfo> devices;
    LoopbackTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (const LoopbackRecord& record : table.records) {
        MidiDeviceInfo device;
        device.backend = MidiBackend::Loopback;
        device.name = record.name;
        device.address = record.address;
        devices.push_back(std::move(device));
    }
    return devices;
}

std::unique_ptr<MidiEndpoint> OpenLoopbackEndpoint(const MidiDeviceInfo& device,
                                                   MidiDirection direction, std::string* error)
{
    std::shared_ptr<StreamConnection> near;
    {
        LoopbackTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = std::find_if(table.records.begin(), table.records.end(),
                                  [&](const LoopbackRecord& record) { return record.address == device.address; });
        // The shared_ptr is copied under the lock and used after it is released. The copy keeps
        // the connection alive if the loopback is destroyed meanwhile, and the table is not held
        // locked while the endpoint opens.
        if (found != table.records.end()) near = found->near;
    }
    if (!near) {
        if (error != nullptr) *error = "no loopback port named \"" + device.address + "\"";
        return nullptr;
    }
    return near->OpenEndpoint(device, direction, error);
}

}  // namespace native::midi
