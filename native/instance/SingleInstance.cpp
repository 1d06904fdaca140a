/*
 * Decides whether this process is its user's first editor and carries one path from a later start
 * to that first one. Start takes the file lock and tries to connect: an answering socket makes
 * this process the secondary, which calls Send; a refused or absent one leads to BecomePrimary,
 * after which Listen registers the socket with GLib. The main loop then drives the rest through
 * Callbacks: Accept creates a Connection, ReadFrom feeds its reader and Drop ends it. The
 * connection list has no lock of its own, so these calls belong on the main loop's thread.
 */
#include "native/instance/SingleInstance.h"

#include "native/instance/HandOverMessage.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace native::instance {
namespace {


constexpr const char* kFolderName = "zt5plus-editor";
constexpr int kSendTimeoutSeconds = 2;

void SetError(std::string* error, std::string text)
{
    if (error != nullptr) *error = std::move(text);
}

// Reads errno, so call it straight after the failing call, before anything else can overwrite it.
std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool PeerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::geteuid();
}

// Refuses a path that leaves no room for the closing NUL: with Linux's 108-byte sun_path, 107
// bytes fit and 108 do not. The zeroed structure supplies that NUL, as only the path's own bytes
// are copied.
bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

// Holds the start-up lock for one scope.
class StartLock {
public:
    // Waits without a time limit until another holder lets go; a signal only restarts the wait.
    // The lock file stays in place afterwards: if it were removed, a later start would lock a new
    // inode and no longer exclude a holder of the old one.
    explicit StartLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        if (!m_fd.IsValid()) return;
        int result;
        do {
            result = ::flock(m_fd.Get(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        m_locked = result == 0;
    }
    ~StartLock()
    {
        if (m_locked) ::flock(m_fd.Get(), LOCK_UN);
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    bool IsLocked() const { return m_locked; }

private:
    UniqueFd m_fd;
    bool m_locked = false;
};

}  // namespace

bool MakePrivateFolder(const std::string& path, std::string* error)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        SetError(error, SystemError("cannot create " + path));
        return false;
    }
    // The checks and the mode change go through one descriptor, so they concern the same folder
    // even if the name is replaced meanwhile.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info{};
    if (!fd.IsValid() || ::fstat(fd.Get(), &info) != 0) {
        SetError(error, SystemError("cannot open the folder " + path));
        return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        SetError(error, path + " is not a folder of this user");
        return false;
    }
    // 077 picks the group and other bits: 0755 leaves 055 and is narrowed to 0700, while 0700
    // leaves 0 and is kept.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd.Get(), 0700) != 0) {
        SetError(error, SystemError("cannot make " + path + " private"));
        return false;
    }
    return true;
}

std::string PrivateFolder(std::string* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path;
    if (runtime != nullptr && runtime[0] == '/') {
        path = std::string(runtime) + "/" + kFolderName;
    } else {
        path = std::string("/tmp/") + kFolderName + "-" + std::to_string(::geteuid());
    }
    return MakePrivateFolder(path, error) ? path : std::string();
}

// One accepted peer whose message is still being collected. GLib's callbacks hold its raw address,
// so both sources must be gone before it is destroyed; an id of 0 means there is no source to
// remove.
struct SingleInstance::Connection {
    SingleInstance* owner = nullptr;
    UniqueFd fd;
    HandOverReader reader;
    unsigned watch = 0;
    unsigned timer = 0;
};

// The main loop's calls, with the types GLib gives them.
struct SingleInstance::Callbacks {
    static gboolean ListenReady(gint, GIOCondition, gpointer self)
    {
        static_cast<SingleInstance*>(self)->Accept();
        return G_SOURCE_CONTINUE;
    }
    static gboolean ConnectionReady(gint, GIOCondition, gpointer data)
    {
        auto* connection = static_cast<Connection*>(data);
        return connection->owner->ReadFrom(connection) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    static gboolean ConnectionSilent(gpointer data)
    {
        auto* connection = static_cast<Connection*>(data);
        // Returning G_SOURCE_REMOVE ends this source, so its id is cleared first to keep Drop from
        // removing it a second time.
        connection->timer = 0;
        connection->owner->Drop(connection, true);
        return G_SOURCE_REMOVE;
    }
};

SingleInstance::SingleInstance(std::string folder)
    : m_folder(std::move(folder)), m_socketPath(m_folder + "/socket"), m_lockPath(m_folder + "/lock")
{
}

SingleInstance::~SingleInstance()
{
    StopListening();
    if (m_role == Role::kPrimary) {
        // Under the lock, so that a start at this moment finds either our socket or none.
        StartLock lock(m_lockPath);
        m_socket.Reset();
        ::unlink(m_socketPath.c_str());
    }
}

SingleInstance::Role SingleInstance::Start(std::string* error)
{
    m_role = Role::kUnavailable;
    sockaddr_un address{};
    if (!FillAddress(m_socketPath, address)) {
        SetError(error, "the socket path " + m_socketPath + " is too long");
        return m_role;
    }
    // Held until this function returns, BecomePrimary included, so the next start tries to connect
    // only after bind and listen are done.
    StartLock lock(m_lockPath);
    if (!lock.IsLocked()) {
        SetError(error, SystemError("cannot lock " + m_lockPath));
        return m_role;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsValid()) {
        SetError(error, SystemError("cannot create a socket"));
        return m_role;
    }
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        if (!PeerIsThisUser(fd.Get())) {
            SetError(error, "the socket " + m_socketPath + " belongs to another user");
            return m_role;
        }
        m_socket = std::move(fd);
        m_role = Role::kSecondary;
        return m_role;
    }
    // ENOENT means no socket file, ECONNREFUSED one that nobody listens on; just these two allow
    // taking over. After another error an editor may still be running, so its socket is left
    // alone.
    if (errno != ECONNREFUSED && errno != ENOENT) {
        SetError(error, SystemError("cannot connect to " + m_socketPath));
        return m_role;
    }
    return BecomePrimary(error);
}

