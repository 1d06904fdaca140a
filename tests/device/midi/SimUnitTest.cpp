// The editor's port and protocol against the simulated unit in another process, over the socket
// backend.

#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/Q4470MidiProtocol.h"
#include "device/midi/SevenBitPacking.h"
#include "device/midi/VokMidi.h"
#include "framework/core/YmUtilities.h"

#include "MidiTestSupport.h"
#include "support/SimUnitProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

using miditest::Bytes;
using miditest::SimMemoryImage;
using miditest::SimUnitProcess;
using S = CQ4470SysEx;

// 4 bytes per frame, 2686976 bytes in all.
constexpr int32_t kLargestPcm = 671744 * 4;

// Hands complete messages to the protocol and adds up the bytes reported on the way, so a test can
// see that a dump has begun even if it never ends.
class Forwarder : public CVokMidiListener {
public:
    explicit Forwarder(CQ4470MidiProtocol& protocol) : m_protocol(protocol) {}
    void OnSysExData(CVokMidi*, int32_t length, const uint8_t* bytes) override
    {
        m_protocol.OnSysExReceived(length, bytes);
    }
    void OnReceiveProgress(CVokMidi*, int32_t length, const uint8_t*) override { progress += length; }
    // Added to in the port's callback and read by the test thread, hence atomic.
    std::atomic<int64_t> progress{0};

private:
    CQ4470MidiProtocol& m_protocol;
};

// One simulator and the editor's port pair connected to it.
class Session {
public:
    explicit Session(std::vector<std::string> options) : sim(std::move(options))
    {
        // Without a running simulator the port is not even created. connected stays false, and
        // ASSERT_SESSION reports the cause. The list set below puts a missing socket before the
        // real one, so the lookup has to get past it.
        if (!sim.IsReady()) return;
        ::setenv("ZT5_MIDI_SOCKETS", ("/nonexistent/other:" + sim.socketPath).c_str(), 1);
        port.Create("ZT5+ MIDI");
        port.SetListener(&forwarder);
        int32_t in = CVokMidi::FindMidiInDevice("zt5sim", -1);
        int32_t out = CVokMidi::FindMidiOutDevice("zt5sim", -1);
        // The output is not tried when the input fails to open; the port's last error is kept for
        // the failure message.
        connected = port.MidiInOpen(in) && port.MidiOutOpen(out);
        error = port.GetLastError();
    }
    // The body runs before the members are destroyed, so the ports close while the forwarder and
    // the protocol still exist.
    ~Session()
    {
        port.MidiOutClose();
        port.MidiInClose();
        ::unsetenv("ZT5_MIDI_SOCKETS");
    }

    // Returns the result of the reply, or -100 when the wait ran out. That value differs from the
    // classifier's -1 and -2. The reply itself stays in last for a closer look.
    int32_t Wait(std::initializer_list<int32_t> expected, uint32_t timeoutMs = 5000)
    {
        last = protocol.WaitForReply(expected, timeoutMs);
        return last.HasBytes() ? last.GetResult() : -100;
    }

    Bytes Unpacked(int32_t n)
    {
        Bytes data(static_cast<size_t>(n));
        // When the payload is too short the result is an empty vector, so a comparison with the
        // expected block fails.
        if (!protocol.UnpackPayload(data.data(), n)) data.clear();
        return data;
    }

    // Sends a sample data dump as the transfers do: 128-byte pieces, the channel in the first.
    void SendSampleData(const Bytes& pcm)
    {
        Bytes dump = S::SampleDataDump(0, pcm.data(), static_cast<int32_t>(pcm.size()));
        for (size_t at = 0; at < dump.size(); at += 128) {
            // The last piece takes what is left: a dump of 463 bytes goes out as three pieces of
            // 128 and one of 79.
            int32_t piece = static_cast<int32_t>(std::min<size_t>(128, dump.size() - at));
            // The channel belongs in byte 2 of the message. In a later piece that position holds
            // sample data, which must not be changed.
            protocol.SendSysEx(dump.data() + at, piece, at == 0);
        }
    }

    // Declared first because the constructor needs its socket path, and so destroyed last, after
    // the port.
    SimUnitProcess sim;
    CVokMidi port;
    // There is no host here, so results show in return values and replies alone.
    CQ4470MidiProtocol protocol{&port, nullptr};
    Forwarder forwarder{protocol};
    midi::ReceivedMidiBufferItem last;
    bool connected = false;
    std::string error;
};

