/*
 * Checks the sample preview by comparing the audio it renders with what the playing rules demand.
 * Sample frames carry their own number as their value, so a rendered value tells which frame was
 * played. Some tests let the engine's worker feed a sink from which they pull buffers; others call
 * Render directly on the test thread, which leaves no timing to chance. ReferencePreview computes
 * the expected frames on its own. Finished and looped notices travel through the event loop, so a
 * test must pump it before it reads the host's counters.
 */
#include "app/preview/Q4470AudioEngine.h"
#include "app/preview/Q4470PreviewHost.h"
#include "device/data/Q4470SampleData.h"
#include "native/audio/PulledAudioSink.h"
#include "native/core/EventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using native::audio::PulledAudioSink;
using native::audio::ScopedAudioOutputBackend;

namespace {

// The last field is the frame size in bytes: 2 channels of 16 bits make 4.
constexpr YmAudioFormat kEditorFormat{48000, 2, 16, 4};
// PullPlayed subtracts 1 from the left value, so a silent 0 becomes this number, while real frames
// start at 0.
constexpr int32_t kSilent = -1;

// A sample whose buffer holds exactly `frames` frames, so the play range is the whole buffer:
// frame f has f + 1 on the left and -(f + 1) on the right. Slices: bit i set = slice i on.
std::unique_ptr<CQ4470SampleData> NumberedSample(int32_t frames, int32_t mode, uint8_t slices = 0xFF)
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->SetSampleRate(CQ4470SampleData::kDeviceSampleRate, false);
    sample->SetFrameCount(frames, true);
    for (int32_t f = 0; f < frames; ++f) {
        // The value starts at 1 so that frame 0 differs from silence. It must fit 16 bits, so a
        // sample read back by number can have at most 32767 frames.
        sample->SetSample(f, 0, f + 1);
        sample->SetSample(f, 1, -(f + 1));
    }
    // Mode 1 loops and mode 0 plays once, as ReferencePreview reads it.
    sample->SetTempoMode(mode);
    sample->SetSampleFrames(frames);
    for (int32_t i = 0; i < 8; ++i) sample->SetSliceEnabled(i, (slices >> i) & 1);
    return sample;
}

