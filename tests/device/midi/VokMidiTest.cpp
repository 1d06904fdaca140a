/*
 * Runs a `CVokMidi` port against the far end of an in-process `MidiLoopback`: what the loopback
 * sends comes in through the port's input to the listeners, and what the port puts out is read
 * back with `ReceiveExactly`. The fixture creates the port and registers one recording listener,
 * but a test has to open the input or output itself. Listeners are called on the port's worker
 * thread, so a test first waits with `WaitUntil` and then locks the listener's mutex before it
 * reads the recorded data.
 */
#include "device/midi/VokMidi.h"
#include "native/midi/MidiLoopback.h"

#include "MidiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using miditest::Bytes;
using miditest::RecordingListener;
using native::midi::MidiLoopback;

namespace {

class VokMidiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loopback.IsValid());
        ASSERT_TRUE(port.Create("test port"));
        // With -1 as the index no device is preferred, so the name alone decides.
        index = CVokMidi::FindMidiInDevice("ZT5 Loop", -1);
        ASSERT_GE(index, 0);
        port.AddListener(&listener);
    }

    void OpenBoth()
    {
        ASSERT_TRUE(port.MidiInOpen(index)) << port.GetLastError();
        ASSERT_TRUE(port.MidiOutOpen(CVokMidi::FindMidiOutDevice("ZT5 Loop", -1))) << port.GetLastError();
    }

    // Members are destroyed in reverse order, so the port stops its worker thread before the
    // listener that the thread calls and the loopback it reads from are gone. Keep `port` below
    // both.
    MidiLoopback loopback{"ZT5 Loop"};
    RecordingListener listener;
    CVokMidi port;
    int32_t index = -1;
};

TEST_F(VokMidiTest, DeliversSysExToEveryListenerOnTheWorkerThread)
{
    // Declared before the registration, so it is still alive when the registration's destructor
    // takes it off the port.
    RecordingListener second;
    port.AddListener(&second);
    // Taken off the port before it goes, however the test ends: the worker may be calling it.
    struct Registration {
        CVokMidi& port;
        CVokMidiListener* listener;
        ~Registration() { port.RemoveListener(listener); }
    } registration{port, &second};
    OpenBoth();
    const Bytes reply{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7};
    ASSERT_TRUE(loopback.Send(reply));
    for (RecordingListener* each : {&listener, &second}) {
        ASSERT_TRUE(each->WaitUntil([&] { return each->sysEx.size() == 1; }));
        std::lock_guard lock(each->mutex);
        EXPECT_EQ(each->sysEx[0], reply);
        EXPECT_EQ(each->sysExMessages[0], reply);
        // All 8 bytes of the reply count as progress, the framing 0xF0 and 0xF7 included. Such a
        // short reply leaves just three entries in `order`; a large dump leaves many more.
        EXPECT_EQ(each->progressBytes, 8);
        EXPECT_EQ(each->order, (std::vector<char>{'P', 'M', 'D'}));
        for (std::thread::id id : each->threads) EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(VokMidiTest, ShortMessagesAndRealTimeReachListeners)
{
    OpenBoth();
    // The note message is cut after its first data byte. The parser has to keep 0x90 0x3C across
    // two reads and complete the message with the 0x64 that opens the next send.
    ASSERT_TRUE(loopback.Send(Bytes{0x90, 0x3C}));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // so the rest comes in another read
    ASSERT_TRUE(loopback.Send(Bytes{0x64, 0xF0, 0x01, 0xF8, 0x02, 0xF7}));
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.sysEx.size() == 1; }));
    std::lock_guard lock(listener.mutex);
    // The 0xF8 sits inside the SysEx, between 0x01 and 0x02. It is reported as a short message of
    // its own and left out of the SysEx data, which goes on unbroken.
    EXPECT_EQ(listener.shortMessages, (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xF8}}));
    EXPECT_EQ(listener.sysEx[0], (Bytes{0xF0, 0x01, 0x02, 0xF7}));
}

TEST_F(VokMidiTest, LargeDumpArrivesWholeWithProgressInInputBufferPieces)
{
    OpenBoth();
    Bytes dump(3070840, 0x2A);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    // Sending runs on its own thread with a 20 second limit, so the test thread is free to wait
    // for the dump while it is still being fed in.
    std::thread sender([&] { EXPECT_TRUE(loopback.Send(dump, 20000)); });
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.sysEx.size() == 1; }, 20000));
    sender.join();
    std::lock_guard lock(listener.mutex);
    // Compared as a plain bool, so a failure does not print the contents of the dump.
    EXPECT_TRUE(listener.sysEx[0] == dump);
    EXPECT_EQ(listener.progressBytes, static_cast<int64_t>(dump.size()));
    // A piece holds at most `kInputBufferSize` bytes, so the dump needs at least this many
    // entries. It is a lower bound because reads may return less than a full buffer.
    EXPECT_GE(listener.order.size(), dump.size() / CVokMidi::kInputBufferSize);
}

