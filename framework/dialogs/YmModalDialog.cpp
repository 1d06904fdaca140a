/*
 * Runs a template-built dialog either modally, in a nested event loop, or modeless, and funnels
 * window events, posted messages and timer ticks through DialogProc. Opening goes through
 * CreateDialogWindow, Initialise and Show, in that order. EndModal makes a modal dialog leave its
 * loop, after which DoModal destroys the window, while a modeless one is closed on the spot
 * through CloseModeless. m_dialog tells whether a window exists and m_initialised whether messages
 * may reach the handlers. A handler can end the dialog, so both are tested again after handlers
 * have run.
 */
#include "framework/dialogs/YmModalDialog.h"

#include "framework/dialogs/YmWindowDialogParent.h"
#include "native/core/Utf8.h"
#include "native/dialogs/DialogBackend.h"
#include "native/dialogs/DialogTemplate.h"

#include <algorithm>
#include <charconv>
#include <cstring>

CYmModalDialog::CYmModalDialog()
{
    m_postTarget = native::EventLoop::Instance().RegisterWindow(
        [this](uint32_t message, uintptr_t wParam, intptr_t lParam) { ReceivePosted(message, wParam, lParam); });
}

CYmModalDialog::~CYmModalDialog()
{
    // The registered callback captures this, so the target is unregistered before any member goes.
    // The window is then destroyed before m_windowParent, the adapter it may have been created
    // with as its parent.
    native::EventLoop::Instance().UnregisterWindow(m_postTarget);
    if (m_parentDisabled && m_parent != nullptr) m_parent->EnableInput();
    m_dialog.reset();
    m_windowParent.reset();
}

int32_t CYmModalDialog::DoModal(YmWindowHandle parent, int32_t parameter)
{
    // A nested call leaves the running dialog's result, parent and mode untouched.
    if (m_dialog != nullptr) return 0;  // already running
    m_parameter = parameter;
    m_result = 0;
    m_parent = parent;
    m_mode = kModal;
    m_parentDisabled = false;
    if (!CreateDialogWindow(true)) return 0;

    if (parent != nullptr) parent->DisableInput();
    Initialise();
    // OnInitDialog may already have called EndModal. The loop was not running then, so only
    // m_endRequested records it, and the dialog is neither shown nor run. The second test does the
    // same for an end requested during Show; without it Run would start after the request to quit
    // had passed.
    if (!m_endRequested && m_dialog != nullptr) {
        m_dialog->Show();
        if (!m_endRequested) m_loop.Run();
    }
    DestroyDialogWindow();
    if (parent != nullptr) {
        parent->EnableInput();
        parent->Activate();
    }
    return m_result;
}

int32_t CYmModalDialog::DoModalWithWindow(CVokWindow* parent, int32_t parameter)
{
    if (m_dialog != nullptr) return 0;
    if (parent == nullptr) return DoModal(nullptr, parameter);
    CYmWindowDialogParent owner(parent);
    // The adapter can live on the stack because DoModal destroys the dialog window before it
    // returns.
    return DoModal(&owner, parameter);
}

void CYmModalDialog::ShowModalWindowWithWindow(CVokWindow* parent, bool disableParent, int32_t parameter)
{
    // The old dialog must close before m_windowParent is replaced: CloseModeless gives input back
    // through m_parent, which may point to the old adapter.
    if (m_dialog != nullptr) CloseModeless();
    // The adapter lives until the dialog closes, since it may hold the window's input.
    m_windowParent = parent != nullptr ? std::make_unique<CYmWindowDialogParent>(parent) : nullptr;
    ShowModalWindow(m_windowParent.get(), disableParent, parameter);
}

void CYmModalDialog::ShowModalWindow(YmWindowHandle parent, bool disableParent, int32_t parameter)
{
    if (m_dialog != nullptr) CloseModeless();
    m_result = 0;
    m_parameter = parameter;
    m_parent = parent;
    m_mode = kModeless;
    m_parentDisabled = false;
    if (!CreateDialogWindow(false)) return;

    Initialise();
    // Input is taken only after initialisation, so a dialog that closes itself in OnInitDialog
    // leaves the parent as it was.
    if (m_dialog == nullptr) return;  // closed while it initialised
    if (disableParent && parent != nullptr) {
        parent->DisableInput();
        m_parentDisabled = true;
    }
    m_dialog->Show();
}

void CYmModalDialog::CloseModeless()
{
    if (m_dialog == nullptr) return;
    if (m_parentDisabled) {
        m_parentDisabled = false;
        if (m_parent != nullptr) {
            m_parent->EnableInput();
            m_parent->Activate();
        }
    }
    DestroyDialogWindow();
    // This comparison needs the adapter's address, so it comes before the reset; otherwise
    // m_parent would be left pointing to a destroyed adapter. A parent passed in directly by the
    // caller stays in m_parent.
    if (m_parent == m_windowParent.get()) m_parent = nullptr;
    m_windowParent.reset();
}

