#pragma once

// The geometry of every skin image: one table that the generator draws to and the tests check
// the embedded images against. Strips are vertical: frames of frameHeight stacked from the top.
// A button strip holds a normal and a pressed frame for each of its states (2 x states frames).

#include <array>
#include <cstdint>
#include <string_view>

namespace skin {

enum class Kind : uint8_t {
    kBackground,  // one frame: a page, tool bar or window background
    kButton,      // 2 x states frames: per state normal, then pressed
    kFrameList,   // one frame per value (bitmap list)
    kMeter,       // one frame: the full-scale bar, revealed from the left
    kColumn,      // the wave graph's column image: a 1-pixel slice per column
    kGlyphs,      // 128 glyph cells of a bitmap font
};

struct ImageGeometry {
    const char* name;  // resource name; the file is <name>.png under resources/PNG/
    Kind kind;
    int width;
    int frameHeight;
    int frames;
    int states;  // buttons: values of the button; 0 for the other kinds

    constexpr int Height() const { return frameHeight * frames; }
};

constexpr ImageGeometry Background(const char* name, int width, int height)
{
    return {name, Kind::kBackground, width, height, 1, 0};
}
constexpr ImageGeometry Button(const char* name, int width, int frameHeight, int states)
{
    return {name, Kind::kButton, width, frameHeight, 2 * states, states};
}

// Where the sizes come from: the backgrounds have the sizes of their pages; a strip's frame is
// as large as the spacing of its positions on the pages allows (the positions are in kPlacements).
inline constexpr std::array<ImageGeometry, 62> kImages = {{
    Background("BG_About", 300, 300),
    Background("BG_SampleLibrarian", 700, 439),
    Background("BG_ExtCtrlEdit", 360, 358),
    Background("BG_ExtCtrlParamEdit", 340, 358),
    Background("BG_ProgramMemoryEdit", 700, 439),
    Background("BG_GlobalEditCommon", 700, 81),
    Background("BG_GlobalEdit", 700, 358),
    Background("BG_MainToolBar", 700, 87),
    Button("ButtonBankSelectA", 150, 46, 2),  // banks 51 px apart
    Button("ButtonBankSelectB", 150, 46, 2),
    Button("ButtonBankSelectC", 150, 46, 2),
    Button("ButtonBankSelectD", 150, 46, 2),
    Button("ButtonDownSmall", 13, 13, 1),  // tempo steps at x 415 and 428
    Button("ButtonUpSmall", 13, 13, 1),
    Button("ButtonProgramReceive", 105, 28, 1),  // header buttons at x 16, 129, 261, 374
    Button("ButtonProgramTransmit", 105, 28, 1),
    Button("ButtonProgramLoad", 105, 28, 1),
    Button("ButtonProgramSave", 105, 28, 1),
    Button("ButtonGlobalReceive", 105, 28, 1),
    Button("ButtonGlobalTransmit", 105, 28, 1),
    Button("ButtonGlobalLoad", 105, 28, 1),
    Button("ButtonGlobalSave", 105, 28, 1),
    Button("ButtonSampleLoop", 70, 22, 2),  // play modes at x 347 and 420
    Button("ButtonSampleOneShot", 70, 22, 2),
    Button("ButtonSampleExport", 76, 24, 1),  // file and MIDI buttons at x 218, 298, 395, 475
    Button("ButtonSampleImport", 76, 24, 1),
    Button("ButtonSamplePreview", 46, 24, 2),  // between x 126 and the meters at 176
    Button("ButtonSampleBeat1", 20, 18, 2),    // beats 22 px apart
    Button("ButtonSampleBeat2", 20, 18, 2),
    Button("ButtonSampleBeat4", 20, 18, 2),
    Button("ButtonSampleBeat8", 20, 18, 2),
    Button("ButtonSampleBeat16", 20, 18, 2),
    Button("ButtonSampleReceive", 76, 24, 1),
    Button("ButtonSampleWrite", 76, 24, 1),
    Button("ButtonSampleTap", 50, 24, 1),
    Button("ButtonSliceTrigger", 43, 20, 2),  // slices 44 px apart under the waveform
    Button("ButtonTabGlobalExtCtrl", 134, 44, 2),  // sub-page tabs at x 18 and 156, y 37 to 81
    Button("ButtonTabGlobalGlobal", 134, 44, 2),
    Button("ButtonTabModeSampleLibrarian", 155, 45, 2),  // page tabs 159 px apart, y 42 to 87
    Button("ButtonTabModeProgramMemory", 155, 45, 2),
    Button("ButtonTabModeGlobal", 155, 45, 2),
    Button("ButtonMemory1", 44, 30, 2),  // rows 32 px apart, names from x 122
    Button("ButtonMemory2", 44, 30, 2),
    Button("ButtonMemory3", 44, 30, 2),
    Button("ButtonMemory4", 44, 30, 2),
    Button("ButtonMemory5", 44, 30, 2),
    Button("ButtonMemory6", 44, 30, 2),
    Button("ButtonMemory7", 44, 30, 2),
    Button("ButtonMemory8", 44, 30, 2),
    Button("ButtonCheckBox", 13, 13, 2),   // check boxes 13 px high, labels 20 px to the right
    Button("ButtonCcNumber", 38, 16, 2),   // controller buttons 41 px apart
    Button("ButtonCcNumberPad", 72, 17, 2),  // pad buttons 19 px apart
    Button("ButtonAllOpen", 105, 28, 1),   // tool bar buttons at x 10, 125, 260, 375; tabs at y 42
    Button("ButtonAllSave", 105, 28, 1),
    Button("ButtonAllReceive", 105, 28, 1),
    Button("ButtonAllTransmit", 105, 28, 1),
    {"BitmapListPadPattern", Kind::kFrameList, 124, 104, 7, 0},  // the pad between x 122 and 262
    {"VuMeterHorizontal", Kind::kMeter, 160, 7, 1, 0},           // meters 9 px apart
    {"TrebuchetMS12P", Kind::kGlyphs, 11, 12, 128, 0},
    {"TrebuchetMS13P", Kind::kGlyphs, 12, 13, 128, 0},
    {"TrebuchetMS12with7Seg", Kind::kGlyphs, 11, 12, 128, 0},
    {"WaveGraphImage", Kind::kColumn, 1, 126, 1, 0},  // the waveform is 126 px high
}};

constexpr const ImageGeometry* FindImage(std::string_view name)
{
    for (const ImageGeometry& image : kImages) {
        if (name == image.name) return &image;
    }
    return nullptr;
}

// The three bitmap fonts: cell k of the strip is character code k; the drawn width of each
// glyph equals its advance.
struct FontGeometry {
    const char* strip;
    const char* key;
    int cellWidth;
    int cellHeight;
    int textHeight;
    std::array<uint8_t, 128> widths;
};

namespace detail {

// Widths of codes 32 to 127 of the 12-pixel font.
inline constexpr uint8_t kWidths12[96] = {
    4, 4, 4, 7, 7, 8, 9, 2, 5, 5, 5, 7, 4, 4, 4, 6, 7, 5, 7, 6, 7, 7, 7, 7, 7, 7, 4, 4, 6, 7, 6, 5,
    10, 8, 7, 7, 8, 7, 7, 8, 8, 3, 6, 7, 7, 9, 8, 9, 7, 10, 8, 6, 8, 8, 8, 10, 7, 8, 7, 5, 5, 4, 6, 7,
    5, 7, 7, 7, 7, 7, 5, 7, 7, 4, 4, 7, 4, 10, 7, 7, 7, 7, 6, 5, 5, 7, 7, 10, 7, 7, 6, 5, 5, 5, 6, 9,
};
// Widths of codes 32 to 127 of the 13-pixel font.
inline constexpr uint8_t kWidths13[96] = {
    4, 4, 5, 8, 7, 8, 10, 3, 5, 5, 5, 7, 4, 5, 4, 7, 7, 5, 7, 7, 8, 7, 7, 8, 7, 7, 4, 4, 7, 7, 7, 5,
    10, 9, 8, 8, 8, 7, 8, 9, 9, 3, 6, 8, 7, 10, 8, 9, 8, 11, 8, 7, 8, 8, 9, 12, 8, 8, 8, 5, 5, 4, 7, 8,
    5, 7, 8, 7, 7, 8, 6, 7, 7, 4, 4, 7, 4, 11, 7, 8, 8, 7, 6, 6, 6, 7, 7, 11, 7, 7, 7, 5, 5, 5, 7, 8,
};

enum class Digits { kProportional, kSevenSegment };

constexpr std::array<uint8_t, 128> MakeWidths(const uint8_t (&printable)[96], const uint8_t (&control)[32],
                                              Digits digits)
{
    std::array<uint8_t, 128> widths{};
    for (int code = 0; code < 32; ++code) widths[code] = control[code];
    for (int code = 32; code < 128; ++code) widths[code] = printable[code - 32];
    if (digits == Digits::kSevenSegment) {
        for (int code = '0'; code <= '9'; ++code) widths[code] = 8;
    }
    return widths;
}

inline constexpr uint8_t kControl12[32] = {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11,
                                           11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
inline constexpr uint8_t kControl13[32] = {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
                                           8,  9,  8,  9,  7,  9,  5,  12, 12, 12, 12, 12, 12, 12, 12, 12};

}  // namespace detail

inline constexpr std::array<FontGeometry, 3> kFonts = {{
    {"TrebuchetMS12P", "TrebuchetMS12P", 11, 12, 12,
     detail::MakeWidths(detail::kWidths12, detail::kControl12, detail::Digits::kProportional)},
    {"TrebuchetMS13P", "TrebuchetMS13P", 12, 13, 13,
     detail::MakeWidths(detail::kWidths13, detail::kControl13, detail::Digits::kProportional)},
    {"TrebuchetMS12with7Seg", "TrebuchetMS12w7", 11, 12, 12,
     detail::MakeWidths(detail::kWidths12, detail::kControl12, detail::Digits::kSevenSegment)},
}};

constexpr const FontGeometry* FindFont(std::string_view strip)
{
    for (const FontGeometry& font : kFonts) {
        if (strip == font.strip) return &font;
    }
    return nullptr;
}

// The program icon (resource 124 of the main and About windows) at each size, square, as
// resources/ICON/Icon124_<size>.png.
inline constexpr std::array<int, 4> kIconSizes = {16, 32, 48, 256};

// The layers that show the skin, each with its background.
struct Layer {
    const char* name;
    const char* background;
};

inline constexpr Layer kLayers[] = {
    {"ToolBar", "BG_MainToolBar"},
    {"SampleLibrarian", "BG_SampleLibrarian"},
    {"ProgramMemory", "BG_ProgramMemoryEdit"},
    {"GlobalHeader", "BG_GlobalEditCommon"},
    {"GlobalSettings", "BG_GlobalEdit"},
    {"ExtCtrlList", "BG_ExtCtrlEdit"},
    {"ExtCtrlSwitch", "BG_ExtCtrlParamEdit"},
    {"ExtCtrlSlider", "BG_ExtCtrlParamEdit"},
    {"ExtCtrlXyPad", "BG_ExtCtrlParamEdit"},
    {"About", "BG_About"},
};

constexpr const Layer* FindLayer(std::string_view name)
{
    for (const Layer& layer : kLayers) {
        if (name == layer.name) return &layer;
    }
    return nullptr;
}

// Where the strips sit on their layers, in layer pixels, with the fields that composite controls
// place beside them (image null: a field of the given size). The tests check that every
// placement lies inside its layer's background and that no two of one layer overlap.
struct Placement {
    const char* layer;
    const char* image;
    int x;
    int y;
    int width = 0;  // fields only
    int height = 0;
};

// A value parameter: its edit field, then the decrement and the increment button 3 pixels after
// the field, all as high as the step buttons (13).
#define ZT5_VALUE_PARAMETER(layer, x, y, editWidth)                     \
    Placement{layer, nullptr, x, y, editWidth, 13},                     \
        Placement{layer, "ButtonDownSmall", (x) + (editWidth) + 3, y},  \
        Placement{layer, "ButtonUpSmall", (x) + (editWidth) + 3 + 13, y}
// A popup parameter: its value text, then the arrow button 3 pixels after it.
#define ZT5_POPUP_PARAMETER(layer, x, y, textWidth) \
    Placement{layer, nullptr, x, y, textWidth, 13}, Placement{layer, "ButtonDownSmall", (x) + (textWidth) + 3, y}
#define ZT5_PAD_ROW(n)                                                     \
    Placement{"ExtCtrlXyPad", "ButtonCheckBox", 25, 81 + 25 * ((n) - 1)},  \
        ZT5_VALUE_PARAMETER("ExtCtrlXyPad", 98, 80 + 25 * ((n) - 1), 45),  \
        ZT5_VALUE_PARAMETER("ExtCtrlXyPad", 194, 80 + 25 * ((n) - 1), 45)

inline constexpr Placement kPlacements[] = {
    {"ToolBar", "ButtonAllOpen", 10, 7},
    {"ToolBar", "ButtonAllSave", 125, 7},
    {"ToolBar", "ButtonAllReceive", 260, 7},
    {"ToolBar", "ButtonAllTransmit", 375, 7},
    {"ToolBar", "ButtonTabModeSampleLibrarian", 8, 42},
    {"ToolBar", "ButtonTabModeProgramMemory", 167, 42},
    {"ToolBar", "ButtonTabModeGlobal", 326, 42},

    {"SampleLibrarian", nullptr, 356, 194, 55, 14},  // tempo field
    {"SampleLibrarian", "ButtonBankSelectA", 29, 42},
    {"SampleLibrarian", "ButtonBankSelectB", 29, 93},
    {"SampleLibrarian", "ButtonBankSelectC", 29, 144},
    {"SampleLibrarian", "ButtonBankSelectD", 29, 195},
    {"SampleLibrarian", "ButtonSampleImport", 218, 65},
    {"SampleLibrarian", "ButtonSampleExport", 298, 65},
    {"SampleLibrarian", "ButtonSampleReceive", 395, 65},
    {"SampleLibrarian", "ButtonSampleWrite", 475, 65},
    {"SampleLibrarian", "ButtonSamplePreview", 126, 2},
    {"SampleLibrarian", "ButtonSliceTrigger", 211, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 255, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 299, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 343, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 387, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 431, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 475, 380},
    {"SampleLibrarian", "ButtonSliceTrigger", 519, 380},
    {"SampleLibrarian", "ButtonSampleLoop", 347, 109},
    {"SampleLibrarian", "ButtonSampleOneShot", 420, 109},
    {"SampleLibrarian", "ButtonSampleTap", 458, 189},
    {"SampleLibrarian", "ButtonSampleBeat1", 356, 221},
    {"SampleLibrarian", "ButtonSampleBeat2", 378, 221},
    {"SampleLibrarian", "ButtonSampleBeat4", 400, 221},
    {"SampleLibrarian", "ButtonSampleBeat8", 422, 221},
    {"SampleLibrarian", "ButtonSampleBeat16", 444, 221},
    {"SampleLibrarian", "ButtonDownSmall", 415, 194},
    {"SampleLibrarian", "ButtonUpSmall", 428, 194},
    {"SampleLibrarian", "VuMeterHorizontal", 176, 9},
    {"SampleLibrarian", "VuMeterHorizontal", 176, 18},
    {"SampleLibrarian", nullptr, 212, 254, 351, 126},  // waveform
    {"SampleLibrarian", "ButtonCheckBox", 353, 147},
    {"SampleLibrarian", "ButtonCheckBox", 445, 147},

    {"ProgramMemory", "ButtonProgramLoad", 16, 1},
    {"ProgramMemory", "ButtonProgramSave", 129, 1},
    {"ProgramMemory", "ButtonProgramReceive", 261, 1},
    {"ProgramMemory", "ButtonProgramTransmit", 374, 1},
    {"ProgramMemory", "ButtonMemory1", 70, 133},
    {"ProgramMemory", "ButtonMemory2", 70, 165},
    {"ProgramMemory", "ButtonMemory3", 70, 197},
    {"ProgramMemory", "ButtonMemory4", 70, 229},
    {"ProgramMemory", "ButtonMemory5", 70, 261},
    {"ProgramMemory", "ButtonMemory6", 70, 293},
    {"ProgramMemory", "ButtonMemory7", 70, 325},
    {"ProgramMemory", "ButtonMemory8", 70, 357},
    {"ProgramMemory", nullptr, 122, 133, 320, 30},  // first and last program name
    {"ProgramMemory", nullptr, 122, 357, 320, 30},
    {"ProgramMemory", nullptr, 463, 133, 150, 30},  // first and last motion length
    {"ProgramMemory", nullptr, 463, 357, 150, 30},

    {"GlobalHeader", "ButtonGlobalLoad", 16, 1},
    {"GlobalHeader", "ButtonGlobalSave", 129, 1},
    {"GlobalHeader", "ButtonGlobalReceive", 261, 1},
    {"GlobalHeader", "ButtonGlobalTransmit", 374, 1},
    {"GlobalHeader", "ButtonTabGlobalGlobal", 156, 37},
    {"GlobalHeader", "ButtonTabGlobalExtCtrl", 18, 37},

    {"GlobalSettings", nullptr, 215, 68, 107, 15},  // pad scroll text
    ZT5_VALUE_PARAMETER("GlobalSettings", 232, 192, 55),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 49, 45),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 72, 45),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 95, 45),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 129, 45),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 152, 45),
    ZT5_VALUE_PARAMETER("GlobalSettings", 519, 175, 45),
    ZT5_POPUP_PARAMETER("GlobalSettings", 232, 46, 73),
    ZT5_POPUP_PARAMETER("GlobalSettings", 232, 112, 73),
    ZT5_POPUP_PARAMETER("GlobalSettings", 232, 90, 73),
    ZT5_POPUP_PARAMETER("GlobalSettings", 232, 215, 73),
    ZT5_POPUP_PARAMETER("GlobalSettings", 519, 211, 57),
    ZT5_POPUP_PARAMETER("GlobalSettings", 519, 233, 57),
    ZT5_POPUP_PARAMETER("GlobalSettings", 519, 257, 57),
    ZT5_POPUP_PARAMETER("GlobalSettings", 519, 280, 57),
    {"GlobalSettings", "ButtonCheckBox", 375, 53},
    {"GlobalSettings", "ButtonCheckBox", 375, 76},
    {"GlobalSettings", "ButtonCheckBox", 375, 99},
    {"GlobalSettings", "ButtonCheckBox", 375, 133},
    {"GlobalSettings", "ButtonCheckBox", 375, 156},
    {"GlobalSettings", "ButtonCheckBox", 375, 179},
    {"GlobalSettings", "ButtonCheckBox", 375, 215},
    {"GlobalSettings", "ButtonCheckBox", 375, 238},
    {"GlobalSettings", "ButtonCheckBox", 375, 261},
    {"GlobalSettings", "ButtonCheckBox", 375, 284},
    {"GlobalSettings", "ButtonCheckBox", 80, 274},
    {"GlobalSettings", "ButtonCheckBox", 80, 296},
    {"GlobalSettings", "ButtonCheckBox", 193, 274},
    {"GlobalSettings", "ButtonCheckBox", 193, 296},

    {"ExtCtrlList", "ButtonCcNumber", 108, 296},  // sample banks A to D
    {"ExtCtrlList", "ButtonCcNumber", 150, 296},
    {"ExtCtrlList", "ButtonCcNumber", 192, 296},
    {"ExtCtrlList", "ButtonCcNumber", 234, 296},
    {"ExtCtrlList", "ButtonCcNumber", 101, 79},  // program memories 1 to 8
    {"ExtCtrlList", "ButtonCcNumber", 125, 112},
    {"ExtCtrlList", "ButtonCcNumber", 142, 79},
    {"ExtCtrlList", "ButtonCcNumber", 166, 112},
    {"ExtCtrlList", "ButtonCcNumber", 183, 79},
    {"ExtCtrlList", "ButtonCcNumber", 206, 112},
    {"ExtCtrlList", "ButtonCcNumber", 224, 79},
    {"ExtCtrlList", "ButtonCcNumber", 246, 112},
    {"ExtCtrlList", "ButtonCcNumber", 55, 116},  // FX depth, slider, hold switch
    {"ExtCtrlList", "ButtonCcNumber", 55, 189},
    {"ExtCtrlList", "ButtonCcNumber", 55, 243},
    {"ExtCtrlList", "ButtonCcNumberPad", 262, 163},
    {"ExtCtrlList", "ButtonCcNumberPad", 262, 182},
    ZT5_POPUP_PARAMETER("ExtCtrlList", 146, 249, 75),
    {"ExtCtrlList", "BitmapListPadPattern", 122, 134},

    {"ExtCtrlSlider", "ButtonCheckBox", 23, 24},
    ZT5_VALUE_PARAMETER("ExtCtrlSlider", 155, 64, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSlider", 155, 94, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSlider", 155, 124, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSlider", 155, 154, 72),

    {"ExtCtrlSwitch", "ButtonCheckBox", 23, 24},
    ZT5_POPUP_PARAMETER("ExtCtrlSwitch", 155, 65, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSwitch", 155, 94, 72),
    ZT5_POPUP_PARAMETER("ExtCtrlSwitch", 155, 125, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSwitch", 155, 154, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSwitch", 155, 184, 72),
    ZT5_VALUE_PARAMETER("ExtCtrlSwitch", 155, 214, 72),
    ZT5_POPUP_PARAMETER("ExtCtrlSwitch", 155, 245, 72),

    ZT5_PAD_ROW(1), ZT5_PAD_ROW(2), ZT5_PAD_ROW(3), ZT5_PAD_ROW(4),
    ZT5_PAD_ROW(5), ZT5_PAD_ROW(6), ZT5_PAD_ROW(7), ZT5_PAD_ROW(8),
};

#undef ZT5_PAD_ROW
#undef ZT5_VALUE_PARAMETER
#undef ZT5_POPUP_PARAMETER

}  // namespace skin
