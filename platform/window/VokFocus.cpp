/*
 * Keeps the program's single focus place in g_focus and tells the old and new places about a move,
 * a plain window through its WindowProc and a key focus through its own handlers.
 */
#include "platform/window/VokFocus.h"

#include "platform/window/VokKeyFocus.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokWindow.h"

namespace {

VokFocus g_focus;

void Tell(const VokFocus& place, bool gained)
{
    if (place.window == nullptr) return;
    const uint32_t message = gained ? vokmsg::kSetFocus : vokmsg::kKillFocus;
    if (place.keyFocus) {
        CVokKeyFocus* keyFocus = place.window->GetKeyFocus();
        if (keyFocus == nullptr) return;
        if (gained) keyFocus->OnSetFocus(message, 0, 0);
        else keyFocus->OnKillFocus(message, 0, 0);
    } else {
        place.window->WindowProc(message, 0, 0);
    }
}

}  // namespace

VokFocus VokGetFocus()
{
    return g_focus;
}

void VokSetFocus(CVokWindow* window, bool keyFocus)
{
    const VokFocus next{window, window != nullptr && keyFocus};
    if (next.window == g_focus.window && next.keyFocus == g_focus.keyFocus) return;
    const VokFocus previous = g_focus;
    // Stored before anyone is told, so VokGetFocus already answers the new place inside the
    // callbacks. If, in a move from A to B, A's loss handler moves the focus on to C, the check
    // below finds C and skips telling B.
    g_focus = next;
    Tell(previous, false);
    // The old place may have moved the focus again while it was told.
    if (g_focus.window == next.window && g_focus.keyFocus == next.keyFocus) Tell(next, true);
}

void VokForgetFocusWindow(CVokWindow* window)
{
    if (g_focus.window == window) g_focus = VokFocus{};
}