TEST_F(VokMidiTest, OutSendsInOrderAndCompletesEachMessage)
{
    OpenBoth();
    // The fixed seed gives the same dump on every run, so a failure can be repeated.
    std::mt19937 random(5);
    Bytes dump(300000);
    // The mask keeps every byte below 0x80, so after the next two lines only the first and last
    // bytes are status bytes.
    for (uint8_t& byte : dump) byte = static_cast<uint8_t>(random() & 0x7F);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    size_t pieces = 0;
    // 300000 bytes make 2343 full pieces of 128 and a last one of 96, so `pieces` ends at 2344.
    for (size_t at = 0; at < dump.size(); at += 128, ++pieces) {
        int32_t length = static_cast<int32_t>(std::min<size_t>(128, dump.size() - at));
        ASSERT_TRUE(port.Out(length, dump.data() + at));
    }
    EXPECT_TRUE(loopback.ReceiveExactly(dump.size(), 10000) == dump);
    // One completion is expected for each call of `Out`, carrying that call's byte count: 128 for
    // the first and 96 for the last. Merged or split writes would change the count.
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.sent.size() == pieces; }));
    std::lock_guard lock(listener.mutex);
    EXPECT_EQ(listener.sent.front(), 128);
    EXPECT_EQ(listener.sent.back(), static_cast<int32_t>(dump.size() % 128));
}

