/*
 * Ties a platform window to the framework for as long as it exists. Creation registers it for
 * messages and starts the frame timer, and destruction undoes both. The timer ticks the layers
 * with the measured time, while WindowProc fetches posted framework messages for them and leaves
 * other messages to the platform window. Two flags carry the registration state between Create,
 * OnDestroy and the destructor, so one registration is not undone twice.
 */
#include "framework/windows/YmWindow.h"

#include "framework/application/YmAccessors.h"
#include "native/core/Clock.h"
#include "platform/menu/VokMenuBar.h"

CYmWindow::CYmWindow() = default;

CYmWindow::~CYmWindow()
{
    // The platform window's own destructor no longer reaches OnDestroy of this class: destroy
    // and unregister here, so the manager keeps no pointer to a deleted window.
    if (GetNativeWindow() != nullptr) CVokWindow::Destroy();
    // Skipped when OnDestroy has already unregistered. For a window that was never created the
    // platform pointer is null, and unregistering just returns false.
    if (!m_unregistered) {
        m_registered = false;
        UnregisterMessageWindow();
        m_unregistered = true;
    }
}

bool CYmWindow::Create(const char* title, int x, int y, int width, int height, uint32_t flags, CVokMenuBar* menuBar,
                       CYmWindowBase* parent)
{
    SetDirtyMode(1);
    CVokWindow* parentWindow = parent != nullptr ? parent->GetPlatformWindow() : nullptr;
    // Must come before registration, which fails while the platform pointer is null.
    SetPlatformWindow(this);
    if (GetYmApplication() == nullptr) return false;
    const bool created = CVokWindow::Create(title, x, y, width, height, flags, menuBar, parentWindow);
    // Only a window that exists is registered and ticks: a failed creation leaves no pointer
    // in the manager's list and no timer.
    if (GetNativeWindow() == nullptr) return false;
    // Also true after OnDestroy, so a window created again is registered again.
    if (!m_registered || m_unregistered) RegisterMessageWindow();
    StartTimer(static_cast<uint32_t>(GetYmTimerInterval()));
    m_registered = true;
    m_unregistered = false;
    return created;
}

void CYmWindow::EnableDrop(bool on)
{
    if (on) RegisterDropTarget();
    else UnregisterDropTarget();
}

bool CYmWindow::Destroy()
{
    return CVokWindow::Destroy();
}

bool CYmWindow::OnCreate()
{
    return CVokWindow::OnCreate();
}

void CYmWindow::OnDestroy()
{
    if (!m_unregistered) {
        m_registered = false;
        UnregisterMessageWindow();
        m_unregistered = true;
    }
    StopTimer();
    CVokWindow::OnDestroy();
}

bool CYmWindow::OnClose()
{
    return m_registered;
}

bool CYmWindow::OnTimer()
{
    const uint32_t now = native::NowMilliseconds();
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to 0x10
    // gives 32.
    const uint32_t elapsed = now - m_lastTickTime;
    m_lastTickTime = now;
    TickLayers(elapsed);
    return true;
}

intptr_t CYmWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == kYmMessageBroadcast) {
        CYmMessageManager* manager = GetYmMessageManager();
        HostMessage record;
        CYmMessageManagerListener* sender = nullptr;
        if (manager == nullptr || !manager->GetMessage(record, sender, static_cast<int32_t>(wParam), this)) return 0;
        // The layers get the message before the window itself does.
        BroadcastMessage(record, sender);
        OnYmMessage(manager, record, sender);
        return 1;
    }
    if (message == kYmMessageTargeted) {
        CYmMessageManager* manager = GetYmMessageManager();
        HostMessage record;
        CYmMessageManagerListener* sender = nullptr;
        CYmMessageManagerListener* target = nullptr;
        if (manager == nullptr || !manager->GetTargetMessage(record, sender, target, static_cast<int32_t>(wParam))) {
            return 0;
        }
        SendMessageTo(record, target, sender);
        // Answers 1 once the record was fetched, even if no layer here is the target.
        return 1;
    }
    return CVokWindow::WindowProc(message, wParam, lParam);
}
