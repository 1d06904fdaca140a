#pragma once

#include <cstdint>

// The window messages of the platform layer, with the numbers the layers above were designed
// with. The native windows' events are translated into them once (VokEventTranslator.h); the
// windows' procedures, the message loop's filters and the framework speak only these.
namespace vokmsg {

inline constexpr uint32_t kNull = 0x0000;
inline constexpr uint32_t kCreate = 0x0001;
inline constexpr uint32_t kDestroy = 0x0002;
inline constexpr uint32_t kMove = 0x0003;
inline constexpr uint32_t kSize = 0x0005;
inline constexpr uint32_t kActivate = 0x0006;
inline constexpr uint32_t kSetFocus = 0x0007;
inline constexpr uint32_t kKillFocus = 0x0008;
inline constexpr uint32_t kEnable = 0x000A;
inline constexpr uint32_t kSetRedraw = 0x000B;
inline constexpr uint32_t kSetText = 0x000C;
inline constexpr uint32_t kGetText = 0x000D;
inline constexpr uint32_t kGetTextLength = 0x000E;
inline constexpr uint32_t kPaint = 0x000F;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kQueryEndSession = 0x0011;
inline constexpr uint32_t kQuit = 0x0012;
inline constexpr uint32_t kGetMinMaxInfo = 0x0024;
inline constexpr uint32_t kNcCreate = 0x0081;
inline constexpr uint32_t kNcDestroy = 0x0082;
inline constexpr uint32_t kGetDlgCode = 0x0087;
inline constexpr uint32_t kKeyDown = 0x0100;
inline constexpr uint32_t kKeyUp = 0x0101;
inline constexpr uint32_t kChar = 0x0102;
inline constexpr uint32_t kSysKeyDown = 0x0104;
inline constexpr uint32_t kSysKeyUp = 0x0105;
inline constexpr uint32_t kInitDialog = 0x0110;
inline constexpr uint32_t kCommand = 0x0111;
inline constexpr uint32_t kTimer = 0x0113;
inline constexpr uint32_t kHScroll = 0x0114;
inline constexpr uint32_t kVScroll = 0x0115;
inline constexpr uint32_t kInitMenu = 0x0116;
inline constexpr uint32_t kInitMenuPopup = 0x0117;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201;
inline constexpr uint32_t kLButtonUp = 0x0202;
inline constexpr uint32_t kLButtonDblClk = 0x0203;
inline constexpr uint32_t kRButtonDown = 0x0204;
inline constexpr uint32_t kRButtonUp = 0x0205;
inline constexpr uint32_t kRButtonDblClk = 0x0206;
inline constexpr uint32_t kMButtonDown = 0x0207;
inline constexpr uint32_t kMButtonUp = 0x0208;
inline constexpr uint32_t kMButtonDblClk = 0x0209;
inline constexpr uint32_t kMouseWheel = 0x020A;
inline constexpr uint32_t kSizing = 0x0214;
inline constexpr uint32_t kCaptureChanged = 0x0215;
inline constexpr uint32_t kMoving = 0x0216;
inline constexpr uint32_t kUser = 0x0400;

// wParam bits of mouse messages.
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;

// One notch of the wheel.
inline constexpr int kWheelDelta = 120;

// Size kinds of kSize (wParam).
inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMinimized = 1;
inline constexpr uintptr_t kSizeMaximized = 2;
inline constexpr uintptr_t kSizeMaxShow = 3;

// Bit 30 of a key message's lParam: the key was already down (auto-repeat).
inline constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
// lParam of a key press (one stroke) and of a release (the key was down and goes up).
inline constexpr intptr_t kKeyPressParam = 1;
inline constexpr intptr_t kKeyReleaseParam = static_cast<intptr_t>(0xC0000001u);

// lParam of mouse messages: signed 16-bit x in the low word, y in the high word.
constexpr intptr_t MakePointParam(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                 static_cast<uint16_t>(x));
}
constexpr int PointX(intptr_t lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>(lParam & 0xFFFF));
}
constexpr int PointY(intptr_t lParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>((lParam >> 16) & 0xFFFF));
}
// lParam of kSize: the width in the low word, the height in the high word.
constexpr intptr_t MakeSizeParam(int width, int height)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(height) << 16) | (static_cast<uint32_t>(width) & 0xFFFF));
}
// wParam of the wheel: the signed delta in the high word, the button and modifier bits low.
constexpr uintptr_t MakeWheelParam(int delta, uintptr_t keys)
{
    return (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | (keys & 0xFFFF);
}
constexpr int WheelDelta(uintptr_t wParam)
{
    return static_cast<int16_t>(static_cast<uint16_t>((wParam >> 16) & 0xFFFF));
}
constexpr uint32_t LowWord(uintptr_t value)
{
    return static_cast<uint32_t>(value & 0xFFFF);
}
constexpr uint32_t HighWord(uintptr_t value)
{
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}

}  // namespace vokmsg
