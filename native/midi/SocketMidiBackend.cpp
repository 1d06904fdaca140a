/*
 * Turns the paths in an environment variable into MIDI ports and opens them over Unix stream
 * sockets. Listing just splits text and touches no socket, so a listed port may still fail to
 * open. Opening asks a process-wide registry for the path's connection; if none is in use, it
 * connects, checks the peer's user and registers the new stream. The requested direction is then
 * claimed on that stream. Failures come back as null with a reason in the optional error string.
 */
#include "native/midi/SocketMidiBackend.h"

#include "native/midi/StreamConnection.h"
#include "native/core/UniqueFd.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace native::midi {
namespace {

// Large enough that a whole dump fits while the reader is held up.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
// How long opening a port waits for a listener that does not take the connection (its backlog
// is full), and how often it tries again meanwhile.
constexpr std::chrono::milliseconds kConnectLimit{1000};
constexpr std::chrono::milliseconds kConnectRetry{10};

// Built on first use and shared by the whole process; a registry per call would never find the
// stream that the other direction holds.
StreamConnectionRegistry& Connections()
{
    static StreamConnectionRegistry registry;
    return registry;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr) *error = std::move(text);
}

// The kernel supplies these credentials, for a listener those in force when it called listen, so
// nothing the peer sends affects them. A failed query counts as a refusal.
bool PeerIsTrusted(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid() || peer.uid == 0;
}

// Connects the non-blocking socket within kConnectLimit. A Unix listener whose backlog is full
// refuses at once with EAGAIN, so the connection is tried again until the limit; a connection
// in progress is waited for. False with errno set, ETIMEDOUT at the limit.
bool ConnectWithinLimit(int fd, const sockaddr_un& address)
{
    const auto deadline = std::chrono::steady_clock::now() + kConnectLimit;
    for (;;) {
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        // Saved at once, as later calls may overwrite errno.
        const int failure = errno;
        if (failure == EINTR) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (failure == EINPROGRESS) {
            pollfd descriptor{fd, POLLOUT, 0};
            int ready;
            do {
                ready = ::poll(&descriptor, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
            } while (ready < 0 && errno == EINTR);
            if (ready == 0) {
                errno = ETIMEDOUT;
                return false;
            }
            // POLLOUT also reports a failed attempt, so SO_ERROR decides. Its value goes into
            // errno because the caller builds its message from there.
            int result = 0;
            socklen_t size = sizeof result;
            if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &result, &size) != 0) return false;
            errno = result;
            return result == 0;
        }
        if (failure != EAGAIN) return false;
        if (left <= std::chrono::milliseconds::zero()) {
            errno = ETIMEDOUT;
            return false;
        }
        // Sleeping no longer than what is left keeps to the limit: with 4 ms to go the pause is 4
        // ms, not 10.
        std::this_thread::sleep_for(std::min(kConnectRetry, left));
    }
}

std::shared_ptr<StreamConnection> Connect(const std::string& path, std::string* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte of sun_path stays free, so the zero-filled address ends the path with a null: where
    // the field holds 108 bytes, the longest path is 107.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        SetError(error, "the socket path \"" + path + "\" is too long");
        return nullptr;
    }
    std::memcpy(address.sun_path, path.data(), path.size());

    // Non-blocking from the start: a listener that never accepts must not hold up the caller.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.IsValid()) {
        SetError(error, std::string("cannot create a socket: ") + std::strerror(errno));
        return nullptr;
    }
    EnlargeSocketBuffers(fd.Get(), kSocketBufferBytes);
    if (!ConnectWithinLimit(fd.Get(), address)) {
        if (errno == ETIMEDOUT) {
            SetError(error, "cannot connect to \"" + path + "\": the listener did not accept the connection within " +
                                std::to_string(kConnectLimit.count()) + " ms");
        } else {
            SetError(error, "cannot connect to \"" + path + "\": " + std::strerror(errno));
        }
        return nullptr;
    }
    if (!PeerIsTrusted(fd.Get())) {
        SetError(error, "the socket \"" + path + "\" belongs to another user");
        return nullptr;
    }
    if (!MakeNonBlocking(fd.Get())) {
        SetError(error, std::string("cannot configure the socket: ") + std::strerror(errno));
        return nullptr;
    }
    return std::make_shared<StreamConnection>(std::move(fd));
}

}  // namespace

// Cuts one entry off the front per pass: "/a::/b:" gives "/a", then an empty entry that is
// dropped, then "/b", and nothing is left after the last colon. A path therefore cannot contain a
// colon itself.
std::vector<std::string> SplitSocketPaths(std::string_view list)
{
    std::vector<std::string> paths;
    while (!list.empty()) {
        size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) paths.emplace_back(entry);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return paths;
}

// Trailing slashes go first, so "/tmp/sim/zt5/" still gives "zt5". The size checks keep a lone "/"
// as its own name instead of an empty one.
std::string SocketPortName(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && path.size() > 1) path.remove_prefix(slash + 1);
    return std::string(path);
}

std::vector<MidiDeviceInfo> ListSocketDevices()
{
    std::vector<MidiDeviceInfo> devices;
    const char* list = std::getenv(kMidiSocketsVariable);
    if (list == nullptr) return devices;
    for (std::string& path : SplitSocketPaths(list)) {
        MidiDeviceInfo device;
        device.backend = MidiBackend::Socket;
        // Must come before the next line, which moves the path away.
        device.name = SocketPortName(path);
        device.address = std::move(path);
        devices.push_back(std::move(device));
    }
    return devices;
}

std::unique_ptr<MidiEndpoint> OpenSocketEndpoint(const MidiDeviceInfo& device,
                                                 MidiDirection direction, std::string* error)
{
    // This local reference keeps a new connection alive until the endpoint holds its own; the
    // registry alone would not.
    std::shared_ptr<StreamConnection> connection = Connections().FindOrCreate(
        device.address, [&](std::string* why) { return Connect(device.address, why); }, error);
    if (!connection) return nullptr;
    return connection->OpenEndpoint(device, direction, error);
}

}  // namespace native::midi
