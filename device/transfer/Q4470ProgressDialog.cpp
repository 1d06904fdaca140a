/*
 * Shows the progress of long work as a percentage bar and passes Cancel on to a listener. Position
 * and maximum are kept here, and each change runs through UpdateBar. The dialog never ends the
 * work itself: the listener is told, and the work's owner closes the window.
 */
#include "device/transfer/Q4470ProgressDialog.h"

#include "framework/core/YmUtilities.h"

CQ4470ProgressDialog::CQ4470ProgressDialog(YmWindowHandle parent) : m_openParent(parent) {}

CQ4470ProgressDialog::~CQ4470ProgressDialog()
{
    CloseModeless();
}

void CQ4470ProgressDialog::OnInitDialog(int32_t)
{
    SetItemProgressRange(kProgressBar, 0, kBarRange);
    UpdateBar();
}

void CQ4470ProgressDialog::OnCommand(int id, int, int32_t)
{
    if (id == kCancelButton && m_listener != nullptr) m_listener->OnCancel();
}

bool CQ4470ProgressDialog::OnCancel()
{
    // Escape is the Cancel button while that is enabled; the dialog itself stays until the
    // work that showed it closes it.
    if (IsItemEnabled(kCancelButton)) OnCommand(kCancelButton, 0, GetParameter());
    return false;
}

// Returning 1 reports the close message as handled, which keeps the close box from ending the
// dialog.
int CQ4470ProgressDialog::DialogProcHook(uint32_t message, uintptr_t, intptr_t)
{
    return message == kYmDialogMessageClose ? 1 : 0;
}

void CQ4470ProgressDialog::SetPosition(int32_t position)
{
    m_position = position;
    UpdateBar();
}

void CQ4470ProgressDialog::SetMaximum(int32_t maximum)
{
    m_maximum = maximum;
    UpdateBar();
}

void CQ4470ProgressDialog::UpdateBar()
{
    if (m_maximum <= 0) {
        SetItemProgress(kProgressBar, 0);
        return;
    }
    // Computed in 64 bits because the product could overflow 32 bits. Step 100 of 409 gives 10000
    // / 409, so the bar shows 24.
    const int64_t bar = static_cast<int64_t>(m_position) * kBarRange / m_maximum;
    SetItemProgress(kProgressBar, static_cast<int>(bar));
}

void CQ4470ProgressDialog::SetText(const char* text)
{
    SetItemText(kTextLine, text);
}

bool CQ4470ProgressDialog::GetText(char* buffer, int length) const
{
    return GetItemText(kTextLine, buffer, length);
}

void CQ4470ProgressDialog::EnableCancel(bool enable)
{
    EnableItem(kCancelButton, enable);
}

// Position and maximum are set before the window is shown, because OnInitDialog draws the bar from
// them.
void CQ4470ProgressDialog::Open(const char* text, int steps, bool cancellable,
                                CQ4470ProgressDialogListener* listener)
{
    m_listener = listener;
    m_position = 0;
    m_maximum = steps;
    ShowModalWindow(m_openParent, true, 0);
    UpdateBar();
    SetText(text);
    // Without a listener nobody could act on a cancel, so the button is disabled, and with it
    // Escape.
    EnableCancel(cancellable && listener != nullptr);
}

void CQ4470ProgressDialog::Step()
{
    SetPosition(m_position + 1);
}

void CQ4470ProgressDialog::Pump()
{
    PumpMessages();
}

void CQ4470ProgressDialog::Close()
{
    CloseModeless();
}

// The factory keeps a copy of the parent handle, so it should be removed with a null parent before
// that window goes away.
void InstallQ4470ProgressDialogFactory(YmWindowHandle parent)
{
    if (parent == nullptr) {
        SetQ4470ProgressFactory({});
        return;
    }
    SetQ4470ProgressFactory([parent]() -> std::unique_ptr<CQ4470Progress> {
        return std::make_unique<CQ4470ProgressDialog>(parent);
    });
}
