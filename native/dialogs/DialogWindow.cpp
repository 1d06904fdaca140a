/*
 * Holds the state of a dialog's items and changes it on behalf of the program and of the user. A
 * call from the program finds the item by id, checks what the operation requires, changes the
 * state and then has the derived view redraw it through ShowItem. User actions come the other way:
 * the view calls the User methods, which update the state without ShowItem and then tell the
 * DialogEvents receiver. Failed lookups are reported through return values, not exceptions.
 */
#include "native/dialogs/DialogWindow.h"

#include <algorithm>

namespace native {

DialogWindow::DialogWindow(const DialogTemplate& dialogTemplate, UiLanguage language, DialogEvents& events)
    : m_templateName(dialogTemplate.name),
      m_language(language),
      m_events(events),
      m_title(dialogTemplate.Caption(language))
{
    // The view is not called here, because ShowItem and ShowTitle are pure virtual and the derived
    // object does not exist yet; the derived class has to show the initial state itself.
    m_items.reserve(dialogTemplate.items.size());
    for (const DialogItemTemplate& source : dialogTemplate.items) {
        Item item;
        item.source = source;
        item.text = source.Text(language);
        item.enabled = source.enabled;
        item.visible = source.visible;
        m_items.push_back(std::move(item));
    }
}

void DialogWindow::SetTitle(std::string_view title)
{
    m_title.assign(title);
    ShowTitle();
}

const DialogWindow::Item* DialogWindow::FindItem(int id) const
{
    if (id < 0) return nullptr;
    for (const Item& item : m_items) {
        if (item.source.id == id) return &item;
    }
    return nullptr;
}

DialogWindow::Item* DialogWindow::FindItem(int id)
{
    // Reuses the const search; dropping const is valid because this overload runs on a non-const
    // object.
    return const_cast<Item*>(static_cast<const DialogWindow*>(this)->FindItem(id));
}

std::optional<std::string> DialogWindow::GetItemText(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr) return std::nullopt;
    if (item->source.kind == DialogItemKind::kComboList) {
        // A combo box's text is its selected entry, or an empty string when none is selected, so
        // nullopt still means that there is no such item. The selection is kept at -1 or a valid
        // index, which the lookup below depends on.
        if (item->selection < 0) return std::string();
        return item->entries[static_cast<size_t>(item->selection)];
    }
    return item->text;
}

bool DialogWindow::SetItemText(int id, std::string_view text)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind == DialogItemKind::kComboList) return false;
    item->text.assign(text);
    ShowItem(*item);
    return true;
}

int DialogWindow::GetCheck(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kCheckBox) return -1;
    return item->checked ? 1 : 0;
}

bool DialogWindow::SetCheck(int id, bool checked)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kCheckBox) return false;
    item->checked = checked;
    ShowItem(*item);
    return true;
}

bool DialogWindow::SetProgressRange(int id, int low, int high)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kProgressBar || high < low) return false;
    item->progressLow = low;
    item->progressHigh = high;
    // Keeps the position inside the new range: at 80 in 0 to 100, a change to 0 to 50 moves it to
    // 50.
    item->progressPosition = std::clamp(item->progressPosition, low, high);
    ShowItem(*item);
    return true;
}

bool DialogWindow::SetProgress(int id, int position)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kProgressBar) return false;
    item->progressPosition = std::clamp(position, item->progressLow, item->progressHigh);
    ShowItem(*item);
    return true;
}

int DialogWindow::GetProgress(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kProgressBar) return 0;
    return item->progressPosition;
}

bool DialogWindow::ResetCombo(int id)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return false;
    item->entries.clear();
    // An old index would point past the emptied list, so the selection goes with the entries.
    item->selection = -1;
    ShowItem(*item);
    return true;
}

int DialogWindow::AddComboString(int id, std::string_view text)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return -1;
    item->entries.emplace_back(text);
    ShowItem(*item);
    return static_cast<int>(item->entries.size()) - 1;
}

int DialogWindow::SetComboSelection(int id, int index)
{
    Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return -1;
    // With three entries, 0 to 2 are accepted; 3 or -1 clears the selection and returns -1.
    const bool inside = index >= 0 && index < static_cast<int>(item->entries.size());
    item->selection = inside ? index : -1;
    ShowItem(*item);
    return item->selection;
}

int DialogWindow::GetComboSelection(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return -1;
    return item->selection;
}

int DialogWindow::GetComboCount(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return -1;
    return static_cast<int>(item->entries.size());
}

std::vector<std::string> DialogWindow::GetComboEntries(int id) const
{
    const Item* item = FindItem(id);
    if (item == nullptr || item->source.kind != DialogItemKind::kComboList) return {};
    return item->entries;
}

bool DialogWindow::EnableItem(int id, bool enabled)
{
    Item* item = FindItem(id);
    if (item == nullptr) return false;
    item->enabled = enabled;
    ShowItem(*item);
    return true;
}

bool DialogWindow::IsItemEnabled(int id) const
{
    const Item* item = FindItem(id);
    return item != nullptr && item->enabled;
}

bool DialogWindow::IsItemVisible(int id) const
{
    const Item* item = FindItem(id);
    return item != nullptr && item->visible;
}

bool DialogWindow::SetFocus(int id)
{
    const Item* item = FindItem(id);
    if (item == nullptr || !item->enabled || !item->visible) return false;
    return FocusItem(*item);
}

std::optional<int> DialogWindow::GetFocus() const
{
    return FocusedItem();
}

void DialogWindow::UserCommand(int id)
{
    m_events.OnDialogCommand(id);
}

void DialogWindow::UserToggled(int id, bool checked)
{
    // The view already shows the new mark, so ShowItem is not called. The state is set before the
    // event so that a receiver asking GetCheck sees the new value.
    if (Item* item = FindItem(id)) item->checked = checked;
    UserCommand(id);
}

void DialogWindow::UserSelected(int id, int index)
{
    if (Item* item = FindItem(id)) {
        // An index outside the entries becomes -1, which keeps the later lookup in GetItemText in
        // range.
        item->selection = index >= 0 && index < static_cast<int>(item->entries.size()) ? index : -1;
    }
    UserCommand(id);
}

void DialogWindow::UserEscape()
{
    // Sent whether or not the template has an item with this id.
    UserCommand(kDialogCancelId);
}

void DialogWindow::UserClose()
{
    m_events.OnDialogClose();
}

}  // namespace native
