/*
 * Checks how native window events become numbered messages with two packed parameters and a flag
 * that tells queued messages from directly sent ones. Presses pass through a click tracker first,
 * which decides between single and double; its answer is then translated like any other pointer
 * event. The remaining tests cover the packing helpers and a table of events with their expected
 * messages, where some parameters are spelled out as plain numbers so that the helpers do not
 * merely confirm themselves.
 */
#include "native/window/InputTranslator.h"
#include "platform/window/VokEventTranslator.h"
#include "platform/window/VokMessages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace msg = vokmsg;
using native::MouseButton;
using native::PointerAction;

// The message a press reports once the click tracker has told a double click from a single one.
uint32_t PressMessage(PointerAction action, MouseButton button)
{
    // Position, held buttons and modifiers keep their defaults, since only the message number is
    // compared.
    return VokTranslateEvent(native::PointerEvent{action, button}).message;
}

TEST(DoubleClicks, SecondCloseQuickPressIsTheDoubleClickAndAThirdStartsAgain)
{
    // One tracker sees all rows in turn, so each result depends on the rows above and their order
    // matters. A double click uses up its pair: the press at 1300 is single although it comes 100
    // ms later at the same point, and the one at 1900 is measured from it.
    const struct {
        MouseButton button;
        int x, y;
        uint32_t time;
        uint32_t expected;
    } presses[] = {
        {MouseButton::kLeft, 10, 10, 1000, msg::kLButtonDown},
        {MouseButton::kLeft, 12, 9, 1200, msg::kLButtonDblClk},
        {MouseButton::kLeft, 12, 9, 1300, msg::kLButtonDown},      // third press
        {MouseButton::kLeft, 12, 9, 1900, msg::kLButtonDown},      // too late (600 ms)
        {MouseButton::kLeft, 17, 9, 2000, msg::kLButtonDown},      // too far (5 px)
        {MouseButton::kRight, 17, 9, 2100, msg::kRButtonDown},     // another button
        {MouseButton::kRight, 17, 13, 2600, msg::kRButtonDblClk},  // 500 ms and 4 px still count
        {MouseButton::kMiddle, 0, 0, 3000, msg::kMButtonDown},
        {MouseButton::kMiddle, 0, 0, 3001, msg::kMButtonDblClk},
        {MouseButton::kLeft, 0, 0, 0xFFFFFFF0u, msg::kLButtonDown},
        {MouseButton::kLeft, 0, 0, 0x10u, msg::kLButtonDblClk},   // across the clock's wrap
    };
    // Must stay outside the loop, because it carries the last press from row to row.
    native::ClickTracker tracker;
    for (const auto& p : presses) {
        EXPECT_EQ(PressMessage(tracker.Press(p.button, p.x, p.y, p.time), p.button), p.expected) << "time " << p.time;
    }
}

TEST(MessageParameters, PackSignedPointsAndWheelDeltas)
{
    // x takes the low 16 bits and y the high ones: -5 is 0xFFFB and 700 is 0x02BC. Both must be
    // read back as signed 16-bit values, or -5 would come out as 65531.
    const intptr_t point = msg::MakePointParam(-5, 700);
    EXPECT_EQ(msg::PointX(point), -5);
    EXPECT_EQ(msg::PointY(point), 700);
    // The delta fills the high word and the key bits the low one, so a negative delta must not
    // disturb the keys.
    const uintptr_t wheel = msg::MakeWheelParam(-240, msg::kMkShift);
    EXPECT_EQ(msg::WheelDelta(wheel), -240);
    EXPECT_EQ(wheel & 0xFFFF, msg::kMkShift);
}