// Gives a full-size sample another start frame through its clipboard block, the one form that
// carries it.
void SetStartFrame(CQ4470SampleData& sample, int32_t start)
{
    std::vector<uint8_t> block(sample.GetClipboardSize());
    // A failed ASSERT returns from this helper alone; the failure is recorded, but the caller goes
    // on.
    ASSERT_TRUE(sample.GetClipboardBlock(block.data(), block.size(), 0));
    const auto value = static_cast<uint32_t>(start);
    // Writes the value low byte first: 100 becomes 64 00 00 00 in hex.
    for (int i = 0; i < 4; ++i) block[80 + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    ASSERT_TRUE(sample.SetClipboardBlock(block.data(), block.size()));
    ASSERT_EQ(sample.GetStartFrame(), start);
}

// Loop mode at 300 BPM and one beat: a play length of 9600 frames (slices of 1200).
std::unique_ptr<CQ4470SampleData> FullSampleFrom(int32_t start, uint8_t slices)
{
    auto sample = std::make_unique<CQ4470SampleData>();
    sample->Reset();
    // Numbers the first 12000 frames. With a play length of 9600, a start frame up to 2400 keeps
    // the whole play range among them.
    for (int32_t f = 0; f < 12000; ++f) {
        sample->SetSample(f, 0, f + 1);
        sample->SetSample(f, 1, -(f + 1));
    }
    sample->SetSampleFrames(12000);
    sample->SetBeatIndex(0);
    sample->SetTempo(300.0);
    for (int32_t i = 0; i < 8; ++i) sample->SetSliceEnabled(i, (slices >> i) & 1);
    SetStartFrame(*sample, start);
    return sample;
}

// The preview as the renderer must play it, frame by frame, written from the rules and kept
// apart from the renderer's own runs.
struct ReferencePreview {
    // Carried from one Render call to the next, so a buffer goes on where the one before it ended.
    int32_t position = 0;
    int32_t peaks[2] = {0, 0};
    bool looped = false;
    bool finished = false;

    // The frame each output frame plays, kSilent for silence.
    std::vector<int32_t> Render(const CQ4470SampleData& s, bool playing, int32_t frames)
    {
        // The two flags describe this call alone, unlike the position.
        looped = finished = false;
        std::vector<int32_t> played;
        bool allOff = true;
        for (int32_t i = 0; i < 8; ++i) allOff = allOff && s.IsSliceEnabled(i) != 1;
        if (!playing || allOff || s.GetPlayLength() == 0) {
            // Silence rewinds, so playing that resumes later begins at the start frame and not
            // where it left off.
            position = 0;
            return std::vector<int32_t>(static_cast<size_t>(frames), kSilent);
        }
        peaks[0] = peaks[1] = 0;
        const int32_t start = s.GetStartFrame();
        const int32_t end = s.GetEndFrame();
        const int32_t length = s.GetPlayLength();
        const bool loop = s.GetTempoMode() == 1;
        for (int32_t f = 0; f < frames; ++f) {
            // Below 8 frames a slice would have length 0 and the division would fail, so such
            // short loops ignore the slices.
            if (loop && length >= 8) {
                const int32_t d = length / 8;
                // Division truncates toward zero: with start 100 and slices of 1200, position 0
                // gives -100 / 1200 = 0, so slice 0.
                const int32_t slice = (position - start) / d;
                // Frames left over by the division fall past slice 7 and count as on: a length of
                // 1001 has slices of 125, and frame 1000 gives slice 8.
                const bool on = slice < 0 || slice > 7 || s.IsSliceEnabled(slice) == 1;
                // Jumps once per output frame, without testing the slice it lands on. With slices
                // 2 and 3 of 100 frames off, position 200 becomes 300, which is played; the next
                // frame sees 301 in slice 3 and moves to 400. Leaving slice 7 returns to the start
                // without setting looped.
                if (!on) position = slice + 1 == 8 ? start : start + d * (slice + 1);
            }
            int32_t frame = kSilent;
            if (position < end) {
                // The position is 0 after a rewind, which lies before the range when the start
                // frame is greater.
                if (position < start) position = start;
                frame = position++;
            } else if (loop) {
                // The slice test above has already run for this output frame, so the first frame
                // of the range is played after a wrap even when slice 0 is off.
                position = start;
                frame = position++;
                looped = true;
            } else {
                // The position stays at the end, so further calls report finished again until
                // playing stops.
                finished = true;
            }
            played.push_back(frame);
            if (frame != kSilent) {
                // The peak starts at 0 and takes signed values, so a channel with negative samples
                // alone leaves it at 0.
                for (int32_t ch = 0; ch < 2; ++ch) peaks[ch] = std::max(peaks[ch], s.GetSample(frame, ch));
            }
        }
        return played;
    }
};

// Records what the renderer tells it and where; can stop the preview when it has finished, as
// the Sample Librarian does.
class RecordingHost final : public CQ4470PreviewHost {
public:
    void NotifyPreviewFinished() override
    {
        ++finished;
        // Once false it stays false, so a single notice on another thread is enough to fail the
        // check.
        onUiThread = onUiThread && native::EventLoop::Instance().IsUiThread();
        if (stopOnFinish && engine != nullptr) engine->Stop();
    }
    void NotifyPreviewLooped() override
    {
        ++looped;
        onUiThread = onUiThread && native::EventLoop::Instance().IsUiThread();
    }

    int finished = 0;
    int looped = 0;
    bool onUiThread = true;
    bool stopOnFinish = false;
    // Not owned. The fixture sets it, and it must be set again whenever the engine or the host is
    // replaced.
    CQ4470AudioEngine* engine = nullptr;
};

void Pump()
{
    // Repeats until a pass reports nothing done, so tasks posted by other tasks run too.
    while (native::EventLoop::Instance().Pump() > 0) {
    }
}

// The output's worker answers on its own time: polls the condition (the limit only keeps a
// broken test from hanging).
bool Eventually(const std::function<bool()>& condition)
{
    // At 1 ms or more per try the limit is at least 10 seconds. The condition is tested once more
    // after the last sleep.
    for (int i = 0; i < 10000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

int16_t Sample16(const std::vector<uint8_t>& buffer, size_t frame, int channel)
{
    const size_t at = frame * 4 + static_cast<size_t>(channel) * 2;
    // Joins the low and high byte, and the cast restores the sign: FF FF is 65535, which becomes
    // -1. Frame 2 on the right channel starts at byte 10.
    return static_cast<int16_t>(buffer[at] | (buffer[at + 1] << 8));
}

class PreviewRendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        Pump();  // what earlier tests left
        engine = std::make_unique<CQ4470AudioEngine>(&host);
        host.engine = engine.get();
    }
    void TearDown() override
    {
        // The engine goes before the pump, so notices still queued do not reach the host.
        engine.reset();
        Pump();
    }

    // Sets the sample up for preview and starts playing and the output, in that order, so that
    // the first buffer pulled is the first one played.
    void Play(const CQ4470SampleData& sample, int32_t bufferFrames)
    {
        engine->Setup(kEditorFormat, bufferFrames * 4);
        ASSERT_TRUE(engine->IsSetUp());
        ASSERT_TRUE(engine->SetSampleData(&sample));
        engine->Play();
        ASSERT_TRUE(engine->Start());
    }

    // The frames that the next pulled buffers play (left value - 1; silence gives kSilent),
    // each right sample checked against its left one.
    std::vector<int32_t> PullPlayed(int buffers)
    {
        std::vector<int32_t> played;
        std::vector<uint8_t> buffer;
        for (int b = 0; b < buffers; ++b) {
            EXPECT_TRUE(sink.Pull(buffer));
            for (size_t f = 0; f < buffer.size() / 4; ++f) {
                const int32_t left = Sample16(buffer, f, 0);
                EXPECT_EQ(Sample16(buffer, f, 1), -left) << "frame " << played.size();
                played.push_back(left - 1);
            }
        }
        return played;
    }

    // Order matters here: members are destroyed from the last to the first, so the engine goes
    // before the host it calls and before the sink it plays to.
    PulledAudioSink sink;
    ScopedAudioOutputBackend scope{sink};
    RecordingHost host;
    std::unique_ptr<CQ4470AudioEngine> engine;
};

}  // namespace

