/*
 * Checks what the Ext Ctrl sub-page shows once the global data has changed underneath it. A test
 * selects a controller, writes parameters straight into the data and broadcasts a host message;
 * only then does it compare values, visibility, greying and button captions with what was written.
 * Controller n has its row in group 22 + n, item 0 being Enable, and the eight pads use groups 38
 * to 45. Other tests click or type instead, where the refresh has to follow without a broadcast
 * from the test.
 */
#include "ExtCtrlFixture.h"

#include "app/pages/extctrl/ExtCtrlParamControls.h"

#include <span>

namespace extctrltest {
namespace {

class ExtCtrlRefresh : public ExtCtrlFixture {
public:
    // The text a value parameter shows (its leftmost child is the number).
    std::string NumberText(const char* name)
    {
        // A control that is missing or not a composite gives an empty string, so the caller's
        // comparison fails instead of the test crashing.
        auto* composite = dynamic_cast<CYmCompositeControl*>(Control(name));
        if (composite == nullptr) return "";
        // Child order is not relied on: the child with the smallest left edge wins, and on a tie
        // the earlier one stays.
        CVokControl* number = composite->GetChildWidget(0);
        for (int i = 1; i < composite->GetChildCount(); ++i) {
            if (composite->GetChildWidget(i)->GetRect().left < number->GetRect().left) {
                number = composite->GetChildWidget(i);
            }
        }
        const char* text = number->GetText();
        return text != nullptr ? text : "";
    }
    // Every bound control of the page in front shows the data of its row, and every parameter
    // but Enable is greyed exactly when its row's Enable is off.
    void ExpectPageShowsData(std::span<const PageControlSpec> table)
    {
        for (const PageControlSpec& spec : table) {
            // Hidden controls are passed over, so a row wrongly out of view is not reported here;
            // visibility needs checks of its own.
            if (!spec.bound || !Visible(spec.name)) continue;
            SCOPED_TRACE(spec.name);
            // Group -2 in the table means the row of the controller selected in the host, looked
            // up at each call. With controller 5 selected that is group 27.
            const int32_t group = spec.group == -2 ? extctrl::GroupOfController(host->GetExtCtrl()) : spec.group;
            EXPECT_EQ(Value(spec.name), Get(group, spec.item));
            if (spec.item != 0) {
                EXPECT_EQ(Enabled(spec.name), Get(group, 0) != 0);
            }
            if (spec.kind == PageControlKind::kValue) {
                // The number on screen is the stored value plus the table's offset: a stored MIDI
                // channel of 9 reads "10".
                EXPECT_EQ(NumberText(spec.name), std::to_string(Get(group, spec.item) + spec.displayOffset));
            }
        }
    }
};

class ExtCtrlMessages : public ExtCtrlRefresh, public ::testing::WithParamInterface<int32_t> {};

TEST_P(ExtCtrlMessages, DataChangedUnderneathShowsInEveryControl)
{
    const int32_t type = GetParam();
    // The switch page with Program Memory 2.
    Select(5);
    // Assign type 1 without a real-time message brings up the CC rows, so number 42 must appear as
    // "#042" on the button.
    SetEntry(5, 1, 42, 9, 1, 0, 7, 99, 1);
    SetEntry(0, 0, 0, 0, 0, 0, 0, 0);  // Bank A off
    SetEntry(1, 1, 0, 0, 0, 2);        // Bank B continue
    SetEntry(14, 1, 7, 0);             // FX Depth CC 7
    // The pad pattern is a single value, so group 21 is addressed with item -1. Pattern 4 also
    // keeps all eight pad rows visible for the last part of this test.
    Put(21, -1, 4);
    Broadcast(type);
    {
        SCOPED_TRACE("switch page");
        ExpectPageShowsData(extctrl::kSwitchControls);
        EXPECT_EQ(Value("P.AssignType"), 1);
        EXPECT_TRUE(Visible("P.CcNumber"));
        EXPECT_FALSE(Visible("P.NoteNumber"));
        EXPECT_EQ(NumberText("P.MidiCh"), "10");
        EXPECT_EQ(Text("C.MinValue"), "Off Value");
    }
    EXPECT_EQ(Text("A.PrgMem2"), "#042");
    EXPECT_EQ(Text("A.BankA"), "---");
    EXPECT_EQ(Text("A.BankB"), "CONT");
    EXPECT_EQ(Text("A.FxDepth"), "#007");
    EXPECT_EQ(Value("P.PadPattern"), 4);
    EXPECT_EQ(Value("B.PadPattern"), 4);

    Select(15);
    // Enable is 0 here, so this pass covers the greyed state, and the slider's button must read
    // "---" although number 11 is stored.
    SetEntry(15, 0, 11, 15, 0, 0, 3, 4);
    Broadcast(type);
    {
        SCOPED_TRACE("slider page");
        ExpectPageShowsData(extctrl::kSliderControls);
        EXPECT_EQ(NumberText("P.MidiCh"), "16");
        EXPECT_EQ(Text("A.Slider"), "---");
    }

    Select(16);
    // Even pads are off and odd ones on, while numbers rise from 100 and channels fall from 15. A
    // control bound to the wrong pad or item would therefore show a wrong value.
    for (int32_t pad = 0; pad < 8; ++pad) {
        Put(38 + pad, 0, pad % 2);
        Put(38 + pad, 1, 100 + pad);
        Put(38 + pad, 3, 15 - pad);
    }
    Broadcast(type);
    {
        SCOPED_TRACE("pad page");
        ExpectPageShowsData(extctrl::kXyPadControls);
    }
}

// Runs the test for messages 0, 3 and 5, each of which must refresh the whole page. The suffix
// makes names such as Message3.
INSTANTIATE_TEST_SUITE_P(Types, ExtCtrlMessages, ::testing::Values(0, 3, 5),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return "Message" + std::to_string(info.param);
                         });

TEST_F(ExtCtrlRefresh, OtherMessagesLeaveTheControlsAsTheyWere)
{
    Select(6);
    SetEntry(6, 1, 60, 0);
    Broadcast(5);
    // Group 28 is controller 6's row. Channel 7 and Enable off are now in the data, but message 4
    // must not refresh the page, so channel 0, the enabled control and the caption of note 60 have
    // to stay.
    Put(28, 3, 7);
    Put(28, 0, 0);
    Broadcast(4);
    EXPECT_EQ(Value("P.MidiCh"), 0);
    EXPECT_TRUE(Enabled("P.MidiCh"));
    EXPECT_EQ(Text("A.PrgMem3"), "C4");
}

TEST_F(ExtCtrlRefresh, TheAssignTypeChoosesTheRowsAndCaptionsShown)
{
    const std::vector<std::string> messageRows = {"P.MidiCh",   "C.MidiCh",   "P.SwType",     "C.SwType",
                                                  "P.MinValue", "C.MinValue", "P.MaxValue",   "C.MaxValue",
                                                  "P.NoteNumber", "C.NoteNumber", "P.CcNumber", "C.CcNumber"};
    struct Case {
        const char* what;
        int32_t assign;
        int32_t realTime;
        int32_t shownAssign;
        const char* offCaption;  // null: the rows are hidden
        const char* onCaption;
        bool note;
    };
    // A real-time value above 0 wins over the assign type and is shown as that value plus 1.
    // Continue stores assign 1 and real time 2, so the control must show 3; with real time 0 the
    // assign type is shown unchanged.
    const Case cases[] = {
        {"Note", 0, 0, 0, "Off Velocity", "On Velocity", true},
        {"CC", 1, 0, 1, "Off Value", "On Value", false},
        {"Start", 0, 1, 2, nullptr, nullptr, false},
        {"Continue", 1, 2, 3, nullptr, nullptr, false},
        {"Stop", 0, 3, 4, nullptr, nullptr, false},
    };
    Select(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetEntry(12, 1, 64, 0, c.assign, c.realTime);
        Broadcast(5);
        EXPECT_EQ(Value("P.AssignType"), c.shownAssign);
        EXPECT_TRUE(Visible("P.Enable"));
        EXPECT_TRUE(Visible("P.AssignType"));
        EXPECT_TRUE(Visible("C.AssignType"));
        if (c.offCaption == nullptr) {
            for (const std::string& name : messageRows) EXPECT_FALSE(Visible(name.c_str())) << name;
            // The null captions must not reach the text comparisons below.
            continue;
        }
        EXPECT_EQ(Visible("P.NoteNumber"), c.note);
        EXPECT_EQ(Visible("C.NoteNumber"), c.note);
        EXPECT_EQ(Visible("P.CcNumber"), !c.note);
        EXPECT_EQ(Visible("C.CcNumber"), !c.note);
        EXPECT_TRUE(Visible("P.MidiCh"));
        EXPECT_TRUE(Visible("P.SwType"));
        EXPECT_EQ(Text("C.MinValue"), c.offCaption);
        EXPECT_EQ(Text("C.MaxValue"), c.onCaption);
    }
}

TEST_F(ExtCtrlRefresh, EnableOffGreysEveryParameterButEnable)
{
    struct Case {
        int32_t controller;
        std::vector<const char*> parameters;
    };
    const Case cases[] = {
        {3, {"P.AssignType", "P.MidiCh", "P.NoteNumber", "P.MinValue", "P.MaxValue", "P.SwType"}},
        {14, {"P.MidiCh", "P.CcNumber", "P.MinValue", "P.MaxValue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        Select(c.controller);
        SetEntry(c.controller, 1, 60, 0);
        Broadcast(5);
        Click("P.Enable");  // the layer refreshes from its own message 5
        EXPECT_EQ(Get(22 + c.controller, 0), 0);
        EXPECT_TRUE(Enabled("P.Enable"));
        EXPECT_EQ(Value("P.Enable"), 0);
        for (const char* name : c.parameters) EXPECT_FALSE(Enabled(name)) << name;
        // The second click turns Enable on again, which shows that the greying is also undone.
        Click("P.Enable");
        for (const char* name : c.parameters) EXPECT_TRUE(Enabled(name)) << name;
    }
}

TEST_F(ExtCtrlRefresh, ThePadPatternShowsOnlyTheRowsItUses)
{
    // The number of pad rows shown, indexed by pattern. Pattern 0 gives 7, so pad 7 is visible and
    // pad 8 hidden; patterns 1 and 2 leave only pad 1.
    const int usable[] = {7, 1, 1, 8, 8, 8, 8};
    Select(16);
    for (int32_t pattern = 0; pattern < 7; ++pattern) {
        SCOPED_TRACE(pattern);
        Put(21, -1, pattern);
        Broadcast(3);
        for (int n = 1; n <= 8; ++n) {
            const bool shown = n <= usable[pattern];
            const std::string pad = std::to_string(n);
            for (const std::string& name : {"C.Pad" + pad, "P.P" + pad + ".Cc#", "P.P" + pad + ".Ch", "P.Pad" + pad + "Ena"}) {
                EXPECT_EQ(Visible(name.c_str()), shown) << name;
            }
        }
        EXPECT_TRUE(Visible("C.Controller"));
        EXPECT_TRUE(Visible("C.CC#"));
        EXPECT_TRUE(Visible("C.MidiCh"));
    }
    // A pad switched off greys its own row only.
    Put(21, -1, 3);
    // Pad n has its row in group 37 + n, so 39 is pad 2 and 40 is pad 3. Pattern 3 keeps both in
    // view.
    Put(39, 0, 0);
    Put(40, 0, 1);
    Broadcast(5);
    EXPECT_FALSE(Enabled("P.P2.Cc#"));
    EXPECT_FALSE(Enabled("P.P2.Ch"));
    EXPECT_TRUE(Enabled("P.Pad2Ena"));
    EXPECT_TRUE(Enabled("P.P3.Cc#"));
}

TEST_F(ExtCtrlRefresh, ControllerButtonsCaptionTheirSetup)
{
    struct Case {
        const char* what;
        int32_t controller;
        const char* button;
        int32_t enable, number, assign, realTime;
        const char* caption;
    };
    // Enable off gives "---" before anything else is looked at, then a real-time message, then the
    // number. A note's octave is number / 12 - 1: 60 gives C4, 0 gives C-1, and 127 gives 10 - 1
    // with remainder 7, so G9. The slider and FX Depth ignore both assign type and real-time
    // message, and Pad Touch ignores its whole entry.
    const Case cases[] = {
        {"off", 0, "A.BankA", 0, 60, 0, 0, "---"},
        {"off wins over a message", 1, "A.BankB", 0, 60, 0, 1, "---"},
        {"Start", 2, "A.BankC", 1, 60, 0, 1, "STT"},
        {"Continue", 3, "A.BankD", 1, 60, 1, 2, "CONT"},
        {"Stop", 4, "A.PrgMem1", 1, 60, 0, 3, "STOP"},
        {"control change 7", 5, "A.PrgMem2", 1, 7, 1, 0, "#007"},
        {"control change 127", 6, "A.PrgMem3", 1, 127, 1, 0, "#127"},
        {"note 60", 7, "A.PrgMem4", 1, 60, 0, 0, "C4"},
        {"note 0", 8, "A.PrgMem5", 1, 0, 0, 0, "C-1"},
        {"note 127", 12, "A.HoldSw", 1, 127, 0, 0, "G9"},
        {"a slider always shows its control change", 15, "A.Slider", 1, 64, 0, 0, "#064"},
        {"FX Depth ignores a stored message", 14, "A.FxDepth", 1, 1, 0, 2, "#001"},
        {"Pad Touch keeps its name", 13, "A.PadTouch", 0, 60, 0, 0, "Pad Touch"},
    };
    // No controller occurs twice in the table, so all entries can be written first and shown by
    // one message.
    for (const Case& c : cases) SetEntry(c.controller, c.enable, c.number, 0, c.assign, c.realTime);
    Broadcast(0);
    for (const Case& c : cases) EXPECT_EQ(Text(c.button), c.caption) << c.what;
    EXPECT_EQ(Text("A.PadXY"), "Pad Assign");
}

TEST_F(ExtCtrlRefresh, AnEditShowsAtOnceInTheControllersCaption)
{
    Select(9);
    SetEntry(9, 1, 10, 0, 1);
    Broadcast(5);
    // No broadcast follows, so the edit itself has to bring the caption up to date.
    TypeInto("P.CcNumber", "64");
    EXPECT_EQ(Text("A.PrgMem6"), "#064");
}

}  // namespace
}  // namespace extctrltest