TEST(EventTranslation, EveryEventBecomesItsMessageWithItsParametersAndQueuing)
{
    int anchor = 0;
    // Only the address matters: attach and create should carry it unchanged in lParam, so no real
    // window is needed.
    auto* window = reinterpret_cast<native::BackendWindow*>(&anchor);
    const intptr_t windowParam = reinterpret_cast<intptr_t>(window);
    using native::kButtonLeft, native::kButtonMiddle, native::kButtonRight;
    using native::kModAlt, native::kModCtrl, native::kModShift;
    // A press carries its button's bit because the held-button mask has it; the middle release has
    // an empty mask and keeps just Ctrl. One wheel step is 120, so up with the right button held
    // is 0x78 in the high word and 2 in the low. In a key's lParam the low word is the repeat
    // count 1, bit 30 says the key was already down and bit 31 marks a release, giving 0xC0000001
    // for key up. The size 700 by 526 packs as 0x020E over 0x02BC.
    const struct {
        const char* name;
        native::WindowEvent event;
        // In order: message, wParam, lParam, queued. Input, paint, menu commands and posted
        // messages are queued; creation, destruction, activation, focus, size, move, close,
        // capture loss and menu opening are not.
        VokNativeMessage expected;
    } cases[] = {
        {"left press", native::PointerEvent{PointerAction::kPress, MouseButton::kLeft, 3, 4, kButtonLeft, kModShift},
         {msg::kLButtonDown, msg::kMkLButton | msg::kMkShift, 0x00040003, true}},
        {"right double", native::PointerEvent{PointerAction::kDoublePress, MouseButton::kRight, 0, 0, kButtonRight, 0},
         {msg::kRButtonDblClk, msg::kMkRButton, 0, true}},
        {"middle release", native::PointerEvent{PointerAction::kRelease, MouseButton::kMiddle, -2, 5, 0, kModCtrl},
         {msg::kMButtonUp, msg::kMkControl, msg::MakePointParam(-2, 5), true}},
        // Alt has no key-state bit: the window reads it from the keyboard state.
        {"move", native::PointerEvent{PointerAction::kMove, MouseButton::kLeft, 699, 525, kButtonLeft | kButtonMiddle, kModAlt},
         {msg::kMouseMove, msg::kMkLButton | msg::kMkMButton, msg::MakePointParam(699, 525), true}},
        {"wheel down", native::WheelEvent{-1, 100, 200, 0, kModShift},
         {msg::kMouseWheel, msg::MakeWheelParam(-120, msg::kMkShift), msg::MakePointParam(100, 200), true}},
        {"wheel up", native::WheelEvent{1, -30, 40, kButtonRight, 0},
         {msg::kMouseWheel, 0x00780002, msg::MakePointParam(-30, 40), true}},
        {"key down", native::KeyEvent{39, true, false, false}, {msg::kKeyDown, 39, 1, true}},
        {"key repeat", native::KeyEvent{39, true, true, false}, {msg::kKeyDown, 39, 0x40000001, true}},
        {"key up", native::KeyEvent{13, false, false, false}, {msg::kKeyUp, 13, static_cast<intptr_t>(0xC0000001u), true}},
        {"system key down", native::KeyEvent{'S', true, false, true}, {msg::kSysKeyDown, 'S', 1, true}},
        {"system key up", native::KeyEvent{121, false, false, true},
         {msg::kSysKeyUp, 121, static_cast<intptr_t>(0xC0000001u), true}},
        {"character", native::CharacterEvent{'a'}, {msg::kChar, 'a', 1, true}},
        {"attach", native::AttachEvent{window}, {msg::kNcCreate, 0, windowParam, false}},
        {"create", native::CreateEvent{window}, {msg::kCreate, 0, windowParam, false}},
        {"destroy", native::DestroyEvent{}, {msg::kDestroy, 0, 0, false}},
        {"detach", native::DetachEvent{}, {msg::kNcDestroy, 0, 0, false}},
        {"activated", native::ActivationEvent{true}, {msg::kActivate, 1, 0, false}},
        {"deactivated", native::ActivationEvent{false}, {msg::kActivate, 0, 0, false}},
        {"focus in", native::FocusEvent{true}, {msg::kSetFocus, 0, 0, false}},
        {"focus out", native::FocusEvent{false}, {msg::kKillFocus, 0, 0, false}},
        {"paint", native::PaintEvent{}, {msg::kPaint, 0, 0, true}},
        {"size", native::SizeEvent{700, 526}, {msg::kSize, msg::kSizeRestored, 0x020E02BC, false}},
        {"move to", native::MoveEvent{-10, 20}, {msg::kMove, 0, msg::MakePointParam(-10, 20), false}},
        {"close", native::CloseEvent{}, {msg::kClose, 0, 0, false}},
        {"capture lost", native::CaptureLostEvent{}, {msg::kCaptureChanged, 0, 0, false}},
        {"menu opening", native::MenuOpeningEvent{}, {msg::kInitMenu, 0, 0, false}},
        {"menu command", native::MenuCommandEvent{40024}, {msg::kCommand, 40024, 0, true}},
        {"menu command beyond a word", native::MenuCommandEvent{0x12345}, {msg::kCommand, 0x2345, 0, true}},
        {"posted", native::PostedEvent{38028, 7, -3}, {38028, 7, -3, true}},
    };
    for (const auto& c : cases) {
        const VokNativeMessage message = VokTranslateEvent(c.event);
        // The fields are compared one by one with the row's name, so a failure shows which event
        // and which field differ, and the other rows still run.
        EXPECT_EQ(message.message, c.expected.message) << c.name;
        EXPECT_EQ(message.wParam, c.expected.wParam) << c.name;
        EXPECT_EQ(message.lParam, c.expected.lParam) << c.name;
        EXPECT_EQ(message.queued, c.expected.queued) << c.name;
    }
}

}  // namespace