TEST_F(PreviewRendererTest, PlaysTheRangeSkippingSlicesAndWrappingAsTheUnitDoes)
{
    struct Check {
        int32_t outputFrame;
        int32_t sampleFrame;
    };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CQ4470SampleData>()> make;
        int32_t bufferFrames;
        int buffers;
        std::vector<Check> checks;
        int finished;
        int looped;  // -1: not checked (buffers rendered ahead may wrap)
    };
    // Slices of the 800-frame samples are 100 frames long. With slice 2 off a pass is 700 output
    // frames, so output 700 is frame 0 again. With slices 2 and 3 off it is 200 + 1 + 400 = 601.
    // From start frame 100 with slice 1 off, outputs 0 to 1199 play frames 100 to 1299, output
    // 1200 plays 2500, and output 2000 plays 2500 + 800 = 3300.
    const Case cases[] = {
        {"slice 2 off: 199 then 300", [] { return NumberedSample(800, 1, 0b11111011); }, 256, 6,
         {{0, 0}, {199, 199}, {200, 300}, {699, 799}, {700, 0}, {899, 199}, {900, 300}}, 0, 1},
        {"slices 2 and 3 off: 300 once, then 400", [] { return NumberedSample(800, 1, 0b11110011); }, 256, 4,
         {{199, 199}, {200, 300}, {201, 400}, {600, 799}, {601, 0}}, 0, 1},
        {"slice 7 off: back to the start without a loop", [] { return NumberedSample(800, 1, 0b01111111); }, 256,
         8, {{699, 699}, {700, 0}, {1399, 699}, {1400, 0}}, 0, 0},
        {"all slices off: silence", [] { return NumberedSample(800, 1, 0); }, 256, 4,
         {{0, kSilent}, {500, kSilent}, {1023, kSilent}}, 0, 0},
        {"one-shot of 1000 frames in 2048-frame buffers", [] { return NumberedSample(1000, 0); }, 2048, 2,
         {{0, 0}, {999, 999}, {1000, kSilent}, {2047, kSilent}, {4095, kSilent}}, 1, 0},
        {"start frame 100, slice 1 off", [] { return FullSampleFrom(100, 0b11111101); }, 2048, 2,
         {{0, 100}, {1199, 1299}, {1200, 2500}, {2000, 3300}}, 0, -1},
        {"start frame 100, slice 0 off: a position before the start counts as slice 0",
         [] { return FullSampleFrom(100, 0b11111110); }, 2048, 1, {{0, 1300}, {1, 1301}}, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's own SetUp and TearDown give the cases a new engine each. The framework
        // calls both once more around the test, which works because SetUp replaces the engine and
        // resetting an empty pointer does nothing.
        SetUp();
        host = RecordingHost{};
        // Assigning a new host has just cleared the pointer, and without it the host could not
        // stop the finished preview.
        host.engine = engine.get();
        host.stopOnFinish = true;
        const std::unique_ptr<CQ4470SampleData> sample = c.make();
        Play(*sample, c.bufferFrames);
        const std::vector<int32_t> played = PullPlayed(c.buffers);
        for (const Check& check : c.checks) {
            // Guards the index below; a failure here means that too few frames were pulled.
            ASSERT_LT(static_cast<size_t>(check.outputFrame), played.size());
            EXPECT_EQ(played[static_cast<size_t>(check.outputFrame)], check.sampleFrame)
                << "output frame " << check.outputFrame;
        }
        ReferencePreview reference;
        std::vector<int32_t> expected;
        for (int b = 0; b < c.buffers; ++b) {
            const std::vector<int32_t> part = reference.Render(*sample, true, c.bufferFrames);
            expected.insert(expected.end(), part.begin(), part.end());
        }
        // The checks above pin chosen frames by hand; this covers the frames between them.
        EXPECT_EQ(played, expected);

        // Everything rendered so far is told at once, one notice per kind.
        Pump();
        EXPECT_EQ(host.finished, c.finished);
        if (c.looped >= 0) {
            EXPECT_EQ(host.looped, c.looped);
        }
        // The host stopped a finished preview: what the worker renders next tells nothing more.
        PullPlayed(4);
        Pump();
        EXPECT_EQ(host.finished, c.finished);
        EXPECT_TRUE(host.onUiThread);
        TearDown();
    }
}

