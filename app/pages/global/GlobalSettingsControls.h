#pragma once

#include "app/layers/PageControlTable.h"

#include <array>
#include <cstdint>

// The global settings page's controls as one table, in creation order (ids in this order from 0):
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
inline constexpr const char* kSwitchStrip = "ButtonCheckBox";

// The pad scroll text field.
inline constexpr int32_t kScrollTextX = 215;
inline constexpr int32_t kScrollTextY = 68;

namespace detail {

constexpr PageControlSpec Caption(const char* name, const char* text, int32_t x, int32_t y, int32_t group)
{
    return {.name = name, .kind = PageControlKind::kCaption, .x = x, .y = y, .width = 140, .height = 15,
            .bindingKind = kBindCaption, .group = group, .font = kFont, .text = text, .characters = 30};
}

constexpr PageControlSpec ScrollText()
{
    return {.name = kScrollTextField, .kind = PageControlKind::kEditText, .x = kScrollTextX, .y = kScrollTextY,
            .width = 107, .height = 15, .bindingKind = kBindScrollText, .group = 2, .font = kFont, .characters = 10,
            .minimum = 0, .maximum = 127};
}

// As high as the step buttons beside it (13), so the field and the buttons line up.
constexpr PageControlSpec Value(const char* name, int32_t x, int32_t y, int32_t width, int32_t maximum,
                                int32_t displayOffset, int32_t group, int32_t item)
{
    return {.name = name, .kind = PageControlKind::kValue, .x = x, .y = y, .width = width, .height = 13,
            .bindingKind = kBindParameter, .group = group, .item = item, .bound = true, .font = kFont,
            .characters = 15, .minimum = 0, .maximum = maximum, .displayOffset = displayOffset};
}

// The range is the list's entries.
constexpr PageControlSpec Popup(const char* name, int32_t x, int32_t y, int32_t width, const char* list,
                                int32_t group, int32_t item)
{
    return {.name = name, .kind = PageControlKind::kPopup, .x = x, .y = y, .width = width, .height = 18,
            .bitmap = "ButtonDownSmall", .bindingKind = kBindParameter, .group = group, .item = item, .bound = true,
            .font = kFont, .text = list, .characters = 15, .maximum = PageControlSpec::kListLength};
}

// The on/off part (item 0) of an assignable row.
constexpr PageControlSpec Switch(const char* name, int32_t x, int32_t y, int32_t group)
{
    return {.name = name, .kind = PageControlKind::kOnOffButton, .x = x, .y = y, .bitmap = kSwitchStrip,
            .bindingKind = kBindParameter, .group = group, .item = 0, .bound = true};
}

constexpr PageControlSpec Check(const char* name, const char* label, int32_t x, int32_t y, int32_t width,
                                int32_t group)
{
    return {.name = name, .kind = PageControlKind::kCheckBox, .x = x, .y = y, .width = width, .height = 13,
            .bitmap = kSwitchStrip, .bindingKind = kBindParameter, .group = group, .bound = true, .font = kFont,
            .text = label, .characters = 14};
}

}  // namespace detail

inline constexpr int kControlCount = 16 + 1 + 7 + 8 + 10 + 4;

inline constexpr std::array<PageControlSpec, kControlCount> kControls{{
    detail::Caption("C.LedSetting", "Pad LED Setting", 84, 50, 1),
    detail::Caption("C.ScrText", "Pad Scroll Text", 84, 72, 2),
    detail::Caption("C.NameDisp", "Program Name Display", 84, 94, 3),
    detail::Caption("C.ScrSpeed", "Message Scroll Speed", 84, 116, 4),
    detail::Caption("C.GlobalCh", "Global MIDI Channel", 84, 193, 10),
    detail::Caption("C.Clock", "Clock", 84, 215, 9),
    detail::Caption("C.PadX", "Pad X", 405, 54, 15),
    detail::Caption("C.PadY", "Pad Y", 405, 76, 16),
    detail::Caption("C.PadTouch", "Pad Touch", 405, 99, 17),
    detail::Caption("C.FxDepth", "FX Depth", 405, 133, 18),
    detail::Caption("C.Slider", "Slider", 405, 157, 19),
    detail::Caption("C.HoldSw", "Hold SW", 405, 180, 20),
    detail::Caption("C.BankA", "Sample Bank A", 405, 214, 11),
    detail::Caption("C.BankB", "Sample Bank B", 405, 238, 12),
    detail::Caption("C.BankC", "Sample Bank C", 405, 261, 13),
    detail::Caption("C.BankD", "Sample Bank D", 405, 286, 14),

    detail::ScrollText(),

    detail::Value("P.GlobalCh", 232, 192, 55, 15, 1, 10, -1),
    detail::Value("P.PadX", 519, 49, 45, 127, 0, 15, 1),
    detail::Value("P.PadY", 519, 72, 45, 127, 0, 16, 1),
    detail::Value("P.PadTouch", 519, 95, 45, 127, 0, 17, 1),
    detail::Value("P.FxDepth", 519, 129, 45, 127, 0, 18, 1),
    detail::Value("P.Slider", 519, 152, 45, 127, 0, 19, 1),
    detail::Value("P.HoldSw", 519, 175, 45, 127, 0, 20, 1),

    detail::Popup("P.LedSetting", 232, 46, 73, "PadLedSetting", 1, -1),
    detail::Popup("P.ScrSpeed", 232, 112, 73, "ScrollSpeed", 4, -1),
    detail::Popup("P.NameDisplay", 232, 90, 73, "EnaDis", 3, -1),
    detail::Popup("P.Clock", 232, 215, 73, "Clock", 9, -1),
    detail::Popup("P.BankA", 519, 211, 57, "NoteNumber", 11, 1),
    detail::Popup("P.BankB", 519, 233, 57, "NoteNumber", 12, 1),
    detail::Popup("P.BankC", 519, 257, 57, "NoteNumber", 13, 1),
    detail::Popup("P.BankD", 519, 280, 57, "NoteNumber", 14, 1),

    detail::Switch("P.Sw.PadX", 375, 53, 15),
    detail::Switch("P.Sw.PadY", 375, 76, 16),
    detail::Switch("P.Sw.PadTouch", 375, 99, 17),
    detail::Switch("P.Sw.FxDepth", 375, 133, 18),
    detail::Switch("P.Sw.Slider", 375, 156, 19),
    detail::Switch("P.Sw.HoldSw", 375, 179, 20),
    detail::Switch("P.Sw.BankA", 375, 215, 11),
    detail::Switch("P.Sw.BankB", 375, 238, 12),
    detail::Switch("P.Sw.BankC", 375, 261, 13),
    detail::Switch("P.Sw.BankD", 375, 284, 14),

    detail::Check("P.FltSysEx", "System Ex", 80, 274, 100, 5),
    detail::Check("P.FltNote", "Note", 80, 296, 100, 6),
    detail::Check("P.FltCc", "Control Change", 193, 274, 140, 7),
    detail::Check("P.FltProgChg", "Program Change", 193, 296, 140, 8),
}};

// The scroll text's id: it follows the captions.
inline constexpr int kScrollTextId = ControlIdInTable(kControls, kScrollTextField);

}  // namespace globalsettings
