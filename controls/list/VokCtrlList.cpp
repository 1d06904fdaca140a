/*
 * Shows text items in a grid of cells, a window onto a longer list that starts at
 * m_firstVisibleLine, and turns mouse and key input into listener notifications. The code here
 * reads an item's selected flag but does not write it: it sends kNotifySelect with 1 or 0 and
 * leaves the change to the listener, and scrolling is likewise only requested. Input methods map a
 * point to a cell and then to an item, and a press is remembered until release or until it becomes
 * a drag. Drawing runs from Redraw through Draw to the cells, repainting either the dirty cells or
 * the whole control.
 */
#include "controls/list/VokCtrlList.h"

#include "platform/VokCriticalSection.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The modifiers are bits and are tested with a mask; the key values are compared whole.
constexpr uint32_t kShift = 1;
constexpr uint32_t kCtrl = 2;
constexpr uint32_t kKeyEnter = 13;
constexpr uint32_t kKeyLeft = 28;
constexpr uint32_t kKeyRight = 29;
constexpr uint32_t kKeyUp = 30;
constexpr uint32_t kKeyDown = 31;

}  // namespace

CVokCtrlList::~CVokCtrlList()
{
    // Virtual dispatch stops at this class during destruction, so this runs the list's own
    // Destroy.
    if (IsCreated()) Destroy();
}

bool CVokCtrlList::Create(const VokListParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->normalFont == nullptr || parameters->normalFont->IsEmpty()) return false;
    // Defaults are filled into a copy, so a refusal in these checks leaves the stored parameters
    // as they were.
    VokListParameters p = *parameters;
    if (p.width <= 0 || p.height <= 0 || p.columns < 1 || p.rows < 1) return false;
    if (p.glyphWidth == 0) p.glyphWidth = p.normalFont->GetWidth();
    // The font bitmap is taken as one column of 128 glyphs: a height of 1536 gives glyphs 12 high.
    if (p.glyphHeight == 0) p.glyphHeight = p.normalFont->GetHeight() / 128;
    if (p.glyphWidth < 1 || p.glyphHeight < 1) return false;
    m_parameters = p;
    m_min = 0;
    m_max = p.maximum;
    m_firstVisibleLine = 0;
    // Cell sizes stay fractional so that the remainder is spread over the grid. A width of 101
    // with 4 columns gives 25.25, so cells start at 0, 25, 50 and 75, and the last one is 26 wide.
    m_cellWidth = static_cast<float>(p.width) / static_cast<float>(p.columns);
    m_cellHeight = static_cast<float>(p.height) / static_cast<float>(p.rows);
    // A textY of 0 asks for vertical centring. With cells 20 high, glyphs 12 high and a margin of
    // 2 this gives 10 - 6 - 2 = 2; DrawItem adds the margin back, so the text covers 4 to 16.
    if (m_parameters.textY == 0)
        m_parameters.textY = static_cast<int>(std::trunc(m_cellHeight / 2)) - p.glyphHeight / 2 - p.marginY;
    // Every cell starts as showing something, so the first partial draw also erases the cells that
    // have no item.
    m_cellShowed.assign(static_cast<size_t>(CellCount()), 1);
    m_pressKind = kNoPress;
    m_pressedItem = -1;
    m_pressActive = false;
    if (!CVokControl::Create(CVokRect{p.x, p.y, p.x + p.width, p.y + p.height}, id, userValue)) return false;
    SetDirty(true);
    return true;
}

void CVokCtrlList::Destroy()
{
    RemoveAllItems();
    m_cellShowed.clear();
    m_parameters = VokListParameters{};
    CVokControl::Destroy();
}

// The list owns the item. The returned pointer survives later additions, because the vector holds
// pointers, and ends with RemoveAllItems. A null text gives an empty item.
CVokCtrlListItem* CVokCtrlList::AddItem(const char* text)
{
    [[maybe_unused]] CVokUiLock lock;
    auto item = std::make_unique<CVokCtrlListItem>();
    if (text != nullptr) item->text = text;
    // Taken before the push, so the index equals the item's position.
    item->index = GetItemCount();
    m_items.push_back(std::move(item));
    SetDirty(true);
    return m_items.back().get();
}

CVokCtrlListItem* CVokCtrlList::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void CVokCtrlList::RemoveAllItems()
{
    [[maybe_unused]] CVokUiLock lock;
    m_items.clear();
    // The remembered press must go with the items, or a later mouse move could report a drag of an
    // index that no longer exists.
    m_pressedItem = -1;
    m_pressActive = false;
    m_pressKind = kNoPress;
    SetDirty(true);
}