TEST_F(PreviewRendererTest, PeaksAreTheLargestSignedValuesOfTheLastBufferReadAndCleared)
{
    // Left from -900 to 100, right always negative.
    auto sample = NumberedSample(1001, 1);
    // The buffer is exactly one pass of 1001 frames, so a rendered buffer holds the whole ramp.
    // The signed maximum is 100; a peak taken from magnitudes would be 900.
    for (int32_t f = 0; f < 1001; ++f) {
        sample->SetSample(f, 0, -900 + f);
        sample->SetSample(f, 1, -5);
    }
    Play(*sample, 1001);
    ASSERT_TRUE(sink.WaitUntilHeld(4));  // the worker now waits: the last buffer stays the last
    EXPECT_EQ(engine->GetPeakLevel(0), 100);
    // Reading a peak clears it, so a second read without new audio gives 0.
    EXPECT_EQ(engine->GetPeakLevel(0), 0);
    EXPECT_EQ(engine->GetPeakLevel(1), 0) << "negative values do not raise the peak";
    // Channels outside 0 and 1 give 0.
    EXPECT_EQ(engine->GetPeakLevel(2), 0);
    EXPECT_EQ(engine->GetPeakLevel(-1), 0);
}

TEST_F(PreviewRendererTest, ASampleOfAnotherRateReopensTheOutputAndASecondOneOnlyCopies)
{
    auto first = NumberedSample(800, 1);
    Play(*first, 256);
    ASSERT_TRUE(sink.WaitUntilHeld(4));
    EXPECT_EQ(sink.OpenCount(), 1);

    auto imported = NumberedSample(800, 1);
    imported->SetSampleRate(CQ4470SampleData::kImportSampleRate, true);
    imported->SetSampleFrames(800);
    ASSERT_EQ(imported->GetSampleRate(), 44100);
    ASSERT_TRUE(engine->SetSampleData(imported.get()));
    EXPECT_TRUE(engine->IsOutputRunning());
    // SetSampleData returns before the device is open again, so the open count is not final until
    // a buffer arrives.
    ASSERT_TRUE(sink.WaitUntilHeld(1));  // the worker has opened the device again
    EXPECT_EQ(sink.OpenCount(), 2);
    EXPECT_EQ(sink.LastRequest().format.sampleRate, 44100);
    YmAudioFormat format;
    engine->GetFormat(&format);
    EXPECT_EQ(format.sampleRate, 44100);

    auto another = NumberedSample(400, 0);
    another->SetSampleRate(CQ4470SampleData::kImportSampleRate, true);
    ASSERT_TRUE(engine->SetSampleData(another.get()));
    // The length and the mode differ here, but the rate is the one already open, so the device is
    // left alone.
    EXPECT_EQ(sink.OpenCount(), 2);
    EXPECT_TRUE(engine->IsOutputRunning());
}

