/*
 * Covers moving controller setups about by clipboard and by drag and drop, with a twelve-byte
 * record of index, kind and value as the common currency. SetUp writes five distinct setups and
 * keeps all seventeen entries in before, against which the tests later compare. Kind 0 is a switch
 * and kind 1 a slider, and a record is taken only by a controller of its own kind. A drag within
 * the page swaps the two setups unless Ctrl makes it a copy, while a record from outside copies
 * either way. Drags run against a scripted service, so its answer has to be set before the mouse
 * moves.
 */
#include "ExtCtrlFixture.h"

#include "device/bytes/ByteOrder.h"

#include <functional>

namespace extctrltest {
namespace {

using Point = native::HeadlessDragService::Point;

// Three switch setups, two slider setups, told apart by their numbers.
class ExtCtrlClipboardDrop : public ExtCtrlFixture {
public:
    void SetUp() override
    {
        ExtCtrlFixture::SetUp();
        // A fatal failure in the base only returns from the base, so without this check the calls
        // below would use a page that was never built.
        if (HasFatalFailure()) return;
        SetEntry(0, 1, 10, 0, 0);
        SetEntry(1, 1, 11, 1, 1);
        // The 2 is the real-time message, which gives this setup a caption of its own to look for
        // after a paste.
        SetEntry(4, 1, 14, 2, 0, 2);
        SetEntry(14, 1, 20, 3);
        SetEntry(15, 1, 21, 4);
        Broadcast(0);
        // Taken after the writes above and before any test acts. The modified flag is cleared
        // next, because ExpectUntouched requires it to be clear.
        for (int32_t c = 0; c < 17; ++c) before[static_cast<size_t>(c)] = EntryOf(c);
        host->SetModified(false);
    }
    uint32_t Before(int32_t controller) const { return before[static_cast<size_t>(controller)]; }
    void ExpectUntouched()
    {
        for (int32_t c = 0; c < 17; ++c) EXPECT_EQ(EntryOf(c), Before(c)) << c;
        EXPECT_FALSE(host->IsModified());
    }
    // Reads a newly constructed data object, so the expected default follows the data class and is
    // not repeated here.
    uint32_t Default(int32_t controller) const
    {
        CQ4470GlobalData defaults;
        ExtCtrlEntry entry;
        return defaults.GetExtCtrlEntry(&entry, controller) ? entry.value : 0xFFFFFFFFu;
    }
    // A press on a controller button and a move far enough to start its drag, which the
    // script drops at the target.
    void DragController(const char* from, Point onto, uint32_t modifiers)
    {
        // The drag runs while the move below is handled, so the drop point and modifiers must be
        // known beforehand.
        drags.AnswerDragOntoWindow(MainNative(), {onto}, modifiers);
        const Point start = PointOf(from);
        MainNative().MouseMove(start.x, start.y);
        MainNative().MouseDown(native::MouseButton::kLeft, start.x, start.y);
        // The press is handled before the move arrives, so that the button is already held when
        // the pointer travels.
        Pump();
        MainNative().MouseMove(start.x + 10, start.y + 4);
        Pump();
        MainNative().MouseUp(native::MouseButton::kLeft, start.x + 10, start.y + 4);
        Deliver();
        // Time moves on so that the next press does not follow directly on this one.
        clock.Advance(1000);
    }
    // Records another program might offer under our name.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> ForeignRecords()
    {
        // Each record breaks one rule: an index outside 0 to 16, a length other than twelve bytes,
        // or a kind the target does not have. The last is a sound slider record and is foreign
        // only to a switch, so callers must aim it at one.
        std::vector<uint8_t> longer = Record(0, 0, Before(0));
        longer.push_back(0);
        std::vector<uint8_t> shorter = Record(0, 0, Before(0));
        shorter.pop_back();
        return {
            {"index 17", Record(17, 0, Before(0))},
            {"negative index", Record(-1, 0, Before(0))},
            {"13 bytes", longer},
            {"11 bytes", shorter},
            {"empty", {}},
            {"the pad's kind", Record(16, 2, 0)},
            {"a slider record", Record(14, 1, Before(14))},
        };
    }

