/*
 * Turns GDK key values, button presses and scroll deltas into the virtual keys, characters, double
 * clicks and wheel notches of the window layer. A key press or release goes through one of the two
 * translators at the end, which look up its virtual key and record it in a single keyboard state
 * shared by the process. That state tells an auto-repeat from a first press, so releases must be
 * reported as well as presses. Click and wheel tracking keep their state in their own objects, so
 * separate objects do not mix their input.
 */
#include "native/window/InputTranslator.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <cstdlib>

namespace native {

uint32_t VirtualKeyFromKeyval(uint32_t keyval)
{
    // Small and capital letters end at the same code: GDK_KEY_b gives 'B', 66, just as GDK_KEY_B
    // does below.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return keyval - GDK_KEY_a + 'A';
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return keyval;
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return keyval;
    // Keypad digits stay apart from the main row: KP_5 gives 96 + 5 = 101, while the main 5 gives
    // 53. With Num Lock off the keypad sends values such as KP_Home, which the switch maps to the
    // navigation keys.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return vk::kNumpad0 + (keyval - GDK_KEY_KP_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) return vk::kF1 + (keyval - GDK_KEY_F1);
    switch (keyval) {
    case GDK_KEY_BackSpace: return vk::kBack;
    case GDK_KEY_Tab:
    // Shift+Tab commonly arrives as ISO_Left_Tab and must still count as Tab.
    case GDK_KEY_ISO_Left_Tab: return vk::kTab;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter: return vk::kReturn;
    case GDK_KEY_Shift_L:
    case GDK_KEY_Shift_R: return vk::kShift;
    case GDK_KEY_Control_L:
    case GDK_KEY_Control_R: return vk::kControl;
    case GDK_KEY_Alt_L:
    case GDK_KEY_Alt_R: return vk::kMenu;
    case GDK_KEY_Escape: return vk::kEscape;
    case GDK_KEY_space:
    case GDK_KEY_KP_Space: return vk::kSpace;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up: return vk::kPrior;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down: return vk::kNext;
    case GDK_KEY_End:
    case GDK_KEY_KP_End: return vk::kEnd;
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home: return vk::kHome;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: return vk::kLeft;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up: return vk::kUp;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: return vk::kRight;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down: return vk::kDown;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert: return vk::kInsert;
    case GDK_KEY_Delete:
    case GDK_KEY_KP_Delete: return vk::kDelete;
    case GDK_KEY_KP_Multiply: return vk::kMultiply;
    case GDK_KEY_KP_Add: return vk::kAdd;
    case GDK_KEY_KP_Subtract: return vk::kSubtract;
    case GDK_KEY_KP_Decimal: return vk::kDecimal;
    case GDK_KEY_KP_Divide: return vk::kDivide;
    case GDK_KEY_semicolon: return vk::kOem1;
    case GDK_KEY_equal: return vk::kOemPlus;
    case GDK_KEY_comma: return vk::kOemComma;
    case GDK_KEY_minus: return vk::kOemMinus;
    case GDK_KEY_period: return vk::kOemPeriod;
    case GDK_KEY_slash: return vk::kOem2;
    case GDK_KEY_grave: return vk::kOem3;
    case GDK_KEY_bracketleft: return vk::kOem4;
    case GDK_KEY_backslash: return vk::kOem5;
    case GDK_KEY_bracketright: return vk::kOem6;
    case GDK_KEY_apostrophe: return vk::kOem7;
    default: return 0;
    }
}

uint32_t CharacterFromKeyval(uint32_t keyval, uint32_t modifiers)
{
    // Shift needs no test here, because the key value already reflects it: Shift with a arrives as
    // GDK_KEY_A.
    if ((modifiers & (kModCtrl | kModAlt)) != 0) return 0;
    uint32_t code = 0;
    if (keyval >= 0x20 && keyval <= 0x7E) code = keyval;  // Latin-1 key values are their codes
    else if (keyval == GDK_KEY_KP_Space) code = ' ';
    else if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) code = '0' + (keyval - GDK_KEY_KP_0);
    else if (keyval == GDK_KEY_KP_Decimal) code = '.';
    else if (keyval == GDK_KEY_KP_Add) code = '+';
    else if (keyval == GDK_KEY_KP_Subtract) code = '-';
    else if (keyval == GDK_KEY_KP_Multiply) code = '*';
    else if (keyval == GDK_KEY_KP_Divide) code = '/';
    return code >= 32 && code <= 126 ? code : 0;
}

