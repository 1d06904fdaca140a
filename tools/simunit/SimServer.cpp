/*
 * Runs the socket side of the simulator in one thread: a poll loop waits on a signal descriptor,
 * the listener and the open connections. Bytes from a connection pass through its own reader,
 * whole messages go to the unit, and the replies are written back, optionally delayed, cut into
 * pieces and mixed with real-time bytes. Parsing state belongs to each connection, but the unit,
 * its memory and the random generator are shared by them all. Signals must be blocked before the
 * descriptor for them is made, and that happens before listening starts.
 */
#include "tools/simunit/SimServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace simunit {

// The reader's handlers capture this object's address, so a client must stay where it was built;
// the list holds it by pointer for that reason. It owns the descriptor and closes it on
// destruction.
struct Server::Client {
    explicit Client(int descriptor)
        : fd(descriptor), reader([this](const Bytes& message) { messages.push_back(message); },
                                 [this](const Bytes& message) { shorts.push_back(message); })
    {
    }
    ~Client() { ::close(fd); }

    int fd;
    SysExReader reader;
    std::vector<Bytes> messages;  // whole messages read and not yet answered
    std::vector<Bytes> shorts;
    bool stalled = false;  // after a stalled dump nothing more is sent
};

Server::Server(const Options& options, Unit& unit, const Memory& memory, const Log& log)
    : m_options(options), m_unit(unit), m_memory(memory), m_log(log), m_random(options.seed)
{
}

Server::~Server()
{
    m_clients.clear();
    // The listener is set only after a complete Listen, so a failed start does not remove a socket
    // at that path that belongs to someone else.
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(m_options.socketPath.c_str());
    }
    if (m_signals >= 0) ::close(m_signals);
}

bool Server::Listen(std::string& error)
{
    struct stat existing{};
    // lstat looks at the path itself, so a symbolic link is refused too, even one that leads to a
    // socket. An existing socket passes and is replaced by the rename below.
    if (::lstat(m_options.socketPath.c_str(), &existing) == 0 && !S_ISSOCK(existing.st_mode)) {
        error = "refusing to replace " + m_options.socketPath + ": not a socket";
        return false;
    }
    // Bound under a temporary name and renamed once listening, so that the path appears only
    // when connections are taken.
    std::string temporary = m_options.socketPath + ".listen";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The limit applies to the longer temporary name and its closing zero. With the 108 bytes
    // Linux gives sun_path, the suffix of 7 leaves at most 100 characters for the socket path.
    if (temporary.size() >= sizeof address.sun_path) {
        error = "socket path too long: " + m_options.socketPath;
        return false;
    }
    std::memcpy(address.sun_path, temporary.c_str(), temporary.size() + 1);
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    ::unlink(temporary.c_str());
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0 || ::rename(temporary.c_str(), m_options.socketPath.c_str()) != 0) {
        // The text is built first because the clean-up calls below may change errno.
        error = "cannot listen on " + m_options.socketPath + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    return true;
}

