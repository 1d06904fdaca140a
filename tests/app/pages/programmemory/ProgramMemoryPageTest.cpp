/*
 * Tests the program memory page from the outside: where its controls sit, and how the wheel, the
 * program menu, buttons, clipboard commands and drags change the eight memories and the selection.
 * The tests set programs directly in the document, act on the page, then compare the stored
 * program, the name shown, the button values and the modified flag. Direct writes do not refresh
 * the page, so a test that needs the page to follow them posts the document-replaced message.
 * Memories are counted from 0 in the code and from 1 in control names and test names, so "memory
 * three" is index 2.
 */
#include "app/pages/programmemory/ProgramMemoryControls.h"
#include "app/pages/programmemory/ProgramMemoryTexts.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "app/pages/support/PageFixture.h"
#include "controls/text/YmControlStaticText.h"
#include "controls/variants/Q4470Button.h"
#include "device/data/Q4470ProgramCategories.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "tools/skingen/SkinGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace programmemory;

ParameterAddress ProgramRow()
{
    ParameterAddress address;
    address.group = CQ4470ProgramMemoryData::kProgramRow;
    return address;
}

// The small accessors read either the document (ProgramOf, BlockOf) or the page (NameText,
// MotionText, ButtonValues), so a test can tell a wrong value from a wrong display.
class ProgramMemoryPage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        page = ShowPage<CQ4470ProgramMemoryLayer>(CQ4470Host::kProgramMemoryPage);
        ASSERT_NE(page, nullptr);
        Messages();
    }

    CQ4470ProgramMemoryData& Memory(int i) { return *Document().GetProgramMemory(i); }
    int32_t ProgramOf(int i) { return Memory(i).GetParameter(ProgramRow()); }
    // Goes past the page: the modified flag stays as it is and the name text is not refreshed by
    // this call.
    void SetProgram(int i, int32_t program) { Memory(i).SetParameter(ProgramRow(), program); }
    std::string TextOf(const char* name)
    {
        auto* text = dynamic_cast<CYmControlStaticText*>(page->GetControlByName(name));
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "<none>";
    }
    std::string NameText(int i) { return TextOf(kNameTexts[static_cast<size_t>(i)]); }
    std::string MotionText(int i) { return TextOf(kMotionTexts[static_cast<size_t>(i)]); }
    std::vector<int> ButtonValues()
    {
        std::vector<int> values;
        for (const char* name : kMemoryButtons) values.push_back(page->GetControlByName(name)->GetValue());
        return values;
    }
    // The button values expected for one selected memory: eight entries with a single 1, so a
    // second button left pressed fails the comparison. Selected(2) is 0, 0, 1, 0, 0, 0, 0, 0.
    static std::vector<int> Selected(int memory)
    {
        std::vector<int> values(8, 0);
        values[static_cast<size_t>(memory)] = 1;
        return values;
    }
    // The point in the middle of a row's control, in page coordinates.
    static int RowMiddle(int memory) { return RowY(memory) + 15; }
    // A motion of that length in milliseconds (units of 6 ms from 0).
    void SetMotion(int i, int32_t start, int32_t end)
    {
        ParameterAddress address;
        address.group = CQ4470ProgramMemoryData::kMotionStartRow;
        Memory(i).SetParameter(address, start);
        address.group = CQ4470ProgramMemoryData::kMotionEndRow;
        Memory(i).SetParameter(address, end);
    }
    // A block as a drag or copy from this memory would make it, with the memory's own index
    // recorded as the source.
    std::vector<uint8_t> BlockOf(int memory)
    {
        std::vector<uint8_t> block(CQ4470ProgramMemoryData::kClipboardSize);
        EXPECT_TRUE(Memory(memory).GetClipboardBlock(block.data(), block.size(), memory));
        return block;
    }

    CQ4470ProgramMemoryLayer* page = nullptr;
};

