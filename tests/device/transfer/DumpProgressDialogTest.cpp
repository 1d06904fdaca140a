/*
 * Runs the dump dialog on headless windows and checks how SysEx messages, received bytes and
 * silence become a modal result, a bar position and a stored sample. Prepare makes a fresh dialog
 * from a built header, Run shows it modally and returns its result, and the step given to Run
 * feeds it while it is open. Input comes by two roads: FromWorker calls the dialog from a second
 * thread, and Post queues a message for its window on the event loop. Prepare has to come before
 * the other helpers, since they use the dialog it creates.
 */
#include "device/transfer/Q4470DumpProgressDialog.h"

#include "device/data/Q4470SampleData.h"
#include "device/midi/Q4470SysEx.h"
#include "native/core/EventLoop.h"
#include "native/dialogs/HeadlessDialogs.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Dialog = CQ4470DumpProgressDialog;
using Bytes = std::vector<uint8_t>;

// Builds a 16-byte header whose bytes 4 to 7 hold (frames - 1) * 1024, most significant byte
// first. For 1000 frames that is 1,022,976, stored as 00 0F 9C 00; one frame gives zero. The count
// must be at least 1, as zero would wrap to a huge length.
Bytes HeaderFor(int32_t frames)
{
    Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0xB0, 0x00, 0xFF, 0x04, 0x00, 0xFF, 0x7F};
    const uint32_t length = static_cast<uint32_t>(frames - 1) * 1024u;
    for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return header;
}

// Four bytes make a frame. The pattern runs 3, 10, 17 and so on, and as 7 is odd it passes through
// all 256 byte values before it repeats, so the high bit is exercised and a shifted or swapped
// byte shows up.
Bytes PcmFor(int32_t frames)
{
    Bytes pcm(static_cast<size_t>(frames) * 4);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7 + 3);
    return pcm;
}

class DumpProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override { sample.Reset(); }

    // Delivers the message as the port's worker thread does.
    void FromWorker(const Bytes& message)
    {
        std::thread worker([&] { dialog->OnSysExData(nullptr, static_cast<int32_t>(message.size()), message.data()); });
        // Joining keeps the message alive for the whole call and makes the result visible to the
        // test afterwards. The test's thread is blocked meanwhile, so a handler that waited for
        // the event loop would hang here.
        worker.join();
    }
    // Replaces the dialog but not the sample, so a test that prepares twice keeps the audio it
    // has. The header is a member because SetSample gets a raw pointer into it.
    void Prepare(int32_t frames, int32_t mode = Dialog::kSingleSample)
    {
        dialog = std::make_unique<Dialog>(mode);
        header = HeaderFor(frames);
        dialog->SetSample(&sample, header.data());
        dialog->SetMaximum(100);
        dialog->SetPosition(0);
    }
    int32_t Run(std::function<void(native::HeadlessDialogWindow&)> step = {})
    {
        if (step) dialogs.OnNextDialog(std::move(step));
        // The watchdog turns a dialog that never ends into a failed test instead of a hung one.
        // Its result, -99, is none that a test expects.
        const native::WindowId watchdog = native::EventLoop::Instance().RegisterWindow({});
        native::EventLoop::Instance().StartTimer(watchdog, 5000, [this](uint32_t) {
            ADD_FAILURE() << "dump dialog still running";
            dialog->EndModal(-99);
        });
        const int32_t result = dialog->DoModal(&parent, 0);
        native::EventLoop::Instance().UnregisterWindow(watchdog);
        return result;
    }
    void Post(uint32_t message, uintptr_t wParam)
    {
        native::EventLoop::Instance().Post(dialog->GetPostTarget(), message, wParam, 0);
    }

    native::HeadlessDialogs dialogs;
    native::HeadlessDialogParent parent;
    CQ4470SampleData sample;
    std::unique_ptr<Dialog> dialog;
    Bytes header;
};

