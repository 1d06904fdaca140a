#pragma once

namespace native {

// Initialises GTK once on the user-interface thread, with the X11 backend (window positions
// and raising a window need it). False when no display can be opened; then every GTK backend
// reports failure instead of showing anything.
bool EnsureGtk();

}  // namespace native
