/*
 * Drives the audio engine through a sink that the test empties by hand, so timing is decided by
 * the test and not by a sound device. Start hands the work to a worker thread, which opens the
 * device, waits for room, calls Render and writes the buffer; Stop interrupts that and discards
 * what is queued. Because the worker answers later, tests wait on the sink or poll the engine's
 * state before comparing counts. Small engine subclasses make the rendered data or the moment of
 * rendering predictable. One last test uses the real ALSA device when there is one.
 */
#include "framework/audio/YmAudioEngine.h"
#include "native/audio/AlsaAudioOutput.h"
#include "native/audio/PulledAudioSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using native::audio::PulledAudioSink;
using native::audio::ScopedAudioOutputBackend;

namespace {

// 48000 frames a second, two channels of 16 bits, so a frame takes 2 * 2 = 4 bytes. Buffer sizes
// in the tests below are divided by this 4 to get frames.
constexpr YmAudioFormat kEditorFormat{48000, 2, 16, 4};

// Writes the number of its call into every 16-bit sample of the buffer.
class CountingEngine final : public CYmAudioEngine {
public:
    // The worker calls Render on this class, so it has to be joined while this part of the object
    // still exists. In the base destructor the override and the counters would already be gone.
    ~CountingEngine() override { Shutdown(); }
    bool Render(int32_t frames, uint8_t* data) override
    {
        // fetch_add returns the count before the call, so the first buffer is filled with 1, the
        // second with 2 and so on.
        const int32_t call = m_calls.fetch_add(1);
        for (int32_t frame = 0; frame < frames; ++frame) {
            for (int32_t channel = 0; channel < 2; ++channel) WriteSample(data, frame, channel, call + 1);
        }
        return true;
    }
    int32_t Calls() const { return m_calls.load(); }
    int32_t Lost() const { return m_lost.load(); }

protected:
    void OnOutputLost() override { ++m_lost; }

private:
    std::atomic<int32_t> m_calls{0};
    // Atomic, because the test thread reads it while the worker may be running.
    std::atomic<int32_t> m_lost{0};
};

// Holds its first render inside the call until the test opens the gate.
class GatedEngine final : public CYmAudioEngine {
public:
    // Shutdown waits for a render in progress, so a test has to call Open before this destructor
    // runs or it would hang.
    ~GatedEngine() override { Shutdown(); }
    bool Render(int32_t frames, uint8_t* data) override
    {
        std::unique_lock lock(m_mutex);
        m_entered = true;
        m_changed.notify_all();
        // The wait releases the mutex, which lets WaitUntilEntered and Open take it meanwhile.
        // Once the gate is open it stays open, and later renders pass straight through.
        m_changed.wait(lock, [this] { return m_open; });
        // The factor 4 is the frame size of kEditorFormat, so this engine is only usable with
        // four-byte frames.
        std::memset(data, 0x55, static_cast<size_t>(frames) * 4);
        return true;
    }
    bool WaitUntilEntered()
    {
        std::unique_lock lock(m_mutex);
        // Answers false after ten seconds without a render, so the caller's assertion fails
        // instead of blocking.
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_entered; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_entered = false;
    bool m_open = false;
};

// The worker answers on its own time: polls the condition (the limit only keeps a broken test
// from hanging).
bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    return condition();
}

int16_t Sample16(const std::vector<uint8_t>& buffer, size_t index)
{
    // The low byte comes first: FE FF becomes 0xFFFE, which the cast turns into -2.
    return static_cast<int16_t>(buffer[2 * index] | (buffer[2 * index + 1] << 8));
}

class AudioEngineTest : public testing::Test {
protected:
    // Declared before the scope that installs it, so it is destroyed after the scope has let go of
    // it. Engines are locals of the test body and end before both.
    PulledAudioSink sink;
    ScopedAudioOutputBackend scope{sink};
};

}  // namespace

