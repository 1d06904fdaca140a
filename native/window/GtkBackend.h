#pragma once

#include "native/window/WindowBackend.h"

namespace native {

// Windows, popup menus and the file chooser over GTK 3 (X11). Needs a display; without one
// CreateWindow gives null, popups choose nothing and the chooser fails.
WindowBackend& GetGtkBackend();

}  // namespace native
