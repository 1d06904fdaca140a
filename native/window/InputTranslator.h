#pragma once

#include "native/window/WindowEvent.h"

#include <cstdint>
#include <functional>
#include <set>

namespace native {

// Virtual-key codes the key events carry.
namespace vk {
inline constexpr uint32_t kBack = 8;
inline constexpr uint32_t kTab = 9;
inline constexpr uint32_t kReturn = 13;
inline constexpr uint32_t kShift = 16;
inline constexpr uint32_t kControl = 17;
inline constexpr uint32_t kMenu = 18;  // Alt
inline constexpr uint32_t kEscape = 27;
inline constexpr uint32_t kSpace = 32;
inline constexpr uint32_t kPrior = 33;
inline constexpr uint32_t kNext = 34;
inline constexpr uint32_t kEnd = 35;
inline constexpr uint32_t kHome = 36;
inline constexpr uint32_t kLeft = 37;
inline constexpr uint32_t kUp = 38;
inline constexpr uint32_t kRight = 39;
inline constexpr uint32_t kDown = 40;
inline constexpr uint32_t kInsert = 45;
inline constexpr uint32_t kDelete = 46;
inline constexpr uint32_t kNumpad0 = 96;
inline constexpr uint32_t kMultiply = 106;
inline constexpr uint32_t kAdd = 107;
inline constexpr uint32_t kSubtract = 109;
inline constexpr uint32_t kDecimal = 110;
inline constexpr uint32_t kDivide = 111;
inline constexpr uint32_t kF1 = 112;
inline constexpr uint32_t kF10 = 121;
inline constexpr uint32_t kF12 = 123;
inline constexpr uint32_t kOem1 = 186;       // ;
inline constexpr uint32_t kOemPlus = 187;    // =
inline constexpr uint32_t kOemComma = 188;   // ,
inline constexpr uint32_t kOemMinus = 189;   // -
inline constexpr uint32_t kOemPeriod = 190;  // .
inline constexpr uint32_t kOem2 = 191;       // /
inline constexpr uint32_t kOem3 = 192;       // `
inline constexpr uint32_t kOem4 = 219;       // [
inline constexpr uint32_t kOem5 = 220;       // backslash
inline constexpr uint32_t kOem6 = 221;       // ]
inline constexpr uint32_t kOem7 = 222;       // '
}  // namespace vk

// The virtual-key code of a GDK key value taken without Shift (the key's unshifted symbol:
// letters as capital letters, digits, punctuation as the OEM codes); 0 for keys without one.
uint32_t VirtualKeyFromKeyval(uint32_t keyval);
// The character a key value types, only 32 to 126 and never while Ctrl or Alt is held; 0 for none.
uint32_t CharacterFromKeyval(uint32_t keyval, uint32_t modifiers);

// Tells the presses of a double click from single ones: the second press of the same button
// close in time and place is the double click; a third starts anew.
class ClickTracker {
public:
    static constexpr uint32_t kDoubleClickMilliseconds = 500;
    static constexpr int kDoubleClickDistance = 4;  // the largest move between the two presses

    // What this press is: kPress, or kDoublePress for the second of a double click.
    PointerAction Press(MouseButton button, int x, int y, uint32_t timeMilliseconds);
    void Reset() { m_hasLast = false; }

private:
    bool m_hasLast = false;
    MouseButton m_lastButton = MouseButton::kLeft;
    int m_lastX = 0;
    int m_lastY = 0;
    uint32_t m_lastTime = 0;
};

// Collects smooth-scroll deltas into whole notches of the wheel.
class WheelAccumulator {
public:
    // Adds a vertical delta (positive toward the user, as the toolkit reports it) and returns
    // the whole notches it completes, positive away from the user; 0 when none completes.
    int AddSmooth(double deltaY);
    void Reset() { m_pending = 0.0; }

private:
    double m_pending = 0.0;
};

// Which keys are down, so a key-down of a key already down is an auto-repeat, and which
// modifiers are held right now.
class KeyboardState {
public:
    // Records the key as down; true when it was already down (auto-repeat).
    bool Down(uint32_t virtualKey);
    void Up(uint32_t virtualKey);
    bool IsDown(uint32_t virtualKey) const { return m_down.contains(virtualKey); }
    void Clear();

    // The modifier state as the latest event reported it.
    void SetModifiers(uint32_t modifiers) { m_modifiers = modifiers; }
    uint32_t Modifiers() const { return m_modifiers; }

private:
    std::set<uint32_t> m_down;
    uint32_t m_modifiers = 0;
};

// The process's keyboard state (the user-interface thread's view of it).
KeyboardState& GetKeyboardState();

// What one key press reports: the key, then the character it types (0 for none).
struct KeyPressTranslation {
    uint32_t virtualKey = 0;
    bool repeat = false;
    uint32_t character = 0;
};
KeyPressTranslation TranslateKeyPress(uint32_t keyval, uint32_t unshiftedKeyval, uint32_t modifiers);
uint32_t TranslateKeyRelease(uint32_t unshiftedKeyval, uint32_t modifiers);

}  // namespace native