int Server::Run()
{
    sigset_t handled;
    sigemptyset(&handled);
    sigaddset(&handled, SIGTERM);
    sigaddset(&handled, SIGINT);
    sigaddset(&handled, SIGUSR1);
    // Unblocked, these signals would take their default action and end the process before the
    // memory is saved; blocked, they wait to be read from the descriptor.
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    m_signals = ::signalfd(-1, &handled, SFD_CLOEXEC);

    std::string error;
    if (m_signals < 0 || !Listen(error)) {
        std::fprintf(stderr, "zt5-simunit: %s\n", error.empty() ? "cannot set up signals" : error.c_str());
        return 1;
    }
    m_log.Line("listening on " + m_options.socketPath);

    for (;;) {
        std::vector<pollfd> descriptors{{m_signals, POLLIN, 0}, {m_listener, POLLIN, 0}};
        // Slot 0 is the signals, slot 1 the listener, and clients follow from slot 2 in list
        // order; the walk below relies on this order.
        for (const auto& client : m_clients) descriptors.push_back({client->fd, POLLIN, 0});
        if (::poll(descriptors.data(), descriptors.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (descriptors[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(m_signals, &info, sizeof info) == sizeof info) {
                // All three signals save the memory; SIGUSR1 then lets the loop go on, the other
                // two end it.
                SaveMemory();
                if (info.ssi_signo != SIGUSR1) {
                    m_log.Line("stopping");
                    return 0;
                }
            }
        }
        // Only the clients that were polled; a new one joins after them.
        size_t i = 2;
        for (auto it = m_clients.begin(); it != m_clients.end() && i < descriptors.size(); ++i) {
            // Any event counts, not just POLLIN, so that a hang-up or error also reaches recv,
            // which tells whether the client is gone. The index advances on both branches, keeping
            // it in step with the list after an erase.
            if (descriptors[i].revents != 0 && !ReadFrom(**it)) {
                m_log.Line("connection closed");
                it = m_clients.erase(it);
            } else {
                ++it;
            }
        }
        if (descriptors[1].revents & POLLIN) Accept();
    }
}

void Server::Accept()
{
    int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    int size = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    m_clients.push_back(std::make_unique<Client>(fd));
    m_log.Line("connection accepted");
}

bool Server::ReadFrom(Client& client)
{
    uint8_t buffer[65536];
    // One read of at most 64 KiB per turn: poll reports what is left the next time, and the reader
    // keeps a message that is split between reads.
    ssize_t got = ::recv(client.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got == 0) return false;
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    client.reader.Read(buffer, static_cast<size_t>(got));
    for (const Bytes& message : client.shorts) m_log.Line("<- short message " + Hex(message));
    client.shorts.clear();
    std::vector<Bytes> messages;
    messages.swap(client.messages);
    for (const Bytes& message : messages) {
        std::vector<Reply> replies = m_unit.Receive(message);
        if (!replies.empty() && m_options.delayMs > 0) {
            // The delay comes once per answered message, before its first reply; a message without
            // replies costs no time.
            std::this_thread::sleep_for(std::chrono::milliseconds(m_options.delayMs));
        }
        for (const Reply& reply : replies) Send(client, reply);
    }
    return true;
}

// Puts a real-time byte, F8 or FE, before a data byte with a chance of one in realTimeEvery. At 1
// each byte gets one, so 8 bytes become 16. Nothing is added after the last byte.
Bytes Server::WithRealTime(const Bytes& bytes)
{
    if (m_options.realTimeEvery <= 0) return bytes;
    Bytes mixed;
    mixed.reserve(bytes.size() + bytes.size() / static_cast<size_t>(m_options.realTimeEvery) + 1);
    for (uint8_t byte : bytes) {
        if (m_random() % static_cast<unsigned>(m_options.realTimeEvery) == 0) mixed.push_back((m_random() & 1) ? 0xF8 : 0xFE);
        mixed.push_back(byte);
    }
    return mixed;
}

// send may take only part of the block, so the rest is offered again until all is gone; false
// means the connection failed.
bool Server::WriteAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

void Server::Send(Client& client, const Reply& reply)
{
    if (client.stalled) return;
    Bytes stream = WithRealTime(reply.bytes);
    size_t at = 0;
    while (at < stream.size()) {
        size_t piece = stream.size() - at;
        if (m_options.chunkMax > 0) {
            // Both ends are included: a minimum of 3 and a maximum of 5 give a span of 3 and
            // pieces of 3, 4 or 5 bytes, the last one cut to what remains.
            size_t span = static_cast<size_t>(m_options.chunkMax - m_options.chunkMin + 1);
            piece = std::min(piece, static_cast<size_t>(m_options.chunkMin) + m_random() % span);
        }
        if (!WriteAll(client.fd, stream.data() + at, piece)) return;
        at += piece;
        if (m_options.pauseUs > 0 && at < stream.size()) {
            std::this_thread::sleep_for(std::chrono::microseconds(m_options.pauseUs));
        }
    }
    // Set only after the whole reply is out. It holds for the life of the connection: later
    // messages are still read and handled by the unit, but their replies are dropped.
    client.stalled = reply.stallAfter;
}

void Server::SaveMemory() const
{
    if (m_options.memoryOut.empty()) return;
    if (m_memory.WriteTo(m_options.memoryOut)) m_log.Line("memory written to " + m_options.memoryOut);
    else std::fprintf(stderr, "zt5-simunit: cannot write %s\n", m_options.memoryOut.c_str());
}

}  // namespace simunit