TEST_F(DumpProgressDialogTest, StepSizeFollowsThePackedDump)
{
    struct Case {
        int32_t frames, bytesPerStep;
    };
    // The figures fit four bytes a frame, packed seven into eight and split into 100 steps: 1000
    // frames are 4000 bytes, about 4571 packed, so 45 a step. Twenty frames pack to about 91
    // bytes, which rounds down to 0.
    for (const Case c : {Case{671744, 30708}, Case{20, 0}, Case{1, 0}, Case{1000, 45}}) {
        Prepare(c.frames);
        EXPECT_EQ(dialog->GetFrameCount(), c.frames);
        EXPECT_EQ(dialog->GetBytesPerStep(), c.bytesPerStep) << c.frames;
    }
}

TEST_F(DumpProgressDialogTest, ValidDumpIsStoredFromTheWorkerThread)
{
    Prepare(1000, Dialog::kAllData);
    const Bytes pcm = PcmFor(1000);
    const int32_t result = Run([&](native::HeadlessDialogWindow& window) {
        EXPECT_EQ(window.Title(), "Receive All Data");
        EXPECT_EQ(window.GetItemText(Dialog::kTextLine), "Receiving...");
        EXPECT_FALSE(window.IsItemEnabled(Dialog::kCancelButton));
        EXPECT_TRUE(dialog->IsRunning());
        FromWorker(CQ4470SysEx::SampleDataDump(5, pcm.data(), static_cast<int32_t>(pcm.size())));
    });
    EXPECT_EQ(result, Dialog::kResultStored);
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(sample.GetSampleFrames(), 1000);
    // Reading the audio back and comparing it byte for byte proves that packing and unpacking lose
    // nothing.
    Bytes stored(sample.GetNativePcmSize());
    sample.GetNativePcm(stored.data(), stored.size());
    EXPECT_EQ(stored, pcm);
    EXPECT_TRUE(parent.IsInputEnabled());
}

TEST_F(DumpProgressDialogTest, DumpBeforeTheDialogShowsStillEndsIt)
{
    Prepare(50);
    const Bytes pcm = PcmFor(50);
    FromWorker(CQ4470SysEx::SampleDataDump(0, pcm.data(), static_cast<int32_t>(pcm.size())));
    // Pumping here delivers anything already posted while no dialog is shown. The result must
    // therefore be remembered by the dialog itself, or the later Run would wait until the watchdog
    // fires.
    native::PumpMessages();
    EXPECT_EQ(Run(), Dialog::kResultStored);
    EXPECT_EQ(sample.GetSampleFrames(), 50);
}

TEST_F(DumpProgressDialogTest, DumpOffByOneByteEndsWithWrongSize)
{
    Prepare(100);
    const int32_t framesBefore = sample.GetSampleFrames();
    Bytes dump = CQ4470SysEx::SampleDataDump(0, PcmFor(100).data(), 400);
    // The extra byte goes in before the closing byte, so the message is still a complete SysEx and
    // only its length is wrong.
    dump.insert(dump.end() - 1, 0x00);
    EXPECT_EQ(Run([&](native::HeadlessDialogWindow&) { FromWorker(dump); }), Dialog::kResultWrongSize);
    EXPECT_EQ(sample.GetSampleFrames(), framesBefore);
    // A later message changes nothing: the dialog has its result.
    FromWorker(CQ4470SysEx::SampleDataDump(0, PcmFor(100).data(), 400));
    EXPECT_EQ(sample.GetSampleFrames(), framesBefore);
}

TEST_F(DumpProgressDialogTest, UnitRepliesEndTheDialogWithTheirOwnResults)
{
    struct Case {
        uint8_t function;
        int32_t result;
    };
    for (const Case c : {Case{0x22, Dialog::kResultUnitRefused}, Case{0x28, Dialog::kResultUnitBusy},
                         Case{0x29, Dialog::kResultUnitRecording}}) {
        Prepare(100);
        const Bytes reply{0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, c.function, 0xF7};
        // The reply to be ignored goes first: if the dialog took it as an answer, it would end
        // with that and not with the expected result.
        EXPECT_EQ(Run([&](native::HeadlessDialogWindow&) {
                      FromWorker({0xF0, 0x42, 0x30, 0x00, 0x01, 0x1A, 0x21, 0xF7});  // not for the dialog
                      FromWorker(reply);
                  }),
                  c.result)
            << int(c.function);
    }
}

