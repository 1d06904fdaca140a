#pragma once

#include "framework/windows/ControlBinding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a page's control table: which control, where, drawn from what, and what it stands
// for. A page lists its controls as rows in creation order (a row's index is its control's id)
// and builds them with BuildPageControls, which hands each row to the creator of its kind; the
// creator fills the kind's layout record from the row's attributes (the ones the kind has) and
// the binding record from its name, group, item, value, kind and bound flag.
enum class PageControlKind : uint8_t {
    kButton,       // CQ4470Button: strip, states
    kOnOffButton,  // CQ4470OnOffButton: strip
    kTextButton,   // CQ4470TextButton: strip, font
    kCaption,      // CQ4470StaticText: size, font, characters, text, colour, centred, bottom line
    kPopupText,    // CQ4470PopupStaticText: size, font, characters, colour (a proportional text)
    kEditText,     // CQ4470EditText: size, font, characters, range, colour, centred
    kValue,        // CQ4470ControlValueParameter: field size, font, characters, range, display offset
    kPopup,        // CQ4470PopupParameter: text width, height, arrow strip, font, characters, maximum, list
    kCheckBox,     // CQ4470CheckBox: size, box strip, label font, label length (characters), label (text)
    kWaveGraph,    // CQ4470ControlWaveGraph: size, wave colour
    kVuMeter,      // the framework's horizontal VU meter: strip, range in dB, decay, peak hold, direct
    kBitmapList,   // the framework's bitmap list: strip, frames (states)
};

struct PageControlSpec {
    // The background behind the control is taken at its own position.
    static constexpr int32_t kOwnPosition = -1;
    // A popup's range ends at the last entry of its list.
    static constexpr int32_t kListLength = -1;

    const char* name = "";
    PageControlKind kind = PageControlKind::kButton;
    int32_t x = 0;  // in layer pixels
    int32_t y = 0;
    int32_t width = 0;  // the kinds with a size of their own; a strip's control takes its frame size
    int32_t height = 0;
    const char* bitmap = nullptr;  // the skin strip (buttons, box, arrow, meter, bitmap list)
    int32_t states = 1;            // a button's states, a bitmap list's frames
    // The binding record.
    int32_t value = ControlBinding::kNone;
    int32_t bindingKind = ControlBinding::kNone;
    int32_t group = ControlBinding::kNone;
    int32_t item = ControlBinding::kNone;
    bool bound = false;
    // The attributes of some kinds.
    const char* font = nullptr;  // a text's font, by name
    const char* text = nullptr;  // a caption's text, a check box's label, a popup's list
    int32_t characters = 0;      // at most that many characters
    int32_t minimum = 0;         // a field's range; a meter's, in dB
    int32_t maximum = 0;
    int32_t displayOffset = 0;        // added to a value parameter's value for display
    uint32_t colour = 0xFFFFFFFF;     // text or wave colour, ARGB
    bool centred = false;
    bool bottomLine = false;
    int32_t backgroundX = kOwnPosition;  // the point of the layer's background behind the control
    int32_t backgroundY = kOwnPosition;
    float decay = 0.0f;    // a meter's fall, dB per second
    int32_t peakHold = 0;  // a meter's peak hold, ms
    bool direct = false;   // a meter that takes its level in dB
};

// A button row: a strip of that many states at a point of the layer, bound to a value of a kind.
constexpr PageControlSpec ButtonRow(const char* name, int32_t x, int32_t y, const char* strip, int32_t states,
                                    int32_t value, int32_t kind)
{
    return {.name = name, .kind = PageControlKind::kButton, .x = x, .y = y, .bitmap = strip, .states = states,
            .value = value, .bindingKind = kind};
}

// The binding record of a row.
ControlBinding BindingOf(const PageControlSpec& row);

// Adds the skin strips the rows draw from to names, each name once.
void AppendSkinBitmaps(std::span<const PageControlSpec> rows, std::vector<std::string>& names);

// The id (index) of the row of that name, or -1.
constexpr int ControlIdInTable(std::span<const PageControlSpec> rows, std::string_view name)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        if (name == rows[i].name) return static_cast<int>(i);
    }
    return -1;
}
