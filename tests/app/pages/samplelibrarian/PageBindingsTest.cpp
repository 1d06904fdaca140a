/*
 * Drives the librarian page with simulated mouse, keys, wheel and timer ticks, and checks that the
 * sample data, the controls and the host's modified flag agree afterwards. The table test covers
 * input going from a control into the current bank, one row per case on a freshly built page. The
 * tests after it go the other way, from changed data through a posted host message to the
 * controls, and then cover meters, preview and tap tempo. Data written directly does not show
 * until the page is refreshed or the message is delivered.
 */
#include "PageFixture.h"

#include "controls/meter/VokCtrlHorizontalVuMeter.h"

#include <cmath>
#include <functional>
#include <string>

namespace pagetest {
namespace {

using namespace samplelibrarian;

class PageBindings : public PageFixture {
protected:
    // Writes the data directly, since clicks could not pass through the state with all slices off.
    // The refresh is needed because the page does not see such writes by itself.
    void SetSlicesOn(std::initializer_list<int32_t> on)
    {
        for (int32_t slice = 0; slice < 8; ++slice) Current().SetSliceEnabled(slice, 0);
        for (int32_t slice : on) Current().SetSliceEnabled(slice, 1);
        page->RefreshSlices();
    }
    void EnterTempo(const std::string& text)
    {
        Click(kTempoField);  // the press starts editing with the text selected
        Type(text);
        Key(kReturn);
    }
    // A tick stands for 30 ms, as the rows below show: 35 ticks for 1050 ms. The arrow steps once
    // at the start, again at tick 35 and then 9 ticks later, so 1, 35 and 44 ticks raise 120 to
    // 121, 122 and 123, while 34 ticks still give a single step.
    void HoldArrow(const char* name, int ticks)
    {
        Press(name);
        Ticks(ticks);
        Release(name);
    }
    void Tap(int count, uint32_t interval)
    {
        for (int i = 0; i < count; ++i) {
            Press(kTapButton);
            Release(kTapButton);
            // For an interval of 500 the unsigned subtraction wraps to 4294966796, which a clock
            // counting in 32 bits takes as 500 back. Together with the second from Release the
            // presses are 500 ms apart, and 60000 / 500 gives the 120 BPM the row expects.
            clock.Advance(interval - 1000);  // Release advanced the clock by a second
        }
    }
};

// Each row: a start, an input, and what it must leave; `modified` is the document's flag after.
struct Row {
    const char* what;
    // May be null for a row that starts from the default page. The input and the check must be
    // set, as calling an empty std::function throws.
    std::function<void()> setUp;
    std::function<void()> input;
    std::function<void()> check;
    bool modified;
};

class PageBindingsTable : public PageBindings {
protected:
    void Run(const Row& row)
    {
        SCOPED_TRACE(row.what);
        if (row.setUp) row.setUp();
        // Cleared after the set-up and before the input, so the flag at the end tells only what
        // the input did.
        host->SetModified(false);
        row.input();
        row.check();
        EXPECT_EQ(host->IsModified(), row.modified);
    }
};

TEST_F(PageBindingsTable, EveryControlChangesItsField)
{
    // The lambdas capture only this and reach page and host through it when called. That lets the
    // loop at the end rebuild the fixture between rows without leaving them with old pointers.
    const Row rows[] = {
        {"bank button selects the bank", nullptr, [this] { Click("BtnSampleBankC"); },
         [this] {
             EXPECT_EQ(host->GetSampleBank(), 2);
             EXPECT_EQ(Value("BtnSampleBankC"), 1);
             EXPECT_EQ(Value("BtnSampleBankA"), 0);
         },
         false},
        {"Ctrl-click on a bank button selects it too", nullptr, [this] { Click("BtnSampleBankD", kCtrl); },
         [this] { EXPECT_EQ(host->GetSampleBank(), 3); }, false},
        {"one-shot", nullptr, [this] { Click("BtnOneShot"); },
         [this] {
             EXPECT_EQ(Current().GetTempoMode(), 0);
             EXPECT_EQ(Value("BtnOneShot"), 1);
             EXPECT_EQ(Value("BtnLoop"), 0);
             // One-shot mode turns off the tempo controls, the slices and the reset box, while the
             // gate box stays usable.
             for (const char* name : {"SampleTempo", "BtnTapTempo", "BtnBeat1", "BtnTempoInc", "BtnTempoDec",
                                      "BtnTrigger1", "TrigTypeReset"}) {
                 EXPECT_FALSE(Enabled(name)) << name;
             }
             // The reset box is shown ticked in this mode whatever flag A holds; a later row finds
             // the box at 1 with the stored flag at 0.
             EXPECT_EQ(Value("TrigTypeReset"), 1);
             EXPECT_TRUE(Enabled("TrigTypeGate"));
         },
         true},
        {"loop again shows flag A", [this] {
             // Flag A is set to 0 while the box shows 1, so the return to loop mode has to bring
             // back the stored value to pass.
             Current().SetTempoMode(0);
             Current().SetFlagA(0);
             page->RefreshAll();
         },
         [this] { Click("BtnLoop"); },
         [this] {
             EXPECT_EQ(Current().GetTempoMode(), 1);
             EXPECT_EQ(Value("TrigTypeReset"), 0);
             EXPECT_TRUE(Enabled("TrigTypeReset"));
             EXPECT_TRUE(Enabled("SampleTempo"));
         },
         true},
        {"beat button", nullptr, [this] { Click("BtnBeat4"); },
         [this] {
             EXPECT_EQ(Current().GetBeatIndex(), 2);
             EXPECT_EQ(Value("BtnBeat4"), 1);
             EXPECT_EQ(Value("BtnBeat16"), 0);
             // The beat choice also sets the size of the tap tempo, here 3 for beat index 2, so
             // taps depend on the button pressed before.
             EXPECT_EQ(page->GetTapTempo().GetSize(), 3);
         },
         true},
        {"the beat index already set changes nothing", nullptr, [this] { Click("BtnBeat16"); },
         [this] { EXPECT_EQ(Current().GetBeatIndex(), 4); }, false},
        {"slice off", nullptr, [this] { Click("BtnTrigger3"); },
         [this] {
             EXPECT_EQ(Current().IsSliceEnabled(2), 0);
             EXPECT_EQ(Value("BtnTrigger3"), 0);
         },
         true},
        {"the last slice on stays on", [this] { SetSlicesOn({4}); }, [this] { Click("BtnTrigger5"); },
         [this] {
             // Slice 4 is the only one on, so the click is refused: the data stays at 1, the
             // button springs back to 1 and the document is not marked modified.
             EXPECT_EQ(Current().IsSliceEnabled(4), 1);
             EXPECT_EQ(Value("BtnTrigger5"), 1);
         },
         false},
        {"of two slices one goes off", [this] { SetSlicesOn({4, 6}); }, [this] { Click("BtnTrigger7"); },
         [this] { EXPECT_EQ(Current().IsSliceEnabled(6), 0); }, true},
        {"gate trigger", nullptr, [this] { Click("TrigTypeGate"); },
         [this] {
             EXPECT_EQ(Current().GetFlagB(), 1);
             EXPECT_EQ(Value("TrigTypeGate"), 1);
         },
         true},
        {"the reset box is shown on and refuses clicks in one-shot mode",
         [this] {
             Current().SetTempoMode(0);
             page->RefreshAll();
         },
         [this] { Click("TrigTypeReset"); },
         [this] {
             // The refused click must leave both sides as they were, the stored flag at 0 and the
             // box at 1.
             EXPECT_EQ(Current().GetFlagA(), 0);
             EXPECT_EQ(Value("TrigTypeReset"), 1);
         },
         false},
        {"reset trigger", nullptr, [this] { Click("TrigTypeReset"); },
         [this] { EXPECT_EQ(Current().GetFlagA(), 1); }, true},
        {"wheel up on the tempo", nullptr, [this] { Wheel("SampleTempo", 1); },
         [this] {
             // One wheel notch is 1 BPM from the default of 120.
             EXPECT_DOUBLE_EQ(Current().GetTempo(), 121.0);
             EXPECT_EQ(Text("SampleTempo"), "121.0");
         },
         true},
        {"wheel down on the tempo", nullptr, [this] { Wheel("SampleTempo", -1); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 119.0); }, true},
        {"typed tempo", nullptr, [this] { EnterTempo("98.5"); },
         [this] {
             EXPECT_DOUBLE_EQ(Current().GetTempo(), 98.5);
             EXPECT_EQ(Text("SampleTempo"), "98.5");
             // The field's integer value drops the fraction, so 98.5 gives 98, while its text
             // keeps one decimal.
             EXPECT_EQ(Value("SampleTempo"), 98);
         },
         true},
        {"typed tempo above the range", nullptr, [this] { EnterTempo("500"); },
         [this] {
             // A number above the range is not refused but brought to the limit of 300, and so it
             // counts as a change.
             EXPECT_DOUBLE_EQ(Current().GetTempo(), 300.0);
             EXPECT_EQ(Text("SampleTempo"), "300.0");
         },
         true},
        {"typed text that is no number", nullptr, [this] { EnterTempo("abc"); },
         [this] {
             // Text that is no number puts the old tempo back into the field and leaves the
             // document unmodified.
             EXPECT_DOUBLE_EQ(Current().GetTempo(), 120.0);
             EXPECT_EQ(Text("SampleTempo"), "120.0");
         },
         false},
        {"typed number with letters after it", nullptr, [this] { EnterTempo("1a0"); },
         [this] {
             // The leading 1 must not be taken as a number: the whole text has to parse, or
             // nothing is changed.
             EXPECT_DOUBLE_EQ(Current().GetTempo(), 120.0);
             EXPECT_EQ(Text("SampleTempo"), "120.0");
         },
         false},
        {"a tempo of 120.04 shows 120.0", [this] { Current().SetTempo(120.04); },
         [this] { page->RefreshTempo(); },
         [this] {
             EXPECT_EQ(Text("SampleTempo"), "120.0");
             EXPECT_EQ(Value("SampleTempo"), 120);
         },
         false},
        {"tempo arrow pressed once", nullptr, [this] { HoldArrow("BtnTempoInc", 1); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 121.0); }, true},
        {"tempo arrow held 1050 ms", nullptr, [this] { HoldArrow("BtnTempoInc", 35); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 122.0); }, true},
        {"tempo arrow held 1050 + 270 ms", nullptr, [this] { HoldArrow("BtnTempoInc", 44); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 123.0); }, true},
        {"down arrow held 34 ticks", nullptr, [this] { HoldArrow("BtnTempoDec", 34); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 119.0); }, true},
        {"taps every 500 ms", [this] { Current().SetTempo(90.0); }, [this] { Tap(4, 500); },
         [this] { EXPECT_NEAR(Current().GetTempo(), 120.0, 0.01); }, true},
        {"a single tap changes nothing", nullptr, [this] { Tap(1, 500); },
         [this] { EXPECT_DOUBLE_EQ(Current().GetTempo(), 120.0); }, false},
        {"preview on", nullptr, [this] { Click("BtnWavePreview"); },
         [this] {
             EXPECT_TRUE(host->GetAudioEngine()->IsPlaying());
             // The button's value runs against the playing state: 0 while the preview plays, 1
             // when it is stopped.
             EXPECT_EQ(Value("BtnWavePreview"), 0);
         },
         false},
        {"preview off", [this] { Click("BtnWavePreview"); }, [this] { Click("BtnWavePreview"); },
         [this] {
             EXPECT_FALSE(host->GetAudioEngine()->IsPlaying());
             EXPECT_EQ(Value("BtnWavePreview"), 1);
         },
         false},
        {"normalize from the waveform's menu",
         [this] {
             Fill(0, 1000, 4800);
             for (int32_t f = 0; f < 4800; ++f) {
                 Current().SetSample(f, 0, f % 100);
                 Current().SetSample(f, 1, 0);
             }
             // The other samples stay below 100, so this one is the peak. Normalizing scales it by
             // about 32767 / 16000 = 2.05 to full scale, and the check allows one step of
             // rounding.
             Current().SetSample(10, 0, 16000);
             // The choice must be stored before the right click, because the menu is opened and
             // answered during that input. The next row stores none, which stands for a dismissed
             // menu.
             backend.ChoosePopupCommand(1);
         },
         [this] { RightClick("WaveGraph"); },
         [this] { EXPECT_GE(Current().GetSample(10, 0), 32766); }, true},
        {"the waveform's menu dismissed", [this] { Current().SetSample(10, 0, 16000); },
         [this] { RightClick("WaveGraph"); },
         [this] { EXPECT_EQ(Current().GetSample(10, 0), 16000); }, false},
    };
    for (const Row& row : rows) {
        // The test framework has already run SetUp once, so each round first takes that page down.
        // The framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        Run(row);
    }
}

