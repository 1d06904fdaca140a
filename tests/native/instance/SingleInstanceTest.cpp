/*
 * Exercises the hand-over between editor starts through real Unix sockets in a temporary folder.
 * The fixture starts a primary that records each path it receives; further SingleInstance objects
 * on the same folder become secondaries and send to it. The primary does its reading from GLib's
 * default main context, so a test has to turn that context with RunUntil before it looks for a
 * result. A refused message shows in the rejected count, which gives tests something definite to
 * wait for when no path may arrive.
 */
#include "native/instance/HandOverMessage.h"
#include "native/instance/SingleInstance.h"
#include "support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace native::instance {
namespace {

using Role = SingleInstance::Role;

// Serves as both user and group id. It must differ from 0, because the tests that use it run as
// root.
constexpr uid_t kOtherUser = 65534;

// Runs GLib's default main context until the condition holds or a generous limit passes.
bool RunUntil(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < limit) {
        // A blocking iteration could sleep past the limit when no event comes, so this polls and
        // pauses for a millisecond.
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return done();
}

// A raw client that writes whatever bytes a test chooses.
int ConnectRaw(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroed first, and the copy below leaves out the last byte, so sun_path stays terminated even
    // when strncpy cuts a long path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that would end
// the test program. A failed ASSERT leaves this helper, not the calling test.
void WriteAll(int fd, const std::string& bytes)
{
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
}

std::string Frame(const std::string& path)
{
    const std::vector<uint8_t> bytes = EncodeHandOver(path);
    return std::string(bytes.begin(), bytes.end());
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.Path().empty());
        m_folder = m_dir.File("run");
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(MakePrivateFolder(m_folder));
    }

    SingleInstance& StartPrimary()
    {
        m_primary = std::make_unique<SingleInstance>(m_folder);
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(m_primary->Start(), Role::kPrimary);
        m_primary->Listen([this](const std::string& path) { m_received.push_back(path); });
        return *m_primary;
    }

    // The test's folders become reachable by another user (the peer checks are then all that
    // keeps it out).
    void OpenToOthers()
    {
        ASSERT_EQ(::chmod(m_dir.Path().c_str(), 0755), 0);
        // chmod sets the exact mode whatever the umask. Others need write access here to create a
        // socket of their own, while passing through the outer folder takes no more than 0755.
        ASSERT_EQ(::chmod(m_folder.c_str(), 0777), 0);
    }

    // Declared before m_primary and so destroyed after it: the folder is still there when the
    // primary removes its socket.
    TempDir m_dir;
    std::string m_folder;
    std::unique_ptr<SingleInstance> m_primary;
    std::vector<std::string> m_received;
};

TEST_F(SingleInstanceTest, SecondStartHandsItsPathToTheFirst)
{
    StartPrimary();
    // An empty path is a message too and reaches the handler as an empty string.
    for (const std::string& path : {std::string("/home/user/a.t5a"), std::string(), std::string(kMaxPathBytes, 'p')}) {
        SingleInstance second(m_folder);
        ASSERT_EQ(second.Start(), Role::kSecondary);
        EXPECT_TRUE(second.Send(path));
        // Counted after Send, which succeeds before the primary has read anything; the message
        // waits in the socket until the context turns.
        const size_t before = m_received.size();
        ASSERT_TRUE(RunUntil([&] { return m_received.size() == before + 1; }));
        EXPECT_EQ(m_received.back(), path);
    }
    EXPECT_EQ(m_primary->GetRejectedCount(), 0u);
}

TEST_F(SingleInstanceTest, PathTooLongIsNotSentAtAll)
{
    StartPrimary();
    SingleInstance second(m_folder);
    ASSERT_EQ(second.Start(), Role::kSecondary);
    EXPECT_FALSE(second.Send(std::string(kMaxPathBytes + 1, 'p')));
    // Start has already connected, so the primary sees a connection that ends without a message
    // and counts it as rejected.
    ASSERT_TRUE(RunUntil([&] { return m_primary->GetRejectedCount() == 1; }));  // closed, nothing sent
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceTest, BadMessagesAreDroppedAndTheNextIsStillRead)
{
    StartPrimary();
    // The first header reads 0x1000 = 4096 and 4096 bytes do follow, so the message is whole and
    // fails on its length alone. The last keeps the header and the five bytes "/home".
    const std::vector<std::string> bad = {
        std::string("\x00\x00\x10\x00", 4) + std::string(4096, 'x'),  // longer than any path
        Frame(std::string("/a\0/b", 5)),                                 // NUL inside
        Frame("/home/user/a.t5a").substr(0, 9),                          // closed half way
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        int fd = ConnectRaw(m_primary->GetSocketPath());
        ASSERT_GE(fd, 0);
        WriteAll(fd, bad[i]);
        ::close(fd);
        // Waiting for i + 1 ties each rejection to its own message before the next is sent.
        ASSERT_TRUE(RunUntil([&] { return m_primary->GetRejectedCount() == i + 1; })) << i;
    }
    EXPECT_TRUE(m_received.empty());

    SingleInstance good(m_folder);
    ASSERT_EQ(good.Start(), Role::kSecondary);
    good.Send("/ok.t5a");
    ASSERT_TRUE(RunUntil([&] { return !m_received.empty(); }));
    EXPECT_EQ(m_received.front(), "/ok.t5a");
}

