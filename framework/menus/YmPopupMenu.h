#pragma once

#include "framework/core/YmObject.h"
#include "platform/menu/VokPopupMenu.h"

#include <cstdint>

class CVokWindow;

// A popup menu built item by item, long menus broken into columns, shown at a point of a window.
// Items appended by position get the command position + 1, so tracking answers the chosen
// item's position, or -1.
class CYmPopupMenu : public CVokPopupMenu, public CYmObject {
public:
    static constexpr int kDefaultItemsPerColumn = 32;
    // Flag bits of the insert operations.
    static constexpr uint32_t kSeparator = 1;
    static constexpr uint32_t kGrayed = 2;

    CYmPopupMenu() = default;
    ~CYmPopupMenu() override = default;

    // Inserts a text item (or a separator) before the position. Grayed items are disabled too.
    // An item whose position is a nonzero multiple of the items per column starts a new
    // column. False without a menu or for a negative position.
    bool InsertItem(int position, uint32_t command, const char* text, uint32_t flags);
    // The command is position + 1.
    bool AppendItem(int position, const char* text, uint32_t flags);
    // The command is index + 1: items placed by position, numbered by something else.
    bool InsertItemAt(int position, int index, const char* text, uint32_t flags);

    // Shows the menu at the window's client point and waits until it closes: the chosen
    // command minus 1, or -1 when nothing was chosen, the menu was cancelled or there is no
    // menu. Any mouse capture ends as the menu opens.
    int Track(int x, int y, CVokWindow* window);

    int GetItemsPerColumn() const { return m_itemsPerColumn; }

private:
    int32_t m_itemsPerColumn = kDefaultItemsPerColumn;
};
