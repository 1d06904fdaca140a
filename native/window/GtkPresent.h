#pragma once

#include <cstdint>

typedef struct _GdkWindow GdkWindow;

namespace native {

// The X server's current time for a window of it (GDK_CURRENT_TIME for other windows). Kept
// apart from the backend, whose names the X11 headers' macros would clash with.
uint32_t DisplayTimeOf(GdkWindow* window);

}  // namespace native