// A line is the unit of scrolling: a column when columnMajor is set, otherwise a row. A grid of 5
// columns and 3 rows has 3 items per line and 5 visible lines in the first case, 5 and 3 in the
// second.
int CVokCtrlList::ItemsPerLine() const
{
    return m_parameters.columnMajor != 0 ? m_parameters.rows : m_parameters.columns;
}

int CVokCtrlList::VisibleLines() const
{
    return m_parameters.columnMajor != 0 ? m_parameters.columns : m_parameters.rows;
}

int CVokCtrlList::LineOfItem(int item) const
{
    const int perLine = ItemsPerLine();
    return perLine > 0 ? item / perLine : 0;
}

int CVokCtrlList::ItemOfCell(int cell) const
{
    if (cell < 0) return -1;
    const int item = cell + ItemsPerLine() * m_firstVisibleLine;
    return item >= 0 && item < GetItemCount() ? item : -1;
}

// The inverse of ItemOfCell: in the same example item 17 gives 17 - 15 = 2. An item scrolled out
// of view gives -1.
int CVokCtrlList::CellOfItem(int item) const
{
    const int cell = item - ItemsPerLine() * m_firstVisibleLine;
    return cell >= 0 && cell < CellCount() ? cell : -1;
}

void CVokCtrlList::CellColumnRow(int cell, int& column, int& row) const
{
    // With 5 columns and 3 rows, cell 4 is column 1, row 1 when columnMajor is set, and column 4,
    // row 0 otherwise. The lower bound of 1 keeps the divisions defined when the parameters are
    // zero.
    if (m_parameters.columnMajor != 0) {
        column = cell / std::max(m_parameters.rows, 1);
        row = cell % std::max(m_parameters.rows, 1);
    } else {
        column = cell % std::max(m_parameters.columns, 1);
        row = cell / std::max(m_parameters.columns, 1);
    }
}

// Relative to the control's corner, unlike CellRect, which adds m_rect and so gives layer
// coordinates.
CVokPoint CVokCtrlList::CellOrigin(int cell) const
{
    int column = 0, row = 0;
    CellColumnRow(cell, column, row);
    return CVokPoint{static_cast<int32_t>(std::trunc(m_cellWidth * static_cast<float>(column))),
                     static_cast<int32_t>(std::trunc(m_cellHeight * static_cast<float>(row)))};
}

CVokRect CVokCtrlList::CellRect(int cell) const
{
    int column = 0, row = 0;
    CellColumnRow(cell, column, row);
    const CVokPoint origin = CellOrigin(cell);
    // A cell reaches the next cell's origin.
    const int right = static_cast<int>(std::trunc(m_cellWidth * static_cast<float>(column + 1)));
    const int bottom = static_cast<int>(std::trunc(m_cellHeight * static_cast<float>(row + 1)));
    return CVokRect{m_rect.left + origin.x, m_rect.top + origin.y, m_rect.left + right, m_rect.top + bottom};
}

// Takes a point relative to the control and gives -1 outside it.
int CVokCtrlList::CellAtPoint(int x, int y, CVokPoint* offset) const
{
    if (x < 0 || y < 0 || x >= m_rect.Width() || y >= m_rect.Height()) return -1;
    const int column = static_cast<int>(std::trunc(static_cast<float>(x) / m_cellWidth));
    const int row = static_cast<int>(std::trunc(static_cast<float>(y) / m_cellHeight));
    // Float division may round up at the far edge, so the result is checked against the grid
    // again.
    if (column >= m_parameters.columns || row >= m_parameters.rows) return -1;
    const int cell = m_parameters.columnMajor != 0 ? m_parameters.rows * column + row : m_parameters.columns * row + column;
    // The offset leads from the point back to the cell's corner, so it is zero or negative: x 30
    // in a cell starting at 25 gives -5.
    if (offset != nullptr) {
        const CVokPoint origin = CellOrigin(cell);
        *offset = CVokPoint{origin.x - x, origin.y - y};
    }
    return cell;
}

bool CVokCtrlList::IsValidEnabled(int item) const
{
    const CVokCtrlListItem* record = GetItem(item);
    return record != nullptr && record->enabled;
}

