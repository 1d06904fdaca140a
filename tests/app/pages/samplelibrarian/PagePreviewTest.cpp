#include "PageFixture.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pagetest {
namespace {

using namespace samplelibrarian;

// The audio worker answers on its own time: polls the condition (the limit only keeps a broken
// test from hanging).
bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// The editor on a machine without a sound device: the output refuses to open.
class PagePreviewWithoutDevice : public PageFixture {
protected:
    void SetUp() override
    {
        sink.RefuseOpen("No such file or directory");
        testing::internal::CaptureStderr();
        PageFixture::SetUp();
        printed = testing::internal::GetCapturedStderr();
    }
    float MeterLevel(const char* name) { return Control(name)->GetWidget()->GetFloatValue(); }

    std::string printed;
};

}  // namespace

TEST_F(PagePreviewWithoutDevice, PlayStaysPlayAndTheMetersStayDownUntilADeviceOpens)
{
    EXPECT_EQ(printed, "zt5: audio output \"default\": No such file or directory\n");
    CQ4470AudioEngine* engine = host->GetAudioEngine();
    Fill(0, 16000, 671744);  // a one-shot of 14 s
    Current().SetTempoMode(0);

    // The press tries the device again, which answers late: the button shows no play meanwhile.
    sink.HoldOpens();
    Click(kPreviewButton);
    EXPECT_EQ(Value(kPreviewButton), 1);
    ASSERT_TRUE(sink.WaitUntilOpenHeld());
    Ticks(1);
    EXPECT_EQ(Value(kPreviewButton), 1);
    sink.ReleaseOpens();
    ASSERT_TRUE(Eventually([&] { return sink.OpenAttempts() == 2 && engine->IsOutputDown(); }));
    Ticks(534);  // 16 s
    EXPECT_EQ(Value(kPreviewButton), 1);
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_LE(MeterLevel(kLeftMeter), -48.0f);
    EXPECT_LE(MeterLevel(kRightMeter), -48.0f);

    // A device plugged in since: the next press plays, and the button follows once it is open.
    sink.RefuseOpen("");
    Click(kPreviewButton);
    ASSERT_TRUE(Eventually([&] { return engine->IsPlaying(); }));
    Ticks(1);
    EXPECT_EQ(Value(kPreviewButton), 0);
    std::vector<uint8_t> buffer;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(sink.Pull(buffer));
        Ticks(1);
    }
    EXPECT_GT(MeterLevel(kLeftMeter), -48.0f);
}

}  // namespace pagetest