void CYmModalDialog::EndModal(int32_t result)
{
    m_result = result;
    if (m_dialog == nullptr) return;
    if (m_mode == kModeless) {
        CloseModeless();
        return;
    }
    // A modal window stays alive here, and DoModal destroys it once the loop has returned, so a
    // handler that calls EndModal can still read its items afterwards. In a modeless dialog the
    // window is already gone when EndModal returns.
    m_endRequested = true;
    if (m_loop.IsRunning()) m_loop.Quit();
}

void CYmModalDialog::SetTitle(const char* text)
{
    if (m_dialog != nullptr) m_dialog->SetTitle(text != nullptr ? text : "");
}

void CYmModalDialog::OnInitDialog(int32_t) {}

void CYmModalDialog::OnCommand(int, int, int32_t) {}

const char* CYmModalDialog::GetSectionName()
{
    return nullptr;
}

const char* CYmModalDialog::GetTemplateName()
{
    return nullptr;
}

bool CYmModalDialog::OnCancel()
{
    return true;
}

int CYmModalDialog::DialogProcHook(uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

bool CYmModalDialog::CreateDialogWindow(bool modal)
{
    const char* name = GetTemplateName();
    if (name == nullptr || name[0] == '\0') return false;
    const auto dialogTemplate = native::LoadDialogTemplate(name);
    if (!dialogTemplate) return false;
    // Both flags may be left over from an earlier run of the same object, so they are cleared
    // before the new window exists.
    m_initialised = false;
    m_endRequested = false;
    m_dialog = native::GetDialogBackend().CreateDialogWindow(*dialogTemplate, m_parent, *this, modal);
    return m_dialog != nullptr;
}

void CYmModalDialog::Initialise()
{
    // m_initialised is still false here, which is what keeps this message from DialogProcHook.
    DialogProc(kYmDialogMessageInit, 0, m_parameter);
    // What was posted before the dialog existed comes now, before anything posted later.
    while (m_dialog != nullptr && m_initialised && !m_early.empty()) {
        const Posted posted = m_early.front();
        // The message is copied and removed before it is handled, since its handler may close the
        // dialog and thereby clear the queue. In a modal dialog EndModal keeps the window, so the
        // remaining messages are still delivered before DoModal goes on.
        m_early.pop_front();
        DialogProc(posted.message, posted.wParam, posted.lParam);
    }
}

void CYmModalDialog::DestroyDialogWindow()
{
    // The timers are stopped while their ids are still listed. Queued messages that were not
    // delivered are dropped, so they do not reach the next run.
    for (native::TimerId timer : m_timers) native::EventLoop::Instance().StopTimer(timer);
    m_timers.clear();
    m_initialised = false;
    m_early.clear();
    m_dialog.reset();
}

void CYmModalDialog::ReceivePosted(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // This also holds after a dialog has closed: what arrives then waits for the next opening.
    // Once the queue holds kMaxEarlyPosts entries, new messages are dropped and the older ones
    // stay.
    if (m_dialog == nullptr || !m_initialised) {
        if (m_early.size() < kMaxEarlyPosts) m_early.push_back(Posted{message, wParam, lParam});
        return;
    }
    DialogProc(message, wParam, lParam);
}

void CYmModalDialog::OnDialogCommand(int id)
{
    DialogProc(kYmDialogMessageCommand, static_cast<uintptr_t>(id), 0);
}

void CYmModalDialog::OnDialogClose()
{
    DialogProc(kYmDialogMessageClose, 0, 0);
}

void CYmModalDialog::DialogProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (m_dialog == nullptr) return;
    // The hook comes first even for the close message, so a non-zero answer to it keeps the dialog
    // open.
    if (m_initialised && DialogProcHook(message, wParam, lParam) != 0) return;
    switch (message) {
    case kYmDialogMessageClose:
        EndModal(-1);
        return;
    case kYmDialogMessageInit:
        if (m_initialised) return;
        // Set before the call, so that commands and posted messages arriving while OnInitDialog
        // runs are handled rather than ignored or queued.
        m_initialised = true;
        OnInitDialog(m_parameter);
        return;
    case kYmDialogMessageCommand:
        if (!m_initialised) return;
        if (static_cast<int>(wParam) == native::kDialogCancelId) {
            // When OnCancel answers false the command ends here; OnCommand does not see the cancel
            // id either way.
            if (OnCancel()) EndModal(-1);
            return;
        }
        OnCommand(static_cast<int>(wParam), 0, m_parameter);
        return;
    default:
        return;
    }
}