TEST_F(SingleInstanceTest, SilentConnectionIsDroppedAfterTheTimeout)
{
    StartPrimary().SetSilenceTimeout(20);
    int fd = ConnectRaw(m_primary->GetSocketPath());
    ASSERT_GE(fd, 0);
    // Two of the four header bytes leave the message unfinished.
    WriteAll(fd, std::string("\0\0", 2));
    // The descriptor stays open until the rejection is seen, so the timeout must be the cause and
    // not a closed connection.
    EXPECT_TRUE(RunUntil([&] { return m_primary->GetRejectedCount() == 1; }));
    ::close(fd);
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceTest, StaleSocketIsReplaced)
{
    // A socket whose editor ended without removing it: bound, then closed.
    const std::string path = m_folder + "/socket";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Closing a bound socket does not unlink its file, so the name stays behind with nobody
    // listening.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    StartPrimary();
    SingleInstance second(m_folder);
    // Becoming a secondary shows that the new primary really listens at the replaced name.
    ASSERT_EQ(second.Start(), Role::kSecondary);
    second.Send("/x.t5a");
    EXPECT_TRUE(RunUntil([&] { return m_received.size() == 1; }));
}

TEST_F(SingleInstanceTest, SomethingElseInTheWayIsLeftAlone)
{
    const std::string path = m_folder + "/socket";
    // A regular file sits where the socket belongs. Start must give up with a reason, and the
    // contents read back below prove that the file was neither removed nor overwritten.
    ASSERT_TRUE(g_file_set_contents(path.c_str(), "keep", -1, nullptr));
    SingleInstance first(m_folder);
    std::string error;
    EXPECT_EQ(first.Start(&error), Role::kUnavailable);
    EXPECT_FALSE(error.empty());
    gchar* contents = nullptr;
    ASSERT_TRUE(g_file_get_contents(path.c_str(), &contents, nullptr, nullptr));
    EXPECT_STREQ(contents, "keep");
    g_free(contents);
}

TEST_F(SingleInstanceTest, PrimaryRemovesItsSocketAndTheNextStartIsPrimary)
{
    StartPrimary();
    m_primary.reset();
    struct stat info{};
    // lstat looks at the name itself, so even a dangling link left there would count as present.
    EXPECT_NE(::lstat((m_folder + "/socket").c_str(), &info), 0);
    SingleInstance next(m_folder);
    EXPECT_EQ(next.Start(), Role::kPrimary);
}

TEST_F(SingleInstanceTest, TwoStartsAtOnceGiveOnePrimary)
{
    constexpr int kStarts = 6;
    // The pipe is a starting gate. A child's read returns at end of file, which comes once every
    // copy of the write end is closed; each child therefore closes its inherited copy first, and
    // the parent closes the last one after forking them all.
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kStarts; ++i) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(gate[1]);
            char byte;
            (void)!::read(gate[0], &byte, 1);  // every child starts when the gate opens
            SingleInstance instance(m_folder);
            const Role role = instance.Start();
            // If the primary left at once, a later child could find nobody listening and become
            // primary as well. Children leave through _exit, which skips the destructors and keeps
            // them from cleaning up the parent's fixture.
            if (role == Role::kPrimary) ::usleep(300 * 1000);  // stay while the others start
            ::_exit(role == Role::kPrimary ? 10 : role == Role::kSecondary ? 20 : 30);
        }
        children.push_back(child);
    }
    ::close(gate[0]);
    ::close(gate[1]);  // opens the gate for all at once
    int primaries = 0;
    int secondaries = 0;
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Each comparison adds 0 or 1. Exit status 30, for an unavailable instance, is counted in
        // neither sum and so makes the secondaries fall short.
        primaries += WEXITSTATUS(status) == 10;
        secondaries += WEXITSTATUS(status) == 20;
    }
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(secondaries, kStarts - 1);
}