// The meaning of data depends on the code: an item, an array of int32_t or null. The arrays are
// locals of the callers, so a listener must copy what it wants to keep. Without a listener nothing
// happens, and so no selection changes.
void CVokCtrlList::Notify(int code, int argument, void* data)
{
    if (CVokControlListener* listener = GetListener()) listener->OnListNotify(this, code, argument, data);
}

// Reports 0 for each selected item, the target included, and then 1 for the target. With items 2
// and 4 selected, choosing 4 sends 0 for 2, 0 for 4 and 1 for 4. An invalid or disabled target
// leaves the selection alone.
void CVokCtrlList::SelectExclusively(int item)
{
    [[maybe_unused]] CVokUiLock lock;
    if (!IsValidEnabled(item)) return;
    bool deselected = false;
    for (int i = 0; i < GetItemCount(); ++i) {
        CVokCtrlListItem* record = GetItem(i);
        if (record->selected) {
            Notify(kNotifySelect, 0, record);
            deselected = true;
        }
    }
    if (deselected) SetDirty(true);
    // Looked up again, because the listener has run in between and may have changed the items.
    if (CVokCtrlListItem* record = GetItem(item)) Notify(kNotifySelect, 1, record);
}

void CVokCtrlList::AddToSelection(int item)
{
    if (!IsValidEnabled(item) || GetItem(item)->selected) return;
    Notify(kNotifySelect, 1, GetItem(item));
}

void CVokCtrlList::ToggleSelection(int item)
{
    if (!IsValidEnabled(item)) return;
    CVokCtrlListItem* record = GetItem(item);
    Notify(kNotifySelect, record->selected ? 0 : 1, record);
}

// The lowest selected index serves as the anchor for Shift ranges and as the starting point for
// the arrow keys.
int CVokCtrlList::FirstSelected() const
{
    for (int i = 0; i < GetItemCount(); ++i) {
        if (m_items[static_cast<size_t>(i)]->selected) return i;
    }
    return -1;
}

// Closes a batch of kNotifySelect reports, so a listener can react once to a whole range.
void CVokCtrlList::SelectionDone()
{
    SetDirty(true);
    Notify(kNotifySelectionDone, 0, nullptr);
}

// --- Mouse ------------------------------------------------------------------------------------

bool CVokCtrlList::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    [[maybe_unused]] CVokUiLock lock;
    CVokControlListener* listener = GetListener();
    // The listener sees the press first and can take it over by returning true.
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    const int item = ItemOfCell(CellAtPoint(x, y));
    m_pressKind = kNoPress;
    // A press on an empty cell or a disabled item is consumed but not remembered, so its release
    // changes nothing.
    if (!IsValidEnabled(item)) return true;
    const bool multiple = m_parameters.multipleSelection != 0;
    // Ctrl is tested before Shift and wins when both are held. The toggle itself waits for the
    // release, so a press that turns into a drag does not toggle.
    if (multiple && (modifiers & kCtrl) != 0) {
        m_pressKind = kCtrlClick;
    } else if (multiple && (modifiers & kShift) != 0) {
        // The range runs between the lowest selected item and the pressed one: with 3 selected,
        // pressing 7 adds 4 to 7 and pressing 1 adds 1 and 2. Disabled items are skipped, and
        // nothing is deselected.
        const int first = FirstSelected();
        const int from = first >= 0 ? std::min(first, item) : item;
        const int to = first >= 0 ? std::max(first, item) : item;
        for (int i = from; i <= to; ++i) AddToSelection(i);
        SelectionDone();
        m_pressKind = kShiftRange;
    } else {
        // Pressing an item that is already selected keeps the whole selection, so several items
        // can be dragged; the release then reduces it to one.
        if (!GetItem(item)->selected) {
            SelectExclusively(item);
            SelectionDone();
        }
        m_pressKind = kClick;
    }
    m_pressedItem = item;
    m_pressPoint = CVokPoint{x, y};
    m_pressActive = true;
    return true;
}

bool CVokCtrlList::OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    [[maybe_unused]] CVokUiLock lock;
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    CVokControlListener* listener = GetListener();
    const bool hooked = listener != nullptr && listener->OnMouseLUp(this, x, y, modifiers);
    if (!hooked) {
        const int item = ItemOfCell(CellAtPoint(x, y));
        // A Shift range was finished at the press and a drag has reset the kind, so neither does
        // anything here.
        if (m_pressKind == kClick && item >= 0) {
            SelectExclusively(item);
            SelectionDone();
        } else if (m_pressKind == kCtrlClick && item >= 0) {
            ToggleSelection(item);
            SelectionDone();
        }
    }
    // The press is forgotten even when the listener handled the release.
    m_pressedItem = -1;
    m_pressActive = false;
    m_pressKind = kNoPress;
    return true;
}

