/*
 * Turns one typed event from a native window into the message number, wParam, lParam and queued
 * flag that a window procedure takes. VokTranslateEvent hands the event to Translate, whose
 * overload for that event type fills the result, using the helper functions to choose pointer and
 * key messages and to build the key-state bits. Nothing is stored between calls, so a result
 * depends on its event alone.
 */
#include "platform/window/VokEventTranslator.h"

#include "platform/window/VokMessages.h"

namespace msg = vokmsg;

namespace {

// The button's down, double-click and up messages.
struct ButtonMessages {
    uint32_t down;
    uint32_t doubleClick;
    uint32_t up;
};

// A value outside the three cases falls through to the left button's messages, so the caller still
// gets a usable set.
ButtonMessages MessagesOf(native::MouseButton button)
{
    switch (button) {
    case native::MouseButton::kLeft: return {msg::kLButtonDown, msg::kLButtonDblClk, msg::kLButtonUp};
    case native::MouseButton::kRight: return {msg::kRButtonDown, msg::kRButtonDblClk, msg::kRButtonUp};
    case native::MouseButton::kMiddle: return {msg::kMButtonDown, msg::kMButtonDblClk, msg::kMButtonUp};
    }
    return {msg::kLButtonDown, msg::kLButtonDblClk, msg::kLButtonUp};
}

// The key-state bits of mouse messages: the buttons held, Shift and Ctrl.
uintptr_t MouseKeys(uint32_t buttons, uint32_t modifiers)
{
    // Left button held with Ctrl gives 0x0001 | 0x0008 = 0x0009. Modifiers other than Shift and
    // Ctrl have no bit here and are dropped.
    uintptr_t keys = 0;
    if (buttons & native::kButtonLeft) keys |= msg::kMkLButton;
    if (buttons & native::kButtonRight) keys |= msg::kMkRButton;
    if (buttons & native::kButtonMiddle) keys |= msg::kMkMButton;
    if (modifiers & native::kModShift) keys |= msg::kMkShift;
    if (modifiers & native::kModCtrl) keys |= msg::kMkControl;
    return keys;
}

uint32_t PointerMessage(const native::PointerEvent& event)
{
    const ButtonMessages messages = MessagesOf(event.button);
    switch (event.action) {
    case native::PointerAction::kMove: return msg::kMouseMove;
    case native::PointerAction::kPress: return messages.down;
    case native::PointerAction::kDoublePress: return messages.doubleClick;
    case native::PointerAction::kRelease: return messages.up;
    }
    return msg::kMouseMove;
}

uint32_t KeyMessage(const native::KeyEvent& event)
{
    if (event.down) return event.system ? msg::kSysKeyDown : msg::kKeyDown;
    return event.system ? msg::kSysKeyUp : msg::kKeyUp;
}

// A first press gives 1, an auto-repeat 0x40000001 (bit 30 set) and a release 0xC0000001.
// CVokKeyFocus::OnKeyDown tests bit 30 to tell a repeat from a first press.
intptr_t KeyParam(const native::KeyEvent& event)
{
    if (!event.down) return msg::kKeyReleaseParam;
    return event.repeat ? (msg::kKeyWasDown | msg::kKeyPressParam) : msg::kKeyPressParam;
}

struct Translate {
    VokNativeMessage operator()(const native::PointerEvent& e) const
    {
        // Each coordinate is cut to 16 bits: x = -5, y = 10 packs to 0x000AFFFB, and PointX
        // sign-extends 0xFFFB back to -5. Values beyond the signed 16-bit range wrap.
        return {PointerMessage(e), MouseKeys(e.buttons, e.modifiers), msg::MakePointParam(e.x, e.y), true};
    }
    VokNativeMessage operator()(const native::WheelEvent& e) const
    {
        // One notch backwards with Shift held gives a delta of -120, so wParam is 0xFF880004. The
        // position comes from the event's screen coordinates, not from client ones.
        return {msg::kMouseWheel, msg::MakeWheelParam(e.notches * msg::kWheelDelta, MouseKeys(e.buttons, e.modifiers)),
                msg::MakePointParam(e.screenX, e.screenY), true};
    }
    VokNativeMessage operator()(const native::KeyEvent& e) const { return {KeyMessage(e), e.virtualKey, KeyParam(e), true}; }
    VokNativeMessage operator()(const native::CharacterEvent& e) const
    {
        return {msg::kChar, e.character, msg::kKeyPressParam, true};
    }
    VokNativeMessage operator()(const native::AttachEvent& e) const
    {
        return {msg::kNcCreate, 0, reinterpret_cast<intptr_t>(e.window), false};
    }
    VokNativeMessage operator()(const native::CreateEvent& e) const
    {
        return {msg::kCreate, 0, reinterpret_cast<intptr_t>(e.window), false};
    }
    VokNativeMessage operator()(const native::DestroyEvent&) const { return {msg::kDestroy, 0, 0, false}; }
    VokNativeMessage operator()(const native::DetachEvent&) const { return {msg::kNcDestroy, 0, 0, false}; }
    VokNativeMessage operator()(const native::ActivationEvent& e) const
    {
        return {msg::kActivate, e.active ? uintptr_t{1} : uintptr_t{0}, 0, false};
    }
    VokNativeMessage operator()(const native::FocusEvent& e) const
    {
        return {e.gained ? msg::kSetFocus : msg::kKillFocus, 0, 0, false};
    }
    VokNativeMessage operator()(const native::PaintEvent&) const { return {msg::kPaint, 0, 0, true}; }
    VokNativeMessage operator()(const native::SizeEvent& e) const
    {
        // The size kind is restored for every size event, whatever caused it. 800 by 600 packs to
        // 0x02580320, height in the high word.
        return {msg::kSize, msg::kSizeRestored, msg::MakeSizeParam(e.width, e.height), false};
    }
    VokNativeMessage operator()(const native::MoveEvent& e) const
    {
        return {msg::kMove, 0, msg::MakePointParam(e.x, e.y), false};
    }
    VokNativeMessage operator()(const native::CloseEvent&) const { return {msg::kClose, 0, 0, false}; }
    VokNativeMessage operator()(const native::CaptureLostEvent&) const { return {msg::kCaptureChanged, 0, 0, false}; }
    VokNativeMessage operator()(const native::MenuOpeningEvent&) const { return {msg::kInitMenu, 0, 0, false}; }
    VokNativeMessage operator()(const native::MenuCommandEvent& e) const
    {
        // The low word names the item; a high word of 0 says it came from the menu.
        return {msg::kCommand, e.command & 0xFFFF, 0, true};
    }
    // Code and both parameters pass through unchecked, so a posted code equal to another message's
    // number is indistinguishable from that message.
    VokNativeMessage operator()(const native::PostedEvent& e) const { return {e.code, e.first, e.second, true}; }
};

}  // namespace

VokNativeMessage VokTranslateEvent(const native::WindowEvent& event)
{
    // std::visit needs a matching overload for each alternative of the variant, so an event type
    // added without one fails to compile.
    return std::visit(Translate{}, event);
}