    std::array<uint32_t, 17> before{};
};

TEST_F(ExtCtrlClipboardDrop, CopyPutsTheSelectedSetupOnTheClipboardAndPasteCopiesItOnto)
{
    Select(4);
    container->Copy();
    EXPECT_EQ(FromClipboard(), Record(4, 0, Before(4)));
    EXPECT_EQ(EntryOf(4), Before(4));
    Select(12);
    // Cleared again so that the check after Paste speaks for Paste alone.
    host->SetModified(false);
    container->Paste();
    EXPECT_EQ(EntryOf(12), Before(4));
    EXPECT_TRUE(host->IsModified());
    Deliver();
    // The pasted setup is that of controller 4, whose message 2 reads CONT on the button.
    EXPECT_EQ(Text("A.HoldSw"), "CONT");
}

TEST_F(ExtCtrlClipboardDrop, CutLeavesTheDefaultAndPutsTheOldSetupOnTheClipboard)
{
    Select(15);
    container->Cut();
    EXPECT_EQ(FromClipboard(), Record(15, 1, Before(15)));
    EXPECT_EQ(EntryOf(15), Default(15));
    EXPECT_TRUE(host->IsModified());
    Select(14);
    // Controller 15 is back at its default by now, so its old setup can only come from the
    // clipboard.
    container->Paste();
    EXPECT_EQ(EntryOf(14), Before(15));
}

TEST_F(ExtCtrlClipboardDrop, ClearResetsTheSelectedSetupOnly)
{
    Select(1);
    container->Delete();
    EXPECT_EQ(EntryOf(1), Default(1));
    EXPECT_EQ(EntryOf(0), Before(0));
    EXPECT_TRUE(host->IsModified());
    Deliver();
    EXPECT_EQ(Text("A.BankB"), extctrl::ControllerCaption(Global(), 1));
}

TEST_F(ExtCtrlClipboardDrop, ThePadCopiesNothingSoCutLeavesItAlone)
{
    Put(38, 1, 99);
    Select(16);
    // Puts a known switch record on the clipboard first. Finding it unchanged shows that Copy and
    // Cut wrote nothing, and it then gives Paste a record of the wrong kind for the pad.
    PutOnClipboard(Record(0, 0, Before(0)));
    host->SetModified(false);
    container->Copy();
    container->Cut();
    EXPECT_EQ(FromClipboard(), Record(0, 0, Before(0)));
    EXPECT_EQ(Get(38, 1), 99);
    EXPECT_FALSE(host->IsModified());
    container->Paste();
    EXPECT_EQ(Get(38, 1), 99);
    EXPECT_FALSE(host->IsModified());
}

TEST_F(ExtCtrlClipboardDrop, ForeignOrMismatchedRecordsOnTheClipboardChangeNothing)
{
    // A switch is selected, which makes the slider record in the list a mismatch.
    Select(1);
    for (const auto& [what, bytes] : ForeignRecords()) {
        SCOPED_TRACE(what);
        if (bytes.empty()) {
            CVokClipboard board;
            ASSERT_TRUE(board.Open());
            // The empty record goes on the clipboard here because PutOnClipboard requires SetData
            // to succeed, and this call leaves its result open.
            board.SetData(Format(), nullptr, 0);
            board.Close();
        } else {
            PutOnClipboard(bytes);
        }
        container->Paste();
        ExpectUntouched();
    }
}

TEST_F(ExtCtrlClipboardDrop, DraggingASetupOntoAnotherOfItsKindSwapsAndWithCtrlCopies)
{
    // No modifier means a swap, after which the drop target is the selected controller.
    DragController("A.BankA", PointOf("A.BankB"), 0);
    EXPECT_EQ(drags.DragsRun(), 1);
    EXPECT_TRUE(drags.LastHadImage());
    EXPECT_EQ(drags.LastImage().width, 38);
    EXPECT_EQ(drags.LastImage().height, 16);
    EXPECT_EQ(EntryOf(0), Before(1));
    EXPECT_EQ(EntryOf(1), Before(0));
    EXPECT_EQ(host->GetExtCtrl(), 1);
    EXPECT_TRUE(host->IsModified());

    // With Ctrl the source keeps its setup and the target receives it, so both end up with the old
    // setup of 14.
    DragController("A.FxDepth", PointOf("A.Slider"), kCtrl);
    EXPECT_EQ(EntryOf(14), Before(14));
    EXPECT_EQ(EntryOf(15), Before(14));
    EXPECT_EQ(host->GetExtCtrl(), 15);
    EXPECT_EQ(container->GetCurrentParamPage(), 1);
}

TEST_F(ExtCtrlClipboardDrop, DropsOnAControllerOfAnotherKindOrNoControllerAreRefused)
{
    DragController("A.BankA", PointOf("A.FxDepth"), 0);
    DragController("A.Slider", PointOf("A.PrgMem1"), kCtrl);
    DragController("A.BankA", PointOf("A.PadXY"), 0);
    DragController("A.BankA", PointOf("P.PadPattern"), 0);
    ExpectUntouched();
    // The pad and the pattern controls start no drag.
    const int run = drags.DragsRun();
    DragController("A.PadXY", PointOf("A.BankB"), 0);
    DragController("P.PadPattern", PointOf("A.BankB"), 0);
    EXPECT_EQ(drags.DragsRun(), run);
}

TEST_F(ExtCtrlClipboardDrop, ADropOntoItselfSelectsItAndMarksModified)
{
    DragController("A.PrgMem1", PointOf("A.PrgMem1"), 0);
    EXPECT_EQ(EntryOf(4), Before(4));
    EXPECT_EQ(host->GetExtCtrl(), 4);
    // The flag is set although the entry is the same as before, because the drop is treated as a
    // completed one.
    EXPECT_TRUE(host->IsModified());
}

TEST_F(ExtCtrlClipboardDrop, TheReleaseAfterADragDoesNotSelectButTheNextClickDoes)
{
    drags.AnswerDragCancelled();
    const Point start = PointOf("A.BankC");
    MainNative().MouseMove(start.x, start.y);
    MainNative().MouseDown(native::MouseButton::kLeft, start.x, start.y);
    Pump();
    MainNative().MouseMove(start.x + 10, start.y + 4);
    Pump();
    EXPECT_EQ(drags.DragsRun(), 1);
    // Released back on the button itself, where a press and release would otherwise count as a
    // click and select controller 2.
    MainNative().MouseUp(native::MouseButton::kLeft, start.x, start.y);
    Deliver();
    clock.Advance(1000);
    EXPECT_EQ(host->GetExtCtrl(), 4);
    Click("A.BankC");
    EXPECT_EQ(host->GetExtCtrl(), 2);
}

TEST_F(ExtCtrlClipboardDrop, AMarkLeftByALostReleaseDoesNotSwallowTheNextClick)
{
    // A drag whose button never hears the release (its capture went elsewhere) keeps the mark.
    drags.AnswerDragCancelled();
    CYmControl* bank = List()->GetControlByName("A.BankD");
    // Starts the drag directly on the layer, without a mouse press, so no release reaches the
    // button and its mark stays set.
    ASSERT_TRUE(List()->OnControlDragStart(bank, 5, 5));
    const int id = List()->IndexOfWidget(bank->GetWidget());
    ASSERT_TRUE(List()->IsDragging(id));
    EXPECT_EQ(host->GetExtCtrl(), 4);
    // One full click has to do both: drop the stale mark and select the controller.
    Click("A.BankD");
    EXPECT_FALSE(List()->IsDragging(id));
    EXPECT_EQ(host->GetExtCtrl(), 3);
}

// Drops from another program or another editor: not from this page, so they copy.
TEST_F(ExtCtrlClipboardDrop, ARecordFromOutsideCopiesOntoAControllerOfItsKind)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> record;
        const char* onto;
        uint32_t modifiers;
        int effect;
        int32_t target;
        uint32_t value;
    };
    // The first record names controller 0 but carries the setup of 4. A drop that looked up the
    // named controller would store the setup of 0, so the case proves that the record's own value
    // is used. The second names its own target.
    const Case cases[] = {
        {"a switch record onto a switch", Record(0, 0, Before(4)), "A.BankD", 0, 2, 3, Before(4)},
        {"with Ctrl too", Record(12, 0, Before(1)), "A.HoldSw", kCtrl, 2, 12, Before(1)},
        {"a slider record onto a slider", Record(14, 1, Before(14)), "A.Slider", 0, 2, 15, Before(14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preceding case has set the flag, so it is cleared for each one.
        host->SetModified(false);
        EXPECT_EQ(drags.DragIn(MainNative(), {{kExtCtrlTarget, c.record}}, {PointOf(c.onto)}, c.modifiers), c.effect);
        Deliver();
        EXPECT_EQ(EntryOf(c.target), c.value);
        EXPECT_EQ(host->GetExtCtrl(), c.target);
        EXPECT_TRUE(host->IsModified());
        // The source named in the record is left as it was.
        const int32_t source = ReadLittleEndianInt32(c.record.data());
        if (source != c.target) {
            EXPECT_EQ(EntryOf(source), Before(source));
        }
    }
}

TEST_F(ExtCtrlClipboardDrop, ForeignRecordsDroppedChangeNothingAndAreRefused)
{
    for (const auto& [what, bytes] : ForeignRecords()) {
        SCOPED_TRACE(what);
        for (const char* onto : {"A.BankB", "A.FxDepth"}) {
            // On FX Depth the slider record matches in kind and would be accepted, so that pairing
            // is left out.
            if (what == std::string("a slider record") && std::string(onto) == "A.FxDepth") continue;
            for (uint32_t modifiers : {0u, kCtrl}) {
                EXPECT_EQ(drags.DragIn(MainNative(), {{kExtCtrlTarget, bytes}}, {PointOf(onto)}, modifiers), 0);
                Deliver();
                ExpectUntouched();
            }
        }
    }
}

TEST_F(ExtCtrlClipboardDrop, TheHoverShowsMoveOrCopyFromTheRecordsKind)
{
    const std::vector<uint8_t> record = Record(0, 0, Before(0));
    const int fetches = drags.Fetches();
    // The last argument keeps the drag from ending in a drop, so only the effects shown on the way
    // are recorded.
    drags.DragIn(MainNative(), {{kExtCtrlTarget, record}},
                 {PointOf("A.FxDepth"), PointOf("A.BankB"), PointOf("A.Slider"), PointOf("A.BankC")}, 0, false);
    // The switch record is refused with 0 over the two sliders and shown as a move, 1, over the
    // two switches. The same record dropped from outside reports 2, a copy, so the hover effect
    // and the final one can differ.
    EXPECT_EQ(drags.ShownEffects(), (std::vector<int>{0, 1, 0, 1}));
    // The record's kind is fetched once for the whole drag.
    EXPECT_EQ(drags.Fetches() - fetches, 1);
    drags.DragIn(MainNative(), {{kExtCtrlTarget, record}}, {PointOf("A.BankB")}, kCtrl, false);
    EXPECT_EQ(drags.ShownEffects(), (std::vector<int>{2}));
    ExpectUntouched();
}

}  // namespace
}  // namespace extctrltest
