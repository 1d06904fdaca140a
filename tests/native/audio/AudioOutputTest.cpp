/*
 * Checks the PCM format rules and two outputs that share one stream interface: a real ALSA stream
 * on the null device, and a sink whose periods are taken out by the test itself. A stream is
 * opened from a request, asked for room, then given one period at a time. Interrupt ends waiting
 * for good, after which the stream is dropped and closed. The sink's tests use a second thread as
 * the feeder, because waiting for room blocks while all slots are full.
 */
#include "native/audio/AlsaAudioOutput.h"
#include "native/audio/PulledAudioSink.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using native::audio::AlsaAudioOutputBackend;
using native::audio::PcmFormat;
using native::audio::PulledAudioSink;
using native::audio::StreamRequest;
using native::audio::WaitResult;
using native::audio::WriteResult;

namespace {

// Each request asks for four periods, which is why the sink tests write four times to fill it.
StreamRequest Request(int32_t rate, int32_t channels, int32_t bits, uint32_t periodFrames)
{
    StreamRequest request;
    request.format = PcmFormat{rate, channels, bits};
    request.periodFrames = periodFrames;
    request.periods = 4;
    return request;
}

}  // namespace

TEST(PcmFormat, OnlyTheWidthsTheOutputsCarryAreValid)
{
    struct Case {
        PcmFormat format;
        bool valid;
        int32_t bytesPerFrame;
    };
    // The frame size is worked out even for invalid formats: 24 bits on 2 channels give 3 * 2 = 6
    // bytes, and 12 bits round down to 1 * 2 = 2.
    const Case cases[] = {
        {{48000, 2, 16}, true, 4}, {{44100, 2, 8}, true, 2},  {{48000, 2, 24}, true, 6},
        {{48000, 1, 32}, true, 4}, {{48000, 2, 12}, false, 2}, {{48000, 0, 16}, false, 0},
        {{0, 2, 16}, false, 4},    {{48000, 9, 16}, false, 18}, {{48000, 2, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.sampleRate << " Hz, " << c.format.channels << " ch, "
                                        << c.format.bitsPerSample << " bits");
        EXPECT_EQ(c.format.IsValid(), c.valid);
        EXPECT_EQ(c.format.BytesPerFrame(), c.bytesPerFrame);
    }
}

// ALSA's null device takes every period at once (it does not pace), so it only shows that
// opening, configuring, writing and closing work on a real ALSA stream.
TEST(AlsaAudioOutput, NullDeviceOpensWritesAndCloses)
{
    AlsaAudioOutputBackend alsa;
    const StreamRequest request = Request(48000, 2, 16, 480);
    const std::string reason = alsa.Query("null", request);
    if (!reason.empty()) GTEST_SKIP() << "ALSA null device: " << reason;

    std::string error;
    auto stream = alsa.Open("null", request, &error);
    ASSERT_NE(stream, nullptr) << error;
    ASSERT_EQ(stream->WaitForRoom(), WaitResult::kReady);
    // 480 frames of 2 channels at 2 bytes each, one whole period.
    const std::vector<uint8_t> silence(480 * 4, 0);
    EXPECT_EQ(stream->Write(silence.data(), 480), WriteResult::kWritten);
    stream->Interrupt();
    // The interrupt is remembered, so a wait that begins after it is stopped too, and so is one
    // after Close.
    EXPECT_EQ(stream->WaitForRoom(), WaitResult::kStopped);
    stream->Drop();
    stream->Close();
    EXPECT_EQ(stream->WaitForRoom(), WaitResult::kStopped);
}

TEST(AlsaAudioOutput, RefusedRequestsGiveAReason)
{
    AlsaAudioOutputBackend alsa;
    // One request fails on the sample width, the other on a period of no frames.
    EXPECT_FALSE(alsa.Query("null", Request(48000, 2, 12, 480)).empty());
    EXPECT_FALSE(alsa.Query("null", Request(48000, 2, 16, 0)).empty());
    std::string error;
    EXPECT_EQ(alsa.Open("zt5-no-such-device", Request(48000, 2, 16, 480), &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST(PulledAudioSink, HoldsOnePeriodPerSlotAndWaitsForAPull)
{
    PulledAudioSink sink;
    auto stream = sink.Open("default", Request(48000, 2, 16, 2), nullptr);
    ASSERT_NE(stream, nullptr);
    // The first stream is still held here, so the second open is refused; passing no error string
    // is allowed.
    EXPECT_EQ(sink.Open("default", Request(48000, 2, 16, 2), nullptr), nullptr) << "one stream at a time";

    for (uint8_t i = 0; i < 4; ++i) {
        ASSERT_EQ(stream->WaitForRoom(), WaitResult::kReady);
        // Two frames of 4 bytes fill the 8 bytes, and the first byte numbers the period so that
        // the pulls can show the order.
        const uint8_t period[8] = {i, 1, 2, 3, 4, 5, 6, 7};
        stream->Write(period, 2);
    }
    EXPECT_EQ(sink.Held(), 4u);

    std::thread feeder([&] {
        EXPECT_EQ(stream->WaitForRoom(), WaitResult::kReady);  // returns once the test pulls
        // Only the first byte is given; the rest are zero.
        const uint8_t period[8] = {9};
        stream->Write(period, 2);
    });
    std::vector<uint8_t> pulled;
    ASSERT_TRUE(sink.Pull(pulled));
    EXPECT_EQ(pulled, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Joining here makes sure the fifth period is queued before the remaining ones are pulled.
    feeder.join();
    // These three pulls take periods 1 to 3, so the next one must yield the feeder's 9.
    for (int i = 1; i < 4; ++i) ASSERT_TRUE(sink.Pull(pulled));
    ASSERT_TRUE(sink.Pull(pulled));
    EXPECT_EQ(pulled[0], 9);
    EXPECT_EQ(sink.WriteCount(), 5);
}

TEST(PulledAudioSink, InterruptEndsAWaitAndCountsLateWrites)
{
    PulledAudioSink sink;
    auto stream = sink.Open("default", Request(48000, 2, 16, 1), nullptr);
    ASSERT_NE(stream, nullptr);
    const uint8_t frame[4] = {};
    // All four slots are filled and nothing pulls, so only the interrupt can end the feeder's
    // wait.
    for (int i = 0; i < 4; ++i) stream->Write(frame, 1);

    std::thread feeder([&] { EXPECT_EQ(stream->WaitForRoom(), WaitResult::kStopped); });
    stream->Interrupt();
    feeder.join();
    stream->Write(frame, 1);
    EXPECT_EQ(sink.WritesAfterInterrupt(), 1);
    stream->Drop();
    // Destroying the stream closes it without an explicit Close.
    stream.reset();
    EXPECT_FALSE(sink.IsOpen());
    EXPECT_EQ(sink.CloseCount(), 1);
    EXPECT_EQ(sink.DropCount(), 1);
}

TEST(PulledAudioSink, ScriptedRefusals)
{
    PulledAudioSink sink;
    sink.RefuseOpen("busy");
    // A refused open leaves the query unaffected; the two refusals are set separately.
    EXPECT_EQ(sink.Query("default", Request(48000, 2, 16, 8)), "");
    std::string error;
    EXPECT_EQ(sink.Open("default", Request(48000, 2, 16, 8), &error), nullptr);
    EXPECT_EQ(error, "busy");
    sink.RefuseQuery("no device");
    EXPECT_EQ(sink.Query("default", Request(48000, 2, 16, 8)), "no device");
}