// A macro, because a failed ASSERT returns from the function it stands in and so ends the test
// itself. The checks run from the earliest cause to the latest: program missing, not started, not
// connected.
#define ASSERT_SESSION(session)                                                                  \
    ASSERT_FALSE(SimUnitProcess::ProgramPath().empty()) << "zt5-simunit was not built";        \
    ASSERT_TRUE((session).sim.IsReady()) << "the simulator did not start";                      \
    ASSERT_TRUE((session).connected) << (session).error

Bytes RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

// Builds a sample header with its length in bytes 4 to 7, highest byte first, as (frames - 1) *
// 1024. 671744 frames give 0x28FFFC00. No frames give 0, and so does a single frame.
Bytes Header(int32_t frames)
{
    Bytes header{0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0xB0, 0x00, 0xFF, 0x04, 0x00, 0xFF, 0x7F};
    uint32_t length = frames > 0 ? static_cast<uint32_t>(frames - 1) * 1024u : 0u;
    for (int i = 0; i < 4; ++i) header[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return header;
}

TEST(SimUnit, ReceivesEverythingTheUnitHolds)
{
    Session session({"--seed", "7", "--frames", "671744,0,10,1000", "--chunks", "1-4096", "--realtime", "64"});
    ASSERT_SESSION(session);
    ASSERT_TRUE(session.protocol.DeviceInquiry(5000));

    session.protocol.SendGlobalDumpRequest();
    // The busy and recording replies, 9 and 10, are accepted as well, so such an answer ends the
    // wait at once and shows up as a wrong number instead of a timeout.
    ASSERT_EQ(session.Wait({4, 9, 10}), 4);
    Bytes global = session.Unpacked(256);
    std::vector<Bytes> programs;
    for (int32_t p = 0; p < 8; ++p) {
        session.protocol.SendProgramDumpRequest(p);
        ASSERT_EQ(session.Wait({5, 9, 10}), 5) << p;
        // Byte 7 of a program dump is the program number.
        EXPECT_EQ(session.last.GetBytes()[7], p);
        programs.push_back(session.Unpacked(702));
    }
    std::vector<Bytes> headers;
    std::vector<Bytes> pcm;
    for (int32_t bank = 0; bank < 4; ++bank) {
        session.protocol.SendSampleHeaderDumpRequest(bank);
        ASSERT_EQ(session.Wait({6, 9, 10}), 6) << bank;
        headers.push_back(session.Unpacked(16));
        uint32_t length = (uint32_t{headers.back()[4]} << 24) | (uint32_t{headers.back()[5]} << 16) |
                          (uint32_t{headers.back()[6]} << 8) | headers.back()[7];
        // Reverses the length in the header: 999 * 1024 gives 999 + 1 = 1000 frames, or 4000
        // bytes. A length of 0 is taken as an empty bank.
        int32_t expected = length > 0 ? static_cast<int32_t>((length >> 10) + 1) * 4 : 0;
        if (expected == 0) {
            // An empty bank gets no data request, but it still needs its entry so that the index
            // stays the bank number.
            pcm.emplace_back();
            continue;
        }
        // The request carries no bank number; the header request just before it decides which bank
        // is sent. The two must stay together in this order.
        session.protocol.SendSampleDataRequest();
        // The largest bank arrives as a single message of about 3 MB, so it is given far more time
        // than the short replies.
        ASSERT_EQ(session.Wait({8}, 30000), 8) << bank;
        // The classifier accepts a sample dump of almost any length, so the exact length is
        // checked here before anything is unpacked.
        ASSERT_EQ(S::CheckSampleDataDump(session.last.GetBytes(), session.last.GetSize(), expected),
                  S::SampleDumpCheck::Accepted)
            << bank;
        Bytes data(static_cast<size_t>(expected));
        SevenBitUnpack(data.data(), session.last.GetBytes() + S::kSampleDataOffset, expected);
        pcm.push_back(std::move(data));
    }
    EXPECT_EQ(pcm[0].size(), static_cast<size_t>(kLargestPcm));

    // The simulator has to end with exit code 0 before its memory image is read for the
    // comparison.
    ASSERT_EQ(session.sim.Stop(), 0);
    SimMemoryImage memory = session.sim.ReadMemory();
    ASSERT_TRUE(memory.valid);
    EXPECT_EQ(global, memory.global);
    EXPECT_EQ(programs, memory.programs);
    EXPECT_EQ(headers, memory.headers);
    for (size_t b = 0; b < 4; ++b) EXPECT_TRUE(pcm[b] == memory.pcm[b]) << "bank " << b;
}

TEST(SimUnit, TransmittedDumpsAreStoredByTheUnit)
{
    Session session({"--seed", "0", "--chunks", "1-64", "--realtime", "5"});
    ASSERT_SESSION(session);
    ASSERT_TRUE(session.protocol.DeviceInquiry(5000));

    Bytes global = RandomBytes(256, 1);
    session.protocol.SendGlobalDump(global.data());
    // Here 1 means stored and 2 refused. Waiting for both makes a refusal fail at once.
    ASSERT_EQ(session.Wait({1, 2, 9, 10}), 1);
    std::vector<Bytes> programs;
    for (int32_t p = 0; p < 8; ++p) {
        programs.push_back(RandomBytes(702, 10 + static_cast<unsigned>(p)));
        session.protocol.SendProgramDump(p, programs.back().data());
        ASSERT_EQ(session.Wait({1, 2, 9, 10}), 1) << p;
    }
    Bytes largest = RandomBytes(static_cast<size_t>(kLargestPcm), 99);
    Bytes header = Header(671744);
    session.protocol.SendSampleHeaderDump(1, header.data());
    // The unit answers a header dump with its own request for the data, result 7, and the data may
    // follow only after that.
    ASSERT_EQ(session.Wait({7, 9, 10}), 7);
    session.SendSampleData(largest);
    ASSERT_EQ(session.Wait({1, 2, 9, 10}, 30000), 1);

    // A header with length 0 is answered in the same way, but no data follows, and the bank must
    // read back empty.
    Bytes empty = Header(0);
    session.protocol.SendSampleHeaderDump(2, empty.data());
    ASSERT_EQ(session.Wait({7, 9, 10}), 7) << "the header alone for an empty bank";

    ASSERT_EQ(session.sim.Stop(), 0);
    SimMemoryImage memory = session.sim.ReadMemory();
    ASSERT_TRUE(memory.valid);
    EXPECT_EQ(memory.global, global);
    EXPECT_EQ(memory.programs, programs);
    EXPECT_EQ(memory.headers[1], header);
    EXPECT_TRUE(memory.pcm[1] == largest);
    EXPECT_EQ(memory.headers[2], empty);
    EXPECT_TRUE(memory.pcm[2].empty());
}

TEST(SimUnit, ChannelOfTheIdentityAddressesTheUnit)
{
    Session session({"--channel", "5"});
    ASSERT_SESSION(session);
    session.protocol.SendGlobalDumpRequest();  // channel 0: the unit does not answer
    // Nothing is expected to come, so the wait is kept short.
    EXPECT_EQ(session.Wait({4, 9, 10}, 300), -100);
    ASSERT_TRUE(session.protocol.DeviceInquiry(5000));
    EXPECT_EQ(session.protocol.GetDeviceChannel(), 5);
    session.protocol.SendGlobalDumpRequest();
    // The same request is answered now, because the inquiry has set the channel to 5.
    EXPECT_EQ(session.Wait({4, 9, 10}), 4);
}

// The unit's faults, one simulator each: what the editor's side sees.
TEST(SimUnit, InjectedFaultsAreSeenAsTheirResults)
{
    enum class Action { Inquiry, GlobalRequest, ProgramRequestTwice, HeaderDump, GlobalDump, HeaderRequest, DataRequest };
    struct Case {
        const char* fault;
        Action action;
        // One entry per wait, in order.
        std::vector<int32_t> results;  // -100: nothing expected arrived
    };
    // Replies of the wrong length match none of the expected results. The wait discards them and
    // runs out, so they look the same as silence: -100.
    const Case cases[] = {
        {"busy:inquiry", Action::Inquiry, {9}},
        {"recording:inquiry", Action::Inquiry, {10}},
        {"silence:inquiry", Action::Inquiry, {-100}},
        {"wrong-length:inquiry", Action::Inquiry, {-100}},
        {"wrong-length:global-request", Action::GlobalRequest, {-100}},
        {"unprompted:global-request", Action::GlobalRequest, {4}},
        {"recording:program-request@2", Action::ProgramRequestTwice, {5, 10}},
        {"busy:header-dump", Action::HeaderDump, {9}},
        {"refuse:global-dump", Action::GlobalDump, {2}},
        {"wrong-length:global-dump", Action::GlobalDump, {-100}},
    };
    for (const Case& c : cases) {
        // Each case gets a new simulator, so a fault counted by its occurrence, such as the second
        // program request, starts from zero.
        Session session({"--fault", c.fault, "--chunks", "1-16"});
        ASSERT_SESSION(session);
        std::vector<int32_t> results;
        Bytes block(256, 0x42);
        Bytes header = Header(10);
        switch (c.action) {
        case Action::Inquiry:
            // Sent as raw bytes because DeviceInquiry turns busy and recording into a plain false.
            // The last argument is false so that byte 2 keeps its 0x7F and no channel is put
            // there.
            session.protocol.SendSysEx(S::DeviceInquiry().data(), 6, false);
            results.push_back(session.Wait({0, 9, 10}, 500));
            break;
        case Action::GlobalRequest:
            session.protocol.SendGlobalDumpRequest();
            results.push_back(session.Wait({4, 9, 10}, 500));
            break;
        case Action::ProgramRequestTwice:
            // The fault is set for the second request, so the first must still bring its dump: 5,
            // then 10.
            for (int i = 0; i < 2; ++i) {
                session.protocol.SendProgramDumpRequest(i);
                results.push_back(session.Wait({5, 9, 10}, 2000));
            }
            break;
        case Action::HeaderDump:
            session.protocol.SendSampleHeaderDump(0, header.data());
            results.push_back(session.Wait({7, 9, 10}, 2000));
            break;
        case Action::GlobalDump:
            session.protocol.SendGlobalDump(block.data());
            results.push_back(session.Wait({1, 2, 9, 10}, 500));
            break;
        default:
            break;
        }
        EXPECT_EQ(results, c.results) << c.fault;
    }
}

TEST(SimUnit, BrokenSampleDumpsAreRefusedByTheirLength)
{
    struct Case {
        const char* fault;
        bool arrives;
        S::SampleDumpCheck check;
    };
    // The check of the stalled case is never compared, since no complete message arrives.
    const Case cases[] = {
        {"truncate:data-request", true, S::SampleDumpCheck::WrongSize},
        {"overlong:data-request", true, S::SampleDumpCheck::WrongSize},
        {"stall:data-request", false, S::SampleDumpCheck::NotADump},
    };
    for (const Case& c : cases) {
        Session session({"--frames", "7000", "--fault", c.fault, "--realtime", "10"});
        ASSERT_SESSION(session);
        session.protocol.SendSampleHeaderDumpRequest(0);
        ASSERT_EQ(session.Wait({6, 9, 10}), 6) << c.fault;
        session.protocol.SendSampleDataRequest();
        int32_t result = session.Wait({8}, c.arrives ? 5000 : 500);
        // A stalled dump leaves the wait empty, so the result is -100 and not 8.
        ASSERT_EQ(result == 8, c.arrives) << c.fault;
        if (c.arrives) {
            // 7000 frames make 28000 bytes, exactly 4000 groups, so a correct dump has 32000 + 10
            // = 32010 bytes.
            EXPECT_EQ(S::CheckSampleDataDump(session.last.GetBytes(), session.last.GetSize(), 28000), c.check) << c.fault;
        } else {
            EXPECT_GT(session.forwarder.progress.load(), 0) << "half the dump came";
            // The closing 0xF7 has not come, so the port still counts the message as under way.
            EXPECT_TRUE(session.port.IsReceiving());
        }
    }
}

TEST(SimUnit, HeaderBeyondTheCapacityIsVisibleInItsLength)
{
    Session session({"--fault", "over-capacity:header-request"});
    ASSERT_SESSION(session);
    session.protocol.SendSampleHeaderDumpRequest(3);
    ASSERT_EQ(session.Wait({6, 9, 10}), 6);
    Bytes header = session.Unpacked(16);
    uint32_t length = (uint32_t{header[4]} << 24) | (uint32_t{header[5]} << 16) | (uint32_t{header[6]} << 8) | header[7];
    // The unsigned shift gives the frame count directly, and it must exceed the 671744 frames of
    // the largest sample.
    EXPECT_GT((length >> 10) + 1, 671744u);
}

TEST(SimUnit, RefusesSampleDataOfTheWrongLength)
{
    Session session({});
    ASSERT_SESSION(session);
    Bytes header = Header(100);
    session.protocol.SendSampleHeaderDump(0, header.data());
    ASSERT_EQ(session.Wait({7, 9, 10}), 7);
    // The header announces 400 bytes and 396 are sent. The dump is well formed in itself, so the
    // unit can refuse it only by comparing it with the header.
    session.SendSampleData(Bytes(396, 0x10));  // 99 frames for a header of 100
    EXPECT_EQ(session.Wait({1, 2, 9, 10}), 2);
}

TEST(SimUnit, DelayedRepliesStillArriveWithinTheWait)
{
    Session session({"--delay", "300"});
    ASSERT_SESSION(session);
    // The delay of 300 ms is far below the 5000 ms allowed, so a late answer must not be taken for
    // silence.
    EXPECT_TRUE(session.protocol.DeviceInquiry(5000));
}

}  // namespace
