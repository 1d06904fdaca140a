#pragma once

#include <cstdint>
#include <variant>

namespace native {

class BackendWindow;

// Modifier bits as the layers above use them.
inline constexpr uint32_t kModShift = 1;
inline constexpr uint32_t kModCtrl = 2;
inline constexpr uint32_t kModAlt = 4;

// Which pointer button an event names.
enum class MouseButton { kLeft, kRight, kMiddle };

// Bits of the pointer buttons held down.
inline constexpr uint32_t kButtonLeft = 1;
inline constexpr uint32_t kButtonRight = 2;
inline constexpr uint32_t kButtonMiddle = 4;

// The held-button bit of a button.
constexpr uint32_t ButtonBit(MouseButton button)
{
    switch (button) {
    case MouseButton::kLeft: return kButtonLeft;
    case MouseButton::kRight: return kButtonRight;
    case MouseButton::kMiddle: return kButtonMiddle;
    }
    return 0;
}

// What a pointer event reports: a move, or a button going down (the second press of a double
// click is kDoublePress) or up.
enum class PointerAction { kMove, kPress, kDoublePress, kRelease };

// The pointer in the client area, in client coordinates.
struct PointerEvent {
    PointerAction action = PointerAction::kMove;
    MouseButton button = MouseButton::kLeft;  // the button pressed or released; none for a move
    int32_t x = 0;
    int32_t y = 0;
    uint32_t buttons = 0;    // held after the event (kButton... bits)
    uint32_t modifiers = 0;  // kMod... bits
};

// One notch of the wheel, at a point on the screen.
struct WheelEvent {
    int32_t notches = 0;  // positive away from the user
    int32_t screenX = 0;
    int32_t screenY = 0;
    uint32_t buttons = 0;
    uint32_t modifiers = 0;
};

// A key going down or up. A system key belongs to the menu bar (Alt held, or F10).
struct KeyEvent {
    uint32_t virtualKey = 0;
    bool down = true;
    bool repeat = false;  // down while already down
    bool system = false;
};

// A character typed (32 to 126).
struct CharacterEvent {
    uint32_t character = 0;
};

// The native window exists: the first event, naming it. An answer of 0 refuses the window.
struct AttachEvent {
    BackendWindow* window = nullptr;
};
// The window is ready for its contents. An answer of -1 refuses the window.
struct CreateEvent {
    BackendWindow* window = nullptr;
};
// The window is going: its contents first, then the native window itself (the last event).
struct DestroyEvent {};
struct DetachEvent {};

// The window becomes the active one, or stops being it; the keyboard focus follows.
struct ActivationEvent {
    bool active = false;
};
struct FocusEvent {
    bool gained = false;
};

struct PaintEvent {};
// The client area's new size.
struct SizeEvent {
    int32_t width = 0;
    int32_t height = 0;
};
// The screen position of the client area's corner.
struct MoveEvent {
    int32_t x = 0;
    int32_t y = 0;
};
// The close box.
struct CloseEvent {};
// The window no longer holds the mouse capture: released, taken by another window, or ended
// by the toolkit.
struct CaptureLostEvent {};
// The menu bar is about to open: its owner brings the items' state up to date.
struct MenuOpeningEvent {};
// An item of the menu bar was chosen (delivered after the menu has closed).
struct MenuCommandEvent {
    uint32_t command = 0;
};
// A record posted to the window's id through the event loop.
struct PostedEvent {
    uint32_t code = 0;
    uintptr_t first = 0;
    intptr_t second = 0;
};

// Everything a backend window reports to its procedure.
using WindowEvent =
    std::variant<PointerEvent, WheelEvent, KeyEvent, CharacterEvent, AttachEvent, CreateEvent, DestroyEvent,
                 DetachEvent, ActivationEvent, FocusEvent, PaintEvent, SizeEvent, MoveEvent, CloseEvent,
                 CaptureLostEvent, MenuOpeningEvent, MenuCommandEvent, PostedEvent>;

}  // namespace native
