#pragma once

#include "native/core/UiLanguage.h"
#include "native/dialogs/DialogTemplate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _GtkWindow;

namespace native {

// Escape arrives as a command of this id; the dialog's owner decides what cancelling means.
inline constexpr int kDialogCancelId = 2;

// The window a dialog belongs to. Disabling is counted: input comes back when every
// DisableInput has been matched by an EnableInput, so nested dialogs and transfers compose.
class DialogParent {
public:
    virtual ~DialogParent() = default;
    virtual void DisableInput() = 0;
    virtual void EnableInput() = 0;
    virtual bool IsInputEnabled() const = 0;
    // Brings the window to the front; nothing by default.
    virtual void Activate() {}
    // The GTK window to keep the dialog above, when the parent has one.
    virtual _GtkWindow* GetGtkWindow() const { return nullptr; }
};

// Where a dialog reports what the user did. Calls come on the user-interface thread; the
// receiver may destroy the dialog from inside a call.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // An item was used: a button pressed, a check box toggled, a combo box entry chosen.
    virtual void OnDialogCommand(int id) = 0;
    // The close box was pressed.
    virtual void OnDialogClose() = 0;
};

// One dialog window built from a template: the state of its items (the truth for every item
// operation) and a view that shows it. Programmatic changes never report a command; only what
// the user does reaches the events. Destroying the object destroys the window.
class DialogWindow {
public:
    struct Item {
        DialogItemTemplate source;
        std::string text;
        bool checked = false;
        bool enabled = true;
        bool visible = true;
        std::vector<std::string> entries;  // combo boxes
        int selection = -1;
        int progressLow = 0;
        int progressHigh = 100;
        int progressPosition = 0;
    };

    DialogWindow(const DialogTemplate& dialogTemplate, UiLanguage language, DialogEvents& events);
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;
    virtual ~DialogWindow() = default;

    virtual void Show() = 0;
    virtual bool IsShown() const = 0;

    const std::string& TemplateName() const { return m_templateName; }
    UiLanguage Language() const { return m_language; }
    void SetTitle(std::string_view title);
    const std::string& Title() const { return m_title; }

    bool HasItem(int id) const { return FindItem(id) != nullptr; }
    const Item* FindItem(int id) const;

    std::optional<std::string> GetItemText(int id) const;
    bool SetItemText(int id, std::string_view text);
    // 1 checked, 0 unchecked, -1 when there is no such check box.
    int GetCheck(int id) const;
    bool SetCheck(int id, bool checked);
    bool SetProgressRange(int id, int low, int high);
    // The position is kept inside the range.
    bool SetProgress(int id, int position);
    int GetProgress(int id) const;
    bool ResetCombo(int id);
    // The new entry's index, or -1.
    int AddComboString(int id, std::string_view text);
    // Selects the entry (-1 clears the selection); returns the index, or -1 when the index is
    // outside the list (the selection is then cleared) or there is no such combo box.
    int SetComboSelection(int id, int index);
    int GetComboSelection(int id) const;
    int GetComboCount(int id) const;
    // The entries of a combo box in order; empty for any other item.
    std::vector<std::string> GetComboEntries(int id) const;
    bool EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    bool IsItemVisible(int id) const;
    bool SetFocus(int id);
    std::optional<int> GetFocus() const;

protected:
    Item* FindItem(int id);
    std::vector<Item>& Items() { return m_items; }
    const std::vector<Item>& Items() const { return m_items; }

    // The view shows a change of the state. It must not report it as a command.
    virtual void ShowItem(const Item& item) = 0;
    virtual void ShowTitle() = 0;
    virtual bool FocusItem(const Item& item) = 0;
    virtual std::optional<int> FocusedItem() const = 0;

    // What the user did, already applied to the view: the state follows it, then the events
    // hear of it. Nothing of this object may be touched after these calls.
    void UserCommand(int id);
    void UserToggled(int id, bool checked);
    void UserSelected(int id, int index);
    void UserEscape();
    void UserClose();

private:
    std::string m_templateName;
    UiLanguage m_language;
    DialogEvents& m_events;
    std::string m_title;
    std::vector<Item> m_items;
};

}  // namespace native