TEST_F(ProgramMemoryPage, EveryControlSitsOnItsSkinPlacementInCreationOrder)
{
    std::vector<skin::Placement> placements;
    for (const skin::Placement& placement : skin::kPlacements) {
        if (std::string(placement.layer) == "ProgramMemory") placements.push_back(placement);
    }
    // The commands and buttons by image; the first and last name and motion length as fields.
    ASSERT_EQ(placements.size(), 16u);
    // The order of creation is four commands (0 to 3), eight memory buttons (4 to 11), eight names
    // (12 to 19) and eight motion lengths (20 to 27). The tests below use these indexes, so a
    // control inserted in between shifts them.
    ASSERT_EQ(page->GetControlCount(), 28);
    for (int i = 0; i < 12; ++i) {
        const CVokRect& rect = page->GetControl(i)->GetWidget()->GetRect();
        const skin::ImageGeometry* image = skin::FindImage(placements[static_cast<size_t>(i)].image);
        ASSERT_NE(image, nullptr) << i;
        EXPECT_EQ(rect.left, placements[static_cast<size_t>(i)].x) << i;
        EXPECT_EQ(rect.top, placements[static_cast<size_t>(i)].y) << i;
        EXPECT_EQ(rect.Width(), image->width) << i;
        EXPECT_EQ(rect.Height(), image->frameHeight) << i;
    }
    // The skin lists the first and last field of each column, so control 12 is matched with
    // placement 12, but control 19 with 13, 20 with 14 and 27 with 15.
    const struct {
        int control;
        size_t placement;
    } fields[] = {{12, 12}, {19, 13}, {20, 14}, {27, 15}};
    for (const auto& field : fields) {
        const CVokRect& rect = page->GetControl(field.control)->GetWidget()->GetRect();
        const skin::Placement& placement = placements[field.placement];
        EXPECT_EQ(rect.left, placement.x) << field.control;
        EXPECT_EQ(rect.top, placement.y) << field.control;
        EXPECT_EQ(rect.Width(), placement.width) << field.control;
        EXPECT_EQ(rect.Height(), placement.height) << field.control;
    }
    EXPECT_EQ(std::string(page->GetControl(0)->GetName()), "BtnLoad");
    EXPECT_EQ(std::string(page->GetControl(4)->GetName()), "BtnMemory1");
    EXPECT_EQ(std::string(page->GetControl(12)->GetName()), "MemoryName1");
    EXPECT_EQ(std::string(page->GetControl(27)->GetName()), "MotionLen8");
    EXPECT_EQ(page->GetPageId(), 1);
    EXPECT_EQ(host->FindListenerByPage(1), static_cast<CQ4470HostListener*>(page));
}

