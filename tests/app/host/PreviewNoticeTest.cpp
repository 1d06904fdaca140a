/*
 * Checks that the notice of a finished preview travels through the event loop instead of being
 * given from inside the rendering call, and that shutting the host down silences a notice still
 * queued. The test plays the audio device itself by calling Render until the loop has something
 * pending, then pumps the loop to deliver it.
 */
#include "app/host/Q4470Host.h"
#include "app/preview/Q4470AudioEngine.h"
#include "app/support/HostFixture.h"
#include "device/data/Q4470SampleData.h"

#include <gtest/gtest.h>

namespace hosttest {
namespace {

// Records both preview notices.
class PreviewListener : public CQ4470HostListener {
public:
    // Both notices share one counter, since the tests care whether one arrives and not which.
    void OnPreviewFinished() override { ++notices; }
    void OnPreviewLooped() override { ++notices; }
    int notices = 0;
};

class PreviewNotices : public HostFixture {
protected:
    // Plays a short one-shot sample until the renderer has noted its end for the
    // user-interface thread.
    void RenderPastTheEnd()
    {
        CQ4470SampleData sample;
        sample.SetSampleRate(CQ4470SampleData::kDeviceSampleRate, false);
        sample.SetFrameCount(100, true);
        sample.SetTempoMode(0);
        sample.SetSampleFrames(100);
        for (int32_t i = 0; i < 8; ++i) sample.SetSliceEnabled(i, true);
        CQ4470AudioEngine* engine = host->GetAudioEngine();
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(engine->SetSampleData(&sample));
        engine->Play();
        // Room for 4096 frames of four bytes. The sample has 100 frames, so a single block already
        // runs past its end.
        std::vector<uint8_t> buffer(4096 * 4);
        const size_t before = native::EventLoop::Instance().PendingCount();
        // Stops as soon as something new is queued, and after eight blocks at the latest, so a
        // notice that never comes fails the assertion below instead of looping forever.
        for (int i = 0; i < 8 && native::EventLoop::Instance().PendingCount() == before; ++i) {
            engine->Render(4096, buffer.data());
        }
        ASSERT_GT(native::EventLoop::Instance().PendingCount(), before);
    }
    PreviewListener listener;
};

TEST_F(PreviewNotices, ANoticeReachesTheListenersOnTheUserInterfaceThread)
{
    host->AddListener(&listener);
    RenderPastTheEnd();
    // Still zero although Render ran on this very thread: delivery has to wait for the pump.
    EXPECT_EQ(listener.notices, 0);
    Pump();
    EXPECT_GE(listener.notices, 1);
    host->RemoveListener(&listener);
}

TEST_F(PreviewNotices, ANoticeStillQueuedAtShutDownReachesNobody)
{
    host->AddListener(&listener);
    RenderPastTheEnd();
    // The listener is still registered here, so only the shutdown can keep the queued notice from
    // reaching it.
    host->Destroy();
    Pump();
    EXPECT_EQ(listener.notices, 0);
    ASSERT_TRUE(host->Create());  // TearDown destroys it again
}

}  // namespace
}  // namespace hosttest