TEST_F(PageBindings, DataChangedUnderneathShowsInEveryControlAfterMessage0)
{
    CQ4470SampleData& sample = Bank(0);
    sample.SetTempoMode(1);
    // The second decimal is cut off, not rounded: 87.36 must show as 87.3, and as 87 for the
    // integer value.
    sample.SetTempo(87.36);
    sample.SetBeatIndex(1);
    // Switches the odd slices on and the even ones off, so a shifted or inverted button shows up.
    for (int32_t slice = 0; slice < 8; ++slice) sample.SetSliceEnabled(slice, slice % 2);
    sample.SetFlagA(1);
    sample.SetFlagB(1);
    host->SetSampleBank(0);
    host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    Deliver();
    EXPECT_EQ(Text(kTempoField), "87.3");
    EXPECT_EQ(Value(kTempoField), 87);
    EXPECT_EQ(Value("BtnBeat2"), 1);
    EXPECT_EQ(Value("BtnBeat16"), 0);
    for (int32_t slice = 0; slice < 8; ++slice) EXPECT_EQ(Value(kSliceButtons[static_cast<size_t>(slice)]), slice % 2);
    EXPECT_EQ(Value(kResetTrigger), 1);
    EXPECT_EQ(Value(kGateTrigger), 1);
    EXPECT_EQ(Value(kLoopButton), 1);

    // A different bank in the other play mode shows that the message updates the bank buttons and
    // the enabled state too, not just the values.
    Bank(2).SetTempoMode(0);
    host->SetSampleBank(2);
    host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    Deliver();
    EXPECT_EQ(Value("BtnSampleBankC"), 1);
    EXPECT_EQ(Value("BtnSampleBankA"), 0);
    EXPECT_EQ(Value(kOneShotButton), 1);
    EXPECT_FALSE(Enabled(kTempoField));
    // Showing replaced data is no edit, so the refresh must not write back through the controls
    // and set the flag.
    EXPECT_FALSE(host->IsModified());
}

