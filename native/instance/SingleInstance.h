#pragma once

#include "native/core/UniqueFd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace native::instance {

// The folder that holds the start-up lock and the socket: "zt5plus-editor" under
// $XDG_RUNTIME_DIR, else "zt5plus-editor-<uid>" under /tmp. It is made with mode 0700 and used
// only when it is a real folder (no link) of this user that nobody else may enter; one of ours
// with a wider mode is narrowed. Empty, with the reason in error, when no such folder can be had.
std::string PrivateFolder(std::string* error = nullptr);
// The same check on a given path (tests use their own folders).
bool MakePrivateFolder(const std::string& path, std::string* error = nullptr);

// One editor per user: the first start listens on a Unix stream socket in the private folder,
// later starts connect to it, hand over one path and end. Start-up is serialised by a lock file,
// so two starts at the same moment give one primary; a socket left by an editor that crashed is
// replaced. Both sides check with SO_PEERCRED that the other end is a process of this user.
class SingleInstance {
public:
    enum class Role {
        kPrimary,      // this process is the editor; Listen receives the hand-overs
        kSecondary,    // an editor of this user runs; Send hands the path over
        kUnavailable,  // no socket could be had: run as an editor without the hand-over
    };
    // Receives each path handed over (empty: only raise the window), on the main loop.
    using Handler = std::function<void(const std::string& path)>;

    // The socket is "<folder>/socket", the lock "<folder>/lock".
    explicit SingleInstance(std::string folder);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // A primary stops listening and removes its socket.
    ~SingleInstance();

    Role Start(std::string* error = nullptr);
    Role GetRole() const { return m_role; }

    // Secondary: sends the one message and closes the connection. False when it could not be
    // written whole, or when the path is longer than kMaxPathBytes (nothing is sent then).
    bool Send(std::string_view path);

    // Primary: watches the socket on GLib's default main context from now on. Connections of
    // other users, messages that are too long or hold a NUL byte, and connections that stay
    // silent for the timeout are dropped without calling the handler.
    void Listen(Handler handler);
    void SetSilenceTimeout(uint32_t milliseconds) { m_silenceTimeoutMs = milliseconds; }

    const std::string& GetSocketPath() const { return m_socketPath; }
    // Connections dropped so far (for tests and diagnostics).
    uint32_t GetRejectedCount() const { return m_rejected; }

    // How many connections may be read at once; further ones are refused until one ends.
    static constexpr size_t kMaxPendingConnections = 16;

private:
    struct Connection;

    Role BecomePrimary(std::string* error);
    void StopListening();
    struct Callbacks;
    friend struct Callbacks;

    void Accept();
    // False when the connection is finished (and has been removed).
    bool ReadFrom(Connection* connection);
    void Drop(Connection* connection, bool rejected);

    std::string m_folder;
    std::string m_socketPath;
    std::string m_lockPath;
    Role m_role = Role::kUnavailable;
    UniqueFd m_socket;
    unsigned m_listenWatch = 0;
    Handler m_handler;
    std::vector<std::unique_ptr<Connection>> m_connections;
    uint32_t m_silenceTimeoutMs = 5000;
    uint32_t m_rejected = 0;
};

}  // namespace native::instance