// Each row performs one kind of input: the wheel if wheel is not 0, a click on the motion length
// if clickMotion is set, and otherwise a click on the name, which opens the menu.
TEST_F(ProgramMemoryPage, InputsChangeTheirMemoryAndMarkTheDocument)
{
    struct Row {
        const char* what;
        int memory;        // the row the input goes to
        int before;        // its program before
        int wheel;         // notches on the name; 0 none
        uint32_t choose;   // popup command on the name (program + 1); 0 none
        bool clickMotion;  // a click on the motion length
        int program;       // its program after
        bool modified;
        int selected;      // the selected memory after
    };
    // The wheel marks the document even at the ends of the range, where the program stays at 0 or
    // 149. Choosing the program that is already set does not mark it, and neither does dismissing
    // the menu. Menu commands are one above the program, so 25 chooses program 24. Of these
    // inputs, the motion click alone moves the selection.
    const Row rows[] = {
        {"wheel up", 2, 40, 1, 0, false, 41, true, 0},
        {"wheel down", 5, 92, -1, 0, false, 91, true, 0},
        {"wheel down at 0 stays", 0, 0, -1, 0, false, 0, true, 0},
        {"wheel up at 149 stays", 7, 149, 1, 0, false, 149, true, 0},
        {"two notches", 3, 10, 2, 0, false, 12, true, 0},
        {"menu choice", 4, 84, 0, 25, false, 24, true, 0},
        {"menu: the same program", 6, 98, 0, 99, false, 98, false, 0},
        {"menu dismissed", 6, 98, 0, 0, false, 98, false, 0},
        {"motion click selects", 5, 92, 0, 0, true, 92, false, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        host->SetModified(false);
        // Starts each row with memory 0 selected, so an input on another row that wrongly selected
        // its memory would show.
        page->SelectMemory(0);
        SetProgram(row.memory, row.before);
        // Brings the page in line with the program just written, before the input works on it.
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        Pump();
        if (row.wheel != 0) Wheel(row.wheel, kNameX + 20, RowMiddle(row.memory));
        if (row.wheel == 0 && !row.clickMotion) {
            // The menu's outcome is fixed before the click that opens it.
            if (row.choose != 0) backend.ChoosePopupCommand(row.choose);
            else backend.DismissPopup();
            Click(kNameX + 20, RowMiddle(row.memory));
        }
        if (row.clickMotion) Click(kMotionX + 20, RowMiddle(row.memory));
        EXPECT_EQ(ProgramOf(row.memory), row.program);
        EXPECT_EQ(host->IsModified(), row.modified);
        EXPECT_EQ(page->GetSelectedMemory(), row.selected);
        EXPECT_EQ(ButtonValues(), Selected(row.selected));
        EXPECT_EQ(NameText(row.memory), FormatMemoryName(row.program, GetYmStringTable()));
    }
}

TEST_F(ProgramMemoryPage, TheProgramMenuOpensAtTheNameWithTheCurrentProgramChecked)
{
    SetProgram(2, 21);
    backend.DismissPopup();
    Click(kNameX + 50, RowMiddle(2));
    ASSERT_EQ(backend.ShownPopups().size(), 1u);
    const auto& shown = backend.ShownPopups().back();
    int32_t ox = 0, oy = 0;
    MainNative().ClientOrigin(ox, oy);
    // The menu hangs at the left edge of the name, not at the pointer, which is 50 pixels further
    // right. Popup positions are in screen coordinates, so the window's client origin is added,
    // and for y also the page's top, since RowY counts from the page.
    EXPECT_EQ(shown.x, ox + kNameX);
    EXPECT_EQ(shown.y, oy + kPageTop + RowY(2));
}

TEST_F(ProgramMemoryPage, MemoryButtonsSelectAndTheSelectionShows)
{
    for (int memory : {3, 7, 0}) {
        Click(kButtonX + 10, RowMiddle(memory));
        EXPECT_EQ(page->GetSelectedMemory(), memory);
        EXPECT_EQ(ButtonValues(), Selected(memory));
    }
    // Selecting is not an edit.
    EXPECT_FALSE(host->IsModified());
}

TEST_F(ProgramMemoryPage, TheSelectionSurvivesPageChanges)
{
    Click(kMotionX + 20, RowMiddle(6));
    host->SetPage(CQ4470Host::kGlobalPage);
    Pump();
    host->SetPage(CQ4470Host::kProgramMemoryPage);
    Pump();
    // The page object is kept while another page is shown, which is why the pointer from SetUp is
    // still valid and can be used here.
    EXPECT_EQ(Container().GetPage(1), page);
    EXPECT_EQ(page->GetSelectedMemory(), 6);
    EXPECT_EQ(ButtonValues(), Selected(6));
}

TEST_F(ProgramMemoryPage, NamesAndMotionLengthsFollowTheDataOnMessageZero)
{
    struct Row {
        int32_t program;
        int32_t start;
        int32_t end;
        const char* motion;
    };
    // Start and end count in steps of 6 ms: 100 to 600 is 500 steps, 3000 ms or "3.0 sec". 17
    // steps are 102 ms and give "0.1 sec", while a single step of 6 ms shows as "0.0 sec". A start
    // other than 0 proves that the difference is shown and not the end.
    const Row rows[] = {{0, 100, 600, "3.0 sec"}, {20, 0, 0, "0.0 sec"}, {21, 0, 17, "0.1 sec"},
                        {149, 10, 10010, "60.0 sec"}, {75, 0, 1, "0.0 sec"}};
    const CYmStringTable* strings = GetYmStringTable();
    ASSERT_NE(strings, nullptr);
    for (int i = 0; i < 5; ++i) {
        SetProgram(i, rows[i].program);
        SetMotion(i, rows[i].start, rows[i].end);
    }
    // One message after all five memories were written: it has to refresh every row, not just the
    // selected one.
    host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    Pump();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int32_t p = rows[i].program;
        // Builds the name independently of FormatMemoryName: the category, the position within it
        // counted from 1, and the program's own name, then cut to the visible length.
        const std::string expected = std::string("[") + strings->GetString("ProgramCategory", GetProgramCategory(p)) +
                                     "-" + std::to_string(GetProgramIndexInCategory(p) + 1) + "]  " +
                                     strings->GetString("ProgramName", p);
        EXPECT_EQ(NameText(i), expected.substr(0, kNameCharacters));
        EXPECT_EQ(MotionText(i), rows[i].motion);
    }
    EXPECT_EQ(FormatMemoryName(0, strings).rfind(std::string("[") + strings->GetString("ProgramCategory", 0) + "-1]  ", 0), 0u);
    // Program 20 is the first of its category and 21 the second, so the number in the brackets
    // starts again at 1 for a new category.
    EXPECT_NE(FormatMemoryName(20, strings).find("-1]"), std::string::npos);
    EXPECT_NE(FormatMemoryName(21, strings).find("-2]"), std::string::npos);
}

