#include "framework/menus/YmPopupMenu.h"

#include "native/window/Menu.h"

bool CYmPopupMenu::InsertItem(int position, uint32_t command, const char* text, uint32_t flags)
{
    native::Menu* menu = GetMenu();
    if (menu == nullptr || position < 0) return false;
    native::MenuItem item;
    item.separator = (flags & kSeparator) != 0;
    item.disabled = (flags & kGrayed) != 0;
    item.grayed = item.disabled;
    item.command = command;
    if (text != nullptr && !item.separator) item.text = text;
    item.columnBreak = position != 0 && m_itemsPerColumn > 0 && position % m_itemsPerColumn == 0;
    menu->Insert(static_cast<size_t>(position), std::move(item));
    return true;
}

bool CYmPopupMenu::AppendItem(int position, const char* text, uint32_t flags)
{
    return InsertItem(position, static_cast<uint32_t>(position) + 1, text, flags);
}

bool CYmPopupMenu::InsertItemAt(int position, int index, const char* text, uint32_t flags)
{
    return InsertItem(position, static_cast<uint32_t>(index) + 1, text, flags);
}

int CYmPopupMenu::Track(int x, int y, CVokWindow* window)
{
    return TrackAtWindowPoint(x, y, window);
}
