/*
 * Restricts GDK to X11 before initialising GTK, and keeps the one result for later calls.
 */
#include "native/ui/Gtk.h"

#include <gtk/gtk.h>

namespace native {

bool EnsureGtk()
{
    static const bool available = [] {
        gdk_set_allowed_backends("x11");
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return available;
}

}  // namespace native
