#pragma once

#include "framework/core/YmObject.h"

#include <cstdint>

namespace native {
class Menu;
struct MenuItem;
}  // namespace native

// The main window's menu bar as the host sees it: items enabled, grayed, checked and renamed by
// command id (or by position). The menu belongs to the window's menu bar; this object only
// points at it.
class CYmMenuBar : public CYmObject {
public:
    CYmMenuBar() = default;
    ~CYmMenuBar() override = default;

    // Stores the menu when none is stored yet; a second call changes nothing and answers false.
    bool Attach(native::Menu* menu);
    native::Menu* GetMenu() const { return m_menu; }

    // Enabled clears the disabled and grayed marks; disabled sets both. False without a menu or
    // when no item has the command (nothing changes then).
    bool EnableItem(uint32_t command, bool enable);
    bool EnableItemByPosition(int position, bool enable);
    // True when the item is neither disabled nor grayed; false also for an unknown item.
    bool IsItemEnabled(uint32_t command) const;
    bool IsItemEnabledByPosition(int position) const;
    bool CheckItem(uint32_t command, bool check);
    // The items of the top level; 0 without a menu.
    int GetItemCount() const;
    // A text item with the command, inserted before the position (at the end past it).
    bool InsertItem(int position, uint32_t command, const char* text);
    bool DeleteItem(int position);
    bool SetItemText(uint32_t command, const char* text);
    bool SetItemTextByPosition(int position, const char* text);

private:
    native::MenuItem* ItemByCommand(uint32_t command) const;
    native::MenuItem* ItemByPosition(int position) const;
    // Marks the menu changed, so the window shows it again.
    void Changed();

    native::Menu* m_menu = nullptr;
};