TEST_F(AudioEngineTest, WriteSampleStoresEachWidthLittleEndianAndIgnoresIndicesOutside)
{
    struct Case {
        const char* name;
        YmAudioFormat format;
        int32_t frame, channel, value;
        size_t offset;
        std::vector<uint8_t> bytes;  // empty: nothing written
    };
    // The offset is frame * bytesPerFrame + channel * sample width, so frame 1, channel 1 at 16
    // bits lies at 4 + 2 = 6. Samples of 8 bits are stored unsigned around 0x80: 127 becomes 0xFF.
    // The negative 32-bit value is 0xEDCBA988 in two's complement, written from its lowest byte.
    const Case cases[] = {
        {"16 bits -2 at frame 1 channel 1", {48000, 2, 16, 4}, 1, 1, -2, 6, {0xFE, 0xFF}},
        {"16 bits at frame 0 channel 0", {48000, 2, 16, 4}, 0, 0, 0x1234, 0, {0x34, 0x12}},
        {"8 bits 0 is the midpoint", {48000, 2, 8, 2}, 0, 0, 0, 0, {0x80}},
        {"8 bits -128 and 127", {48000, 2, 8, 2}, 2, 1, 127, 5, {0xFF}},
        {"24 bits", {48000, 2, 24, 6}, 1, 0, 0x123456, 6, {0x56, 0x34, 0x12}},
        {"24 bits negative", {48000, 2, 24, 6}, 0, 1, -2, 3, {0xFE, 0xFF, 0xFF}},
        {"32 bits", {48000, 1, 32, 4}, 2, 0, -0x12345678, 8, {0x88, 0xA9, 0xCB, 0xED}},
        {"negative frame", {48000, 2, 16, 4}, -1, 0, 5, 0, {}},
        {"negative channel", {48000, 2, 16, 4}, 0, -1, 5, 0, {}},
        {"channel beyond the format", {48000, 2, 16, 4}, 0, 2, 5, 0, {}},
        {"frame beyond the buffer", {48000, 2, 16, 4}, 8, 0, 5, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CYmAudioEngine engine;
        // The engine is told of 8 frames, so frame 8 is the first one outside. With four-byte
        // frames it would start at byte 32, still inside the 64-byte vector, where a stray write
        // would be noticed.
        engine.Setup(c.format, 8 * c.format.bytesPerFrame);
        ASSERT_TRUE(engine.IsSetUp());
        // The fill pattern makes a write at a wrong place visible, since the whole buffer is
        // compared and not just the expected bytes.
        std::vector<uint8_t> buffer(64, 0xAA);
        engine.WriteSample(buffer.data(), c.frame, c.channel, c.value);
        std::vector<uint8_t> expected(64, 0xAA);
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(buffer, expected);
    }
}

TEST_F(AudioEngineTest, ABufferThatIsNotAWholeNumberOfFramesIsCutToFramesAndSilentWithoutARenderer)
{
    CYmAudioEngine engine;  // renders nothing
    // 30 bytes hold 7 whole frames of 4 bytes; the remaining 2 bytes are dropped, leaving 28 in
    // use.
    engine.Setup(kEditorFormat, 30);
    ASSERT_TRUE(engine.IsSetUp());
    ASSERT_TRUE(engine.Start());
    EXPECT_EQ(engine.GetFramesPerBuffer(), 7);
    EXPECT_EQ(engine.GetUsedBytes(), 28);
    std::vector<uint8_t> pulled;
    // Six pulls are more than the four periods requested, so the silence has to go on past the
    // first filling of the device.
    for (int i = 0; i < 6; ++i) {
        // The engine has no Render of its own, yet the pulled buffers must be zeros and not
        // leftover memory.
        ASSERT_TRUE(sink.Pull(pulled));
        EXPECT_EQ(pulled, std::vector<uint8_t>(28, 0));
    }
    EXPECT_EQ(sink.LastRequest().periodFrames, 7u);
    EXPECT_EQ(sink.LastRequest().periods, 4u);
    engine.Stop();
}

TEST_F(AudioEngineTest, BuffersArriveInOrderFromTheWorker)
{
    CountingEngine engine;
    engine.Setup(kEditorFormat, 64);
    ASSERT_TRUE(engine.Start());
    std::vector<uint8_t> pulled;
    for (int16_t call = 1; call <= 10; ++call) {
        ASSERT_TRUE(sink.Pull(pulled));
        ASSERT_EQ(pulled.size(), 64u);
        // 64 bytes are 16 frames of two channels, hence 32 samples, all carrying the number of the
        // same call. A skipped, repeated or half-written buffer would break the sequence.
        for (size_t i = 0; i < 32; ++i) ASSERT_EQ(Sample16(pulled, i), call) << "sample " << i;
    }
    engine.Stop();
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_EQ(sink.WritesAfterInterrupt(), 0);
}

TEST_F(AudioEngineTest, StopWhileTheRendererIsHeldWritesNothingAndWaitsForIt)
{
    GatedEngine engine;
    engine.Setup(kEditorFormat, 64);
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(engine.WaitUntilEntered());

    std::atomic<bool> stopped{false};
    // Stop blocks until the worker is out of Render, so it needs its own thread; the test thread
    // is the one that opens the gate.
    std::thread stopper([&] {
        engine.Stop();
        stopped = true;
    });
    // Once the sink has been interrupted, Stop is known to be under way while the renderer is
    // still held. Only then does it mean something that Stop has not returned.
    ASSERT_TRUE(sink.WaitUntilInterrupted());
    EXPECT_FALSE(stopped.load()) << "Stop returned while the worker still held a buffer";
    engine.Open();
    stopper.join();

    // The render did finish after the gate opened, but its buffer must not reach a stream that was
    // already interrupted.
    EXPECT_EQ(sink.WriteCount(), 0);
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_EQ(sink.DropCount(), 1);
    EXPECT_FALSE(engine.IsOutputRunning());
}

TEST_F(AudioEngineTest, StartAfterStopReopensAndGoesOnFromTheRenderersPosition)
{
    CountingEngine engine;
    engine.Setup(kEditorFormat, 16);
    ASSERT_TRUE(engine.Start());
    std::vector<uint8_t> pulled;
    ASSERT_TRUE(sink.Pull(pulled));
    // Lets the worker render ahead, so that there are buffers which were rendered but never pulled
    // when Stop drops them.
    ASSERT_TRUE(sink.WaitUntilHeld(4));
    engine.Stop();
    // Read after Stop, when the worker can no longer raise the count.
    const int32_t rendered = engine.Calls();

    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(sink.Pull(pulled));
    EXPECT_EQ(sink.OpenCount(), 2);
    // The dropped buffers are not rendered again: the first one after the restart carries the next
    // call number.
    EXPECT_EQ(Sample16(pulled, 0), rendered + 1);
    engine.Stop();
    EXPECT_EQ(sink.CloseCount(), 2);
}

TEST_F(AudioEngineTest, StartWhilePlayingAnswersTrueAndOpensNothing)
{
    CountingEngine engine;
    engine.Setup(kEditorFormat, 16);
    ASSERT_TRUE(engine.Start());
    EXPECT_TRUE(engine.Start()) << "while the device opens";
    ASSERT_TRUE(sink.WaitUntilHeld(1));
    EXPECT_TRUE(engine.Start()) << "while it plays";
    // Attempts are counted, not only successful opens, so a second try that failed would show up
    // as well.
    EXPECT_EQ(sink.OpenAttempts(), 1);
    engine.Stop();
    engine.Stop();  // a second stop has nothing to do
    EXPECT_EQ(sink.CloseCount(), 1);
}

TEST_F(AudioEngineTest, FormatsAndBufferSizesTheOutputCannotTakeLeaveTheEngineNotSetUp)
{
    struct Case {
        const char* name;
        YmAudioFormat format;
        int32_t bufferBytes;
    };
    // The sizes sit at the edges: 3 bytes is one short of a frame, and 1 MiB + 4 is one frame
    // above the limit. Exactly 1 MiB is accepted further down.
    const Case cases[] = {
        {"12 bits", {48000, 2, 12, 3}, 8192},
        {"no channels", {48000, 0, 16, 0}, 8192},
        {"bytes per frame not the channels' width", {48000, 2, 16, 3}, 8192},
        {"no rate", {0, 2, 16, 4}, 8192},
        {"zero bytes", kEditorFormat, 0},
        {"less than one frame", kEditorFormat, 3},
        {"more than 1 MiB", kEditorFormat, (1 << 20) + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingEngine engine;
        engine.Setup(c.format, c.bufferBytes);
        EXPECT_FALSE(engine.IsSetUp());
        // Starting without a valid setup answers false at once; no worker renders and the sink is
        // never opened.
        EXPECT_FALSE(engine.Start());
        EXPECT_EQ(engine.Calls(), 0);
    }
    EXPECT_EQ(sink.OpenCount(), 0);

    CountingEngine largest;
    largest.Setup(kEditorFormat, 1 << 20);
    EXPECT_TRUE(largest.IsSetUp());
}

TEST_F(AudioEngineTest, ADeviceThatRefusesIsNamedOnceOnStandardErrorAndTriedAgainOnTheNextStart)
{
    sink.RefuseQuery("No such file or directory");
    CountingEngine engine;
    // Capturing begins before Setup, so a message printed there would show in the comparison too.
    testing::internal::CaptureStderr();
    engine.Setup(kEditorFormat, 8192);
    EXPECT_TRUE(engine.IsSetUp()) << "the device is asked when the output starts";
    EXPECT_EQ(sink.QueryCount(), 0);
    for (int32_t attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Start answers true even though the device will refuse, because the refusal is only found
        // later on the worker. The failure shows through IsOutputDown and the loss count.
        EXPECT_TRUE(engine.Start());
        ASSERT_TRUE(Eventually([&] { return engine.IsOutputDown(); }));
        EXPECT_FALSE(engine.IsOutputRunning());
        EXPECT_EQ(engine.Lost(), attempt);
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // Two failed attempts, but a single line: the same reason is not printed again on the retry.
    EXPECT_EQ(printed, "zt5: audio output \"default\": No such file or directory\n");
    EXPECT_EQ(engine.Calls(), 0);

    // A device plugged in since plays on the next start.
    sink.RefuseQuery("");
    EXPECT_TRUE(engine.Start());
    std::vector<uint8_t> pulled;
    ASSERT_TRUE(sink.Pull(pulled));
    EXPECT_TRUE(engine.IsOutputOpen());
    EXPECT_FALSE(engine.IsOutputDown());
    engine.Shutdown();
}

TEST_F(AudioEngineTest, AFailedOpenLeavesTheEngineStoppedAndReady)
{
    CountingEngine engine;
    engine.Setup(kEditorFormat, 64);
    sink.RefuseOpen("device busy");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine.Start());
    ASSERT_TRUE(Eventually([&] { return !engine.IsOutputRunning(); }));
    // The text is thrown away here; the capture just keeps the expected message out of the test
    // output.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(engine.Lost(), 1);
    EXPECT_FALSE(engine.IsOutputOpen());
    // Stop after a failed open clears the down state, which stands for an output that is wanted
    // but not there.
    engine.Stop();
    EXPECT_FALSE(engine.IsOutputDown()) << "a stopped output is not wanted";
    sink.RefuseOpen("");
    EXPECT_TRUE(engine.Start());
    std::vector<uint8_t> pulled;
    ASSERT_TRUE(sink.Pull(pulled));
    engine.Stop();
    // The successful second start adds no loss, so the count still holds the one failed open.
    EXPECT_EQ(engine.Lost(), 1);
}

TEST_F(AudioEngineTest, OnlyTheWorkerOpensTheDeviceAndNeitherStartNorStopWaitsForIt)
{
    CountingEngine engine;
    // Opens block from here until ReleaseOpens, which freezes the worker in the middle of opening.
    sink.HoldOpens();  // a device that takes its time to open
    engine.Setup(kEditorFormat, 64);
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(sink.WaitUntilOpenHeld()) << "the open runs while Start has returned";
    EXPECT_TRUE(engine.IsOutputRunning());
    // Running and open are separate states: running as soon as Start returns, open once the device
    // has answered.
    EXPECT_FALSE(engine.IsOutputOpen());
    EXPECT_FALSE(engine.SetFormat({44100, 2, 16, 4})) << "the format holds while the device opens";

    // A stop and a start at another rate while the first open still waits: the late stream is
    // closed unused, and the device opens again with the new request.
    engine.Stop();
    EXPECT_FALSE(engine.IsOutputRunning());
    ASSERT_TRUE(engine.SetFormat({44100, 2, 16, 4}));
    ASSERT_TRUE(engine.Start());
    sink.ReleaseOpens();
    std::vector<uint8_t> pulled;
    ASSERT_TRUE(sink.Pull(pulled));
    EXPECT_EQ(sink.OpenCount(), 2);
    // Two opens and one close: the close belongs to the first stream, which came too late, and the
    // second is still playing at the new rate.
    EXPECT_EQ(sink.CloseCount(), 1);
    EXPECT_EQ(sink.LastRequest().format.sampleRate, 44100);
    EXPECT_TRUE(engine.IsOutputOpen());
    engine.Stop();
    // The sink saw none of the calls it counts come from the test thread, so a slow device cannot
    // hold up the caller.
    EXPECT_EQ(sink.CallsOn(std::this_thread::get_id()), 0);
    EXPECT_EQ(engine.Lost(), 0);
}

TEST_F(AudioEngineTest, AStopWhileTheDeviceOpensLeavesNothingOpenAndWritesNothing)
{
    CountingEngine engine;
    sink.HoldOpens();
    engine.Setup(kEditorFormat, 64);
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(sink.WaitUntilOpenHeld());
    engine.Stop();
    sink.ReleaseOpens();
    // Stop has already returned while the open was held, so the late stream is closed afterwards
    // by the worker and has to be waited for.
    ASSERT_TRUE(Eventually([&] { return sink.CloseCount() == 1; }));
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_EQ(sink.WriteCount(), 0);
    // Nothing was rendered either, so the renderer's position has not moved on for an output that
    // never played.
    EXPECT_EQ(engine.Calls(), 0);
    EXPECT_FALSE(engine.IsOutputRunning());
    EXPECT_FALSE(engine.IsOutputDown());
}

TEST_F(AudioEngineTest, TheFormatChangesOnlyWhileStopped)
{
    CountingEngine engine;
    engine.Setup(kEditorFormat, 8192);
    YmAudioFormat format;
    ASSERT_TRUE(engine.GetFormat(&format));
    EXPECT_EQ(format, kEditorFormat);

    ASSERT_TRUE(engine.Start());
    EXPECT_FALSE(engine.SetFormat({44100, 2, 16, 4}));
    engine.Stop();
    EXPECT_TRUE(engine.SetFormat({44100, 2, 16, 4}));
    ASSERT_TRUE(engine.GetFormat(&format));
    EXPECT_EQ(format.sampleRate, 44100);
    EXPECT_EQ(format.bytesPerFrame, 4);
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(sink.WaitUntilHeld(1));
    EXPECT_EQ(sink.LastRequest().format.sampleRate, 44100);
    // A new format keeps the buffer size in bytes: 8192 / 4 = 2048 frames, as the frame size is
    // the same at both rates.
    EXPECT_EQ(sink.LastRequest().periodFrames, 2048u);
    engine.Stop();
}

namespace {

// A device that vanishes at the first wait: counts how often the worker asks.
class VanishingBackend final : public native::audio::AudioOutputBackend {
public:
    class Stream final : public native::audio::AudioStream {
    public:
        // The stream keeps a reference to the backend's counter, so the backend has to outlive the
        // stream. In the test it is declared before the engine and is therefore destroyed after
        // it.
        explicit Stream(std::atomic<int>& waits) : m_waits(waits) {}
        native::audio::WaitResult WaitForRoom() override
        {
            // Counted before failing, so a worker that kept asking would drive the number up.
            ++m_waits;
            return native::audio::WaitResult::kFailed;
        }
        native::audio::WriteResult Write(const uint8_t*, uint32_t) override
        {
            return native::audio::WriteResult::kFailed;
        }
        void Interrupt() override {}
        void Drop() override {}
        void Close() override {}

    private:
        std::atomic<int>& m_waits;
    };

    std::string Query(const std::string&, const native::audio::StreamRequest&) override { return {}; }
    std::unique_ptr<native::audio::AudioStream> Open(const std::string&, const native::audio::StreamRequest&,
                                                     std::string*) override
    {
        ++opens;
        return std::make_unique<Stream>(waits);
    }
    std::atomic<int> waits{0};
    std::atomic<int> opens{0};
};

}  // namespace

TEST(AudioEngine, ADeviceThatVanishesEndsTheOutputWithoutABusyLoop)
{
    VanishingBackend backend;
    ScopedAudioOutputBackend scope(backend);
    CountingEngine engine;
    engine.Setup(kEditorFormat, 64);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(Eventually([&] { return engine.IsOutputDown(); }));
    // Gives a worker that did not stop time to betray itself; in 50 ms a busy loop would ask far
    // more than once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(backend.waits.load(), 1);
    // The worker asks for room before it renders, so a device that fails at the first wait costs
    // no buffer.
    EXPECT_EQ(engine.Calls(), 0);
    EXPECT_FALSE(engine.IsOutputRunning());
    EXPECT_EQ(engine.Lost(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zt5: audio output \"default\": the device went away\n");

    // The next start opens the device anew.
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(Eventually([&] { return engine.IsOutputDown(); }));
    EXPECT_EQ(engine.Lost(), 2);
    EXPECT_EQ(backend.opens.load(), 2);
    engine.Stop();
    EXPECT_FALSE(engine.IsOutputRunning());
    EXPECT_FALSE(engine.IsOutputDown());
}

TEST_F(AudioEngineTest, ShutdownAndDestructionJoinTheWorkerWhilePlaying)
{
    {
        auto engine = std::make_unique<CountingEngine>();
        engine->Setup(kEditorFormat, 64);
        ASSERT_TRUE(engine->Start());
        ASSERT_TRUE(sink.WaitUntilHeld(4));
        // Destroying a playing engine has to join its worker and close the stream, or the worker
        // would go on using a dead object.
        engine.reset();  // no Stop first
    }
    EXPECT_FALSE(sink.IsOpen());

    CountingEngine engine;
    engine.Setup(kEditorFormat, 64);
    ASSERT_TRUE(engine.Start());
    engine.Shutdown();
    // Shutdown goes further than Stop: the setup is gone too, and Start is refused until Setup is
    // called again.
    EXPECT_FALSE(engine.IsSetUp());
    EXPECT_FALSE(engine.Start());
    engine.Setup(kEditorFormat, 64);  // set up again after a shutdown
    EXPECT_TRUE(engine.Start());
}

// Plays a second of silence on the system's output where one exists; here without a sound
// device the test is skipped with ALSA's reason.
TEST(AudioEngineOnAlsa, DefaultDevicePlaysASecondOfSilenceAndRendersNothingAfterStop)
{
    native::audio::AlsaAudioOutputBackend alsa;
    native::audio::StreamRequest request;
    request.format = {48000, 2, 16};
    request.periodFrames = 2048;
    // The device is asked beforehand with the same request the engine will make: 8192 bytes / 4 =
    // 2048 frames.
    const std::string reason = alsa.Query("default", request);
    if (!reason.empty()) GTEST_SKIP() << "ALSA \"default\": " << reason;

    CountingEngine engine;
    engine.Setup(kEditorFormat, 8192);
    ASSERT_TRUE(engine.IsSetUp());
    ASSERT_TRUE(engine.Start());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    engine.Stop();
    const int32_t rendered = engine.Calls();
    EXPECT_GE(rendered, 4);
    // About 23 buffers are a second of audio; a device that does not pace would take far more.
    EXPECT_LE(rendered, 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A buffer lasts 2048 / 48000 s, about 43 ms, so a worker still running would have rendered at
    // least once more in these 100 ms.
    EXPECT_EQ(engine.Calls(), rendered);
}
