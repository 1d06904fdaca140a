/*
 * Lets a platform window serve as a dialog's parent, counting nested requests in m_depth so that
 * only the outermost pair touches its input. The native window is looked up afresh on each use,
 * and calls without one change no window.
 */
#include "framework/dialogs/YmWindowDialogParent.h"

#include "native/window/WindowBackend.h"
#include "platform/window/VokWindow.h"

namespace {

native::BackendWindow* NativeOf(CVokWindow* window)
{
    return window != nullptr ? window->GetNativeWindow() : nullptr;
}

}  // namespace

CYmWindowDialogParent::~CYmWindowDialogParent()
{
    if (m_tookInput) {
        if (native::BackendWindow* native = NativeOf(m_window)) native->EnableInput(true);
    }
}

void CYmWindowDialogParent::DisableInput()
{
    if (m_depth++ > 0) return;
    native::BackendWindow* native = NativeOf(m_window);
    // A window that was already disabled leaves m_tookInput false, so the last EnableInput does
    // not enable it.
    if (native != nullptr && native->IsInputEnabled()) {
        native->EnableInput(false);
        m_tookInput = true;
    }
}

void CYmWindowDialogParent::EnableInput()
{
    // The test for zero comes before the decrement, so an unmatched call cannot make the depth
    // negative. Two DisableInput calls need two EnableInput calls: 2, 1, 0.
    if (m_depth == 0 || --m_depth > 0 || !m_tookInput) return;
    m_tookInput = false;
    if (native::BackendWindow* native = NativeOf(m_window)) native->EnableInput(true);
}

bool CYmWindowDialogParent::IsInputEnabled() const
{
    native::BackendWindow* native = NativeOf(m_window);
    return native == nullptr || native->IsInputEnabled();
}

void CYmWindowDialogParent::Activate()
{
    if (m_window != nullptr) m_window->BringToFront();
}

_GtkWindow* CYmWindowDialogParent::GetGtkWindow() const
{
    native::BackendWindow* native = NativeOf(m_window);
    return native != nullptr ? native->Toolkit() : nullptr;
}