TEST_F(ProgramMemoryPage, ClipboardCommandsActOnTheSelectedMemory)
{
    SetProgram(3, 55);
    page->SelectMemory(3);
    // Copying leaves both the memory and the modified flag alone.
    host->ExecuteCommand(CQ4470Host::kCmdCopy);
    const std::vector<uint8_t> copied = ClipboardData("ZT5-ProgramMemory");
    ASSERT_EQ(copied.size(), CQ4470ProgramMemoryData::kClipboardSize);
    EXPECT_EQ(copied, BlockOf(3));
    EXPECT_FALSE(host->IsModified());

    host->ExecuteCommand(CQ4470Host::kCmdCut);
    // Cutting does not leave the memory empty: it puts back the default program of that position.
    // The clipboard then holds the same bytes as after the copy, since the memory had not changed
    // in between.
    EXPECT_EQ(ProgramOf(3), GetDefaultProgram(3));
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(ClipboardData("ZT5-ProgramMemory"), copied);

    host->SetModified(false);
    page->SelectMemory(6);
    host->ExecuteCommand(CQ4470Host::kCmdPaste);
    // The block records memory 3 as its source, yet pasting goes to the selected memory 6.
    EXPECT_EQ(ProgramOf(6), 55);
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(NameText(6), FormatMemoryName(55, GetYmStringTable()).substr(0, kNameCharacters));

    host->SetModified(false);
    host->ExecuteCommand(CQ4470Host::kCmdClear);
    // The default belongs to the position: clearing memory 6 gives the default of 6, not that of
    // the memory the contents came from.
    EXPECT_EQ(ProgramOf(6), GetDefaultProgram(6));
    EXPECT_TRUE(host->IsModified());
}

// A refused paste must leave the selected memory and the modified flag as they were, whether the
// tag is wrong or the length.
TEST_F(ProgramMemoryPage, PasteOfShortOrForeignDataChangesNothing)
{
    std::vector<uint8_t> foreign = BlockOf(1);
    foreign[0] = 'X';
    std::vector<uint8_t> shortBlock = BlockOf(1);
    shortBlock.resize(100);
    for (const auto& bytes : {foreign, shortBlock, std::vector<uint8_t>{}}) {
        if (!bytes.empty()) PutOnClipboard("ZT5-ProgramMemory", bytes);
        SetProgram(4, 12);
        page->SelectMemory(4);
        host->SetModified(false);
        host->ExecuteCommand(CQ4470Host::kCmdPaste);
        EXPECT_EQ(ProgramOf(4), 12);
        EXPECT_FALSE(host->IsModified());
    }
}

