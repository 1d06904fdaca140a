/*
 * Drives the protocol through a real port joined to an in-process loopback that plays the unit. A
 * request goes from the protocol through the port to the loopback, where a helper thread takes it
 * and may send a reply; the reply comes back through the port's listener into the protocol's
 * receive queue, from which WaitForReply picks it. The tests check accepted and refused inquiries,
 * discarded replies, timeouts and the channel put into outgoing messages. Two further tests cover
 * the receive queue alone: its limits and its wake-up.
 */
#include "device/midi/Q4470MidiProtocol.h"

#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/SevenBitPacking.h"
#include "device/midi/VokMidi.h"
#include "native/core/EventLoop.h"
#include "native/midi/MidiLoopback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using S = CQ4470SysEx;
using native::midi::MidiLoopback;

// Counts the two callbacks, so a test can tell which failures close the dialog, the ports or both.
class RecordingHost : public CQ4470MidiProtocolHost {
public:
    void CloseProgressDialog() override { ++dialogClosed; }
    void ClosePorts() override { ++portsClosed; }
    int dialogClosed = 0;
    int portsClosed = 0;
};

// Passes what the port receives to the protocol, as the MIDI manager does.
class Forwarder : public CVokMidiListener {
public:
    explicit Forwarder(CQ4470MidiProtocol& protocol) : m_protocol(protocol) {}
    void OnSysExData(CVokMidi*, int32_t length, const uint8_t* bytes) override
    {
        m_protocol.OnSysExReceived(length, bytes);
    }

private:
    CQ4470MidiProtocol& m_protocol;
};

// A 15-byte identity reply. The family is sent as two 7-bit halves, low half first: 0x1A + 0x01 *
// 128 = 154.
Bytes Identity(uint8_t channel, uint8_t memberLow)
{
    return {0xF0, 0x7E, channel, 0x06, 0x02, 0x42, 0x1A, 0x01, memberLow, 0x00, 0x01, 0x00, 0x00, 0x00, 0xF7};
}

// Builds a reply around a function byte. The channel goes into the low nibble of byte 2, so
// channel 3 gives 0x33, and without data the message is 8 bytes long.
Bytes Maker(uint8_t channel, uint8_t function, const Bytes& data = {})
{
    Bytes message{0xF0, 0x42, static_cast<uint8_t>(0x30 | channel), 0x00, 0x01, 0x1A, function};
    message.insert(message.end(), data.begin(), data.end());
    message.push_back(0xF7);
    return message;
}

class ProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(port.Create("ZT5+ MIDI"));
        port.SetListener(&forwarder);
        int32_t index = CVokMidi::FindMidiInDevice("Unit", -1);
        ASSERT_TRUE(port.MidiInOpen(index));
        ASSERT_TRUE(port.MidiOutOpen(index));
    }

    // The unit answers the next message it receives with reply.
    void AnswerNext(const Bytes& reply)
    {
        // The thread outlives this call, so it takes its own copy of the reply. An earlier helper
        // must be joined before this assignment, because assigning to a thread that is still
        // joinable ends the program.
        unit = std::thread([this, reply] {
            received = loopback.ReceiveSysEx(5000);
            // An empty reply makes a unit that takes the request and stays silent.
            if (!reply.empty()) loopback.Send(reply);
        });
    }
    void TearDown() override
    {
        if (unit.joinable()) unit.join();
        // The forwarder and the protocol go before the port: no late call of its worker may
        // reach them.
        port.RemoveAllListeners();
    }

    // Members are destroyed in reverse order: the forwarder goes before the protocol it refers to,
    // and the protocol before the port and host whose addresses it was given.
    MidiLoopback loopback{"Unit"};
    CVokMidi port;
    RecordingHost host;
    CQ4470MidiProtocol protocol{&port, &host};
    Forwarder forwarder{protocol};
    std::thread unit;
    // Written by the helper thread, so a test reads it after joining that thread.
    Bytes received;
};

// Returns the code of a protocol exception, or -1 when the action finishes normally. Other
// exception types pass through and fail the test.
int32_t CodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CQ4470MidiException& exception) {
        return exception.GetCode();
    }
    return -1;
}

TEST_F(ProtocolTest, InquiryAcceptsTheUnitAndTakesItsChannel)
{
    AnswerNext(Identity(0x03, 0x00));
    EXPECT_TRUE(protocol.DeviceInquiry(5000));
    unit.join();
    EXPECT_EQ(received, S::DeviceInquiry());
    EXPECT_EQ(protocol.GetDeviceChannel(), 3);
    EXPECT_EQ(protocol.GetIdentity().family, 154);
    EXPECT_EQ(host.portsClosed, 0);

    // The second request shows that the channel was taken over: byte 2 is 0x30 | 3 = 0x33.
    AnswerNext({});
    protocol.SendProgramDumpRequest(4);
    unit.join();
    EXPECT_EQ(received, (Bytes{0xF0, 0x42, 0x33, 0x00, 0x01, 0x1A, 0x1C, 0x04, 0xF7}));
}

