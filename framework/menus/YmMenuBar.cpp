#include "framework/menus/YmMenuBar.h"

#include "native/window/Menu.h"

namespace {

void SetEnabled(native::MenuItem& item, bool enable)
{
    item.disabled = !enable;
    item.grayed = !enable;
}

bool Enabled(const native::MenuItem& item)
{
    return !item.disabled && !item.grayed;
}

}  // namespace

bool CYmMenuBar::Attach(native::Menu* menu)
{
    if (m_menu != nullptr) return false;
    m_menu = menu;
    return true;
}

native::MenuItem* CYmMenuBar::ItemByCommand(uint32_t command) const
{
    return m_menu != nullptr ? m_menu->FindCommand(command) : nullptr;
}

native::MenuItem* CYmMenuBar::ItemByPosition(int position) const
{
    if (m_menu == nullptr || position < 0) return nullptr;
    return m_menu->ItemAt(static_cast<size_t>(position));
}

void CYmMenuBar::Changed()
{
    if (m_menu != nullptr) m_menu->Touch();
}

bool CYmMenuBar::EnableItem(uint32_t command, bool enable)
{
    native::MenuItem* item = ItemByCommand(command);
    if (item == nullptr) return false;
    SetEnabled(*item, enable);
    Changed();
    return true;
}

bool CYmMenuBar::EnableItemByPosition(int position, bool enable)
{
    native::MenuItem* item = ItemByPosition(position);
    if (item == nullptr) return false;
    SetEnabled(*item, enable);
    Changed();
    return true;
}

bool CYmMenuBar::IsItemEnabled(uint32_t command) const
{
    const native::MenuItem* item = ItemByCommand(command);
    return item != nullptr && Enabled(*item);
}

bool CYmMenuBar::IsItemEnabledByPosition(int position) const
{
    const native::MenuItem* item = ItemByPosition(position);
    return item != nullptr && Enabled(*item);
}

bool CYmMenuBar::CheckItem(uint32_t command, bool check)
{
    native::MenuItem* item = ItemByCommand(command);
    if (item == nullptr) return false;
    item->checked = check;
    Changed();
    return true;
}

int CYmMenuBar::GetItemCount() const
{
    return m_menu != nullptr ? static_cast<int>(m_menu->Count()) : 0;
}

bool CYmMenuBar::InsertItem(int position, uint32_t command, const char* text)
{
    if (m_menu == nullptr || position < 0 || text == nullptr) return false;
    native::MenuItem item;
    item.command = command;
    item.text = text;
    m_menu->Insert(static_cast<size_t>(position), std::move(item));
    return true;
}

bool CYmMenuBar::DeleteItem(int position)
{
    if (m_menu == nullptr || position < 0) return false;
    return m_menu->Remove(static_cast<size_t>(position));
}

bool CYmMenuBar::SetItemText(uint32_t command, const char* text)
{
    native::MenuItem* item = ItemByCommand(command);
    if (item == nullptr || text == nullptr) return false;
    item->text = text;
    Changed();
    return true;
}

bool CYmMenuBar::SetItemTextByPosition(int position, const char* text)
{
    native::MenuItem* item = ItemByPosition(position);
    if (item == nullptr || text == nullptr) return false;
    item->text = text;
    Changed();
    return true;
}