bool CVokCtrlList::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) return true;
    // The distance is the sum of both axes: 3 across and 4 down count as 7.
    if (!m_pressActive || std::abs(x - m_pressPoint.x) + std::abs(y - m_pressPoint.y) <= kDragDistance) return false;
    // Cleared before reporting, so one press starts at most one drag. The kind is cleared even
    // with dragging off, so the release after such a movement no longer counts as a click.
    m_pressActive = false;
    m_pressKind = kNoPress;
    if (m_parameters.drag == 0) return false;
    const int item = m_pressedItem;
    CVokPoint screen{m_rect.left + x, m_rect.top + y};
    if (m_layer != nullptr) m_layer->LocalToScreen(screen);
    // Stays 0, 0 if the pressed item has been scrolled out of view since the press.
    CVokPoint offset{0, 0};
    const int cell = CellOfItem(item);
    if (cell >= 0) {
        const CVokPoint origin = CellOrigin(cell);
        offset = CVokPoint{origin.x - x, origin.y - y};
    }
    // The item, the pointer on the screen, and the way from the pointer to the cell's corner.
    int32_t data[5] = {item, screen.x, screen.y, offset.x, offset.y};
    Notify(kNotifyDragStart, item, data);
    return true;
}

bool CVokCtrlList::OnLButtonDblClk(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDblClk(this, x, y, modifiers)) return true;
    const int item = ItemOfCell(CellAtPoint(x, y));
    if (!IsValidEnabled(item)) return false;
    SelectExclusively(item);
    // Activation follows the selection reports directly, without a SelectionDone.
    Notify(kNotifyActivate, item, GetItem(item));
    return true;
}

bool CVokCtrlList::OnRButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseRDown(this, x, y, modifiers)) return true;
    const int item = ItemOfCell(CellAtPoint(x, y));
    // A right press on a selected item leaves the selection whole, so a context menu can apply to
    // all of it.
    if (item < 0 || GetItem(item)->selected) return false;
    SelectExclusively(item);
    SelectionDone();
    return true;
}

bool CVokCtrlList::OnRButtonUp(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseRUp(this, x, y, modifiers)) return true;
    const int item = ItemOfCell(CellAtPoint(x, y));
    // The listener gets the point in layer coordinates, reached by way of the screen. The item is
    // -1 over an empty cell, and the menu is still reported.
    CVokPoint point{x, y};
    LocalToScreen(point);
    if (m_layer != nullptr) m_layer->ScreenToLocal(point);
    int32_t data[2] = {point.x, point.y};
    Notify(kNotifyContextMenu, item, data);
    return true;
}

bool CVokCtrlList::OnMouseCaptureLost(CVokMouse*)
{
    if (CVokControlListener* listener = GetListener()) return listener->OnCaptureLost(this);
    return false;
}

// The list has no drop behaviour of its own: the four drag handlers forward to the listener and
// refuse when there is none.
bool CVokCtrlList::OnDragEnter(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragEnter(this, data, x, y, modifiers, effect);
}

bool CVokCtrlList::OnDragOver(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragOver(this, data, x, y, modifiers, effect);
}

bool CVokCtrlList::OnDragLeave(CVokDragSource*)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragLeave(this);
}

bool CVokCtrlList::OnDrop(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDrop(this, data, x, y, modifiers, effect);
}

// --- Keys -------------------------------------------------------------------------------------

