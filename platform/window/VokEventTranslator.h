#pragma once

#include "native/window/WindowEvent.h"

#include <cstdint>

// A native window's event as the window procedure takes it. Queued messages (input, posts,
// painting, menu commands) pass the message loop's filters before the procedure; the others
// are sent straight to it.
struct VokNativeMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    bool queued = false;
};

// The one translation of the backends' typed events into window messages: button and action
// to the button's down, double-click or up message, buttons and modifiers to the key-state bits,
// positions packed into lParam, wheel notches of 120, key strokes with their repeat bit, and
// posted records as the message their code names.
VokNativeMessage VokTranslateEvent(const native::WindowEvent& event);