TEST_F(VokMidiTest, ShortMessagesOutTakeTheirLengthFromTheStatus)
{
    OpenBoth();
    ASSERT_TRUE(port.OutShort(0x90, 0x3C, 0x64));
    // The form with four arguments takes the channel first and merges it into the status: 5 and
    // 0x90 go out as 0x95.
    ASSERT_TRUE(port.OutShort(5, 0x90, 0x3C, 0x00));
    // A program change has one data byte, so 0x55 is dropped. The 0xF8 below has none, so both of
    // its arguments are dropped.
    ASSERT_TRUE(port.OutShort(0xC2, 0x07, 0x55));
    ASSERT_TRUE(port.OutShort(0xF8, 0x11, 0x22));
    ASSERT_TRUE(port.OutMessage(CVokMidiMessage(0xB0, 0x07, 0x7F)));
    const Bytes sysEx{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
    ASSERT_TRUE(port.OutMessage(CVokMidiMessage(sysEx.data(), 6)));
    // The six calls give 3 + 3 + 2 + 1 + 3 + 6 = 18 bytes. A surplus data byte sent by mistake
    // would shift everything after it and break the comparison.
    EXPECT_EQ(loopback.ReceiveExactly(18, 5000),
              (Bytes{0x90, 0x3C, 0x64, 0x95, 0x3C, 0x00, 0xC2, 0x07, 0xF8, 0xB0, 0x07, 0x7F,
                     0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
}

TEST_F(VokMidiTest, OpeningFailsCleanlyAndLeavesAnOpenPortAlone)
{
    // Valid indices run from 0 to count - 1, so the count itself is the first one too high.
    const int32_t count = CVokMidi::GetMidiInDeviceCount();
    EXPECT_FALSE(port.MidiInOpen(-1));
    EXPECT_FALSE(port.MidiInOpen(count));
    EXPECT_FALSE(port.GetLastError().empty());
    EXPECT_FALSE(port.IsMidiInOpen());
    EXPECT_EQ(port.GetMidiInDeviceIndex(), -1);
    EXPECT_FALSE(port.MidiInOpenByName("no such port"));
    EXPECT_FALSE(port.Out(1, reinterpret_cast<const uint8_t*>("\xF8"))) << "no output open";
    EXPECT_FALSE(port.OutShort(0x90, 1, 2));

    OpenBoth();
    // The refused call must not disturb the open input: the index stays the same, and the SysEx at
    // the end of the test still arrives.
    EXPECT_FALSE(port.MidiInOpen(index)) << "already open";
    EXPECT_EQ(port.GetMidiInDeviceIndex(), index);
    // A second port object cannot read the same stream.
    CVokMidi other;
    ASSERT_TRUE(other.Create("other"));
    EXPECT_FALSE(other.MidiInOpen(index));
    EXPECT_NE(other.GetLastError().find("already open"), std::string::npos);

    ASSERT_TRUE(loopback.Send(Bytes{0xF0, 0x05, 0xF7}));
    EXPECT_TRUE(listener.WaitUntil([&] { return listener.sysEx.size() == 1; }));
}

TEST_F(VokMidiTest, NamesAndIndicesChooseAmongPortsOfOneName)
{
    // The test relies on ports being listed in the order of their creation, which puts the two
    // twins at `first` and `first + 2` with the other name between them.
    MidiLoopback twinA("Twin");
    MidiLoopback other("Other");
    MidiLoopback twinB("Twin");
    const int32_t first = CVokMidi::FindMidiInDevice("Twin", -1);
    ASSERT_GE(first, 0);
    // An index is used only if the port there has the wanted name. Otherwise the search falls back
    // to the first port of that name, as the lookup with `first + 1` shows.
    const int32_t second = CVokMidi::FindMidiInDevice("Twin", first + 2);
    EXPECT_EQ(second, first + 2);
    EXPECT_EQ(CVokMidi::FindMidiInDevice("Twin", first + 1), first) << "index of another name";
    EXPECT_EQ(CVokMidi::FindMidiOutDevice("twin", -1), -1) << "case counts";
    EXPECT_EQ(CVokMidi::FindMidiInDevice(nullptr, 0), -1);

    char name[8];
    ASSERT_TRUE(CVokMidi::GetMidiInDeviceName(second, name, sizeof name));
    EXPECT_STREQ(name, "Twin");
    // The size includes the terminating null, so three bytes hold "Tw". A name that is cut short
    // still counts as success.
    char cut[3];
    ASSERT_TRUE(CVokMidi::GetMidiOutDeviceName(second, cut, sizeof cut));
    EXPECT_STREQ(cut, "Tw");
    EXPECT_FALSE(CVokMidi::GetMidiInDeviceName(CVokMidi::GetMidiInDeviceCount(), name, sizeof name));

    ASSERT_TRUE(port.MidiInOpen(second));
    // Both twins send, the wrong one second. Only the payload byte tells them apart: 0x0B belongs
    // to the opened port, 0x0A to its namesake.
    ASSERT_TRUE(twinB.Send(Bytes{0xF0, 0x0B, 0xF7}));
    ASSERT_TRUE(twinA.Send(Bytes{0xF0, 0x0A, 0xF7}));
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.sysEx.size() == 1; }));
    // Success here means running into the 100 ms timeout, because a second message must not come.
    EXPECT_FALSE(listener.WaitUntil([&] { return listener.sysEx.size() > 1; }, 100));
    std::lock_guard lock(listener.mutex);
    EXPECT_EQ(listener.sysEx[0], (Bytes{0xF0, 0x0B, 0xF7}));
}

TEST_F(VokMidiTest, ClosingStopsDeliveryAndReopeningStartsAfresh)
{
    OpenBoth();
    ASSERT_TRUE(loopback.Send(Bytes{0xF0, 0x42, 0x30}));
    // Progress is reported before the dump is complete, which lets the test know that the worker
    // has taken in the unfinished message before the input is closed.
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.progressBytes == 3; }));
    EXPECT_TRUE(port.IsReceiving());
    ASSERT_TRUE(port.MidiInClose());
    EXPECT_FALSE(port.IsMidiInOpen());
    EXPECT_FALSE(port.IsReceiving());
    ASSERT_TRUE(port.MidiInClose()) << "closing a closed input";

    ASSERT_TRUE(port.MidiInOpen(index));
    // If the parser kept its state over the close, 0x00 0x01 0xF7 would complete the old F0 42 30
    // and be delivered first. After a fresh start these bytes belong to no message and are
    // dropped.
    ASSERT_TRUE(loopback.Send(Bytes{0x00, 0x01, 0xF7, 0xF0, 0x7F, 0xF7}));
    ASSERT_TRUE(listener.WaitUntil([&] { return listener.sysEx.size() == 1; }));
    std::lock_guard lock(listener.mutex);
    EXPECT_EQ(listener.sysEx[0], (Bytes{0xF0, 0x7F, 0xF7})) << "the half message before closing is gone";
}