TEST_F(SingleInstanceTest, PeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    // A folder that the other user may enter, so that only the peer check stands in the way.
    OpenToOthers();
    StartPrimary();
    // Connecting to a Unix socket needs write permission on its file; without this the child would
    // fail in connect and exit with 3.
    ASSERT_EQ(::chmod(m_primary->GetSocketPath().c_str(), 0777), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, since after setuid the process no longer has the right to
        // do it.
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
        int fd = ConnectRaw(m_primary->GetSocketPath());
        if (fd < 0) ::_exit(3);
        const std::string frame = Frame("/tmp/evil.t5a");
        (void)!::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        ::close(fd);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The child has ended by now; its connection and bytes wait in the kernel until the context
    // turns.
    EXPECT_TRUE(RunUntil([&] { return m_primary->GetRejectedCount() == 1; }));
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceTest, ListenerOfAnotherUserIsNotTrusted)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
    OpenToOthers();
    // One pipe brings the child's result to the parent; the other keeps the child, and with it the
    // foreign listener, alive until the parent has tried its own Start.
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(finish[1]);
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(2);
        SingleInstance other(m_folder + "/");
        const char result = other.Start() == Role::kPrimary ? 'p' : 'x';
        (void)!::write(ready[1], &result, 1);
        char byte;
        (void)!::read(finish[0], &byte, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    char result = 0;
    // If the child ends early, its write end closes and read returns 0, so started becomes false
    // and the parent does not hang.
    const bool started = ::read(ready[0], &result, 1) == 1 && result == 'p';
    // Starts as a value the test does not accept, so it takes a real Start to produce
    // kUnavailable.
    Role role = Role::kPrimary;
    std::string error;
    if (started) {
        SingleInstance mine(m_folder);
        role = mine.Start(&error);
    }
    ::close(finish[1]);  // lets the child end
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], finish[0]}) ::close(fd);
    // The checks wait until the child is released and reaped, because a failing ASSERT returns at
    // once and would skip that cleanup.
    ASSERT_TRUE(started);
    EXPECT_EQ(role, Role::kUnavailable);
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST(PrivateFolder, IsMadePrivateAndRefusedWhenNotOurs)
{
    TempDir dir;
    const std::string fresh = dir.File("fresh");
    ASSERT_TRUE(MakePrivateFolder(fresh));
    struct stat info{};
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string wide = dir.File("wide");
    ASSERT_EQ(::mkdir(wide.c_str(), 0755), 0);
    // The umask can narrow the mode given to mkdir; chmod makes it exactly 0755, so the change to
    // 0700 can be seen.
    ASSERT_EQ(::chmod(wide.c_str(), 0755), 0);
    ASSERT_TRUE(MakePrivateFolder(wide));
    ASSERT_EQ(::stat(wide.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string link = dir.File("link");
    // The target is a folder that was accepted above, so the refusal is due to the link itself.
    ASSERT_EQ(::symlink(fresh.c_str(), link.c_str()), 0);
    EXPECT_FALSE(MakePrivateFolder(link));

    const std::string file = dir.File("file");
    ASSERT_TRUE(g_file_set_contents(file.c_str(), "", 0, nullptr));
    EXPECT_FALSE(MakePrivateFolder(file));

    if (::geteuid() == 0) {
        const std::string foreign = dir.File("foreign");
        ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
        // The mode is already 0700, which leaves the owner as the one thing wrong.
        ASSERT_EQ(::chown(foreign.c_str(), kOtherUser, kOtherUser), 0);
        EXPECT_FALSE(MakePrivateFolder(foreign));
    }
}

TEST(PrivateFolder, LivesUnderTheRuntimeFolder)
{
    TempDir dir;
    const char* saved = g_getenv("XDG_RUNTIME_DIR");
    // Copied because g_setenv may invalidate the pointer; afterwards saved is used just to tell
    // unset from empty.
    const std::string keep = saved != nullptr ? saved : "";
    g_setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), TRUE);
    EXPECT_EQ(PrivateFolder(), dir.File("zt5plus-editor"));
    if (saved != nullptr) g_setenv("XDG_RUNTIME_DIR", keep.c_str(), TRUE);
    else g_unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace native::instance