PointerAction ClickTracker::Press(MouseButton button, int x, int y, uint32_t timeMilliseconds)
{
    // The unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000010 it gives 272, still within 500. Both distance limits are inclusive and apply to x
    // and y separately.
    const bool isDouble = m_hasLast && button == m_lastButton &&
                          timeMilliseconds - m_lastTime <= kDoubleClickMilliseconds &&
                          std::abs(x - m_lastX) <= kDoubleClickDistance && std::abs(y - m_lastY) <= kDoubleClickDistance;
    // After a double click the next press starts a new pair.
    m_hasLast = !isDouble;
    m_lastButton = button;
    m_lastX = x;
    m_lastY = y;
    m_lastTime = timeMilliseconds;
    return isDouble ? PointerAction::kDoublePress : PointerAction::kPress;
}

int WheelAccumulator::AddSmooth(double deltaY)
{
    if (!std::isfinite(deltaY)) return 0;
    m_pending += deltaY;
    const double whole = std::trunc(m_pending);
    if (whole == 0.0) return 0;
    // The fraction stays for the next call, with its sign: two deltas of 0.6 make 1.2, which
    // returns -1 and keeps about 0.2.
    m_pending -= whole;
    // Toward the user is a negative wheel delta.
    return -static_cast<int>(whole);
}

bool KeyboardState::Down(uint32_t virtualKey)
{
    // insert reports false in second when the key was already in the set, which is the repeat
    // case.
    return !m_down.insert(virtualKey).second;
}

void KeyboardState::Up(uint32_t virtualKey)
{
    m_down.erase(virtualKey);
}

void KeyboardState::Clear()
{
    m_down.clear();
    m_modifiers = 0;
}

KeyboardState& GetKeyboardState()
{
    static KeyboardState state;
    return state;
}

KeyPressTranslation TranslateKeyPress(uint32_t keyval, uint32_t unshiftedKeyval, uint32_t modifiers)
{
    KeyPressTranslation out;
    KeyboardState& state = GetKeyboardState();
    // The unshifted value names the key and the actual value names the character: Shift+1 gives
    // key 49 from '1' and character 33 from '!'. The lookup below falls back to the actual value
    // when the unshifted one has no code.
    out.virtualKey = VirtualKeyFromKeyval(unshiftedKeyval);
    if (out.virtualKey == 0) out.virtualKey = VirtualKeyFromKeyval(keyval);
    // The modifier keys count as held from their own press on.
    if (out.virtualKey == vk::kShift) modifiers |= kModShift;
    if (out.virtualKey == vk::kControl) modifiers |= kModCtrl;
    if (out.virtualKey == vk::kMenu) modifiers |= kModAlt;
    state.SetModifiers(modifiers);
    // Keys without a code are not recorded; otherwise they would all share entry 0 and look like
    // repeats of one another.
    if (out.virtualKey != 0) out.repeat = state.Down(out.virtualKey);
    out.character = CharacterFromKeyval(keyval, modifiers);
    return out;
}

uint32_t TranslateKeyRelease(uint32_t unshiftedKeyval, uint32_t modifiers)
{
    KeyboardState& state = GetKeyboardState();
    const uint32_t key = VirtualKeyFromKeyval(unshiftedKeyval);
    // GDK reports the modifiers as they were before the event, so the release of Shift still
    // carries the Shift bit. It is cleared here before the state is stored.
    if (key == vk::kShift) modifiers &= ~kModShift;
    if (key == vk::kControl) modifiers &= ~kModCtrl;
    if (key == vk::kMenu) modifiers &= ~kModAlt;
    state.SetModifiers(modifiers);
    if (key != 0) state.Up(key);
    return key;
}

}  // namespace native