TEST_F(ProtocolTest, InquiryOutcomes)
{
    struct Case {
        const char* what;
        Bytes reply;
        int32_t code;     // -1: no exception
        bool result;
        int dialogClosed;
        int portsClosed;
    };
    const Case cases[] = {
        {"another device", Identity(0x03, 0x01), CQ4470MidiException::kNotTheUnit, false, 1, 1},
        {"busy", Maker(0, 0x28), -1, false, 0, 1},
        {"recording", Maker(0, 0x29), -1, false, 0, 1},
        {"silence", {}, CQ4470MidiException::kTimeout, false, 1, 1},
    };
    for (const Case& c : cases) {
        // Fresh counters for each case, while the protocol and its channel carry over from one
        // case to the next.
        host = RecordingHost();
        AnswerNext(c.reply);
        bool result = false;
        // The silent case has to run out its time, so it waits 300 ms; the others return once
        // their reply is there.
        int32_t code = CodeOf([&] { result = protocol.DeviceInquiry(c.reply.empty() ? 300 : 5000); });
        unit.join();
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(host.dialogClosed, c.dialogClosed) << c.what;
        EXPECT_EQ(host.portsClosed, c.portsClosed) << c.what;
    }
    // The first case answered on channel 3 with a foreign member number. Its channel was stored
    // before the refusal, and the later cases leave it alone.
    EXPECT_EQ(protocol.GetDeviceChannel(), 3) << "kept from the refused identity";
}

TEST_F(ProtocolTest, InquiryWithoutOpenPortsIsFalseAndFailedSendsRaiseCode8)
{
    port.MidiOutClose();
    EXPECT_FALSE(protocol.DeviceInquiry(100));
    EXPECT_EQ(CodeOf([&] { protocol.SendGlobalDumpRequest(); }), CQ4470MidiException::kSendFailed);
    // The counts cover both calls above: together they close the dialog once and the ports once.
    EXPECT_EQ(host.dialogClosed, 1);
    EXPECT_EQ(host.portsClosed, 1);
}

TEST_F(ProtocolTest, WaitDiscardsUnexpectedRepliesAndKeepsThePayloadOfTheExpectedOne)
{
    Bytes header(16);
    for (size_t i = 0; i < header.size(); ++i) header[i] = static_cast<uint8_t>(0xF0 + i);
    Bytes headerDump = S::SampleHeaderDump(0, 2, header.data());
    Bytes stream = Maker(0, 0x21);                    // unexpected: discarded
    Bytes broken = Maker(0, 0x4E, Bytes(5, 0));       // expected function, wrong length: -2
    // All three messages leave in one send, so the wait has to pass over two of them before it
    // meets the header dump.
    stream.insert(stream.end(), broken.begin(), broken.end());
    stream.insert(stream.end(), headerDump.begin(), headerDump.end());
    ASSERT_TRUE(loopback.Send(stream));

    midi::ReceivedMidiBufferItem item = protocol.WaitForReply({6, 9, 10}, 5000);
    ASSERT_TRUE(item.HasBytes());
    EXPECT_EQ(item.GetResult(), 6);
    EXPECT_EQ(Bytes(item.GetBytes(), item.GetBytes() + item.GetSize()), headerDump);
    Bytes unpacked(16);
    // The payload of the matched reply stays in the protocol after the wait: 19 packed bytes,
    // which unpack to 16.
    ASSERT_TRUE(protocol.UnpackPayload(unpacked.data(), 16));
    EXPECT_EQ(unpacked, header);
    // 256 bytes would need 293 packed ones. The call has to fail before it writes, so the 0xAA
    // filling must survive.
    Bytes tooMuch(256, 0xAA);
    EXPECT_FALSE(protocol.UnpackPayload(tooMuch.data(), 256)) << "the payload holds only 19 bytes";
    EXPECT_EQ(tooMuch, Bytes(256, 0xAA));
    EXPECT_EQ(protocol.GetReceiveQueue().Count(), 0u);
}

TEST_F(ProtocolTest, WaitRunsOutWithAnEmptyItemWhenOnlyBrokenRepliesCome)
{
    // The accepted reply is 8 bytes long. One data byte makes it 9, so it counts as broken
    // although result 1 is among those expected.
    ASSERT_TRUE(loopback.Send(Maker(0, 0x21, {0x00})));
    midi::ReceivedMidiBufferItem item = protocol.WaitForReply({1, 2, 9, 10}, 200);
    EXPECT_FALSE(item.HasBytes());
    EXPECT_EQ(item.GetResult(), -1);
}

