/*
 * Checks which stored parameters an input on the Ext Ctrl pages changes, and which controller and
 * page it brings to the front. The table tests hand their rows to Run, which prepares the data,
 * records the watched parameters, sends one input through the headless window and compares the
 * whole record afterwards. A write to a wrong row or item therefore fails just as a missing write
 * does. The rows of one table share one fixture, so values left by an earlier row stay until a
 * later setup overwrites them. The last two tests look at selection instead: the lit button, the
 * page in front and the caption.
 */
#include "ExtCtrlFixture.h"

#include <functional>
#include <map>
#include <tuple>

namespace extctrltest {
namespace {

using Address = std::tuple<int32_t, int32_t>;

// The value one parameter must hold after the input. Item -1 stands for the single value of a row
// that has no items, as with the pad pattern in row 21.
struct Change {
    int32_t group;
    int32_t item;
    int32_t value;
};

// One input on one control: the controller selected first, the setup written underneath
// (then shown), and every parameter the input must change; nothing else may change.
struct Row {
    const char* what;
    int32_t controller;
    // May be empty, in which case Run works on the data as it stands.
    std::function<void(ExtCtrlFixture&)> setUp;
    std::function<void(ExtCtrlFixture&)> input;
    // An address left out here must keep its earlier value. One outside the range of Snapshot
    // would make the lookup in Run throw.
    std::vector<Change> changes;
    // What the host's modified flag must read after the input, having been cleared just before it.
    bool modified;
};

class ExtCtrlBindings : public ExtCtrlFixture {
protected:
    // The pad pattern (row 21, one value) and the entry rows 22 to 45, items 0 to 7.
    std::map<Address, int32_t> Snapshot()
    {
        // Holds 1 + 24 * 8 = 193 values, so a write that lands on a neighbouring controller or
        // item shows up too.
        std::map<Address, int32_t> values;
        values[{21, -1}] = Get(21, -1);
        for (int32_t group = 22; group <= 45; ++group) {
            for (int32_t item = 0; item <= 7; ++item) values[{group, item}] = Get(group, item);
        }
        return values;
    }
    // Expected values are the snapshot taken before the input with the row's changes laid over it.
    // Comparing that with a second snapshot checks the listed changes and the untouched rest in
    // one loop.
    void Run(const Row& row)
    {
        SCOPED_TRACE(row.what);
        Select(row.controller);
        if (row.setUp) row.setUp(*this);
        // The setup writes straight into the data, so the controls must take up the new values
        // before the input steps or toggles from them.
        Broadcast(5);
        // Cleared after the setup and before the input, so the flag read at the end speaks for the
        // input alone.
        host->SetModified(false);
        std::map<Address, int32_t> expected = Snapshot();
        for (const Change& change : row.changes) expected[{change.group, change.item}] = change.value;
        row.input(*this);
        // The input's messages must have been worked off before the data is read again.
        Deliver();
        const std::map<Address, int32_t> after = Snapshot();
        for (const auto& [address, value] : expected) {
            EXPECT_EQ(after.at(address), value) << "row " << std::get<0>(address) << " item " << std::get<1>(address);
        }
        EXPECT_EQ(host->IsModified(), row.modified);
    }
};

// A plain Note setup: enabled, note 60, channel 1, off 0, on 127, momentary.
void NoteSetup(ExtCtrlFixture& f, int32_t controller)
{
    // The order of arguments is not the order of items: 127 lands in item 6 and the final 0, the
    // switch type, in item 2.
    f.SetEntry(controller, 1, 60, 0, 0, 0, 0, 127, 0);
}

TEST_F(ExtCtrlBindings, EverySwitchControlWritesItsItemOfTheSelectedController)
{
    // Program Memory 3 (row 28) unless the row says otherwise.
    const std::vector<Row> rows = {
        {"Enable off", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); }, [](ExtCtrlFixture& f) { f.Click("P.Enable"); },
         {{28, 0, 0}}, true},
        {"Enable on again", 6, [](ExtCtrlFixture& f) { f.SetEntry(6, 0, 60, 0); },
         [](ExtCtrlFixture& f) { f.Click("P.Enable"); }, {{28, 0, 1}}, true},
        {"MIDI channel step up", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Step("P.MidiCh", true); }, {{28, 3, 1}}, true},
        {"MIDI channel wheel notch down", 6, [](ExtCtrlFixture& f) { f.SetEntry(6, 1, 60, 5); },
         [](ExtCtrlFixture& f) { f.Wheel("P.MidiCh", -1); }, {{28, 3, 4}}, true},
        {"MIDI channel typed as 16 stores 15", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.TypeInto("P.MidiCh", "16"); }, {{28, 3, 15}}, true},
        {"note number from its popup", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Choose("P.NoteNumber", 64); }, {{28, 1, 64}}, true},
        {"control change number typed", 6, [](ExtCtrlFixture& f) { f.SetEntry(6, 1, 10, 0, 1); },
         [](ExtCtrlFixture& f) { f.TypeInto("P.CcNumber", "64"); }, {{28, 1, 64}}, true},
        {"off value step up", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Step("P.MinValue", true); }, {{28, 5, 1}}, true},
        {"on value step down", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Step("P.MaxValue", false); }, {{28, 6, 126}}, true},
        {"switch type Toggle", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Choose("P.SwType", 1); }, {{28, 2, 1}}, true},
        {"assign type CC after Note", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Choose("P.AssignType", 1); }, {{28, 4, 1}, {28, 7, 0}}, true},
        {"Start after CC keeps CC", 6, [](ExtCtrlFixture& f) { f.SetEntry(6, 1, 10, 0, 1); },
         [](ExtCtrlFixture& f) { f.Choose("P.AssignType", 2); }, {{28, 4, 1}, {28, 7, 1}}, true},
        {"CC after Start clears the message", 6, [](ExtCtrlFixture& f) { f.SetEntry(6, 1, 10, 0, 0, 1); },
         [](ExtCtrlFixture& f) { f.Choose("P.AssignType", 1); }, {{28, 4, 1}, {28, 7, 0}}, true},
        {"Stop", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); }, [](ExtCtrlFixture& f) { f.Choose("P.AssignType", 4); },
         {{28, 4, 0}, {28, 7, 3}}, true},
        {"a caption takes no input", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Click("C.MidiCh"); }, {}, false},
        {"the popup's own entry changes nothing", 6, [](ExtCtrlFixture& f) { NoteSetup(f, 6); },
         [](ExtCtrlFixture& f) { f.Choose("P.NoteNumber", 60); }, {}, false},
        {"Hold SW writes its own row", 12, [](ExtCtrlFixture& f) { NoteSetup(f, 12); },
         [](ExtCtrlFixture& f) { f.Step("P.MidiCh", true); }, {{34, 3, 1}}, true},
        {"Pad Touch writes its own row", 13, [](ExtCtrlFixture& f) { NoteSetup(f, 13); },
         [](ExtCtrlFixture& f) { f.Click("P.Enable"); }, {{35, 0, 0}}, true},
    };
    for (const Row& row : rows) Run(row);
}

