/*
 * Tests MIDI over Unix sockets and in-process loopbacks, from listing a device to opening its
 * endpoints and passing bytes. Socket devices come from an environment variable, so a test sets it
 * before it lists devices and the setting lasts as long as its guard object. The test itself plays
 * the other program: it listens on a socket, accepts the connection that opening an endpoint
 * makes, and reads, writes or closes its end. Waits for data or connections have time limits, so a
 * failure shows up as an empty result and not as a hang.
 */
#include "native/midi/MidiDevices.h"
#include "native/midi/MidiLoopback.h"
#include "native/midi/SocketMidiBackend.h"
#include "native/core/UniqueFd.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

using namespace native::midi;
using native::UniqueFd;

namespace {

using Bytes = std::vector<uint8_t>;

// Sets ZT5_MIDI_SOCKETS for the life of the object.
class SocketsVariable {
public:
    // The environment belongs to the whole process, so two of these must not overlap: the first to
    // go would remove the variable for both.
    explicit SocketsVariable(const std::string& value) { ::setenv(kMidiSocketsVariable, value.c_str(), 1); }
    ~SocketsVariable() { ::unsetenv(kMidiSocketsVariable); }
};

// A listening Unix socket in a fresh folder.
class Listener {
public:
    explicit Listener(const std::string& name) : path(folder.File(name))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The extra byte copies the terminating zero along with the path.
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        fd.Reset(::socket(AF_UNIX, SOCK_STREAM, 0));
        // listen runs only if bind succeeded, and bound stays false if either fails.
        bound = ::bind(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd.Get(), 4) == 0;
    }
    // The next connection, or an invalid descriptor after timeoutMs.
    UniqueFd Accept(int timeoutMs = 2000)
    {
        pollfd descriptor{fd.Get(), POLLIN, 0};
        if (::poll(&descriptor, 1, timeoutMs) != 1) return UniqueFd();
        return UniqueFd(::accept(fd.Get(), nullptr, nullptr));
    }

    // path is built from folder, so folder has to come first. Members are destroyed in reverse
    // order, so the socket is closed before the folder object goes.
    TempDir folder;
    std::string path;
    UniqueFd fd;
    bool bound = false;
};

// Waits until the endpoint has something, then reads once. A timeout, the end of input and a
// failure all give an empty result, so callers compare the bytes they expect.
Bytes ReadSome(MidiEndpoint& endpoint, int timeoutMs = 2000)
{
    std::vector<pollfd> descriptors(static_cast<size_t>(endpoint.PollDescriptorCount()));
    int count = endpoint.FillPollDescriptors(descriptors.data(), static_cast<int>(descriptors.size()));
    if (::poll(descriptors.data(), static_cast<nfds_t>(count), timeoutMs) <= 0) return {};
    Bytes buffer(4096);
    IoResult result = endpoint.Read(buffer.data(), buffer.size());
    buffer.resize(result.status == IoStatus::Ok ? result.count : 0);
    return buffer;
}

TEST(SocketMidiBackend, PathListsAndPortNames)
{
    // Empty parts between colons are dropped, but a trailing slash stays in the path. Only the
    // port name loses it, so "/tmp/sim/zt5/" is named "zt5", while "/" keeps its one character as
    // there is nothing else to show.
    EXPECT_EQ(SplitSocketPaths("/a/b:/c::/d/e/"), (std::vector<std::string>{"/a/b", "/c", "/d/e/"}));
    EXPECT_TRUE(SplitSocketPaths("").empty());
    EXPECT_TRUE(SplitSocketPaths(":::").empty());
    const std::pair<const char*, const char*> names[] = {
        {"/tmp/sim/zt5", "zt5"}, {"zt5", "zt5"}, {"/tmp/sim/zt5/", "zt5"}, {"./unit one", "unit one"}, {"/", "/"}};
    for (auto [path, name] : names) EXPECT_EQ(SocketPortName(path), name) << path;
}

TEST(SocketMidiBackend, EachPathIsOneInputAndOneOutput)
{
    // This has to come before the guard object below sets the variable.
    EXPECT_TRUE(ListSocketDevices().empty()) << "without the variable there are none";
    SocketsVariable variable("/tmp/x/unit:/tmp/y/unit:/tmp/z/other");
    std::vector<MidiDeviceInfo> devices = ListSocketDevices();
    ASSERT_EQ(devices.size(), 3u);
    // Two of the paths end in "unit". Both are listed under that name, and only the address tells
    // them apart.
    EXPECT_EQ(devices[0].name, "unit");
    EXPECT_EQ(devices[1].address, "/tmp/y/unit");
    EXPECT_EQ(devices[2].backend, MidiBackend::Socket);

    MidiLoopback loopback("loop");
    for (MidiDirection direction : {MidiDirection::Input, MidiDirection::Output}) {
        std::vector<MidiDeviceInfo> all = ListMidiDevices(direction);
        // Three sockets and one loopback are certain; rawmidi ports may stand in front of them.
        // Counting from the end makes the positions independent of the hardware: the first socket
        // is fourth from last.
        ASSERT_GE(all.size(), 4u);
        // rawmidi ports (none here) come first, then sockets, then loopbacks
        EXPECT_EQ(all[all.size() - 4].address, "/tmp/x/unit");
        EXPECT_EQ(all.back().name, "loop");
        EXPECT_EQ(all.back().backend, MidiBackend::Loopback);
    }
}