TEST_F(PreviewRendererTest, ANewRateWhileTheOutputIsStoppedOnlyChangesTheFormat)
{
    engine->Setup(kEditorFormat, 1024);
    auto imported = NumberedSample(100, 0);
    imported->SetSampleRate(CQ4470SampleData::kImportSampleRate, true);
    ASSERT_TRUE(engine->SetSampleData(imported.get()));
    // With no output running there is nothing to restart; the new rate waits for Start, which then
    // opens at 44100 and not at the 48000 given to Setup.
    EXPECT_EQ(sink.OpenCount(), 0);
    ASSERT_TRUE(engine->Start());
    ASSERT_TRUE(sink.WaitUntilHeld(1));
    EXPECT_EQ(sink.LastRequest().format.sampleRate, 44100);
}

TEST_F(PreviewRendererTest, APreviewWhoseOutputDoesNotOpenNeverPlaysAndTheNextPlayTriesTheDeviceAgain)
{
    auto sample = NumberedSample(800, 0);
    sink.RefuseOpen("No such device");
    testing::internal::CaptureStderr();
    engine->Setup(kEditorFormat, 1024);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    // Succeeds although the device refuses, because the open happens on the worker; the failure
    // shows later as IsOutputDown.
    ASSERT_TRUE(engine->Start());  // as the page does when it is built
    ASSERT_TRUE(Eventually([&] { return engine->IsOutputDown(); }));

    // Each play tries the device; without one it neither plays nor ever reports an end.
    for (int attempt = 2; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        engine->Play();
        EXPECT_FALSE(engine->IsPlaying());
        // The output was already down before this play, so the attempt count is needed to tell
        // that the new try has been made.
        ASSERT_TRUE(Eventually([&] { return sink.OpenAttempts() == attempt && engine->IsOutputDown(); }));
        EXPECT_FALSE(engine->IsPlaying());
        Pump();
        EXPECT_EQ(engine->GetPeakLevel(0), 0);
    }
    // Three failed attempts with the same reason leave a single line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "zt5: audio output \"default\": No such device\n");
    EXPECT_EQ(sink.WriteCount(), 0);
    EXPECT_EQ(host.finished, 0);

    // A device plugged in since: the next play opens it and plays from the first frame.
    sink.RefuseOpen("");
    engine->Play();
    ASSERT_TRUE(Eventually([&] { return engine->IsPlaying(); }));
    const std::vector<int32_t> played = PullPlayed(1);
    EXPECT_EQ(played.front(), 0);
    // 1024 bytes are 256 frames, so this is the last frame of the pulled buffer.
    EXPECT_EQ(played[255], 255);
}

