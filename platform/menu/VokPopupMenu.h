#pragma once

#include "native/window/Menu.h"

#include <memory>

class CVokWindow;

// A popup menu built item by item and shown modally at a point; tracking returns the chosen
// item's command minus 1 (the item's index for menus numbered from 1), or -1.
class CVokPopupMenu {
public:
    CVokPopupMenu() = default;
    CVokPopupMenu(const CVokPopupMenu&) = delete;
    CVokPopupMenu& operator=(const CVokPopupMenu&) = delete;
    virtual ~CVokPopupMenu();

    // Fails when a menu exists already.
    bool Create();
    bool SetItemChecked(int position, bool checked);
    // Attaches that popup's menu (none for null) as the submenu of the item at the position.
    bool SetSubMenu(int position, CVokPopupMenu* popup);
    // The point on the screen; the owner may be null. -1 without a menu (nothing chosen).
    int TrackAtScreenPoint(int x, int y, CVokWindow* owner);
    // The point in the window's client coordinates. -1 without a menu.
    int TrackAtWindowPoint(int x, int y, CVokWindow* window);

    // Set by the menu's owner while it is open: the result is then -1 whatever was chosen.
    void SetCancelled(bool cancelled) { m_cancelled = cancelled; }
    bool IsCancelled() const { return m_cancelled; }
    native::Menu* GetMenu() const { return m_menu.get(); }

private:
    int Track(int screenX, int screenY, CVokWindow* owner);

    std::unique_ptr<native::Menu> m_menu;
    bool m_cancelled = false;
};
