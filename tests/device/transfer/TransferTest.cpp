// Every transfer against the simulated unit: the document equals the unit's memory afterwards
// (receive) or the unit's memory equals the document (transmit), with the messages in order.

#include "TransferFixture.h"

#include "device/transfer/Q4470ProgressDialog.h"
#include "native/core/EventLoop.h"

#include <string>
#include <vector>

namespace transfertest {
namespace {

using StepList = std::vector<std::string>;

// Lets a test join fixed steps and generated ones into one expected log.
StepList Concat(std::initializer_list<StepList> parts)
{
    StepList all;
    for (const StepList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds names in the form ReceivedSteps gives: "program-dump" becomes "program-dump program 1" to
// "program-dump program 8".
StepList ProgramSteps(const char* step)
{
    StepList steps;
    for (int i = 1; i <= 8; ++i) steps.push_back(std::string(step) + " program " + std::to_string(i));
    return steps;
}

// Holds one simulator at a time with a manager connected to it. Tests run the transfer, then call
// StopSim for the memory, which the simulator object can still deliver after its process has
// ended.
class TransferSuccessTest : public TransferTest {
protected:
    // The order matters: the socket path comes from the started simulator, and both the path and
    // the device choice are in place before the manager initializes. The reply timeout is 5000 ms
    // because these tests expect their replies to arrive.
    void Connect(std::vector<std::string> options)
    {
        sim = Sim(std::move(options));
        UseSockets({sim->socketPath});
        host.settings.Choose("zt5sim");
        StartManager(5000);
    }
    SimMemoryImage StopSim()
    {
        // An exit status other than 0 fails the test, even if the memory read afterwards matches.
        EXPECT_EQ(sim->Stop(), 0);
        return sim->ReadMemory();
    }

    // Outlives the manager at the end of a test, since TearDown runs before the members are
    // destroyed.
    std::unique_ptr<SimUnitProcess> sim;
};

TEST_F(TransferSuccessTest, ReceiveAllDataCopiesTheUnitsMemory)
{
    Connect({"--seed", "7", "--frames", "1000,513,0,2048", "--channel", "3"});
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    // Starts from other contents, with 300 frames in each bank, so a part that was not received
    // shows up as a difference and bank C has to be emptied.
    FillDocument(*document, 1, 300);
    int dialogsSeen = 0;
    dialogs.OnEveryDialog("DialogProgress", [&](native::HeadlessDialogWindow& window) {
        ++dialogsSeen;
        // Receiving offers no Cancel, unlike transmitting, where the button is enabled.
        EXPECT_FALSE(window.IsItemEnabled(CQ4470ProgressDialog::kCancelButton));
        EXPECT_EQ(window.Title(), "Receive All Data");
    });

    EXPECT_TRUE(manager->ReceiveAllData(document.Get()));
    ExpectCleanEnd();
    // The channel given to the simulator with --channel.
    EXPECT_EQ(manager->GetDeviceChannel(), 3);
    EXPECT_EQ(dialogsSeen, 4);  // three dump dialogs (bank C is empty) and the progress dialog
    const SimMemoryImage memory = StopSim();
    EXPECT_EQ(Differences(*document, memory), "");
    EXPECT_EQ(document->GetSampleData(1)->GetSampleFrames(), 513);


    // The full log has 17 steps: the inquiry, four header requests, three data requests, eight
    // program requests and the global request.
    StepList expected{"inquiry"};
    for (int b = 0; b < 4; ++b) {
        expected.push_back(std::string("header-request bank ") + char('A' + b));
        if (b != 2) expected.push_back("data-request");  // an empty bank has no data to ask for
    }
    expected = Concat({expected, ProgramSteps("program-request"), {"global-request"}});
    EXPECT_EQ(Received(), expected);
}

TEST_F(TransferSuccessTest, TransmitAllDataWritesTheDocumentIntoTheUnit)
{
    Connect({"--seed", "3", "--frames", "10,10,10,10"});
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    FillDocument(*document, 9, 1500);
    // Empties bank D with the header of a new sample, so its header is expected to go out with no
    // data-dump after it. The temporary header vector lives until the end of this statement, long
    // enough for the call.
    document->GetSampleData(3)->SetNativeData(SampleHeader(CQ4470SampleData()).data(), nullptr, 0);
    dialogs.OnEveryDialog("DialogProgress", [&](native::HeadlessDialogWindow& window) {
        EXPECT_TRUE(window.IsItemEnabled(CQ4470ProgressDialog::kCancelButton));
        EXPECT_EQ(window.Title(), "Transmit All Data");
        // The host's window has to refuse input while the dialog is up; ExpectCleanEnd checks that
        // it is enabled again.
        EXPECT_FALSE(host.window.IsInputEnabled());
    });

    EXPECT_TRUE(manager->TransmitAllData(document.Get()));
    ExpectCleanEnd();
    const SimMemoryImage memory = StopSim();
    EXPECT_EQ(Differences(*document, memory), "");
    const StepList expected = Concat({{"inquiry", "header-dump bank A", "data-dump", "header-dump bank B", "data-dump",
                                    "header-dump bank C", "data-dump", "header-dump bank D"},
                                   ProgramSteps("program-dump"),
                                   {"global-dump"}});
    EXPECT_EQ(Received(), expected);
}

TEST_F(TransferSuccessTest, PartialTransfersMoveOnlyTheirPart)
{
    // The transfer takes the manager and document as arguments because both are created anew for
    // each case, after this table is built.
    struct Case {
        const char* name;
        std::function<bool(CQ4470MidiManager&, CQ4470AllData&)> run;
        StepList steps;
        bool programs, global;  // which parts must match the unit afterwards
    };
    const Case cases[] = {
        {"receive sample", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.ReceiveSample(2, d.GetSampleData(2)); },
         {"inquiry", "header-request bank C", "data-request"}, false, false},
        {"transmit sample", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.TransmitSample(1, d.GetSampleData(1)); },
         {"inquiry", "header-dump bank B", "data-dump"}, false, false},
        {"receive programs", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.ReceiveProgramMemories(d.GetProgramMemorySet()); },
         Concat({{"inquiry"}, ProgramSteps("program-request")}), true, false},
        {"transmit programs", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.TransmitProgramMemories(d.GetProgramMemorySet()); },
         Concat({{"inquiry"}, ProgramSteps("program-dump")}), true, false},
        {"receive global", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.ReceiveGlobalData(d.GetGlobalData()); },
         {"inquiry", "global-request"}, false, true},
        {"transmit global", [](CQ4470MidiManager& m, CQ4470AllData& d) { return m.TransmitGlobalData(d.GetGlobalData()); },
         {"inquiry", "global-dump"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the simulator of the previous case, and its start empties the shared log, so
        // Received sees this case alone.
        Connect({"--seed", "5", "--frames", "700,700,700,700"});
        YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
        FillDocument(*document, 2, 900);
        YmRef<CQ4470AllData> before = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
        // A copy from before the transfer, needed to show that receiving bank C leaves bank B's
        // audio alone.
        before->Copy(document.Get());

        EXPECT_TRUE(c.run(*manager, *document));
        ExpectCleanEnd();
        const SimMemoryImage memory = StopSim();
        EXPECT_EQ(Received(), c.steps);
        // Samples are left out because the untouched banks differ by design: 900 frames in the
        // document against 700 in the unit. The bank that moved is compared below.
        EXPECT_EQ(Differences(*document, memory, false, c.programs, c.global), "");
        // One side is made a std::string because comparing two char pointers would compare
        // addresses, not text.
        if (c.name == std::string("receive sample")) {
            EXPECT_EQ(SampleHeader(*document->GetSampleData(2)), memory.headers[2]);
            EXPECT_EQ(SamplePcm(*document->GetSampleData(2)), memory.pcm[2]);
            EXPECT_EQ(SamplePcm(*document->GetSampleData(1)), SamplePcm(*before->GetSampleData(1)));
        }
        if (c.name == std::string("transmit sample")) {
            EXPECT_EQ(SampleHeader(*document->GetSampleData(1)), memory.headers[1]);
            EXPECT_EQ(SamplePcm(*document->GetSampleData(1)), memory.pcm[1]);
        }
        // The manager has to be gone before the next Connect changes the socket variable and
        // replaces the simulator.
        manager->Terminate();
        manager.reset();
    }
}

TEST_F(TransferSuccessTest, EmptyBankSendsTheHeaderAlone)
{
    Connect({"--frames", "100,100,100,100"});
    CQ4470SampleData empty;
    empty.Reset();
    EXPECT_TRUE(manager->TransmitSample(0, &empty));
    ExpectCleanEnd();
    const SimMemoryImage memory = StopSim();
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(Received(), (StepList{"inquiry", "header-dump bank A"}));
    // Compares the whole header, where Differences would look at just the length of an empty bank.
    // The bank held 100 frames before, so its audio must have been dropped.
    EXPECT_EQ(memory.headers[0], SampleHeader(empty));
    EXPECT_TRUE(memory.pcm[0].empty());
}

TEST_F(TransferSuccessTest, SampleAt44100IsSentConvertedFromACopy)
{
    Connect({"--frames", "100,100,100,100"});
    CQ4470SampleData sample;
    sample.Reset();
    ASSERT_TRUE(sample.SetSampleRate(CQ4470SampleData::kImportSampleRate, true));
    // 4410 frames at 44.1 kHz last 0.1 s, which is 4800 frames at 48 kHz; the check below allows
    // two frames either way for rounding.
    ASSERT_TRUE(sample.SetSampleFrames(4410));
    for (int32_t frame = 0; frame < 4410; ++frame) {
        // Two unlike ramps, the left from 0 to 29700 over 100 frames and the right from 0 to
        // -14700 over 50, both within 16 bits.
        sample.SetSample(frame, 0, (frame % 100) * 300);
        sample.SetSample(frame, 1, -(frame % 50) * 300);
    }
    ASSERT_TRUE(sample.SetTempoMode(0));  // one-shot: the whole recording is sent
    sample.UpdateLength();
    // Taken after the last change to the sample, so a difference later can come only from the
    // transmit.
    const Bytes original(sample.GetData(), sample.GetData() + sample.GetByteCount());

    EXPECT_TRUE(manager->TransmitSample(0, &sample));
    ExpectCleanEnd();
    // The document keeps its 44.1 kHz audio; the unit has 48 kHz audio of the same duration.
    EXPECT_EQ(sample.GetSampleRate(), CQ4470SampleData::kImportSampleRate);
    EXPECT_EQ(Bytes(sample.GetData(), sample.GetData() + sample.GetByteCount()), original);
    const SimMemoryImage memory = StopSim();
    ASSERT_TRUE(memory.valid);
    const size_t frames = memory.pcm[0].size() / 4;
    EXPECT_NEAR(static_cast<double>(frames), 4800.0, 2.0);
    EXPECT_EQ(Received(), (StepList{"inquiry", "header-dump bank A", "data-dump"}));
}

TEST_F(TransferSuccessTest, StrayMessageBeforeATransferIsDiscarded)
{
    Connect({"--frames", "100,100,100,100", "--fault", "unprompted:inquiry@1"});
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    EXPECT_TRUE(manager->ReceiveGlobalData(document->GetGlobalData()));
    const SimMemoryImage memory = StopSim();
    // Only the global data was asked for, so the rest of the new document need not match the unit.
    EXPECT_EQ(Differences(*document, memory, false, false, true), "");
}

TEST_F(TransferSuccessTest, CancelDuringASampleTransmitStopsAtOnce)
{
    Connect({"--frames", "10,10,10,10"});
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    // Full banks keep each dump going long enough for the timer to catch bank B in transit.
    FillDocument(*document, 4, CQ4470SampleData::kCapacity);
    // Cancel is pressed while bank B is on its way: the position passes 100 + 30.
    bool pressed = false;
    native::EventLoop& loop = native::EventLoop::Instance();
    // A window with no handlers of its own, there to own the timer.
    const native::WindowId watcher = loop.RegisterWindow({});
    loop.StartTimer(watcher, 5, [&](uint32_t) {
        // Null while no progress dialog is open, in which case the timer tries again next time.
        native::HeadlessDialogWindow* dialog = dialogs.Find("DialogProgress");
        if (pressed || dialog == nullptr) return;
        // Turns the bar's percentage back into a position out of 409, in whole numbers: 32 gives
        // 130, which is not enough, and 33 gives 134, which presses Cancel.
        if (dialog->GetProgress(CQ4470ProgressDialog::kProgressBar) * 409 / 100 > 130) {
            // Stores the result of the click, so one that did not take effect is repeated at the
            // next tick.
            pressed = dialog->Click(CQ4470ProgressDialog::kCancelButton);
            EXPECT_TRUE(dialog->IsShown());  // the dialog stays until the transfer closes it
        }
    });

    // A cancelled transfer still returns true and raises no exception.
    EXPECT_TRUE(manager->TransmitAllData(document.Get()));
    // The timer's function refers to locals of this test, so the watcher goes before they do.
    loop.UnregisterWindow(watcher);
    EXPECT_TRUE(pressed);
    ExpectCleanEnd();
    const SimMemoryImage memory = StopSim();
    const StepList steps = Received();
    // Stops the test here if the log is short, because begin() + 4 would then run past the end.
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(StepList(steps.begin(), steps.begin() + 4), (StepList{"inquiry", "header-dump bank A", "data-dump", "header-dump bank B"}));
    // Bank B's dump was cut off with F7 and refused; nothing after it was sent.
    EXPECT_EQ(CountOf(steps, "header-dump bank C"), 0);
    EXPECT_EQ(CountOf(steps, "global-dump"), 0);
    EXPECT_EQ(CountOf(steps, "program-dump program 1"), 0);
    EXPECT_EQ(SamplePcm(*document->GetSampleData(0)), memory.pcm[0]);
    // The simulator started with 10 frames a bank, at four bytes each.
    EXPECT_EQ(memory.pcm[1].size(), 40u);  // bank B as it was
}

}  // namespace
}  // namespace transfertest