TEST_F(PreviewRendererTest, NoStartOfTheOutputWaitsForTheDeviceToOpen)
{
    sink.HoldOpens();  // a device that does not answer its open
    auto sample = NumberedSample(800, 1);
    auto imported = NumberedSample(800, 1);
    imported->SetSampleRate(CQ4470SampleData::kImportSampleRate, true);
    imported->SetSampleFrames(800);

    // As the editor runs it: set up at start-up, started by the page, played, then a sample of
    // another rate restarts the output. Each step returns while the open waits.
    engine->Setup(kEditorFormat, 1024);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    ASSERT_TRUE(engine->Start());
    // Waits until the worker is really inside the open; otherwise the steps below might run before
    // it and prove nothing.
    ASSERT_TRUE(sink.WaitUntilOpenHeld());
    engine->Play();
    EXPECT_FALSE(engine->IsPlaying()) << "not heard until the device is open";
    ASSERT_TRUE(engine->SetSampleData(imported.get()));
    EXPECT_FALSE(engine->IsPlaying());

    bool answered = false;
    native::EventLoop::Instance().PostTask([&answered] { answered = true; });
    Pump();
    EXPECT_TRUE(answered) << "the user-interface thread keeps answering";

    sink.ReleaseOpens();
    ASSERT_TRUE(Eventually([&] { return engine->IsPlaying(); }));
    std::vector<uint8_t> buffer;
    ASSERT_TRUE(sink.Pull(buffer));
    EXPECT_EQ(sink.LastRequest().format.sampleRate, 44100);
    EXPECT_EQ(sink.OpenCount(), 2) << "the stream of the first open is closed unused";
    // This thread plays the part of the user interface, so any device call made on it could block
    // the editor.
    EXPECT_EQ(sink.CallsOn(std::this_thread::get_id()), 0);
}

TEST_F(PreviewRendererTest, AFinishedNoticeOfAPlaySinceStoppedAndRestartedIsDropped)
{
    auto sample = NumberedSample(100, 0);
    Play(*sample, 256);
    ASSERT_TRUE(sink.WaitUntilHeld(4));  // the first buffer finished; its task waits for the loop
    // With nothing pulled the worker keeps waiting, so the second play renders nothing and cannot
    // finish by itself. A finished notice seen after the pump could only come from the first play.
    engine->Stop();
    engine->Play();
    Pump();
    EXPECT_EQ(host.finished, 0);
    EXPECT_TRUE(engine->IsPlaying()) << "a late finished must not stop the next preview";
}

TEST_F(PreviewRendererTest, NoticesAreCoalescedUntilTheUserInterfaceTakesThem)
{
    engine->Setup(kEditorFormat, 4096);
    auto sample = NumberedSample(100, 1);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    engine->Play();
    std::vector<uint8_t> buffer(256 * 4);
    // Counted as a difference, since the queue may hold tasks from elsewhere.
    const size_t before = native::EventLoop::Instance().PendingCount();
    // The output was never started, so Render runs on this thread alone. A loop of 100 frames
    // wraps within every buffer of 256, so each call has a loop to report.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(engine->Render(256, buffer.data()));  // five wraps
    EXPECT_EQ(native::EventLoop::Instance().PendingCount(), before + 1);
    EXPECT_EQ(host.looped, 0) << "never called on the rendering thread";
    Pump();
    EXPECT_EQ(host.looped, 1);
    // Once the pending notice has been delivered, the next wrap must queue a new one.
    ASSERT_TRUE(engine->Render(256, buffer.data()));
    Pump();
    EXPECT_EQ(host.looped, 2);
}