uint32_t CYmModalDialog::StartDialogTimer(uint32_t periodMilliseconds)
{
    if (m_dialog == nullptr) return native::kNoTimer;
    // The handler learns its own id once the timer exists; a tick cannot come before that.
    auto id = std::make_shared<native::TimerId>(native::kNoTimer);
    // The callback holds the shared pointer rather than a copy of the id, so it reads the value
    // stored after StartTimer returns.
    const native::TimerId timer = native::EventLoop::Instance().StartTimer(
        m_postTarget, periodMilliseconds, [this, id](uint32_t) {
            if (m_dialog != nullptr && m_initialised) DialogProc(kYmDialogMessageTimer, *id, 0);
        });
    *id = timer;
    if (timer != native::kNoTimer) m_timers.push_back(timer);
    return timer;
}

void CYmModalDialog::StopDialogTimer(uint32_t timer)
{
    native::EventLoop::Instance().StopTimer(timer);
    // A stopped id leaves the list, so DestroyDialogWindow does not stop it a second time.
    m_timers.erase(std::remove(m_timers.begin(), m_timers.end(), timer), m_timers.end());
}

bool CYmModalDialog::GetItemText(int id, char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0) return false;
    buffer[0] = '\0';
    if (m_dialog == nullptr) return false;
    const auto text = m_dialog->GetItemText(id);
    if (!text) return false;
    // One byte is kept for the terminator: a size of 8 takes at most 7 bytes of text.
    const std::string_view copied = native::Utf8PrefixBytes(*text, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, copied.data(), copied.size());
    buffer[copied.size()] = '\0';
    // An item with empty text also answers false, just like a missing one; the buffer holds an
    // empty string in both cases.
    return !copied.empty();
}

std::string CYmModalDialog::GetItemText(int id) const
{
    if (m_dialog == nullptr) return {};
    return m_dialog->GetItemText(id).value_or(std::string());
}

bool CYmModalDialog::SetItemText(int id, const char* text)
{
    return m_dialog != nullptr && m_dialog->SetItemText(id, text != nullptr ? text : "");
}

int CYmModalDialog::GetItemInt(int id) const
{
    const std::string text = GetItemText(id);
    int value = 0;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ') ++begin;
    // from_chars skips no blanks, hence the loop above, and stops at the first character that is
    // not part of the number: "  12 ms" gives 12. A leading plus sign, no digits or a value beyond
    // int gives 0, which callers cannot tell from a real zero.
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) return 0;
    return value;
}

bool CYmModalDialog::SetItemInt(int id, int value)
{
    char digits[16];
    // to_chars writes no terminator, so the last byte is held back for it. The longest 32-bit
    // value, -2147483648, takes 11 characters and fits.
    const auto result = std::to_chars(digits, digits + sizeof(digits) - 1, value);
    *result.ptr = '\0';
    return SetItemText(id, digits);
}

bool CYmModalDialog::IsItemChecked(int id) const
{
    // Any check value other than 1 counts as unchecked.
    return m_dialog != nullptr && m_dialog->GetCheck(id) == 1;
}

bool CYmModalDialog::SetItemCheck(int id, bool on)
{
    return m_dialog != nullptr && m_dialog->SetCheck(id, on);
}

int CYmModalDialog::GetItemProgress(int id) const
{
    return m_dialog != nullptr ? m_dialog->GetProgress(id) : 0;
}

bool CYmModalDialog::SetItemProgress(int id, int position)
{
    return m_dialog != nullptr && m_dialog->SetProgress(id, position);
}

bool CYmModalDialog::SetItemProgressRange(int id, int low, int high)
{
    return m_dialog != nullptr && m_dialog->SetProgressRange(id, low, high);
}

bool CYmModalDialog::ResetCombo(int id)
{
    return m_dialog != nullptr && m_dialog->ResetCombo(id);
}

int CYmModalDialog::AddComboString(int id, const char* text)
{
    return m_dialog != nullptr ? m_dialog->AddComboString(id, text != nullptr ? text : "") : -1;
}

int CYmModalDialog::SetComboSelection(int id, int index)
{
    return m_dialog != nullptr ? m_dialog->SetComboSelection(id, index) : -1;
}

int CYmModalDialog::GetComboSelection(int id) const
{
    return m_dialog != nullptr ? m_dialog->GetComboSelection(id) : -1;
}

bool CYmModalDialog::EnableItem(int id, bool on)
{
    return m_dialog != nullptr && m_dialog->EnableItem(id, on);
}

bool CYmModalDialog::IsItemEnabled(int id) const
{
    return m_dialog != nullptr && m_dialog->IsItemEnabled(id);
}

bool CYmModalDialog::SetItemFocus(int id)
{
    return m_dialog != nullptr && m_dialog->SetFocus(id);
}

bool CYmModalDialog::GetFocusedItem(int& id) const
{
    if (m_dialog == nullptr) return false;
    const auto focused = m_dialog->GetFocus();
    // Without a focused item the caller's id keeps its old value.
    if (!focused) return false;
    id = *focused;
    return true;
}