TEST_F(PageBindings, Message1ReadsTheBankAgainAsMessage0Does)
{
    Bank(0).SetTempo(91.5);
    Bank(0).SetBeatIndex(2);
    Bank(0).SetSliceEnabled(3, 0);
    // This message does not concern the samples: the field still shows 120.0 after it, although
    // the bank already holds 91.5. Only the sample message below makes the page read the bank
    // again.
    host->PostHostMessage(CQ4470Host::kGlobalDataLoaded);
    Deliver();
    EXPECT_EQ(Text(kTempoField), "120.0");
    host->PostHostMessage(CQ4470Host::kSampleDataReplaced);
    Deliver();
    EXPECT_EQ(Text(kTempoField), "91.5");
    EXPECT_EQ(Value("BtnBeat4"), 1);
    EXPECT_EQ(Value("BtnBeat16"), 0);
    EXPECT_EQ(Value(kSliceButtons[3]), 0);
    EXPECT_FALSE(host->IsModified());
}

TEST_F(PageBindings, MetersShowThePreviewsPeaks)
{
    Fill(0, 0, 48000);
    for (int32_t frame = 0; frame < 48000; ++frame) {
        // The level is half of the full scale of 32768, and 20 * log10(0.5) is -6.02 dB, the peak
        // expected below. The right channel is silent, so its meter has to stay at the low end.
        Bank(0).SetSample(frame, 0, frame % 2 == 0 ? 16384 : -16384);
        Bank(0).SetSample(frame, 1, 0);
    }
    Click(kPreviewButton);
    ASSERT_TRUE(host->GetAudioEngine()->IsPlaying());
    // Buffers rendered before the press are silent: a few go by, a tick after each.
    std::vector<uint8_t> buffer;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(sink.Pull(buffer));
        Ticks(1);
    }
    // The bar has fallen for one tick since; the peak marker holds the level.
    auto* left = dynamic_cast<CVokCtrlHorizontalVuMeter*>(Control(kLeftMeter)->GetWidget());
    auto* right = Control(kRightMeter)->GetWidget();
    // The cast is needed to reach GetPeak and gives null if the widget is of another class, so
    // this check must come before the call.
    ASSERT_NE(left, nullptr);
    EXPECT_NEAR(left->GetPeak(), -6.02f, 0.01f);
    EXPECT_LE(right->GetFloatValue(), -48.0f);
}