TEST_F(ExtCtrlBindings, EverySliderControlWritesItsItemOfTheSelectedController)
{
    // Returns a setup for the given controller. The number is captured by value because the inner
    // function runs later, inside Run, when this call's parameter is gone.
    auto setUp = [](int32_t controller) {
        return [controller](ExtCtrlFixture& f) { f.SetEntry(controller, 1, 20, 3, 0, 0, 10, 100); };
    };
    // Steps start from the setup's number 20, channel 3, minimum 10 and maximum 100, so one step
    // up on the minimum gives 11 and one down on the maximum gives 99. Rows 36 and 37 are 22 + 14
    // and 22 + 15.
    const std::vector<Row> rows = {
        {"Enable off", 15, setUp(15), [](ExtCtrlFixture& f) { f.Click("P.Enable"); }, {{37, 0, 0}}, true},
        {"MIDI channel step up", 15, setUp(15), [](ExtCtrlFixture& f) { f.Step("P.MidiCh", true); }, {{37, 3, 4}}, true},
        {"control change typed", 15, setUp(15), [](ExtCtrlFixture& f) { f.TypeInto("P.CcNumber", "74"); },
         {{37, 1, 74}}, true},
        {"min value wheel notch up", 15, setUp(15), [](ExtCtrlFixture& f) { f.Wheel("P.MinValue", 1); },
         {{37, 5, 11}}, true},
        {"max value step down", 15, setUp(15), [](ExtCtrlFixture& f) { f.Step("P.MaxValue", false); },
         {{37, 6, 99}}, true},
        {"a caption takes no input", 15, setUp(15), [](ExtCtrlFixture& f) { f.Click("C.CcNumber"); }, {}, false},
        {"FX Depth writes its own row", 14, setUp(14), [](ExtCtrlFixture& f) { f.Step("P.CcNumber", true); },
         {{36, 1, 21}}, true},
    };
    for (const Row& row : rows) Run(row);
}

