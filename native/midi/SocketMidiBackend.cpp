#include "native/midi/SocketMidiBackend.h"

#include "native/midi/StreamConnection.h"
#include "native/midi/UniqueFd.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace native::midi {
namespace {

// Large enough that a whole dump fits while the reader is held up.
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

StreamConnectionRegistry& Connections()
{
    static StreamConnectionRegistry registry;
    return registry;
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr) *error = std::move(text);
}

bool PeerIsTrusted(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid() || peer.uid == 0;
}

std::shared_ptr<StreamConnection> Connect(const std::string& path, std::string* error)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        SetError(error, "the socket path \"" + path + "\" is too long");
        return nullptr;
    }
    std::memcpy(address.sun_path, path.data(), path.size());

    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsValid()) {
        SetError(error, std::string("cannot create a socket: ") + std::strerror(errno));
        return nullptr;
    }
    EnlargeSocketBuffers(fd.Get(), kSocketBufferBytes);
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        SetError(error, "cannot connect to \"" + path + "\": " + std::strerror(errno));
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
        device.name = SocketPortName(path);
        device.address = std::move(path);
        devices.push_back(std::move(device));
    }
    return devices;
}

std::unique_ptr<MidiEndpoint> OpenSocketEndpoint(const MidiDeviceInfo& device,
                                                 MidiDirection direction, std::string* error)
{
    std::shared_ptr<StreamConnection> connection = Connections().FindOrCreate(
        device.address, [&](std::string* why) { return Connect(device.address, why); }, error);
    if (!connection) return nullptr;
    return connection->OpenEndpoint(device, direction, error);
}

}  // namespace native::midi
