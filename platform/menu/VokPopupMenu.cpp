/*
 * Owns one native menu, lets its items be checked or given submenus, and shows it through the
 * window backend. Create has to succeed first, since the setters and both tracking calls give up
 * without a menu. Both tracking calls end in Track.
 */
#include "platform/menu/VokPopupMenu.h"

#include "native/window/WindowBackend.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

CVokPopupMenu::~CVokPopupMenu() = default;

bool CVokPopupMenu::Create()
{
    if (m_menu != nullptr) return false;
    m_menu = std::make_unique<native::Menu>();
    m_menu->SetUserData(this);
    return true;
}

bool CVokPopupMenu::SetItemChecked(int position, bool checked)
{
    if (m_menu == nullptr || position < 0) return false;
    native::MenuItem* item = m_menu->ItemAt(static_cast<size_t>(position));
    if (item == nullptr) return false;
    item->checked = checked;
    m_menu->Touch();
    return true;
}

bool CVokPopupMenu::SetSubMenu(int position, CVokPopupMenu* popup)
{
    if (m_menu == nullptr || position < 0) return false;
    native::MenuItem* item = m_menu->ItemAt(static_cast<size_t>(position));
    if (item == nullptr) return false;
    // The other popup keeps ownership of its menu, so it must outlive its use as a submenu here.
    item->submenu = popup != nullptr ? popup->GetMenu() : nullptr;
    m_menu->Touch();
    return true;
}

int CVokPopupMenu::Track(int screenX, int screenY, CVokWindow* owner)
{
    const uint32_t command = native::GetWindowBackend().TrackPopupMenu(
        *m_menu, screenX, screenY, owner != nullptr ? owner->GetNativeWindow() : nullptr);
    // The menu took the mouse: whatever held the capture has lost it.
    if (CVokMouse* mouse = VokGetMouse()) mouse->ReleaseCapture();
    // Read only after the backend returns, so a cancel set while the menu is open overrides the
    // choice. Otherwise command 3 gives 2, and command 0 gives -1.
    if (m_cancelled) return -1;
    return static_cast<int>(command) - 1;
}

int CVokPopupMenu::TrackAtScreenPoint(int x, int y, CVokWindow* owner)
{
    m_cancelled = false;
    if (m_menu == nullptr) return -1;
    return Track(x, y, owner);
}

int CVokPopupMenu::TrackAtWindowPoint(int x, int y, CVokWindow* window)
{
    // Cleared before each showing, so an earlier cancel does not carry over.
    m_cancelled = false;
    if (m_menu == nullptr) return -1;
    CVokPoint point{x, y};
    if (window != nullptr) window->ClientToScreen(point);
    if (CVokMouse* mouse = VokGetMouse()) mouse->ReleaseCapture();
    return Track(point.x, point.y, window);
}
