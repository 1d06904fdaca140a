/*
 * Asks the server only through an X11 window, as gdk_x11_get_server_time takes no other kind.
 */
#include "native/window/GtkPresent.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>

namespace native {

uint32_t DisplayTimeOf(GdkWindow* window)
{
    if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return GDK_CURRENT_TIME;
    return gdk_x11_get_server_time(window);
}

}  // namespace native
