/*
 * Stands in for on-screen dialogs so that scripted steps can act as the user. Constructing a
 * window enters it in the runner's open list and destroying it takes it out; showing it makes the
 * runner post the steps meant for it to the event loop. A step then calls the click, select and
 * key methods, which check the state and pass the action to the base class. The runner must
 * outlive its windows, since their destructors call back into it.
 */
#include "native/dialogs/HeadlessDialogs.h"

#include "native/core/EventLoop.h"

#include <algorithm>

namespace native {

HeadlessDialogWindow::HeadlessDialogWindow(HeadlessDialogs& owner, const DialogTemplate& dialogTemplate,
                                           DialogParent* parent, DialogEvents& events, bool modal)
    : DialogWindow(dialogTemplate, GetUiLanguage(), events),
      m_owner(owner),
      m_parent(parent),
      m_modal(modal),
      m_serial(owner.NextSerial())
{
    m_owner.m_open.push_back(this);
}

HeadlessDialogWindow::~HeadlessDialogWindow()
{
    m_owner.Destroyed(*this);
}

void HeadlessDialogWindow::Show()
{
    // A repeated call must not reach the runner, or it would use up a one-shot step meant for the
    // next dialog.
    if (m_shown) return;
    m_shown = true;
    m_owner.Shown(*this);
}

bool HeadlessDialogWindow::Click(int id)
{
    const Item* item = FindItem(id);
    if (!m_shown || !CanUse(item)) return false;
    // Focus moves before the kind is looked at, so a usable item of another kind takes the focus
    // although the answer is false.
    m_focus = id;
    switch (item->source.kind) {
    case DialogItemKind::kPushButton:
        UserCommand(id);
        return true;
    case DialogItemKind::kCheckBox:
        UserToggled(id, !item->checked);
        return true;
    default:
        return false;
    }
}

bool HeadlessDialogWindow::Select(int id, int index)
{
    const Item* item = FindItem(id);
    if (!m_shown || !CanUse(item) || item->source.kind != DialogItemKind::kComboList) return false;
    // With three entries, 0 to 2 are accepted; -1 and 3 are refused and leave the focus alone.
    if (index < 0 || index >= static_cast<int>(item->entries.size())) return false;
    m_focus = id;
    UserSelected(id, index);
    return true;
}

bool HeadlessDialogWindow::PressEscape()
{
    if (!m_shown) return false;
    UserEscape();
    return true;
}

bool HeadlessDialogWindow::PressEnter()
{
    if (!m_shown) return false;
    for (const Item& item : Items()) {
        if (item.source.isDefault && item.source.kind == DialogItemKind::kPushButton) {
            // The first default push button decides: if it is disabled or hidden, Enter does
            // nothing and no later item is tried.
            if (!CanUse(&item)) return false;
            UserCommand(item.source.id);
            return true;
        }
    }
    return false;
}

bool HeadlessDialogWindow::PressCloseBox()
{
    if (!m_shown) return false;
    UserClose();
    return true;
}

bool HeadlessDialogWindow::FocusItem(const Item& item)
{
    m_focus = item.source.id;
    return true;
}

std::optional<int> HeadlessDialogWindow::FocusedItem() const
{
    // Only the id is remembered, and the item is looked up on each call, so one disabled or hidden
    // since it took the focus is not reported.
    if (!m_focus) return std::nullopt;
    const Item* item = FindItem(*m_focus);
    if (item == nullptr || !item->enabled || !item->visible) return std::nullopt;
    return m_focus;
}

HeadlessDialogs::HeadlessDialogs()
    : m_previous(SetDialogBackend(this)), m_self(std::make_shared<HeadlessDialogs*>(this))
{
}

HeadlessDialogs::~HeadlessDialogs()
{
    // Puts back the backend found at construction, so nested runners must go in reverse order of
    // their creation.
    SetDialogBackend(m_previous);
}

std::unique_ptr<DialogWindow> HeadlessDialogs::CreateDialogWindow(const DialogTemplate& dialogTemplate,
                                                                  DialogParent* parent, DialogEvents& events,
                                                                  bool modal)
{
    return std::make_unique<HeadlessDialogWindow>(*this, dialogTemplate, parent, events, modal);
}

void HeadlessDialogs::OnNextDialog(Step step)
{
    m_steps.push_back(std::move(step));
}

void HeadlessDialogs::OnEveryDialog(const std::string& templateName, Step step)
{
    m_standing.emplace_back(templateName, std::move(step));
}

HeadlessDialogWindow* HeadlessDialogs::Find(const std::string& templateName) const
{
    // Searches from the newest, so of two open dialogs with one template name the later is found.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if ((*it)->TemplateName() == templateName) return *it;
    }
    return nullptr;
}

HeadlessDialogWindow* HeadlessDialogs::FindBySerial(uint64_t serial) const
{
    for (HeadlessDialogWindow* dialog : m_open) {
        if (dialog->Serial() == serial) return dialog;
    }
    return nullptr;
}

void HeadlessDialogs::Shown(HeadlessDialogWindow& dialog)
{
    m_shownLog.push_back(dialog.TemplateName());
    std::vector<Step> steps;
    // At most one queued step is taken per dialog: with A and B queued, the first dialog shown
    // gets A and the second B.
    if (!m_steps.empty()) {
        steps.push_back(std::move(m_steps.front()));
        m_steps.pop_front();
    }
    for (const auto& [name, step] : m_standing) {
        // Copied, not moved, because a standing step has to serve later dialogs too.
        if (name == dialog.TemplateName()) steps.push_back(step);
    }
    // Each step finds the dialog again by its serial: an earlier step may have ended it.
    const uint64_t serial = dialog.Serial();
    for (Step& step : steps) {
        std::weak_ptr<HeadlessDialogs*> runner = m_self;
        EventLoop::Instance().PostTask([runner, serial, step = std::move(step)]() {
            const std::shared_ptr<HeadlessDialogs*> self = runner.lock();
            if (!self) return;
            if (HeadlessDialogWindow* target = (*self)->FindBySerial(serial)) step(*target);
        });
    }
}

void HeadlessDialogs::Destroyed(HeadlessDialogWindow& dialog)
{
    m_open.erase(std::remove(m_open.begin(), m_open.end(), &dialog), m_open.end());
}

}  // namespace native
