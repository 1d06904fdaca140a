#pragma once

#include "app/layers/PageControlTable.h"

#include <array>
#include <cstdint>

// The controls of the three Ext Ctrl parameter layers as tables, in creation order (a control's
// index in its table is its id on the layer). Parameter controls are bound with kind 1; group -2
// stands for the controller selected in the list; captions have kind 0 and are not bound.
namespace extctrl {

inline constexpr int32_t kBindCaption = 0;
inline constexpr int32_t kBindParameter = 1;
inline constexpr int32_t kSelected = ControlBinding::kSelectedController;

namespace detail {

inline constexpr const char* kFont = "TrebuchetMS12P";
inline constexpr const char* kTitleFont = "TrebuchetMS13P";

constexpr PageControlSpec Title(int32_t x, int32_t y)
{
    return {.name = "C.Controller", .kind = PageControlKind::kCaption, .x = x, .y = y, .width = 140, .height = 16,
            .bindingKind = kBindCaption, .font = kTitleFont, .text = "", .characters = 30};
}
constexpr PageControlSpec Caption(const char* name, int32_t x, int32_t y, const char* text, int32_t group,
                                  int32_t item, int32_t width = 106, int32_t characters = 30)
{
    return {.name = name, .kind = PageControlKind::kCaption, .x = x, .y = y, .width = width, .height = 15,
            .bindingKind = kBindCaption, .group = group, .item = item, .font = kFont, .text = text,
            .characters = characters};
}
constexpr PageControlSpec Value(const char* name, int32_t x, int32_t y, int32_t maximum, int32_t offset,
                                int32_t group, int32_t item, int32_t width = 72, int32_t characters = 15)
{
    return {.name = name, .kind = PageControlKind::kValue, .x = x, .y = y, .width = width, .height = 17,
            .bindingKind = kBindParameter, .group = group, .item = item, .bound = true, .font = kFont,
            .characters = characters, .minimum = 0, .maximum = maximum, .displayOffset = offset};
}
constexpr PageControlSpec Popup(const char* name, int32_t x, int32_t y, const char* list, int32_t maximum,
                                int32_t item, bool bound = true)
{
    return {.name = name, .kind = PageControlKind::kPopup, .x = x, .y = y, .width = 72, .height = 18,
            .bitmap = "ButtonDownSmall", .bindingKind = kBindParameter, .group = kSelected, .item = item,
            .bound = bound, .font = kFont, .text = list, .characters = 15, .maximum = maximum};
}
constexpr PageControlSpec Enable(const char* name, int32_t x, int32_t y, int32_t group)
{
    return {.name = name, .kind = PageControlKind::kOnOffButton, .x = x, .y = y, .bitmap = "ButtonCheckBox",
            .bindingKind = kBindParameter, .group = group, .item = 0, .bound = true};
}
// A column heading with the white bottom line, its background taken from (backgroundX, y).
constexpr PageControlSpec Heading(const char* name, int32_t x, int32_t y, int32_t width, int32_t characters,
                                  const char* text, int32_t backgroundX)
{
    PageControlSpec heading = Caption(name, x, y, text, ControlBinding::kNone, ControlBinding::kNone, width, characters);
    heading.bottomLine = true;
    heading.backgroundX = backgroundX;
    heading.backgroundY = y;
    return heading;
}

}  // namespace detail

inline constexpr std::array<PageControlSpec, 10> kSliderControls{{
    detail::Title(44, 23),
    detail::Caption("C.MidiCh", 41, 65, "MIDI Channel", kSelected, 3),
    detail::Caption("C.CcNumber", 41, 95, "Control Change #", kSelected, 1),
    detail::Caption("C.MinValue", 41, 125, "Min Value", kSelected, 5),
    detail::Caption("C.MaxValue", 41, 155, "Max Value", kSelected, 6),
    detail::Value("P.MidiCh", 155, 64, 15, 1, kSelected, 3),
    detail::Value("P.CcNumber", 155, 94, 127, 0, kSelected, 1),
    detail::Value("P.MinValue", 155, 124, 127, 0, kSelected, 5),
    detail::Value("P.MaxValue", 155, 154, 127, 0, kSelected, 6),
    detail::Enable("P.Enable", 23, 24, kSelected),
}};

inline constexpr std::array<PageControlSpec, 16> kSwitchControls{{
    detail::Title(44, 23),
    detail::Caption("C.AssignType", 41, 65, "Assign Type", kSelected, 4),
    detail::Caption("C.MidiCh", 41, 95, "MIDI Channel", kSelected, 3),
    detail::Caption("C.NoteNumber", 41, 125, "Note #", kSelected, 1),
    detail::Caption("C.CcNumber", 41, 155, "Control Change #", kSelected, 1),
    detail::Caption("C.MinValue", 41, 185, "Off Value", kSelected, 5),
    detail::Caption("C.MaxValue", 41, 215, "On Value", kSelected, 6),
    detail::Caption("C.SwType", 41, 245, "Switch Type", kSelected, 2),
    detail::Value("P.MidiCh", 155, 94, 15, 1, kSelected, 3),
    detail::Value("P.CcNumber", 155, 154, 127, 0, kSelected, 1),
    detail::Value("P.MinValue", 155, 184, 127, 0, kSelected, 5),
    detail::Value("P.MaxValue", 155, 214, 127, 0, kSelected, 6),
    detail::Popup("P.AssignType", 155, 65, "ExtMessageType", 4, 4, false),
    detail::Popup("P.NoteNumber", 155, 125, "NoteNumber", 127, 1),
    detail::Popup("P.SwType", 155, 245, "ExtSwitchType", 1, 2),
    detail::Enable("P.Enable", 23, 24, kSelected),
}};

namespace detail {

constexpr int32_t PadRowY(int n)
{
    return 81 + 25 * (n - 1);
}

inline constexpr std::array<const char*, 8> kPadCaptions{"C.Pad1", "C.Pad2", "C.Pad3", "C.Pad4",
                                                         "C.Pad5", "C.Pad6", "C.Pad7", "C.Pad8"};
inline constexpr std::array<const char*, 8> kPadTexts{"Pad 1", "Pad 2", "Pad 3", "Pad 4",
                                                      "Pad 5", "Pad 6", "Pad 7", "Pad 8"};
inline constexpr std::array<const char*, 8> kPadCcNames{"P.P1.Cc#", "P.P2.Cc#", "P.P3.Cc#", "P.P4.Cc#",
                                                        "P.P5.Cc#", "P.P6.Cc#", "P.P7.Cc#", "P.P8.Cc#"};
inline constexpr std::array<const char*, 8> kPadChNames{"P.P1.Ch", "P.P2.Ch", "P.P3.Ch", "P.P4.Ch",
                                                        "P.P5.Ch", "P.P6.Ch", "P.P7.Ch", "P.P8.Ch"};
inline constexpr std::array<const char*, 8> kPadEnableNames{"P.Pad1Ena", "P.Pad2Ena", "P.Pad3Ena", "P.Pad4Ena",
                                                            "P.Pad5Ena", "P.Pad6Ena", "P.Pad7Ena", "P.Pad8Ena"};

constexpr std::array<PageControlSpec, 3 + 4 * 8> MakeXyPadControls()
{
    std::array<PageControlSpec, 3 + 4 * 8> controls{};
    controls[0] = Title(23, 24);
    controls[1] = Heading("C.CC#", 101, 58, 45, 5, "CC#", 95);
    controls[2] = Heading("C.MidiCh", 191, 58, 60, 7, "MIDI Ch", 185);
    for (int n = 1; n <= 8; ++n) {
        const size_t i = static_cast<size_t>(n - 1);
        const int32_t group = 37 + n;
        controls[3 + i] = Caption(kPadCaptions[i], 46, PadRowY(n), kPadTexts[i], group, -1, 36, 5);
        controls[11 + i] = Value(kPadCcNames[i], 98, PadRowY(n) - 1, 127, 0, group, 1, 45, 3);
        controls[19 + i] = Value(kPadChNames[i], 194, PadRowY(n) - 1, 15, 1, group, 3, 45, 3);
        controls[27 + i] = Enable(kPadEnableNames[i], 25, PadRowY(n), group);
    }
    return controls;
}

}  // namespace detail

inline constexpr std::array<PageControlSpec, 35> kXyPadControls = detail::MakeXyPadControls();

// Every layer's title comes first.
inline constexpr int kTitleId = 0;
static_assert(ControlIdInTable(kSliderControls, "C.Controller") == kTitleId);
static_assert(ControlIdInTable(kSwitchControls, "C.Controller") == kTitleId);
static_assert(ControlIdInTable(kXyPadControls, "C.Controller") == kTitleId);

}  // namespace extctrl
