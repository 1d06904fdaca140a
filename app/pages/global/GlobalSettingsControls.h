#pragma once

#include <array>
#include <cstdint>

// The global settings page's controls as tables, in creation order (ids in this order from 0):
// 16 captions, the pad scroll text, 7 value parameters, 8 popup parameters, 10 on/off switches
// of the assignable rows and the 4 MIDI filter check boxes. Every parameter control is bound
// (binding kind 2) to its global parameter row (group) and item: -1 for the plain rows, 0 for
// the on/off part and 1 for the number of the assignable rows 11 to 20.
namespace globalsettings {

enum BindingKind : int32_t {
    kBindCaption = 0,
    kBindScrollText = 1,
    kBindParameter = 2,
};

inline constexpr const char* kBackgroundBitmap = "BG_GlobalEdit";
inline constexpr const char* kFont = "TrebuchetMS12P";
inline constexpr const char* kScrollTextField = "P.ScrText";
inline constexpr uint32_t kTextColour = 0xFFFFFFFF;

struct CaptionSpec {
    const char* name;
    const char* text;
    int32_t x;
    int32_t y;
    int32_t group;
};
inline constexpr int32_t kCaptionWidth = 140;
inline constexpr int32_t kCaptionHeight = 15;
inline constexpr int32_t kCaptionCharacters = 30;

inline constexpr std::array<CaptionSpec, 16> kCaptions{{
    {"C.LedSetting", "Pad LED Setting", 84, 50, 1},
    {"C.ScrText", "Pad Scroll Text", 84, 72, 2},
    {"C.NameDisp", "Program Name Display", 84, 94, 3},
    {"C.ScrSpeed", "Message Scroll Speed", 84, 116, 4},
    {"C.GlobalCh", "Global MIDI Channel", 84, 193, 10},
    {"C.Clock", "Clock", 84, 215, 9},
    {"C.PadX", "Pad X", 405, 54, 15},
    {"C.PadY", "Pad Y", 405, 76, 16},
    {"C.PadTouch", "Pad Touch", 405, 99, 17},
    {"C.FxDepth", "FX Depth", 405, 133, 18},
    {"C.Slider", "Slider", 405, 157, 19},
    {"C.HoldSw", "Hold SW", 405, 180, 20},
    {"C.BankA", "Sample Bank A", 405, 214, 11},
    {"C.BankB", "Sample Bank B", 405, 238, 12},
    {"C.BankC", "Sample Bank C", 405, 261, 13},
    {"C.BankD", "Sample Bank D", 405, 286, 14},
}};

// The pad scroll text field.
inline constexpr int32_t kScrollTextX = 215;
inline constexpr int32_t kScrollTextY = 68;
inline constexpr int32_t kScrollTextWidth = 107;
inline constexpr int32_t kScrollTextHeight = 15;
inline constexpr int32_t kScrollTextCharacters = 10;
inline constexpr int32_t kScrollTextGroup = 2;

struct ValueSpec {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t maximum;
    int32_t displayOffset;
    int32_t group;
    int32_t item;
};
// As high as the step buttons beside it, so the field and the buttons line up.
inline constexpr int32_t kValueHeight = 13;
inline constexpr int32_t kValueCharacters = 15;

inline constexpr std::array<ValueSpec, 7> kValues{{
    {"P.GlobalCh", 232, 192, 55, 15, 1, 10, -1},
    {"P.PadX", 519, 49, 45, 127, 0, 15, 1},
    {"P.PadY", 519, 72, 45, 127, 0, 16, 1},
    {"P.PadTouch", 519, 95, 45, 127, 0, 17, 1},
    {"P.FxDepth", 519, 129, 45, 127, 0, 18, 1},
    {"P.Slider", 519, 152, 45, 127, 0, 19, 1},
    {"P.HoldSw", 519, 175, 45, 127, 0, 20, 1},
}};

struct PopupSpec {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t width;
    const char* list;
    int32_t group;
    int32_t item;
};
inline constexpr int32_t kPopupHeight = 18;
inline constexpr int32_t kPopupCharacters = 15;

inline constexpr std::array<PopupSpec, 8> kPopups{{
    {"P.LedSetting", 232, 46, 73, "PadLedSetting", 1, -1},
    {"P.ScrSpeed", 232, 112, 73, "ScrollSpeed", 4, -1},
    {"P.NameDisplay", 232, 90, 73, "EnaDis", 3, -1},
    {"P.Clock", 232, 215, 73, "Clock", 9, -1},
    {"P.BankA", 519, 211, 57, "NoteNumber", 11, 1},
    {"P.BankB", 519, 233, 57, "NoteNumber", 12, 1},
    {"P.BankC", 519, 257, 57, "NoteNumber", 13, 1},
    {"P.BankD", 519, 280, 57, "NoteNumber", 14, 1},
}};

struct SwitchSpec {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t group;
};
inline constexpr const char* kSwitchStrip = "ButtonCheckBox";

inline constexpr std::array<SwitchSpec, 10> kSwitches{{
    {"P.Sw.PadX", 375, 53, 15},
    {"P.Sw.PadY", 375, 76, 16},
    {"P.Sw.PadTouch", 375, 99, 17},
    {"P.Sw.FxDepth", 375, 133, 18},
    {"P.Sw.Slider", 375, 156, 19},
    {"P.Sw.HoldSw", 375, 179, 20},
    {"P.Sw.BankA", 375, 215, 11},
    {"P.Sw.BankB", 375, 238, 12},
    {"P.Sw.BankC", 375, 261, 13},
    {"P.Sw.BankD", 375, 284, 14},
}};

struct CheckSpec {
    const char* name;
    const char* label;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t group;
};
inline constexpr int32_t kCheckHeight = 13;
inline constexpr int32_t kCheckLabelCharacters = 14;

inline constexpr std::array<CheckSpec, 4> kChecks{{
    {"P.FltSysEx", "System Ex", 80, 274, 100, 5},
    {"P.FltNote", "Note", 80, 296, 100, 6},
    {"P.FltCc", "Control Change", 193, 274, 140, 7},
    {"P.FltProgChg", "Program Change", 193, 296, 140, 8},
}};

inline constexpr int kControlCount = 16 + 1 + 7 + 8 + 10 + 4;
// The scroll text's id: it follows the captions.
inline constexpr int kScrollTextId = static_cast<int>(kCaptions.size());

}  // namespace globalsettings