SingleInstance::Role SingleInstance::BecomePrimary(std::string* error)
{
    struct stat info{};
    // bind fails on an existing name, so a leftover has to go first. lstat looks at a link itself,
    // which therefore fails the socket test and is not removed.
    if (::lstat(m_socketPath.c_str(), &info) == 0) {
        // Nobody listens there: the socket of an editor that ended without removing it.
        if (!S_ISSOCK(info.st_mode) || ::unlink(m_socketPath.c_str()) != 0) {
            SetError(error, m_socketPath + " is in the way and cannot be replaced");
            return m_role;
        }
    }
    sockaddr_un address{};
    FillAddress(m_socketPath, address);
    // Non-blocking, because Accept loops until accept4 has nothing left and would otherwise hang
    // the main loop.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd.IsValid() || ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.Get(), 8) != 0) {
        SetError(error, SystemError("cannot listen on " + m_socketPath));
        return m_role;
    }
    m_socket = std::move(fd);
    m_role = Role::kPrimary;
    return m_role;
}

bool SingleInstance::Send(std::string_view path)
{
    if (m_role != Role::kSecondary || !m_socket.IsValid()) return false;
    if (path.size() > kMaxPathBytes) {
        m_socket.Reset();
        return false;
    }
    // The limit applies to each send call. When it expires, send fails with EAGAIN, the loop below
    // ends and the result is false.
    timeval timeout{kSendTimeoutSeconds, 0};
    ::setsockopt(m_socket.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const std::vector<uint8_t> bytes = EncodeHandOver(path);
    size_t written = 0;
    while (written < bytes.size()) {
        // One call may take only part of the bytes, so the rest is offered again from written on.
        // MSG_NOSIGNAL turns a vanished primary into an error instead of a SIGPIPE that would end
        // the process.
        const ssize_t n = ::send(m_socket.Get(), bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    m_socket.Reset();
    return written == bytes.size();
}

void SingleInstance::Listen(Handler handler)
{
    if (m_role != Role::kPrimary || !m_socket.IsValid()) return;
    m_handler = std::move(handler);
    if (m_listenWatch == 0) {
        m_listenWatch = g_unix_fd_add(m_socket.Get(), G_IO_IN, &Callbacks::ListenReady, this);
    }
}

void SingleInstance::StopListening()
{
    if (m_listenWatch != 0) g_source_remove(m_listenWatch);
    m_listenWatch = 0;
    for (auto& connection : m_connections) {
        if (connection->watch != 0) g_source_remove(connection->watch);
        if (connection->timer != 0) g_source_remove(connection->timer);
    }
    m_connections.clear();
}


void SingleInstance::Accept()
{
    for (;;) {
        UniqueFd fd(::accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.IsValid()) return;  // nothing more waiting (or a transient failure)
        // With 16 connections pending, a 17th is still accepted and then let go, as leaving it in
        // the backlog would keep the watch firing.
        if (!PeerIsThisUser(fd.Get()) || m_connections.size() >= kMaxPendingConnections) {
            ++m_rejected;
            continue;
        }
        auto connection = std::make_unique<Connection>();
        connection->owner = this;
        connection->fd = std::move(fd);
        Connection* raw = connection.get();
        raw->watch = g_unix_fd_add(raw->fd.Get(), static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR),
                                   &Callbacks::ConnectionReady, raw);
        // Set once and not restarted by arriving bytes, so by default a peer has 5000 ms for its
        // whole message.
        raw->timer = g_timeout_add(m_silenceTimeoutMs, &Callbacks::ConnectionSilent, raw);
        m_connections.push_back(std::move(connection));
    }
}

bool SingleInstance::ReadFrom(Connection* connection)
{
    uint8_t buffer[1024];
    for (;;) {
        const ssize_t n = ::recv(connection->fd.Get(), buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) {
            // The peer closed (or failed) before a whole message arrived.
            connection->watch = 0;
            Drop(connection, true);
            return false;
        }
        const HandOverReader::State state = connection->reader.Feed(buffer, static_cast<size_t>(n));
        if (state == HandOverReader::State::kIncomplete) continue;
        // The false returned below makes GLib remove the watch, so Drop must find 0 here.
        connection->watch = 0;
        if (state == HandOverReader::State::kInvalid) {
            Drop(connection, true);
            return false;
        }
        // Copied because Drop destroys the reader that owns it. Dropping comes before the handler,
        // so the timer cannot fire on this connection even if the handler runs the main loop
        // itself.
        const std::string path = connection->reader.GetPath();
        Drop(connection, false);
        if (m_handler) m_handler(path);
        return false;
    }
}

void SingleInstance::Drop(Connection* connection, bool rejected)
{
    if (connection->watch != 0) g_source_remove(connection->watch);
    if (connection->timer != 0) g_source_remove(connection->timer);
    if (rejected) ++m_rejected;
    auto found = std::find_if(m_connections.begin(), m_connections.end(),
                              [connection](const auto& held) { return held.get() == connection; });
    // Erasing destroys the Connection, so callers must not touch the pointer afterwards.
    if (found != m_connections.end()) m_connections.erase(found);
}

}  // namespace native::instance