TEST(SocketMidiBackend, InputAndOutputShareOneConnection)
{
    Listener listener("unit");
    ASSERT_TRUE(listener.bound);
    SocketsVariable variable(listener.path);
    MidiDeviceInfo device = ListSocketDevices().at(0);

    std::string error;
    std::unique_ptr<MidiEndpoint> input = OpenSocketEndpoint(device, MidiDirection::Input, &error);
    ASSERT_TRUE(input) << error;
    std::unique_ptr<MidiEndpoint> output = OpenSocketEndpoint(device, MidiDirection::Output, &error);
    ASSERT_TRUE(output) << error;
    // Connecting to a Unix stream socket succeeds once the connection is queued, so both endpoints
    // can be opened before this single thread accepts anything.
    UniqueFd peer = listener.Accept();
    ASSERT_TRUE(peer.IsValid());
    // No second connection is expected, so the wait is short: it is spent in full whenever the
    // test passes.
    EXPECT_FALSE(listener.Accept(100).IsValid()) << "one connection for both directions";

    const Bytes request{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    IoResult written = output->Write(request.data(), request.size());
    ASSERT_EQ(written.status, IoStatus::Ok);
    EXPECT_EQ(written.count, request.size());
    Bytes got(16);
    ASSERT_EQ(::recv(peer.Get(), got.data(), got.size(), 0), 6);
    got.resize(6);
    EXPECT_EQ(got, request);

    const Bytes reply{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7};
    ASSERT_EQ(::send(peer.Get(), reply.data(), reply.size(), 0), 8);
    EXPECT_EQ(ReadSome(*input), reply);

    EXPECT_FALSE(OpenSocketEndpoint(device, MidiDirection::Input, &error)) << "a second reader";
    EXPECT_NE(error.find("already open"), std::string::npos);

    input.reset();
    output.reset();
    Bytes rest(4);
    // recv returns 0 when the other side has closed in good order. It would not do so while either
    // endpoint still held the shared connection.
    EXPECT_EQ(::recv(peer.Get(), rest.data(), rest.size(), 0), 0) << "closing both ends the connection";
    // The endpoint is a temporary and is closed again at once, but its connection remains queued
    // at the listener, so the Accept below still finds it.
    ASSERT_TRUE(OpenSocketEndpoint(device, MidiDirection::Output, &error)) << error;
    EXPECT_TRUE(listener.Accept().IsValid()) << "a new connection after both were closed";
}

TEST(SocketMidiBackend, PeerGoneIsTheEndOfInputAndAFailedWrite)
{
    Listener listener("unit");
    SocketsVariable variable(listener.path);
    MidiDeviceInfo device = ListSocketDevices().at(0);
    std::unique_ptr<MidiEndpoint> input = OpenSocketEndpoint(device, MidiDirection::Input, nullptr);
    std::unique_ptr<MidiEndpoint> output = OpenSocketEndpoint(device, MidiDirection::Output, nullptr);
    ASSERT_TRUE(input && output);
    // Accepts the connection and closes it straight away, which plays a peer that has gone.
    listener.Accept().Reset();

    uint8_t buffer[16];
    pollfd descriptor{};
    input->FillPollDescriptors(&descriptor, 1);
    // A closed peer makes the descriptor ready too, so poll returns 1 although no byte was sent.
    ASSERT_EQ(::poll(&descriptor, 1, 2000), 1);
    EXPECT_EQ(input->Read(buffer, sizeof buffer).status, IoStatus::Ended);
    const uint8_t clock = 0xF8;
    IoResult result = output->Write(&clock, 1);
    // Either status will do. An ordinary write to a closed stream socket also raises SIGPIPE,
    // which by default ends the process, so reaching this line shows that the signal did not do
    // so.
    EXPECT_TRUE(result.status == IoStatus::Ended || result.status == IoStatus::Failed);
}

TEST(SocketMidiBackend, UnreachablePathsFailWithAReason)
{
    TempDir folder;
    const std::string missing = folder.File("nobody-listens");
    // 205 characters, more than the 108 bytes that Linux gives a Unix socket address. The path
    // before it is short enough but has no socket behind it, so the two fail for different
    // reasons.
    const std::string tooLong = "/tmp/" + std::string(200, 'x');
    SocketsVariable variable(missing + ":" + tooLong);
    std::vector<MidiDeviceInfo> devices = ListSocketDevices();
    ASSERT_EQ(devices.size(), 2u);
    std::string error;
    EXPECT_FALSE(OpenMidiEndpoint(devices[0], MidiDirection::Input, &error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(OpenMidiEndpoint(devices[1], MidiDirection::Output, &error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

// A listener whose backlog is full and which never accepts: opening the port gives up with a
// reason while the listener is still there, instead of waiting for it to go.
TEST(SocketMidiBackend, AListenerThatNeverAcceptsIsGivenUpWithAReason)
{
    TempDir folder;
    const std::string path = folder.File("never-accepts");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM, 0));
    ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Linux still queues a connection with a backlog of 0, so the loop below connects until one is
    // refused.
    ASSERT_EQ(::listen(listener.Get(), 0), 0);
    // Connections nobody accepts fill the backlog.
    std::vector<UniqueFd> waiting;
    for (;;) {
        // Non-blocking, so that connect reports EAGAIN on a full backlog; a blocking socket would
        // wait there for an accept that never comes.
        UniqueFd filler(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
        if (::connect(filler.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) break;
        waiting.push_back(std::move(filler));
        ASSERT_LT(waiting.size(), 64u) << "the backlog never filled";
    }
    // Checked right after the loop, before other calls can overwrite the errno left by connect.
    // Another value would mean that connect failed for a reason other than the full backlog.
    ASSERT_EQ(errno, EAGAIN);

    SocketsVariable variable(path);
    std::vector<MidiDeviceInfo> devices = ListSocketDevices();
    ASSERT_EQ(devices.size(), 1u);
    std::string error;
    EXPECT_FALSE(OpenMidiEndpoint(devices[0], MidiDirection::Input, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("did not accept"), std::string::npos) << error;

    // Once the listener takes connections again the port opens.
    for (size_t i = 0; i < waiting.size(); ++i) UniqueFd(::accept(listener.Get(), nullptr, nullptr));
    waiting.clear();
    // Accepts from a second thread while this one opens the port. The poll gives up after 5000 ms,
    // so join returns even if no connection arrives.
    std::thread acceptor([&] {
        pollfd descriptor{listener.Get(), POLLIN, 0};
        if (::poll(&descriptor, 1, 5000) == 1) UniqueFd(::accept(listener.Get(), nullptr, nullptr));
    });
    auto input = OpenMidiEndpoint(devices[0], MidiDirection::Input, &error);
    acceptor.join();
    EXPECT_TRUE(input) << error;
}

TEST(MidiLoopback, ListedWhileItLivesAndCarriesBytesBothWays)
{
    // Other input ports may exist on the machine, so the counts below are taken relative to this
    // list.
    std::vector<MidiDeviceInfo> before = ListMidiDevices(MidiDirection::Input);
    MidiDeviceInfo device;
    {
        MidiLoopback first("same");
        MidiLoopback second("same");
        std::vector<MidiDeviceInfo> during = ListMidiDevices(MidiDirection::Input);
        ASSERT_EQ(during.size(), before.size() + 2);
        EXPECT_NE(during[during.size() - 1].address, during[during.size() - 2].address);
        // The second from last is the loopback created first, which the exchange with first below
        // confirms.
        device = during[during.size() - 2];

        std::unique_ptr<MidiEndpoint> input = OpenMidiEndpoint(device, MidiDirection::Input);
        std::unique_ptr<MidiEndpoint> output = OpenMidiEndpoint(device, MidiDirection::Output);
        ASSERT_TRUE(input && output);
        ASSERT_TRUE(first.Send(Bytes{0xF8, 0xFE}));
        EXPECT_EQ(ReadSome(*input), (Bytes{0xF8, 0xFE}));
        const uint8_t note[3] = {0x90, 0x3C, 0x64};
        ASSERT_EQ(output->Write(note, 3).count, 3u);
        EXPECT_EQ(first.ReceiveExactly(3, 2000), (Bytes{0x90, 0x3C, 0x64}));
        // Nothing should arrive, so a short wait is enough.
        EXPECT_TRUE(second.Receive(16, 50).empty()) << "the other loopback of that name heard nothing";
    }
    EXPECT_EQ(ListMidiDevices(MidiDirection::Input).size(), before.size());
    std::string error;
    // The copied device description outlives the loopback, so opening it now must fail with a
    // reason and not reach something that is gone.
    EXPECT_FALSE(OpenMidiEndpoint(device, MidiDirection::Input, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