bool CVokCtrlList::NavigateByKey(uint32_t key)
{
    [[maybe_unused]] CVokUiLock lock;
    const int count = GetItemCount();
    const int first = FirstSelected();
    const bool columnMajor = m_parameters.columnMajor != 0;
    const int rows = m_parameters.rows;
    const int columns = m_parameters.columns;
    const bool arrow = key == kKeyLeft || key == kKeyRight || key == kKeyUp || key == kKeyDown;
    // Enter acts only on an existing selection. Without one it is passed on below like other keys
    // and reported as unhandled.
    if (first >= 0 && key == kKeyEnter) {
        SelectExclusively(first);
        if (IsValidEnabled(first)) Notify(kNotifyActivate, first, GetItem(first));
        return true;
    }
    if (!arrow) {
        int32_t data[2] = {static_cast<int32_t>(key), 0};
        Notify(kNotifyKey, first, data);
        return false;
    }
    // With nothing selected, any arrow key goes to item 0.
    int next = 0;
    if (first >= 0) {
        next = first;
        // A step that would leave the list keeps the current item. With 10 items in columns of 3,
        // Right from item 8 would be 11, so 8 stays, while Left gives 5.
        const auto within = [&](int candidate) {
            if (candidate >= 0 && candidate < count) next = candidate;
        };
        switch (key) {
        case kKeyLeft: within(columnMajor ? first - rows : first - 1); break;
        case kKeyRight: within(columnMajor ? first + rows : first + 1); break;
        case kKeyUp: within(columnMajor ? first - 1 : first - columns); break;
        default: within(columnMajor ? first + 1 : first + columns); break;
        }
    }
    SelectExclusively(next);
    const int line = LineOfItem(next);
    if (line < m_firstVisibleLine || line >= m_firstVisibleLine + VisibleLines()) Notify(kNotifyScrollTo, next, nullptr);
    SelectionDone();
    return true;
}

// --- Drawing ----------------------------------------------------------------------------------

void CVokCtrlList::Redraw(bool force, bool compose)
{
    if (m_layer == nullptr) return;
    CVokOffscreenContext* image = m_layer->GetImage();
    if (IsVisible()) {
        if (!IsDirty() && !force) return;
        // Cleared before drawing, so a change made while drawing marks the list dirty again.
        SetDirty(false);
        // Draw has no such parameter, so the flag travels in a member to the invalidations.
        m_compose = compose;
        Draw(image);  // the drawing invalidates what it changed
        return;
    }
    // A hidden list is erased once; later calls return here until the flag is set again.
    if (!m_needsErase) return;
    m_needsErase = false;
    DrawBackground(image);
    m_layer->InvalidateInWindow(m_rect, compose);
}

// The area, in layer coordinates, picks the slice of the background, while atX and atY say where
// it lands. That lets the same code paint the layer and a scratch image. With the control at 10, a
// cell at 35 and backgroundX 100, the slice starts at 125.
void CVokCtrlList::PaintBackground(CVokDrawContext* context, const CVokRect& area, int atX, int atY)
{
    const VokListParameters& p = m_parameters;
    if (p.background != nullptr) {
        context->DrawBitmap(atX, atY, area.Width(), area.Height(), p.background,
                            p.backgroundX + area.left - m_rect.left, p.backgroundY + area.top - m_rect.top);
    } else {
        context->ClearRect(atX, atY, area.Width(), area.Height());
    }
}

void CVokCtrlList::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr) return;
    context->ClearRect(m_rect);
    PaintBackground(context, m_rect, m_rect.left, m_rect.top);
}

void CVokCtrlList::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || !IsCreated()) return;
    [[maybe_unused]] CVokUiLock lock;
    int dirty = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        // Dirty items scrolled out of view do not count, as they cost no drawing.
        if (CellOfItem(i) >= 0 && m_items[static_cast<size_t>(i)]->dirty) ++dirty;
    }
    // A few dirty cells are replaced one by one, each with its own invalidation. From
    // kPartialLimit on, the whole control is repainted and invalidated once.
    m_partial = GetItemCount() == 0 || dirty < kPartialLimit;
    m_cellsDrawn = 0;
    if (m_partial) {
        DrawCells(context, false);
        return;
    }
    context->ClearRect(m_rect);
    PaintBackground(context, m_rect, m_rect.left, m_rect.top);
    DrawCells(context, true);
    if (m_layer != nullptr) m_layer->InvalidateInWindow(m_rect, m_compose);
}

void CVokCtrlList::DrawCells(CVokDrawContext* context, bool force)
{
    for (int cell = 0; cell < CellCount(); ++cell) {
        const int item = ItemOfCell(cell);
        uint8_t& showed = m_cellShowed[static_cast<size_t>(cell)];
        if (item < 0) {
            // The flag makes sure an emptied cell is erased once and not at each draw. In a full
            // pass the background is already painted, so only the flag changes.
            if (showed != 0) {
                showed = 0;
                if (m_partial) EraseCell(context, cell);
            }
            continue;
        }
        DrawCell(context, item, force);
        showed = 1;
    }
}

