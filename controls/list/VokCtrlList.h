#pragma once

#include "controls/list/VokCtrlListItem.h"
#include "platform/window/VokControl.h"

#include <cstdint>
#include <memory>
#include <vector>

class CVokBmp;

struct VokListParameters {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;   // above 0
    int32_t height = 0;  // above 0
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    CVokBmp* background = nullptr;
    CVokBmp* normalFont = nullptr;    // 128-glyph strip; required
    CVokBmp* selectedFont = nullptr;  // optional
    CVokBmp* disabledFont = nullptr;  // optional
    int32_t glyphWidth = 0;   // 0: the font's width
    int32_t glyphHeight = 0;  // 0: the font's height / 128
    int32_t maximum = 0;
    int32_t columns = 1;  // cells across, at least 1
    int32_t rows = 1;     // cells down, at least 1
    int32_t marginX = 0;  // inner margin of a cell
    int32_t marginY = 0;
    int32_t textX = 0;  // from the inner left; 0 centres the text
    int32_t textY = 0;  // from the inner top; 0 centres it vertically
    uint8_t columnMajor = 0;        // 0: items fill rows first
    uint8_t multipleSelection = 0;  // Ctrl and Shift clicks extend the selection
    uint8_t drag = 0;               // moving a pressed item starts a drag
    uint8_t icons = 0;              // draw item icons
    uint32_t selectedColour = 0;
    uint32_t markedColour = 0;
    uint32_t frameColour = 0;
};

// A grid of item cells in fixed-cell bitmap fonts. Mouse and keys select items, a double click
// or Enter activates one, a move beyond 3 pixels from a press reports a drag start, the right
// button asks for a context menu. The list never changes its items itself: it notifies its
// listener (OnListNotify), which updates the items and marks them dirty. When fewer than 5
// visible items changed only their cells are drawn and invalidated.
class CVokCtrlList : public CVokControl {
public:
    // Notification codes.
    enum Notify {
        kNotifySelect = 0,     // argument 1 select / 0 deselect, data the item
        kNotifySelectionDone = 1,
        kNotifyActivate = 2,   // argument the index, data the item
        kNotifyScrollTo = 4,   // argument the index: outside the visible lines
        kNotifyDragStart = 5,  // argument the index, data five int32: index, screen x, y, cell offset x, y
        kNotifyContextMenu = 6,  // argument the index or -1, data two int32: the point in layer coordinates
        kNotifyKey = 7,        // argument the first selected index or -1, data two int32: key, 0
    };
    static constexpr int kPartialLimit = 5;  // this many dirty items or more redraw the whole list
    static constexpr int kDragDistance = 3;

    CVokCtrlList() = default;
    ~CVokCtrlList() override;

    // False without a block or normal font, or with a size, columns, rows or glyph size below 1.
    bool Create(const VokListParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Items: the owner fills the list; each new item is dirty.
    CVokCtrlListItem* AddItem(const char* text);
    CVokCtrlListItem* GetItem(int index) const;
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    void RemoveAllItems();

    // Geometry.
    virtual int LineOfItem(int item) const;
    virtual void CellColumnRow(int cell, int& column, int& row) const;
    // The cell's origin relative to the control's top-left.
    virtual CVokPoint CellOrigin(int cell) const;
    virtual CVokRect CellRect(int cell) const;  // in layer coordinates
    // The cell under a local point, -1 outside; with the offset from the point to the cell's origin.
    virtual int CellAtPoint(int x, int y, CVokPoint* offset = nullptr) const;
    virtual int ItemOfCell(int cell) const;
    virtual int CellOfItem(int item) const;
    int ItemsPerLine() const;
    int VisibleLines() const;
    int CellCount() const { return m_parameters.columns * m_parameters.rows; }

    // Selection requests (notification 0); the owner applies them.
    void SelectExclusively(int item);
    void AddToSelection(int item);
    void ToggleSelection(int item);
    int FirstSelected() const;

    void Redraw(bool force, bool compose) override;
    void Draw(CVokDrawContext* context) override;
    void DrawBackground(CVokDrawContext* context) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;
    bool OnDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokDragSource* source) override;
    bool OnDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // Arrow keys move the selection, Enter activates; other keys are reported (notification 7).
    bool NavigateByKey(uint32_t key);

    const VokListParameters& GetParameters() const { return m_parameters; }
    int GetFirstVisibleLine() const { return m_firstVisibleLine; }
    bool WasPartialDrawing() const { return m_partial; }
    // Cells drawn by the last Draw, for the owner's statistics and the tests.
    int GetCellsDrawn() const { return m_cellsDrawn; }

protected:
    virtual void DrawCells(CVokDrawContext* context, bool force);
    virtual void DrawItem(CVokDrawContext* context, const CVokCtrlListItem& item, int index, int width, int height);
    virtual void DrawCell(CVokDrawContext* context, int item, bool force);
    virtual void EraseCell(CVokDrawContext* context, int cell);
    // The part of the background behind a layer rectangle, or a cleared one.
    void PaintBackground(CVokDrawContext* context, const CVokRect& area, int atX, int atY);
    bool IsValidEnabled(int item) const;
    // Notification 1, after the list marked itself dirty.
    void SelectionDone();
    void Notify(int code, int argument, void* data);

private:
    VokListParameters m_parameters;
    std::vector<std::unique_ptr<CVokCtrlListItem>> m_items;
    std::vector<uint8_t> m_cellShowed;  // per visible cell: it showed an item at the last drawing
    int m_firstVisibleLine = 0;
    float m_cellWidth = 1.0f;
    float m_cellHeight = 1.0f;
    bool m_partial = false;
    bool m_compose = false;
    int m_cellsDrawn = 0;
    enum PressKind { kNoPress = 0, kClick, kCtrlClick, kShiftRange };
    PressKind m_pressKind = kNoPress;
    int m_pressedItem = -1;
    bool m_pressActive = false;
    CVokPoint m_pressPoint;
};
