/*
 * Fetches the desktop work area and the held modifier keys from the native window backend, in the
 * framework's types.
 */
#include "framework/core/YmUtilities.h"

#include "native/window/WindowBackend.h"

void GetDesktopWorkArea(CVokRect& area)
{
    const native::WindowRect workArea = native::GetWindowBackend().DesktopWorkArea();
    area.Set(workArea.left, workArea.top, workArea.right, workArea.bottom);
}

int GetModifierKeys()
{
    return static_cast<int>(native::GetWindowBackend().ModifierKeys());
}
