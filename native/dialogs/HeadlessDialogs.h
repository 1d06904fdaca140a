#pragma once

#include "native/dialogs/DialogBackend.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace native {

class HeadlessDialogs;

// A parent window without a display, counting how often its input was taken and given back.
class HeadlessDialogParent final : public DialogParent {
public:
    void DisableInput() override { ++m_disableDepth; }
    void EnableInput() override
    {
        if (m_disableDepth > 0) --m_disableDepth;
    }
    bool IsInputEnabled() const override { return m_disableDepth == 0; }
    void Activate() override { ++m_activations; }

    int DisableDepth() const { return m_disableDepth; }
    int Activations() const { return m_activations; }

private:
    int m_disableDepth = 0;
    int m_activations = 0;
};

// A dialog without a display. Tests read its items through the ordinary item operations and act
// as the user would: a click on a disabled or hidden item, or on an item that is not there,
// does nothing and answers false.
class HeadlessDialogWindow final : public DialogWindow {
public:
    HeadlessDialogWindow(HeadlessDialogs& owner, const DialogTemplate& dialogTemplate, DialogParent* parent,
                         DialogEvents& events, bool modal);
    ~HeadlessDialogWindow() override;

    void Show() override;
    bool IsShown() const override { return m_shown; }
    bool IsModal() const { return m_modal; }
    uint64_t Serial() const { return m_serial; }
    DialogParent* Parent() const { return m_parent; }

    // A push button is pressed, a check box toggles.
    bool Click(int id);
    // The user picks an entry of a combo box.
    bool Select(int id, int index);
    bool PressEscape();
    // Enter presses the default push button.
    bool PressEnter();
    bool PressCloseBox();

protected:
    void ShowItem(const Item&) override {}
    void ShowTitle() override {}
    bool FocusItem(const Item& item) override;
    std::optional<int> FocusedItem() const override;

private:
    bool CanUse(const Item* item) const { return item != nullptr && item->enabled && item->visible; }

    HeadlessDialogs& m_owner;
    DialogParent* m_parent;
    bool m_modal;
    bool m_shown = false;
    std::optional<int> m_focus;
    uint64_t m_serial;
};

// The headless dialog runner: installed for its lifetime, it makes every dialog a
// HeadlessDialogWindow and runs scripted steps against the dialogs as they are shown. A step
// runs from the event loop after the dialog is shown, so a modal dialog's own loop runs it.
class HeadlessDialogs final : public DialogBackend {
public:
    using Step = std::function<void(HeadlessDialogWindow& dialog)>;

    HeadlessDialogs();
    HeadlessDialogs(const HeadlessDialogs&) = delete;
    HeadlessDialogs& operator=(const HeadlessDialogs&) = delete;
    ~HeadlessDialogs() override;

    std::unique_ptr<DialogWindow> CreateDialogWindow(const DialogTemplate& dialogTemplate, DialogParent* parent,
                                                     DialogEvents& events, bool modal) override;

    // The next dialog shown runs the step (steps are used in order, one per dialog shown).
    void OnNextDialog(Step step);
    // Every dialog shown with that template name runs the step, after any one-shot step.
    void OnEveryDialog(const std::string& templateName, Step step);
    size_t PendingSteps() const { return m_steps.size(); }

    // The dialogs that exist now, oldest first; null when none has that template name.
    const std::vector<HeadlessDialogWindow*>& OpenDialogs() const { return m_open; }
    HeadlessDialogWindow* Find(const std::string& templateName) const;
    HeadlessDialogWindow* Top() const { return m_open.empty() ? nullptr : m_open.back(); }
    // Every template name shown so far, in order.
    const std::vector<std::string>& ShownLog() const { return m_shownLog; }

private:
    friend class HeadlessDialogWindow;
    void Shown(HeadlessDialogWindow& dialog);
    void Destroyed(HeadlessDialogWindow& dialog);
    HeadlessDialogWindow* FindBySerial(uint64_t serial) const;
    uint64_t NextSerial() { return ++m_lastSerial; }

    DialogBackend* m_previous;
    // Posted steps hold this weakly, so a step that runs after the runner went does nothing.
    std::shared_ptr<HeadlessDialogs*> m_self;
    std::deque<Step> m_steps;
    std::vector<std::pair<std::string, Step>> m_standing;
    std::vector<HeadlessDialogWindow*> m_open;
    std::vector<std::string> m_shownLog;
    uint64_t m_lastSerial = 0;
};

}  // namespace native