TEST_F(PreviewRendererTest, ANoticeQueuedWhenTheRendererGoesReachesNoHost)
{
    engine->Setup(kEditorFormat, 4096);
    auto sample = NumberedSample(100, 1);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    engine->Play();
    std::vector<uint8_t> buffer(256 * 4);
    ASSERT_TRUE(engine->Render(256, buffer.data()));
    // The notice is already queued, so its task runs after the engine is gone and must not touch
    // it or the host.
    engine.reset();
    Pump();
    EXPECT_EQ(host.looped, 0);
}

TEST_F(PreviewRendererTest, AStoppedPreviewIsSilentAndHoldsThePositionAtZero)
{
    engine->Setup(kEditorFormat, 4096);
    auto sample = NumberedSample(1000, 1);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    std::vector<uint8_t> buffer(100 * 4, 0xAA);
    engine->Play();
    ASSERT_TRUE(engine->Render(100, buffer.data()));
    EXPECT_EQ(Sample16(buffer, 99, 0), 100);
    engine->Stop();
    ASSERT_TRUE(engine->Render(100, buffer.data()));
    // The buffer still held the audio of the first Render, so a stopped preview has to write zeros
    // and not just leave the buffer alone.
    EXPECT_EQ(buffer, std::vector<uint8_t>(400, 0));
    engine->Play();
    ASSERT_TRUE(engine->Render(100, buffer.data()));
    // Had the position been kept, the value would be 101.
    EXPECT_EQ(Sample16(buffer, 0, 0), 1) << "playing begins again at frame 0";
}

TEST_F(PreviewRendererTest, ParametersChangeWithoutTheAudio)
{
    engine->Setup(kEditorFormat, 4096);
    auto sample = NumberedSample(1000, 1);
    ASSERT_TRUE(engine->SetSampleData(sample.get()));
    auto oneShot = NumberedSample(10, 0);
    engine->SetSampleParameters(oneShot.get());
    engine->Play();
    std::vector<uint8_t> buffer(20 * 4);
    ASSERT_TRUE(engine->Render(20, buffer.data()));
    // The new parameters bring a range of 10 frames and one-shot mode: frame 9 is the last one
    // heard, and output 10 is silent although the audio goes on to 1000 frames.
    EXPECT_EQ(Sample16(buffer, 9, 0), 10);
    EXPECT_EQ(Sample16(buffer, 10, 0), 0);
    Pump();
    EXPECT_EQ(host.finished, 1);
}