TEST_F(VokMidiTest, ClosingTheOutputLetsQueuedBytesLeave)
{
    OpenBoth();
    Bytes big(1 << 20, 0x11);
    std::atomic<size_t> received{0};
    // The reader has to run alongside the close, since the queued megabyte can only leave while
    // somebody takes it.
    std::thread reader([&] { received = loopback.ReceiveExactly(big.size(), 20000).size(); });
    for (size_t at = 0; at < big.size(); at += 4096) ASSERT_TRUE(port.Out(4096, big.data() + at));
    // The close comes straight after 256 blocks of 4096 bytes were queued. Dropping the queue at
    // this point would leave the reader short of the full count.
    ASSERT_TRUE(port.MidiOutClose());
    reader.join();
    EXPECT_EQ(received.load(), big.size());
    EXPECT_FALSE(port.IsMidiOutOpen());
    EXPECT_FALSE(port.IsSending());
}

TEST_F(VokMidiTest, ClosingAStuckOutputGivesUpWhileInputKeepsArriving)
{
    OpenBoth();
    // The far end reads nothing, so the output fills up and stops moving; meanwhile it keeps
    // sending clock bytes, as a unit sends active sensing.
    Bytes big(16 << 20, 0x11);
    // `Out` queues the data and returns, so it succeeds although nobody reads at the far end.
    ASSERT_TRUE(port.Out(static_cast<int32_t>(big.size()), big.data()));
    std::atomic<bool> closed{false};
    std::thread clock([&] {
        // At most 400 rounds with 50 ms pauses, so the clock bytes go on for about as long as the
        // wait for the close and stop early once it has returned.
        for (int i = 0; i < 400 && !closed; ++i) {
            loopback.Send(Bytes{0xF8}, 100);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // The close runs on its own thread, so that a close that hangs shows up as a failed
    // expectation instead of blocking the test.
    std::thread closer([&] {
        port.MidiOutClose();
        closed = true;
    });
    // Far longer than the stall limit: a close still waiting then waits for ever.
    for (int i = 0; i < 200 && !closed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(closed.load()) << "closing waited on an output that had stopped moving";
    if (!closed) loopback.Disconnect();  // lets the close end, so that the test can
    closer.join();
    clock.join();
    EXPECT_FALSE(port.IsMidiOutOpen());
    EXPECT_FALSE(port.IsSending());
    std::lock_guard lock(listener.mutex);
    EXPECT_FALSE(listener.shortMessages.empty()) << "the clock bytes did arrive meanwhile";
}

TEST_F(VokMidiTest, PeerGoneEndsInputAndFailsOutput)
{
    OpenBoth();
    loopback.Disconnect();
    // The worker notices the disconnect in its own time, so the flag is polled for about two
    // seconds.
    for (int i = 0; i < 200 && !port.HasMidiInEnded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(port.HasMidiInEnded());
    const uint8_t clock = 0xF8;
    bool refused = false;
    for (int i = 0; i < 200 && !refused; ++i) {
        // The first bytes after the disconnect may still be accepted, because a failed write
        // becomes known only later. The test asks only that a refusal comes within 200 tries.
        refused = !port.Out(1, &clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(refused) << "a broken output must not report success for ever";
}

TEST(VokMidiLifecycle, CreateDestroyAndDestructorWithOpenPorts)
{
    MidiLoopback loopback("Lifecycle");
    const int32_t index = CVokMidi::FindMidiInDevice("Lifecycle", -1);
    {
        CVokMidi port;
        EXPECT_TRUE(port.Destroy()) << "nothing to stop";
        ASSERT_TRUE(port.Create("p"));
        EXPECT_TRUE(port.Create("p")) << "already running";
        EXPECT_TRUE(port.Destroy());
        ASSERT_TRUE(port.Create("p"));
        ASSERT_TRUE(port.MidiInOpen(index));
        // The input index serves for the output too, which relies on a loopback having the same
        // place in both lists.
        ASSERT_TRUE(port.MidiOutOpen(index));
        RecordingListener listener;
        port.SetListener(&listener);
        EXPECT_EQ(port.GetFirstListener(), &listener);
        // The listener is declared after the port and is therefore destroyed first. It has to come
        // off before the block ends, while the port is still running.
        port.RemoveListener(&listener);
        EXPECT_EQ(port.GetFirstListener(), nullptr);
    }  // the destructor closes both and stops the thread
    // An input can be held by only one port object at a time, so this open succeeds only if the
    // destroyed port released it.
    CVokMidi again;
    ASSERT_TRUE(again.Create("again"));
    EXPECT_TRUE(again.MidiInOpen(index)) << "the input was given back";
}

}  // namespace