TEST_F(PageBindings, PreviewFinishedStopsThePreviewAndLoopsClearTheTaps)
{
    Click(kPreviewButton);
    // Called directly in place of the end of playback. The page itself has to stop the engine and
    // set the button back to 1.
    page->OnPreviewFinished();
    EXPECT_FALSE(host->GetAudioEngine()->IsPlaying());
    EXPECT_EQ(Value(kPreviewButton), 1);

    Press(kTapButton);
    Release(kTapButton);
    EXPECT_EQ(page->GetTapTempo().GetCount(), 1);
    // A loop of the preview drops the taps counted so far, so a tap made before it does not
    // combine with one made after it.
    page->OnPreviewLooped();
    EXPECT_EQ(page->GetTapTempo().GetCount(), 0);
}

TEST_F(PageBindings, APressElsewhereClearsTheTaps)
{
    Press(kTapButton);
    Release(kTapButton);
    ASSERT_EQ(page->GetTapTempo().GetCount(), 1);
    // One tap is waiting when another control is pressed; the next tap then has to start a new
    // series.
    Click("BtnBeat8");
    EXPECT_EQ(page->GetTapTempo().GetCount(), 0);
}

TEST_F(PageBindings, AClickOnTheEmptyPageCommitsTheTypedTempo)
{
    Click(kTempoField);
    Type("140");
    // No Return is sent: the press outside the field alone must end the editing and store the 140.
    // Pump lets the page handle the native click before the data is read.
    MainNative().Click(native::MouseButton::kLeft, 650, 87 + 420);
    Pump();
    EXPECT_DOUBLE_EQ(Current().GetTempo(), 140.0);
    EXPECT_TRUE(host->IsModified());
}

}  // namespace
}  // namespace pagetest