TEST_F(ExtCtrlBindings, EveryPadRowWritesItsOwnPad)
{
    // Gives each pad its own number and channel, so a control wired to the wrong pad yields a
    // wrong value as well as a wrong row. Pad 5 has index 4, row 42 and number 14, and one notch
    // up makes it 15. Pad 8 has index 7, row 45 and channel 7, which steps to 8.
    auto setUp = [](ExtCtrlFixture& f) {
        // Pattern 3 brings up all eight pad rows, which the inputs on pads 5 and 8 rely on.
        f.Put(21, -1, 3);
        for (int32_t pad = 0; pad < 8; ++pad) {
            f.Put(38 + pad, 0, 1);
            f.Put(38 + pad, 1, 10 + pad);
            f.Put(38 + pad, 3, pad);
        }
    };
    const std::vector<Row> rows = {
        {"pad 1 off", 16, setUp, [](ExtCtrlFixture& f) { f.Click("P.Pad1Ena"); }, {{38, 0, 0}}, true},
        {"pad 3 control change typed", 16, setUp, [](ExtCtrlFixture& f) { f.TypeInto("P.P3.Cc#", "100"); },
         {{40, 1, 100}}, true},
        {"pad 8 channel step up", 16, setUp, [](ExtCtrlFixture& f) { f.Step("P.P8.Ch", true); }, {{45, 3, 8}}, true},
        {"pad 5 control change wheel notch up", 16, setUp, [](ExtCtrlFixture& f) { f.Wheel("P.P5.Cc#", 1); },
         {{42, 1, 15}}, true},
        {"a heading takes no input", 16, setUp, [](ExtCtrlFixture& f) { f.Click("C.CC#"); }, {}, false},
    };
    for (const Row& row : rows) Run(row);
}

TEST_F(ExtCtrlBindings, TheListSelectsControllersAndStoresThePadPattern)
{
    // Selecting a controller is not an edit: the two button rows expect no parameter change and a
    // clear modified flag. Only the popup row stores something.
    const std::vector<Row> rows = {
        {"pad pattern from the popup", 4, nullptr, [](ExtCtrlFixture& f) { f.Choose("P.PadPattern", 5); },
         {{21, -1, 5}}, true},
        {"a controller button selects without a change", 4, nullptr, [](ExtCtrlFixture& f) { f.Click("A.HoldSw"); },
         {}, false},
        {"the pad button selects without a change", 4, nullptr, [](ExtCtrlFixture& f) { f.Click("A.PadXY"); }, {},
         false},
    };
    for (const Row& row : rows) Run(row);
}

TEST_F(ExtCtrlBindings, AClickOnAControllerLightsItAndShowsThePageOfItsKind)
{
    struct Case {
        const char* button;
        int32_t controller;
        int32_t page;
    };
    // Page 0 serves the switches, page 1 the sliders and page 2 the pad. Pad Touch, controller 13,
    // belongs to the switches.
    const Case cases[] = {{"A.BankC", 2, 0}, {"A.FxDepth", 14, 1}, {"A.PadXY", 16, 2}, {"A.PadTouch", 13, 0},
                          {"A.Slider", 15, 1}, {"A.PrgMem8", 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_EQ(host->GetExtCtrl(), c.controller);
        EXPECT_EQ(container->GetCurrentParamPage(), c.page);
        for (int id = 0; id < 17; ++id) {
            CYmControl* button = List()->GetControl(id);
            // Compared through the binding's value and not the id, because the buttons' ids do not
            // run in controller order: id 12 is controller 14. Exactly the chosen button may be
            // lit.
            EXPECT_EQ(button->GetValue(), button->GetBinding().value == c.controller ? 1 : 0) << button->GetName();
        }
        EXPECT_EQ(Text("C.Controller"), extctrl::ListEntry("ExtControllerName", c.controller));
    }
}

TEST_F(ExtCtrlBindings, ChoosingAPadPatternSelectsThePad)
{
    // The fixture starts on controller 4, so the pad coming to the front is the work of this
    // choice. Both pattern controls must then show the same entry.
    Choose("P.PadPattern", 2);
    EXPECT_EQ(host->GetExtCtrl(), 16);
    EXPECT_EQ(container->GetCurrentParamPage(), 2);
    EXPECT_EQ(Value("P.PadPattern"), 2);
    EXPECT_EQ(Value("B.PadPattern"), 2);
    EXPECT_TRUE(host->IsModified());
}

}  // namespace
}  // namespace extctrltest