TEST_F(ProtocolTest, ASilentUnitLeavesTheUserInterfaceAnsweringUntilTheWaitRunsOut)
{
    native::EventLoop& loop = native::EventLoop::Instance();
    ASSERT_TRUE(loop.IsUiThread());
    std::atomic<bool> waiting{false};
    int ranWhileWaiting = 0;
    int ranAfterwards = 0;
    // The unit takes the request and says nothing; meanwhile work is posted for the windows.
    unit = std::thread([&] {
        received = loopback.ReceiveSysEx(5000);
        loop.PostTask([&] {
            if (waiting.load()) {
                ++ranWhileWaiting;
            } else {
                ++ranAfterwards;
            }
        });
    });
    constexpr uint32_t kTimeoutMs = 300;
    // Set before the request leaves, since the unit's thread may post its task as soon as the
    // request arrives.
    waiting = true;
    const auto start = std::chrono::steady_clock::now();
    protocol.SendProgramDumpRequest(2);
    const midi::ReceivedMidiBufferItem item = protocol.WaitForReply({5, 9, 10}, kTimeoutMs);
    const auto waited = std::chrono::steady_clock::now() - start;
    waiting = false;
    // Joined before the pump below, so the task has certainly been posted by the time the
    // leftovers are run.
    unit.join();
    native::PumpMessages();  // a task the wait left behind runs now

    EXPECT_FALSE(item.HasBytes());
    EXPECT_EQ(item.GetResult(), -1);
    EXPECT_EQ(ranWhileWaiting, 1) << "the posted task ran while the wait went on";
    EXPECT_EQ(ranAfterwards, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(kTimeoutMs)) << "the wait keeps its time";
    EXPECT_EQ(received, S::ProgramDumpRequest(0, 2));
    EXPECT_TRUE(loopback.ReceiveSysEx(100).empty()) << "no request is repeated";
}

TEST_F(ProtocolTest, DumpsLeaveWithTheDeviceChannel)
{
    protocol.SetDeviceChannel(9);
    Bytes block(256, 0x81);
    AnswerNext({});
    protocol.SendGlobalDump(block.data());
    unit.join();
    // 301 bytes are 7 header bytes, 293 packed bytes and the closing 0xF7, so the packed block
    // starts at offset 7.
    ASSERT_EQ(received.size(), 301u);
    EXPECT_EQ(received[2], 0x39);
    Bytes back(256);
    SevenBitUnpack(back.data(), received.data() + 7, 256);
    EXPECT_EQ(back, block);
}

TEST(ReceivedMidiBuffer, BoundedByCountAndBytesDroppingTheOldest)
{
    midi::ReceivedMidiBuffer queue;
    for (int i = 0; i < 300; ++i) {
        uint8_t bytes[3] = {0xF0, static_cast<uint8_t>(i & 0x7F), 0xF7};
        queue.Push(midi::ReceivedMidiBufferItem(bytes, 3));
    }
    EXPECT_EQ(queue.Count(), midi::ReceivedMidiBuffer::kMaxItems);
    EXPECT_EQ(queue.DroppedCount(), 300 - midi::ReceivedMidiBuffer::kMaxItems);
    midi::ReceivedMidiBufferItem oldest;
    ASSERT_TRUE(queue.Pop(oldest));
    // Item i carries i & 0x7F. With the oldest items dropped, the first one left has the index 300
    // - kMaxItems.
    EXPECT_EQ(oldest.GetBytes()[1], (300 - midi::ReceivedMidiBuffer::kMaxItems) & 0x7F);

    queue.Clear();
    Bytes big(5 * 1024 * 1024, 0x01);
    // Four messages make 20 MiB, so the first is dropped and 15 MiB remain.
    for (int i = 0; i < 4; ++i) queue.Push(midi::ReceivedMidiBufferItem(big.data(), static_cast<int32_t>(big.size())));
    EXPECT_EQ(queue.Count(), 3u) << "16 MiB hold three messages of 5 MiB";
    // An item without bytes adds nothing to the byte total, so it fits beside the three large
    // ones.
    queue.Push(midi::ReceivedMidiBufferItem(nullptr, 0));
    EXPECT_EQ(queue.Count(), 4u);
}

TEST(ReceivedMidiBuffer, WaitWakesWhenAnItemArrives)
{
    midi::ReceivedMidiBuffer queue;
    EXPECT_FALSE(queue.WaitForItem(std::chrono::milliseconds(10)));
    std::thread pusher([&] {
        uint8_t bytes[2] = {0xF0, 0xF7};
        queue.Push(midi::ReceivedMidiBufferItem(bytes, 2));
    });
    // The push may come before or after this wait begins; the result has to be true in both cases.
    EXPECT_TRUE(queue.WaitForItem(std::chrono::milliseconds(5000)));
    pusher.join();
}

}  // namespace