// The renderer copies whole runs between slice boundaries and the loop's end; every output
// must equal the frame-by-frame rules, for the 16-bit runs and for the per-frame path of other
// output widths.
TEST_F(PreviewRendererTest, RunsEqualTheFrameByFrameRulesOverRandomSamplesAndBuffers)
{
    // The fixed seed repeats the same run with a given standard library. The distribution's
    // algorithm is left to the implementation, so another library may draw other values.
    std::mt19937 random(20261219);
    auto pick = [&](int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random); };
    auto fillRandom = [&](CQ4470SampleData& s) {
        for (uint64_t i = 0; i < s.GetByteCount(); ++i) s.GetData()[i] = static_cast<uint8_t>(random());
    };

    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Rounds 5, 11, 17 and so on use 24 bits. A frame is then bits / 4 = 6 bytes, against 4 at
        // 16 bits.
        const int32_t bits = round % 6 == 5 ? 24 : 16;
        engine = std::make_unique<CQ4470AudioEngine>(&host);
        engine->Setup({48000, 2, bits, bits / 4}, 4096 * (bits / 4));
        ASSERT_TRUE(engine->IsSetUp());

        std::unique_ptr<CQ4470SampleData> sample;
        // One round in ten on average has no slice on. Of the others about a quarter have all
        // eight on, and the rest take a random pattern.
        const uint8_t slices = static_cast<uint8_t>(pick(0, 9) == 0 ? 0 : pick(0, 255) | (pick(0, 3) == 0 ? 0xFF : 0));
        if (round % 4 == 3) {
            // Most starts lie near the beginning; about one in four may fall anywhere up to
            // 671000, where the numbered frames do not reach. That is fine here, as the audio is
            // replaced by random bytes below.
            sample = FullSampleFrom(pick(0, 3) == 0 ? pick(0, 671000) : pick(0, 3000), slices);
            sample->SetBeatIndex(pick(0, 1));
            sample->SetTempo(pick(150, 300));
            if (pick(0, 4) == 0) sample->SetTempoMode(0);
        } else {
            sample = NumberedSample(pick(1, 3000), pick(0, 3) == 0 ? 0 : 1, slices);
        }
        fillRandom(*sample);
        ASSERT_TRUE(engine->SetSampleData(sample.get()));
        engine->Play();

        // The renderer's copy: the audio, and later perhaps another sample's parameters.
        CQ4470SampleData model;
        ASSERT_TRUE(model.Copy(sample.get()));
        ReferencePreview reference;
        // Long enough for about three passes, so that loops wrap and one-shots run past their end,
        // but capped to keep a round short.
        const int32_t total = std::min(3 * sample->GetPlayLength() + pick(0, 4000), 40000);
        for (int32_t done = 0; done < total;) {
            // Random buffer sizes let slice edges, wraps and the end fall at varying places in a
            // buffer. The upper limit matches the size given to Setup.
            const int32_t frames = pick(1, 4096);
            if (pick(0, 15) == 0) {
                auto other = NumberedSample(pick(1, 5000), pick(0, 1), static_cast<uint8_t>(pick(0, 255)));
                engine->SetSampleParameters(other.get());
                // The model must change at the same buffer as the engine, or the two would follow
                // different ranges from here on.
                model.CopyParameters(other.get());
            }
            const int32_t frameBytes = bits / 4;
            std::vector<uint8_t> buffer(static_cast<size_t>(frames) * static_cast<size_t>(frameBytes), 0xAA);
            ASSERT_TRUE(engine->Render(frames, buffer.data()));
            const std::vector<int32_t> played = reference.Render(model, true, frames);
            std::vector<uint8_t> expected(buffer.size(), 0);
            for (int32_t f = 0; f < frames; ++f) {
                if (played[static_cast<size_t>(f)] == kSilent) continue;
                for (int32_t ch = 0; ch < 2; ++ch) {
                    const auto value = static_cast<uint32_t>(model.GetSample(played[static_cast<size_t>(f)], ch));
                    uint8_t* out = expected.data() + f * frameBytes + ch * (bits / 8);
                    // Takes the low bytes of the value without scaling: -2 is FE FF at 16 bits and
                    // FE FF FF at 24.
                    for (int32_t i = 0; i < bits / 8; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
                }
            }
            // Stops at the first difference, since one wrong position would spoil the buffers that
            // follow.
            ASSERT_EQ(buffer, expected) << "after " << done << " frames, buffer of " << frames;
            EXPECT_EQ(engine->GetPeakLevel(0), reference.peaks[0]);
            EXPECT_EQ(engine->GetPeakLevel(1), reference.peaks[1]);
            done += frames;
        }
        // The engine goes first, so the notices of this round are dropped and do not pile up in
        // the queue.
        engine.reset();
        Pump();
    }
}
