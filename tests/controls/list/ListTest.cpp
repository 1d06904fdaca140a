/*
 * Tests a grid list whose selection belongs to its owner: the list works out which items a click
 * or key affects and sends notifications, and ListOwner sets the flags on the items and logs a
 * line. Without that owner a click would leave the selected flags alone. The fixture builds a list
 * of 30 x 10 cells, and its helpers turn an item into a point to click and read the selection back
 * from the items. The cases cover cell layout, selection, dragging, activation, partial redraw,
 * text cutting, refused parameters and the editor's own list.
 */
#include "controls/list/VokCtrlList.h"
#include "controls/list/YmControlList.h"

#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

namespace {

using native::MouseButton;
using widgets::Reports;

// The owner's part: applies selection requests and writes each notification as a line.
class ListOwner : public widgets::ReportLog {
public:
    // What data points to depends on the code: the item itself for a selection, an array of
    // int32_t for a drag start or a context menu. It must not be cast before the code is checked.
    // The lines begin with the code and the argument, which is what the expected strings below
    // spell out.
    bool OnListNotify(CVokControl*, int code, int argument, void* data) override
    {
        std::string line = "list " + std::to_string(code) + " " + std::to_string(argument);
        if (code == CVokCtrlList::kNotifySelect) {
            auto* item = static_cast<CVokCtrlListItem*>(data);
            item->selected = argument != 0;
            // Partial drawing looks at this flag, so a changed item has to carry it to be redrawn.
            item->dirty = true;
            line += " item " + std::to_string(item->index);
        }
        if (code == CVokCtrlList::kNotifyDragStart) {
            const auto* v = static_cast<const int32_t*>(data);
            line += " at " + std::to_string(v[1]) + "," + std::to_string(v[2]) + " offset " + std::to_string(v[3]) + "," +
                    std::to_string(v[4]);
        }
        if (code == CVokCtrlList::kNotifyContextMenu) {
            const auto* v = static_cast<const int32_t*>(data);
            line += " at " + std::to_string(v[0]) + "," + std::to_string(v[1]);
        }
        notes.push_back(line);
        return false;
    }
    Reports notes;
};

class List : public widgets::WidgetFixture {
protected:
    // A 3 x 4 grid of 30 x 10 cells at (20, 30) in an 8 x 8 font.
    VokListParameters Parameters(int columns = 3, int rows = 4, bool columnMajor = false) const
    {
        // 30 x 10 cells hold one text row of the 8-pixel font. Multiple selection and dragging are
        // on, as the Ctrl, Shift and drag tests need them.
        VokListParameters p;
        p.x = 20;
        p.y = 30;
        p.width = 30 * columns;
        p.height = 10 * rows;
        p.normalFont = font.get();
        p.columns = columns;
        p.rows = rows;
        p.textX = 1;
        p.columnMajor = columnMajor ? 1 : 0;
        p.multipleSelection = 1;
        p.drag = 1;
        p.selectedColour = 0xFF3040A0;
        return p;
    }
    void Create(CVokCtrlList& list, const VokListParameters& p, int items)
    {
        ASSERT_TRUE(list.Create(&p, 1, 0));
        for (int i = 0; i < items; ++i) list.AddItem(("Item" + std::to_string(i)).c_str());
        ASSERT_TRUE(layer.AddControl(&list, false));
        // Attached after the items are added, so owner.notes starts without anything from the
        // setup.
        list.SetListener(&owner);
        list.Show(true);
    }
    // The centre of an item's cell in client coordinates.
    CVokPoint CellCentre(const CVokCtrlList& list, int item) const
    {
        // CellOfItem gives -1 for an item beyond the grid, so this helper is meant for items that
        // have a cell. Item 4 of the 3-column grid lies in column 1, row 1, with its centre at
        // (65, 45).
        const CVokRect r = list.CellRect(list.CellOfItem(item));
        return CVokPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void Click(const CVokCtrlList& list, int item, uint32_t modifiers = 0)
    {
        const CVokPoint p = CellCentre(list, item);
        Input().MouseDown(MouseButton::kLeft, p.x, p.y, modifiers);
        Input().MouseUp(MouseButton::kLeft, p.x, p.y, modifiers);
    }
    std::vector<int> Selected(const CVokCtrlList& list) const
    {
        std::vector<int> selected;
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->selected) selected.push_back(i);
        return selected;
    }

