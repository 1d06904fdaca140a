#pragma once

#include "native/midi/MidiEndpoint.h"
#include "native/core/UniqueFd.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace native::midi {

// One full-duplex byte stream (a connected Unix socket) that carries a port's input and output
// both. The input and the output of the same port share it; each may be taken once at a time,
// since two readers of one stream would steal each other's bytes.
class StreamConnection : public std::enable_shared_from_this<StreamConnection> {
public:
    explicit StreamConnection(UniqueFd fd) : m_fd(std::move(fd)) {}

    int Fd() const { return m_fd.Get(); }

    // The endpoint of one direction on this stream, or null with the reason when that
    // direction is already open.
    std::unique_ptr<MidiEndpoint> OpenEndpoint(const MidiDeviceInfo& info, MidiDirection direction,
                                               std::string* error);

private:
    friend class StreamEndpoint;
    void ReleaseDirection(MidiDirection direction);

    UniqueFd m_fd;
    std::mutex m_mutex;
    bool m_inputTaken = false;
    bool m_outputTaken = false;
};

// A registry of the connections in use, one per address, so that the input and output of one
// port share a stream while either is open.
class StreamConnectionRegistry {
public:
    using Factory = std::function<std::shared_ptr<StreamConnection>(std::string* error)>;

    // The connection in use for the address, or a new one from the factory (null with the
    // reason when it fails).
    std::shared_ptr<StreamConnection> FindOrCreate(const std::string& address, const Factory& make,
                                                   std::string* error);

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, std::weak_ptr<StreamConnection>>> m_connections;
};

// Sets the descriptor non-blocking and close-on-exec; false when it cannot.
bool MakeNonBlocking(int fd);
// Asks for socket buffers of the given size (best effort: the system may give less).
void EnlargeSocketBuffers(int fd, int bytes);

}  // namespace native::midi
