#include "native/window/InputTranslator.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace {

using namespace native;

TEST(KeyTable, MapsKeyValuesToVirtualKeys)
{
    const struct {
        uint32_t keyval, expected;
    } cases[] = {
        {GDK_KEY_a, 'A'}, {GDK_KEY_Z, 'Z'}, {GDK_KEY_0, '0'}, {GDK_KEY_9, '9'}, {GDK_KEY_period, 190},
        {GDK_KEY_comma, 188}, {GDK_KEY_minus, 189}, {GDK_KEY_equal, 187}, {GDK_KEY_semicolon, 186},
        {GDK_KEY_slash, 191}, {GDK_KEY_grave, 192}, {GDK_KEY_bracketleft, 219}, {GDK_KEY_backslash, 220},
        {GDK_KEY_bracketright, 221}, {GDK_KEY_apostrophe, 222}, {GDK_KEY_Left, 37}, {GDK_KEY_Up, 38},
        {GDK_KEY_Right, 39}, {GDK_KEY_Down, 40}, {GDK_KEY_KP_Left, 37}, {GDK_KEY_Delete, 46},
        {GDK_KEY_KP_Delete, 46}, {GDK_KEY_BackSpace, 8}, {GDK_KEY_Tab, 9}, {GDK_KEY_ISO_Left_Tab, 9},
        {GDK_KEY_Return, 13}, {GDK_KEY_KP_Enter, 13}, {GDK_KEY_Escape, 27}, {GDK_KEY_space, 32},
        {GDK_KEY_Home, 36}, {GDK_KEY_End, 35}, {GDK_KEY_Page_Up, 33}, {GDK_KEY_Page_Down, 34},
        {GDK_KEY_F1, 112}, {GDK_KEY_F10, 121}, {GDK_KEY_F12, 123}, {GDK_KEY_KP_5, 101},
        {GDK_KEY_Shift_L, 16}, {GDK_KEY_Control_R, 17}, {GDK_KEY_Alt_L, 18}, {GDK_KEY_eacute, 0},
        {GDK_KEY_exclam, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromKeyval(c.keyval), c.expected) << std::hex << c.keyval;
}

TEST(KeyTable, CharactersArePrintableOnlyAndNeverWithCtrlOrAlt)
{
    const struct {
        uint32_t keyval, modifiers, expected;
    } cases[] = {
        {GDK_KEY_a, 0, 'a'}, {GDK_KEY_A, kModShift, 'A'}, {GDK_KEY_period, 0, '.'}, {GDK_KEY_space, 0, ' '},
        {GDK_KEY_asciitilde, kModShift, '~'}, {GDK_KEY_a, kModCtrl, 0}, {GDK_KEY_a, kModAlt, 0},
        {GDK_KEY_Delete, 0, 0}, {GDK_KEY_BackSpace, 0, 0}, {GDK_KEY_Return, 0, 0}, {GDK_KEY_Escape, 0, 0},
        {GDK_KEY_Tab, 0, 0}, {GDK_KEY_KP_7, 0, '7'}, {GDK_KEY_KP_Decimal, 0, '.'}, {GDK_KEY_eacute, 0, 0},
        {GDK_KEY_Left, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterFromKeyval(c.keyval, c.modifiers), c.expected) << std::hex << c.keyval;
}

TEST(KeyTranslation, SecondPressOfAHeldKeyIsARepeatAndModifierKeysCountAsHeld)
{
    GetKeyboardState().Clear();
    KeyPressTranslation first = TranslateKeyPress(GDK_KEY_Right, GDK_KEY_Right, 0);
    KeyPressTranslation second = TranslateKeyPress(GDK_KEY_Right, GDK_KEY_Right, 0);
    EXPECT_EQ(first.virtualKey, 39u);
    EXPECT_FALSE(first.repeat);
    EXPECT_TRUE(second.repeat);
    EXPECT_EQ(TranslateKeyRelease(GDK_KEY_Right, 0), 39u);
    EXPECT_FALSE(TranslateKeyPress(GDK_KEY_Right, GDK_KEY_Right, 0).repeat);

    TranslateKeyPress(GDK_KEY_Control_L, GDK_KEY_Control_L, 0);
    EXPECT_EQ(GetKeyboardState().Modifiers(), kModCtrl);
    // Shift+1 types '!' but names the key '1'.
    const KeyPressTranslation bang = TranslateKeyPress(GDK_KEY_exclam, GDK_KEY_1, kModShift | kModCtrl);
    EXPECT_EQ(bang.virtualKey, '1');
    EXPECT_EQ(bang.character, 0u);  // Ctrl is held
    TranslateKeyRelease(GDK_KEY_Control_L, kModCtrl | kModShift);
    EXPECT_EQ(GetKeyboardState().Modifiers(), kModShift);
    GetKeyboardState().Clear();
}

TEST(Wheel, SmoothDeltasBecomeWholeNotchesNeverZero)
{
    WheelAccumulator wheel;
    EXPECT_EQ(wheel.AddSmooth(0.4), 0);
    EXPECT_EQ(wheel.AddSmooth(0.4), 0);
    EXPECT_EQ(wheel.AddSmooth(0.4), -1);  // 1.2 toward the user: one notch down
    EXPECT_EQ(wheel.AddSmooth(-3.3), 3);  // 0.2 left over, -3.1 in all: three notches up
    EXPECT_EQ(wheel.AddSmooth(2.5), -2);
    EXPECT_EQ(wheel.AddSmooth(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
