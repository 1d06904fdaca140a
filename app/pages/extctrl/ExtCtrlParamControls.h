#pragma once

#include "framework/ControlBinding.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

// The controls of the three Ext Ctrl parameter layers as tables, in creation order (a control's
// index in its table is its id on the layer). Parameter controls are bound with kind 1; group -2
// stands for the controller selected in the list; captions have kind 0 and are not bound.
namespace extctrl {

enum class ParamControlKind : uint8_t { kTitle, kCaption, kValue, kPopup, kEnable };

inline constexpr int32_t kBindCaption = 0;
inline constexpr int32_t kBindParameter = 1;
inline constexpr int32_t kSelected = ControlBinding::kSelectedController;

struct ParamControlSpec {
    const char* name;
    ParamControlKind kind;
    int32_t x;
    int32_t y;
    int32_t width;       // captions and value fields; 0 for the strips' own size
    int32_t characters;  // at most that many characters
    const char* text;    // a caption's text, a popup's list
    int32_t maximum;     // value fields and popups (minimum 0)
    int32_t displayOffset;
    int32_t group;
    int32_t item;
    bool bound;
    int32_t backgroundX;  // where the background behind a caption is taken; -1: its own position
    int32_t backgroundY;
    bool bottomLine;
};

namespace detail {

constexpr ParamControlSpec Title(int32_t x, int32_t y)
{
    return {"C.Controller", ParamControlKind::kTitle, x, y, 140, 30, "", 0, 0, -1, -1, false, -1, -1, false};
}
constexpr ParamControlSpec Caption(const char* name, int32_t x, int32_t y, const char* text, int32_t group,
                                   int32_t item, int32_t width = 106, int32_t characters = 30)
{
    return {name, ParamControlKind::kCaption, x, y, width, characters, text, 0, 0, group, item, false, -1, -1, false};
}
constexpr ParamControlSpec Value(const char* name, int32_t x, int32_t y, int32_t maximum, int32_t offset,
                                 int32_t group, int32_t item, int32_t width = 72, int32_t characters = 15)
{
    return {name, ParamControlKind::kValue, x, y, width, characters, nullptr, maximum, offset, group, item, true,
            -1, -1, false};
}
constexpr ParamControlSpec Popup(const char* name, int32_t x, int32_t y, const char* list, int32_t maximum,
                                 int32_t item, bool bound = true)
{
    return {name, ParamControlKind::kPopup, x, y, 72, 15, list, maximum, 0, kSelected, item, bound, -1, -1, false};
}
constexpr ParamControlSpec Enable(const char* name, int32_t x, int32_t y, int32_t group)
{
    return {name, ParamControlKind::kEnable, x, y, 0, 0, nullptr, 1, 0, group, 0, true, -1, -1, false};
}
constexpr ParamControlSpec Heading(const char* name, int32_t x, int32_t y, int32_t width, int32_t characters,
                                   const char* text, int32_t backgroundX)
{
    return {name, ParamControlKind::kCaption, x, y, width, characters, text, 0, 0, -1, -1, false, backgroundX, y,
            true};
}

}  // namespace detail

inline constexpr std::array<ParamControlSpec, 10> kSliderControls{{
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

inline constexpr std::array<ParamControlSpec, 16> kSwitchControls{{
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

constexpr std::array<ParamControlSpec, 3 + 4 * 8> MakeXyPadControls()
{
    std::array<ParamControlSpec, 3 + 4 * 8> controls{};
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

inline constexpr std::array<ParamControlSpec, 35> kXyPadControls = detail::MakeXyPadControls();

// The binding record of a table entry.
ControlBinding BindingOf(const ParamControlSpec& spec);

// The id (index) of the entry of that name in the table, or -1.
constexpr int ParamControlId(std::span<const ParamControlSpec> table, std::string_view name)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (name == table[i].name) return static_cast<int>(i);
    }
    return -1;
}

// Every layer's title comes first.
inline constexpr int kTitleId = 0;
static_assert(ParamControlId(kSliderControls, "C.Controller") == kTitleId);
static_assert(ParamControlId(kSwitchControls, "C.Controller") == kTitleId);
static_assert(ParamControlId(kXyPadControls, "C.Controller") == kTitleId);

}  // namespace extctrl