TEST_F(DumpProgressDialogTest, ProgressAdvancesAtMostOneStepPerMessage)
{
    Prepare(671744);
    // Must follow Prepare, which sets the position to 0 and the maximum to 100.
    dialog->SetPosition(100);  // bank B of all data
    dialog->SetMaximum(409);
    EXPECT_EQ(Run([&](native::HeadlessDialogWindow&) {
                  for (int i = 0; i < 100; ++i) Post(Dialog::kMessageBytesReceived, 2048);
                  // This would be worth 32 steps by its size, yet moves the bar by one: 100 + 6 +
                  // 1 gives 107.
                  Post(Dialog::kMessageBytesReceived, 1000000);
                  Post(Dialog::kMessageDumpFinished, Dialog::kResultStored);
              }),
              Dialog::kResultStored);
    // 204,800 bytes make 6 steps of 30,708; the big message one more.
    EXPECT_EQ(dialog->GetDumpPosition(), 107);

    Prepare(20);  // 0 bytes a step: every message is a step
    EXPECT_EQ(Run([&](native::HeadlessDialogWindow&) {
                  for (int i = 0; i < 5; ++i) Post(Dialog::kMessageBytesReceived, 16);
                  Post(Dialog::kMessageDumpFinished, Dialog::kResultStored);
              }),
              Dialog::kResultStored);
    EXPECT_EQ(dialog->GetDumpPosition(), 5);
}

TEST_F(DumpProgressDialogTest, ReceiveProgressIsPostedOnlyWhileRunning)
{
    Prepare(1000);
    // The lengths passed below are larger than these arrays, so the handler may look at the first
    // bytes but not read the whole chunk.
    const uint8_t sysex[] = {0xF0, 0x42};
    const uint8_t clock[] = {0xF8};
    dialog->OnReceiveProgress(nullptr, 2048, sysex);  // not running yet: nothing
    EXPECT_EQ(Run([&](native::HeadlessDialogWindow&) {
                  dialog->OnReceiveProgress(nullptr, 0, sysex);
                  // Fifty bytes would fill a step of 45, so counting this chunk would make the
                  // final position 4.
                  dialog->OnReceiveProgress(nullptr, 50, clock);
                  for (int i = 0; i < 3; ++i) dialog->OnReceiveProgress(nullptr, 46, sysex);
                  Post(Dialog::kMessageDumpFinished, Dialog::kResultStored);
              }),
              Dialog::kResultStored);
    EXPECT_EQ(dialog->GetDumpPosition(), 3);  // 46 bytes each pass the 45 of a step; clock and empty chunks do not count
}

TEST_F(DumpProgressDialogTest, SilenceEndsWithTimeoutAndEscapeDoesNothing)
{
    Prepare(100);
    dialog->SetIdleTickLimit(2);
    EXPECT_EQ(Run([&](native::HeadlessDialogWindow& window) {
                  // Both presses are reported as handled, yet the dialog stays open and its result
                  // is the timeout, not a cancel.
                  EXPECT_TRUE(window.PressEscape());
                  EXPECT_TRUE(window.PressCloseBox());
                  EXPECT_TRUE(dialog->HasDialog());
              }),
              Dialog::kResultTimeout);
}

TEST_F(DumpProgressDialogTest, ProgressKeepsTheDialogAlive)
{
    Prepare(100000);
    dialog->SetIdleTickLimit(4);
    int posts = 0;
    native::EventLoop& loop = native::EventLoop::Instance();
    const native::WindowId feeder = loop.RegisterWindow({});
    loop.StartTimer(feeder, 30, [&](uint32_t) {
        // Posting stops after 20 rounds so that the silence after them can end the dialog.
        if (posts < 20 && dialog->IsRunning()) {
            ++posts;
            // At 100,000 frames a step is about 4571 bytes, and 20 posts bring 200. The bar never
            // moves, so it is the arrival of bytes, not a finished step, that restarts the idle
            // count.
            Post(Dialog::kMessageBytesReceived, 10);
        }
    });
    EXPECT_EQ(Run(), Dialog::kResultTimeout);
    // The timer's callback refers to locals of this test, so it has to go before they do.
    loop.UnregisterWindow(feeder);
    EXPECT_EQ(posts, 20);  // 600 ms of progress outlasted the 250 ms idle limit
}

}  // namespace
