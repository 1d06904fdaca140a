/*
 * Lets one socket serve as two MIDI endpoints, one per direction. The registry finds or makes the
 * connection for an address, the connection marks a direction as taken and hands out an endpoint,
 * and the endpoint frees that direction when it is destroyed. Ownership runs from endpoint to
 * connection: the registry has just weak references, so a connection goes when its last holder
 * does.
 */
#include "native/midi/StreamConnection.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

namespace native::midi {

// One direction of a shared stream.
class StreamEndpoint : public MidiEndpoint {
public:
    StreamEndpoint(std::shared_ptr<StreamConnection> connection, const MidiDeviceInfo& info,
                   MidiDirection direction)
        : MidiEndpoint(info, direction), m_connection(std::move(connection))
    {
    }
    // The body runs before m_connection is released, so the connection still exists when its
    // direction is freed.
    ~StreamEndpoint() override { m_connection->ReleaseDirection(Direction()); }

    int PollDescriptorCount() const override { return 1; }

    int FillPollDescriptors(pollfd* descriptors, int space) const override
    {
        if (space < 1) return 0;
        descriptors[0].fd = m_connection->Fd();
        descriptors[0].events = Direction() == MidiDirection::Input ? POLLIN : POLLOUT;
        descriptors[0].revents = 0;
        return 1;
    }

    short ReadyEvents(const pollfd* descriptors, int count) const override
    {
        return count >= 1 ? descriptors[0].revents : 0;
    }

    // Zero from recv means that the peer closed the stream, but a zero-length buffer gives the
    // same result, so size must be above 0.
    IoResult Read(uint8_t* buffer, size_t size) override
    {
        for (;;) {
            ssize_t got = ::recv(m_connection->Fd(), buffer, size, MSG_DONTWAIT);
            if (got > 0) return {IoStatus::Ok, static_cast<size_t>(got)};
            if (got == 0) return {IoStatus::Ended, 0};
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, 0};
            if (errno == ECONNRESET) return {IoStatus::Ended, 0};
            return {IoStatus::Failed, 0};
        }
    }

    // May take just part of the bytes: if 300 of 1000 are accepted, the result is Ok with 300 and
    // the other 700 are still to be sent.
    IoResult Write(const uint8_t* bytes, size_t size) override
    {
        for (;;) {
            // MSG_NOSIGNAL: a peer that went away is a failed write, not a SIGPIPE.
            ssize_t sent = ::send(m_connection->Fd(), bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent >= 0) return {IoStatus::Ok, static_cast<size_t>(sent)};
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoStatus::WouldBlock, 0};
            if (errno == EPIPE || errno == ECONNRESET) return {IoStatus::Ended, 0};
            return {IoStatus::Failed, 0};
        }
    }

private:
    std::shared_ptr<StreamConnection> m_connection;
};

std::unique_ptr<MidiEndpoint> StreamConnection::OpenEndpoint(const MidiDeviceInfo& info,
                                                             MidiDirection direction,
                                                             std::string* error)
{
    {
        // Test and claim share one lock, so of two threads opening the same direction one gets it
        // and the other gets the error.
        std::lock_guard lock(m_mutex);
        bool& taken = direction == MidiDirection::Input ? m_inputTaken : m_outputTaken;
        if (taken) {
            if (error != nullptr) *error = "the port \"" + info.name + "\" is already open";
            return nullptr;
        }
        taken = true;
    }
    // Needs a shared_ptr that already owns this connection; without one, shared_from_this throws.
    return std::make_unique<StreamEndpoint>(shared_from_this(), info, direction);
}

void StreamConnection::ReleaseDirection(MidiDirection direction)
{
    std::lock_guard lock(m_mutex);
    (direction == MidiDirection::Input ? m_inputTaken : m_outputTaken) = false;
}

std::shared_ptr<StreamConnection> StreamConnectionRegistry::FindOrCreate(const std::string& address,
                                                                        const Factory& make,
                                                                        std::string* error)
{
    // Held while the factory runs, so two opens of one new address cannot both connect. The
    // factory must not call back into this registry, as the mutex is not recursive, and a slow one
    // holds up other lookups.
    std::lock_guard lock(m_mutex);
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        std::shared_ptr<StreamConnection> alive = it->second.lock();
        if (!alive) {
            // An expired entry is dropped in passing; erase returns the next position, so the
            // iterator is not advanced again.
            it = m_connections.erase(it);
            continue;
        }
        if (it->first == address) return alive;
        ++it;
    }
    std::shared_ptr<StreamConnection> created = make(error);
    if (created) m_connections.emplace_back(address, created);
    return created;
}

// Status flags and descriptor flags are separate sets, hence two pairs of read and write; or-ing
// in the new bit keeps the others. On false the descriptor may already be non-blocking.
bool MakeNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    int fdFlags = ::fcntl(fd, F_GETFD);
    return fdFlags >= 0 && ::fcntl(fd, F_SETFD, fdFlags | FD_CLOEXEC) >= 0;
}

void EnlargeSocketBuffers(int fd, int bytes)
{
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
}

}  // namespace native::midi