void CVokCtrlList::DrawCell(CVokDrawContext* context, int item, bool force)
{
    CVokCtrlListItem* record = GetItem(item);
    const int cell = CellOfItem(item);
    // An invisible item keeps its dirty flag, so it is drawn once it becomes visible.
    if (record == nullptr || cell < 0 || !(force || record->dirty) || !record->visible) return;
    record->dirty = false;
    const CVokRect area = CellRect(cell);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    // The item is drawn from 0, 0 on an image of the cell's size, so nothing can spill into
    // neighbouring cells.
    CVokOffscreenContext scratch(area.Width(), area.Height());
    // In a partial pass the image carries its own background slice. In a full pass the background
    // is already on the target, and the image goes over it.
    if (m_partial) PaintBackground(&scratch, area, 0, 0);
    DrawItem(&scratch, *record, item, area.Width(), area.Height());
    // The cell is replaced, not blended over what it showed before.
    if (m_partial) context->ClearRect(area);
    scratch.DrawTo(context, area.left, area.top, area.Width(), area.Height(), 0, 0);
    ++m_cellsDrawn;
    if (m_partial && m_layer != nullptr) m_layer->InvalidateInWindow(area, m_compose);
}

void CVokCtrlList::EraseCell(CVokDrawContext* context, int cell)
{
    const VokListParameters& p = m_parameters;
    CVokRect area = CellRect(cell);
    // Leaves out the margins, matching the inner area that DrawItem fills and frames.
    area.Set(area.left + p.marginX, area.top + p.marginY, area.right - p.marginX, area.bottom - p.marginY);
    if (area.Width() <= 0 || area.Height() <= 0) return;
    context->ClearRect(area);
    PaintBackground(context, area, area.left, area.top);
    if (m_layer != nullptr) m_layer->InvalidateInWindow(area, m_compose);
}

void CVokCtrlList::DrawItem(CVokDrawContext* context, const CVokCtrlListItem& item, int, int width, int height)
{
    const VokListParameters& p = m_parameters;
    const CVokRect inner{p.marginX, p.marginY, width - p.marginX, height - p.marginY};
    CVokBmp* font = p.normalFont;
    // Selected wins over marked, so an item that is both gets only the selected fill. The frame
    // comes after the fill so that it stays visible.
    if (item.selected) {
        context->SetFillColor(p.selectedColour);
        context->FillRect(inner);
        if (p.selectedFont != nullptr) font = p.selectedFont;
    } else if (item.marked) {
        context->SetFillColor(p.markedColour);
        context->FillRect(inner);
    }
    if (item.framed) {
        context->SetPenColor(p.frameColour);
        context->DrawRect(inner);
    }
    // Checked last, so the disabled font replaces the selected one too.
    if (!item.enabled && p.disabledFont != nullptr) font = p.disabledFont;
    int textLeft = inner.left;
    int textWidth = inner.Width();
    if (p.icons != 0 && item.icon != nullptr && !item.icon->IsEmpty()) {
        // An icon taller than the inner area is cut at the bottom. A smaller one is centred: inner
        // top 2, height 16 and icon height 10 give 2 + 8 - 5 = 5.
        const int iconHeight = std::min(item.icon->GetHeight(), inner.Height());
        const int top = std::max(inner.top, inner.top + inner.Height() / 2 - iconHeight / 2);
        context->DrawBitmap(inner.left + p.textX, top, item.icon->GetWidth(), iconHeight, item.icon, 0, 0);
        textLeft += p.textX + item.icon->GetWidth();
        textWidth -= p.textX + item.icon->GetWidth();
    }
    // Text is cut to whole glyphs: 50 pixels at 8 per glyph hold 6. The test for a positive width
    // keeps a negative one from turning into a huge unsigned count.
    const size_t fit = textWidth > 0 ? static_cast<size_t>(textWidth / p.glyphWidth) : 0;
    const int length = static_cast<int>(std::min({item.text.size(), CVokCtrlListItem::kMaximumText, fit}));
    if (length <= 0) return;
    // A textX of 0 means centred: for an inner width of 60 and 5 glyphs of 8 the offset is 30 - 20
    // = 10. Any other value is the distance from the left.
    const int offset = p.textX != 0 ? p.textX : inner.Width() / 2 - p.glyphWidth * length / 2;
    context->DrawFixedFontText(textLeft + offset, p.marginY + p.textY, item.text.c_str(), length, font, p.glyphWidth,
                               p.glyphHeight);
}
