#pragma once

#include "native/window/WindowBackend.h"

typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;

namespace native {

// Windows, popup menus and the file chooser over GTK 3 (X11). Needs a display; without one
// CreateWindow gives null, popups choose nothing and the chooser fails.
WindowBackend& GetGtkBackend();

// For the drag service: a GTK window's drawing area and a copy of its last button press (null
// for other windows, or before any press).
GtkWidget* GtkClientArea(BackendWindow& window);
const GdkEvent* GtkLastButtonPress(BackendWindow& window);
// While a drag out runs, its grab breaking a press's grab is no capture loss.
void SetGtkDragGrabActive(bool active);
// GDK modifier state to 1 Shift, 2 Ctrl, 4 Alt.
uint32_t GtkModifiersFromState(unsigned state);

}  // namespace native