// A drop from another program or editor: copies into the memory under the point.
TEST_F(ProgramMemoryPage, DropsFromElsewhereCopyOnlyValidBlocks)
{
    struct Row {
        const char* what;
        // The foreign case alters the second byte of the tag, where the paste test alters the
        // first.
        int change;  // 0 valid, 1 foreign tag, 2 short
        uint32_t modifiers;
        bool copied;
        int effect;
    };
    const Row rows[] = {
        {"valid", 0, 0, true, 2},      {"valid with Ctrl", 0, native::kModCtrl, true, 2},
        {"foreign", 1, 0, false, 0},   {"short", 2, 0, false, 0},
        {"short with Ctrl", 2, native::kModCtrl, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetProgram(1, 33);
        std::vector<uint8_t> block = BlockOf(1);
        if (row.change == 1) block[1] = 'Q';
        if (row.change == 2) block.resize(12);
        // The block still holds program 33, so changing its source to 2 afterwards separates the
        // two: the target must get 33 from the block and not 2 from the live memory.
        SetProgram(1, 2);
        SetProgram(5, 7);
        host->SetModified(false);
        page->SelectMemory(0);
        const int effect = drags.DragIn(MainNative(), {{"ZT5-ProgramMemory", block}},
                                        {PagePoint(kButtonX + 5, RowMiddle(5)), PagePoint(kButtonX + 6, RowMiddle(5))},
                                        row.modifiers);
        EXPECT_EQ(effect, row.effect);
        EXPECT_EQ(ProgramOf(5), row.copied ? 33 : 7);
        // The block records memory 1, but a drop from elsewhere must not trade with the memory of
        // that index in this document.
        EXPECT_EQ(ProgramOf(1), 2);
        EXPECT_EQ(host->IsModified(), row.copied);
        // An accepted drop selects its target; a refused one leaves the selection at 0.
        EXPECT_EQ(page->GetSelectedMemory(), row.copied ? 5 : 0);
    }
}

// Two separate reasons for a refusal: the first drag has the right format but points at the names
// and not at the buttons, the second points at a button but offers another format.
TEST_F(ProgramMemoryPage, ADragOverTheNamesOrWithoutTheFormatIsRefused)
{
    const std::vector<uint8_t> block = BlockOf(1);
    EXPECT_EQ(drags.DragIn(MainNative(), {{"ZT5-ProgramMemory", block}},
                           {PagePoint(kNameX + 5, RowMiddle(5)), PagePoint(kNameX + 6, RowMiddle(5))}, 0),
              0);
    EXPECT_EQ(drags.DragIn(MainNative(), {{"ZT5-SampleData", block}},
                           {PagePoint(kButtonX + 5, RowMiddle(5)), PagePoint(kButtonX + 6, RowMiddle(5))}, 0),
              0);
    EXPECT_FALSE(host->IsModified());
}

// A memory dragged onto another of the same page: a swap, or a copy with Ctrl.
TEST_F(ProgramMemoryPage, DraggingMemoryThreeOntoSixSwapsOrCopiesWithCtrl)
{
    struct Row {
        const char* what;
        uint32_t modifiers;
        int three;
        int six;
    };
    const Row rows[] = {{"swap", 0, 66, 33}, {"copy with Ctrl", native::kModCtrl, 33, 33}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both programs are set again for each row, because the swap in the first row exchanges
        // them.
        SetProgram(2, 33);
        SetProgram(5, 66);
        host->SetModified(false);
        page->SelectMemory(0);
        // The drag's path and its drop are prepared first, since the whole drag runs inside the
        // PressAndMove call below.
        drags.AnswerDragOntoWindow(MainNative(),
                                   {PagePoint(kButtonX + 10, RowMiddle(5)), PagePoint(kButtonX + 11, RowMiddle(5))},
                                   row.modifiers);
        PressAndMove(kButtonX + 10, RowMiddle(2), kButtonX + 10, RowMiddle(5));
        // The distance of the row from the start of the table plus one: 1 drag after the first row
        // and 2 after the second, so each press starts exactly one drag.
        EXPECT_EQ(drags.DragsRun(), &row - rows + 1);
        EXPECT_EQ(ProgramOf(2), row.three);
        EXPECT_EQ(ProgramOf(5), row.six);
        EXPECT_TRUE(host->IsModified());
        // The release after the drag does not select memory 3; the drop selected memory 6.
        EXPECT_EQ(page->GetSelectedMemory(), 5);
        EXPECT_EQ(ButtonValues(), Selected(5));
        // The source row's name must follow too: after the swap it shows program 66, after the
        // copy still 33.
        EXPECT_EQ(NameText(2), FormatMemoryName(row.three, GetYmStringTable()).substr(0, kNameCharacters));
    }
    EXPECT_TRUE(drags.LastHadImage());
    // The image hangs under the pointer where the button was grabbed (10, 15 inside it).
    EXPECT_EQ(drags.LastImage().hotX, 10);
    EXPECT_EQ(drags.LastImage().hotY, 15);
}

// Setting the flag by hand gives the state after a drag whose release the button did not get. The
// next full click must still select the memory and also clear the flag.
TEST_F(ProgramMemoryPage, AReleaseThatNeverReachedTheButtonDoesNotSwallowTheNextClick)
{
    auto* button = dynamic_cast<CQ4470Button*>(page->GetControlByName("BtnMemory4"));
    ASSERT_NE(button, nullptr);
    button->SetDragging(true);  // a drag whose release went elsewhere
    Click(kButtonX + 10, RowMiddle(3));
    EXPECT_EQ(page->GetSelectedMemory(), 3);
    EXPECT_FALSE(button->IsDragging());
}

TEST(ProgramMemoryTexts, MotionLengthsAreFormattedWithoutTheLocale)
{
    EXPECT_EQ(FormatMotionLength(3000), "3.0 sec");
    EXPECT_EQ(FormatMotionLength(0), "0.0 sec");
    // 1250 ms lies exactly between 1.2 and 1.3 and gives the lower value, so a change to rounding
    // halves up would fail here.
    EXPECT_EQ(FormatMotionLength(1250), "1.2 sec");
    EXPECT_EQ(FormatMotionLength(786420), "786.4 sec");
    // An end before the start gives a negative length, which keeps its sign even though the whole
    // seconds are 0.
    EXPECT_EQ(FormatMotionLength(-600), "-0.6 sec");
    // Programs run from 0 to 149; a value one step outside is moved to the nearest end and does
    // not wrap round.
    EXPECT_EQ(ClampProgram(-1), 0);
    EXPECT_EQ(ClampProgram(150), 149);
    // Without lists the names are empty, never an out-of-range read.
    EXPECT_EQ(FormatMemoryName(0, nullptr), "[-1]  ");
}

}  // namespace
}  // namespace pagetest