    // One glyph per character code, 128 in a column. The glyph height comes from the bitmap's
    // rows: 1024 / 128 = 8.
    std::unique_ptr<CVokBmp> font = widgets::MakeStrip(8, 8, 128);
    ListOwner owner;
    CVokCtrlList list;
};

TEST_F(List, CellsAndItemsByLayout)
{
    Create(list, Parameters(3, 4), 20);
    int column = 0, row = 0;
    list.CellColumnRow(5, column, row);
    EXPECT_EQ(list.ItemOfCell(5), 5);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 1);
    // 3 x 4 gives 12 cells, so items 12 to 19 have none.
    for (int item = 12; item < 20; ++item) EXPECT_EQ(list.CellOfItem(item), -1) << item;
    // The point is local to the list: 65 / 30 is column 2 and 15 / 10 is row 1, so 1 * 3 + 2 = 5.
    EXPECT_EQ(list.CellAtPoint(65, 15), 5);

    CVokCtrlList columnMajor;
    const VokListParameters p = Parameters(3, 4, true);
    ASSERT_TRUE(columnMajor.Create(&p, 2, 0));
    for (int i = 0; i < 12; ++i) columnMajor.AddItem("x");
    // With 4 rows per column, item 6 is at column 6 / 4 = 1 and row 6 % 4 = 2.
    columnMajor.CellColumnRow(columnMajor.CellOfItem(6), column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
}

TEST_F(List, ArrowKeysMoveTheSelectionByLayout)
{
    const VokListParameters p = Parameters(3, 4, true);  // column major, 4 rows
    Create(list, p, 12);
    const struct {
        int from;
        uint32_t key;
        int to;
    } cases[] = {{6, 29, 10}, {2, 28, 2}, {6, 28, 2}, {6, 30, 5}, {6, 31, 7}, {11, 31, 11}, {-1, 31, 0}};
    for (const auto& c : cases) {
        // The flags are written directly, so each case starts from exactly one selected item, or
        // none for -1, whatever the last case left.
        for (int i = 0; i < list.GetItemCount(); ++i) list.GetItem(i)->selected = (i == c.from);
        EXPECT_TRUE(list.NavigateByKey(c.key));
        EXPECT_EQ(Selected(list), std::vector<int>{c.to}) << c.from << " key " << c.key;
    }
    owner.notes.clear();
    EXPECT_FALSE(list.NavigateByKey('A'));
    // A key that does not navigate is refused and passed to the owner as code 7.
    EXPECT_EQ(owner.notes, (Reports{"list 7 0"}));
}

TEST_F(List, CtrlClicksToggleAtTheReleaseAndShiftClicksAddARange)
{
    Create(list, Parameters(3, 4), 12);
    Click(list, 7);
    EXPECT_EQ(Selected(list), std::vector<int>{7});
    Click(list, 3, native::kModShift);
    // The range runs from the selected 7 back to the clicked 3 and includes both ends.
    EXPECT_EQ(Selected(list), (std::vector<int>{3, 4, 5, 6, 7}));
    const CVokPoint p = CellCentre(list, 5);
    Input().MouseDown(MouseButton::kLeft, p.x, p.y, native::kModCtrl);
    EXPECT_TRUE(list.GetItem(5)->selected);  // not at the press
    Input().MouseUp(MouseButton::kLeft, p.x, p.y, native::kModCtrl);
    EXPECT_EQ(Selected(list), (std::vector<int>{3, 4, 6, 7}));
    // A plain click drops the earlier selection before taking the new item.
    Click(list, 10);
    EXPECT_EQ(Selected(list), std::vector<int>{10});
}

TEST_F(List, AMoveOfMoreThanThreePixelsStartsADrag)
{
    Create(list, Parameters(3, 4), 12);
    const CVokPoint p = CellCentre(list, 4);
    const struct {
        int dx, dy;
        bool drag;
    } cases[] = {{2, 2, true}, {3, 0, false}, {-1, -2, false}, {0, -4, true}};
    for (const auto& c : cases) {
        owner.notes.clear();
        clock.Advance(1000);  // never a double click
        Input().MouseDown(MouseButton::kLeft, p.x, p.y);
        Input().MouseMove(p.x + c.dx, p.y + c.dy);
        Input().MouseUp(MouseButton::kLeft, p.x + c.dx, p.y + c.dy);
        const bool dragged = std::find_if(owner.notes.begin(), owner.notes.end(), [](const std::string& s) {
                                 // Searching from position 0 only makes rfind a prefix test: code
                                 // 5, the drag start, for item 4. With 12 items no other index
                                 // begins with a 4.
                                 return s.rfind("list 5 4", 0) == 0;
                             }) != owner.notes.end();
        EXPECT_EQ(dragged, c.drag) << c.dx << "," << c.dy;
    }
    owner.notes.clear();
    clock.Advance(1000);
    Input().MouseDown(MouseButton::kLeft, p.x, p.y);
    Input().MouseMove(p.x + 2, p.y + 2);
    // Cell 4 begins at local (30, 10); the pointer is at local (p - list origin) + 2.
    const int localX = p.x - 20 + 2, localY = p.y - 30 + 2;
    CVokPoint screen{p.x + 2, p.y + 2};
    // Converts the point in place; the drag note carries screen coordinates, while its offset runs
    // from the pointer to the cell's corner. With p at (65, 45) the offset is 30 - 47 = -17 and 10
    // - 17 = -7.
    layer.LocalToScreen(screen);
    const std::string expected = "list 5 4 at " + std::to_string(screen.x) + "," + std::to_string(screen.y) +
                                 " offset " + std::to_string(30 - localX) + "," + std::to_string(10 - localY);
    // Read before the release, while the drag start is still the newest note.
    EXPECT_EQ(owner.notes.back(), expected);
    Input().MouseUp(MouseButton::kLeft, p.x + 2, p.y + 2);
}

TEST_F(List, RightClicksAndActivation)
{
    Create(list, Parameters(3, 4), 5);
    // Local (75, 35) is column 2, row 3. Only 5 items exist, so the owner gets -1 in place of an
    // item, still with the position.
    Input().MouseDown(MouseButton::kRight, 20 + 75, 30 + 35);  // cell 11: no item
    Input().MouseUp(MouseButton::kRight, 20 + 75, 30 + 35);
    EXPECT_EQ(owner.notes, (Reports{"list 6 -1 at 95,65"}));
    owner.notes.clear();
    const CVokPoint p = CellCentre(list, 2);
    Input().MouseDown(MouseButton::kLeft, p.x, p.y);
    Input().MouseUp(MouseButton::kLeft, p.x, p.y);
    // The clock is not advanced between the two clicks, which is what makes them a pair.
    Input().MouseDown(MouseButton::kLeft, p.x, p.y);  // the second press is the double click
    Input().MouseUp(MouseButton::kLeft, p.x, p.y);
    EXPECT_EQ(owner.notes.back(), "list 2 2");
    list.GetItem(3)->enabled = false;
    // Called directly with local coordinates, hence the list's origin (20, 30) is taken off. A
    // disabled item is not activated.
    EXPECT_FALSE(list.OnLButtonDblClk(VokGetMouse(), CellCentre(list, 3).x - 20, CellCentre(list, 3).y - 30, 0));
}

TEST_F(List, FewerThanFiveDirtyItemsRedrawOnlyTheirCells)
{
    VokListParameters p = Parameters(5, 6);  // 30 cells
    Create(list, p, 30);
    Draw(list);
    EXPECT_FALSE(list.WasPartialDrawing());
    EXPECT_EQ(list.GetCellsDrawn(), 30);
    const struct {
        int dirty;
        bool partial;
        int drawn;
    } cases[] = {{4, true, 4}, {5, false, 30}, {0, true, 0}};
    for (const auto& c : cases) {
        for (int i = 0; i < c.dirty; ++i) list.GetItem(i * 3)->dirty = true;
        list.SetDirty(true);
        Draw(list);
        EXPECT_EQ(list.WasPartialDrawing(), c.partial) << c.dirty;
        EXPECT_EQ(list.GetCellsDrawn(), c.drawn) << c.dirty;
    }
}

TEST_F(List, SelectionFillsTheCellAndLongTextsAreCutToWholeGlyphs)
{
    VokListParameters p = Parameters(3, 4);
    p.marginX = 1;
    p.marginY = 1;
    Create(list, p, 3);
    list.GetItem(1)->text = "ABCDEFGHIJKLMNOP";  // 16 glyphs of 8 in an inner width of 28: 3 fit
    list.GetItem(1)->selected = true;
    Draw(list);
    EXPECT_EQ(Pixel(20 + 30 + 1, 30 + 1), 0xFF3040A0u);  // the selected fill at the inner corner
    const uint32_t glyphColour = widgets::FrameColour('C');
    // Margin 1, textX 1 and two glyphs of 8 lead to the third glyph, and 4 more to its middle.
    EXPECT_EQ(Pixel(20 + 30 + 1 + 1 + 16 + 4, 30 + 5), glyphColour);
    // This is where a fourth glyph would begin. The pixel is still inside the cell, so a glyph
    // merely clipped at the edge would show here.
    EXPECT_NE(Pixel(20 + 30 + 1 + 1 + 24 + 2, 30 + 5), widgets::FrameColour('D'));
}

TEST_F(List, AnEmptyListDrawsItsBackgroundOnly)
{
    auto background = widgets::MakeGradient(400, 300);
    VokListParameters p = Parameters(3, 4);
    p.background = background.get();
    // The background offset equals the list's own position, so a client pixel matches the
    // background pixel with the same coordinates.
    p.backgroundX = 20;
    p.backgroundY = 30;
    Create(list, p, 0);
    Draw(list);
    EXPECT_EQ(Pixel(20, 30), background->GetPixel(20, 30));
    EXPECT_EQ(Pixel(60, 45), background->GetPixel(60, 45));
}

TEST_F(List, CreateRefusesWhatWouldDivideByZero)
{
    const auto refused = [&](VokListParameters p) {
        CVokCtrlList l;
        return !l.Create(&p, 0, 0);
    };
    // Each case starts from a valid set and spoils one field, so a refusal can only come from that
    // field. The parameters go in by value and leave the next case untouched.
    EXPECT_TRUE(refused([&] { auto p = Parameters(); p.columns = 0; return p; }()));
    EXPECT_TRUE(refused([&] { auto p = Parameters(); p.rows = -1; return p; }()));
    EXPECT_TRUE(refused([&] { auto p = Parameters(); p.width = 0; return p; }()));
    EXPECT_TRUE(refused([&] { auto p = Parameters(); p.normalFont = nullptr; return p; }()));
    auto tiny = widgets::MakeStrip(8, 1, 64);  // 64 rows: a glyph height of 0
    EXPECT_TRUE(refused([&] { auto p = Parameters(); p.normalFont = tiny.get(); return p; }()));
}

TEST_F(List, TheEditorListNavigatesThroughKeyFocusAndDrawsItsGrid)
{
    ListDescriptor d;
    d.x = 20;
    d.y = 30;
    d.width = 90;
    d.height = 40;
    d.normalFont = font.get();
    d.columns = 3;
    d.rows = 4;
    d.gridColour = 0xFF00FF00;
    CYmControlList editor;
    ASSERT_TRUE(editor.Create(&d, 4, 12, nullptr));
    for (int i = 0; i < 6; ++i) editor.AddItem("i");
    ASSERT_TRUE(layer.AddControl(&editor, false));
    editor.SetListener(&owner);
    editor.Show(true);
    Draw(editor);
    EXPECT_EQ(Pixel(20, 30), 0xFF00FF00u);      // grid: left and top edges of cell 0
    EXPECT_EQ(Pixel(20 + 15, 30), 0xFF00FF00u);
    const CVokPoint p = CellCentre(editor, 1);
    Input().MouseDown(MouseButton::kLeft, p.x, p.y);
    Input().MouseUp(MouseButton::kLeft, p.x, p.y);
    EXPECT_TRUE(editor.HasKeyFocus());
    Input().TypeKey(GDK_KEY_Down);
    // The click selects item 1 and brings the key focus; Down then moves one row of 3 columns, 1 +
    // 3 = 4.
    EXPECT_EQ(Selected(editor), std::vector<int>{4});
}

}  // namespace
