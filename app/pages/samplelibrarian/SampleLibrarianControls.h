#pragma once

#include "app/layers/PageControlTable.h"

#include <array>
#include <cstdint>
#include <string_view>

// The Sample Librarian's controls as one table, in creation order: the index of an entry is the
// control's id on the page (the edit text 0, the buttons 1 to 27, the meters 28 and 29, the
// waveform 30, the check boxes 31 and 32). The page builds its controls from it, and its handlers
// dispatch on the binding kinds below.
namespace samplelibrarian {

// The page's own dispatch codes (the binding kind of each control).
enum BindingKind : int32_t {
    kBindBank = 0,       // bank buttons A to D; the waveform (bound)
    kBindPlayMode = 1,   // loop and one-shot
    kBindCommand = 2,    // import, export, receive, transmit, preview
    kBindTempo = 3,      // the tempo field (bound), tap and the tempo arrows
    kBindSlice = 4,      // the eight slice switches
    kBindMeter = 5,      // the two level meters
    kBindTrigger = 6,    // the reset and gate check boxes (bound)
    kBindBeats = 7,      // the five beat-count buttons
};

inline constexpr int kControlCount = 33;

inline constexpr const char* kTempoFont = "TrebuchetMS12w7";
inline constexpr const char* kWaveColumnBitmap = "WaveGraphImage";
inline constexpr const char* kCheckBoxFont = "TrebuchetMS12P";

inline constexpr const char* kBackgroundBitmap = "BG_SampleLibrarian";
inline constexpr int32_t kPageWidth = 700;
inline constexpr int32_t kPageHeight = 439;

// Control names the handlers test.
inline constexpr const char* kTempoField = "SampleTempo";
inline constexpr const char* kImportButton = "BtnWaveImport";
inline constexpr const char* kExportButton = "BtnWaveExport";
inline constexpr const char* kReceiveButton = "BtnWaveReceive";
inline constexpr const char* kTransmitButton = "BtnWaveTransmit";
inline constexpr const char* kPreviewButton = "BtnWavePreview";
inline constexpr const char* kLoopButton = "BtnLoop";
inline constexpr const char* kOneShotButton = "BtnOneShot";
inline constexpr const char* kTapButton = "BtnTapTempo";
inline constexpr const char* kTempoDownButton = "BtnTempoDec";
inline constexpr const char* kTempoUpButton = "BtnTempoInc";
inline constexpr const char* kLeftMeter = "VuMeterL";
inline constexpr const char* kRightMeter = "VuMeterR";
inline constexpr const char* kWaveGraph = "WaveGraph";
inline constexpr const char* kResetTrigger = "TrigTypeReset";
inline constexpr const char* kGateTrigger = "TrigTypeGate";
inline constexpr std::array<const char*, 4> kBankButtons{"BtnSampleBankA", "BtnSampleBankB", "BtnSampleBankC",
                                                         "BtnSampleBankD"};
inline constexpr std::array<const char*, 8> kSliceButtons{"BtnTrigger1", "BtnTrigger2", "BtnTrigger3",
                                                          "BtnTrigger4", "BtnTrigger5", "BtnTrigger6",
                                                          "BtnTrigger7", "BtnTrigger8"};
inline constexpr std::array<const char*, 5> kBeatButtons{"BtnBeat1", "BtnBeat2", "BtnBeat4", "BtnBeat8",
                                                         "BtnBeat16"};

namespace detail {

constexpr PageControlSpec Slice(int n)
{
    return ButtonRow(kSliceButtons[static_cast<size_t>(n - 1)], 211 + 44 * (n - 1), 380, "ButtonSliceTrigger", 2,
                     n - 1, kBindSlice);
}

// A level meter: -48 to 0 dB, taken in dB, falling 75 dB per second, peaks held 500 ms.
constexpr PageControlSpec Meter(const char* name, int32_t y, int32_t channel)
{
    return {.name = name, .kind = PageControlKind::kVuMeter, .x = 176, .y = y, .bitmap = "VuMeterHorizontal",
            .value = channel, .bindingKind = kBindMeter, .minimum = -48, .maximum = 0, .decay = 75.0f,
            .peakHold = 500, .direct = true};
}

constexpr PageControlSpec Trigger(const char* name, int32_t x, const char* label)
{
    return {.name = name, .kind = PageControlKind::kCheckBox, .x = x, .y = 147, .width = 75, .height = 13,
            .bitmap = "ButtonCheckBox", .bindingKind = kBindTrigger, .bound = true, .font = kCheckBoxFont,
            .text = label, .characters = 20};
}

}  // namespace detail

inline constexpr std::array<PageControlSpec, kControlCount> kControls = {{
    {.name = kTempoField, .kind = PageControlKind::kEditText, .x = 356, .y = 194, .width = 55, .height = 14,
     .bindingKind = kBindTempo, .bound = true, .font = kTempoFont, .characters = 5, .minimum = 20, .maximum = 300,
     .centred = true},
    ButtonRow(kBankButtons[0], 29, 42, "ButtonBankSelectA", 2, 0, kBindBank),
    ButtonRow(kBankButtons[1], 29, 93, "ButtonBankSelectB", 2, 1, kBindBank),
    ButtonRow(kBankButtons[2], 29, 144, "ButtonBankSelectC", 2, 2, kBindBank),
    ButtonRow(kBankButtons[3], 29, 195, "ButtonBankSelectD", 2, 3, kBindBank),
    ButtonRow(kImportButton, 218, 65, "ButtonSampleImport", 1, -1, kBindCommand),
    ButtonRow(kExportButton, 298, 65, "ButtonSampleExport", 1, -1, kBindCommand),
    ButtonRow(kReceiveButton, 395, 65, "ButtonSampleReceive", 1, -1, kBindCommand),
    ButtonRow(kTransmitButton, 475, 65, "ButtonSampleWrite", 1, -1, kBindCommand),
    ButtonRow(kPreviewButton, 126, 2, "ButtonSamplePreview", 2, -1, kBindCommand),
    detail::Slice(1),
    detail::Slice(2),
    detail::Slice(3),
    detail::Slice(4),
    detail::Slice(5),
    detail::Slice(6),
    detail::Slice(7),
    detail::Slice(8),
    ButtonRow(kLoopButton, 347, 109, "ButtonSampleLoop", 2, 1, kBindPlayMode),
    ButtonRow(kOneShotButton, 420, 109, "ButtonSampleOneShot", 2, 0, kBindPlayMode),
    ButtonRow(kTapButton, 458, 189, "ButtonSampleTap", 1, -1, kBindTempo),
    ButtonRow(kBeatButtons[0], 356, 221, "ButtonSampleBeat1", 2, 0, kBindBeats),
    ButtonRow(kBeatButtons[1], 378, 221, "ButtonSampleBeat2", 2, 1, kBindBeats),
    ButtonRow(kBeatButtons[2], 400, 221, "ButtonSampleBeat4", 2, 2, kBindBeats),
    ButtonRow(kBeatButtons[3], 422, 221, "ButtonSampleBeat8", 2, 3, kBindBeats),
    ButtonRow(kBeatButtons[4], 444, 221, "ButtonSampleBeat16", 2, 4, kBindBeats),
    ButtonRow(kTempoDownButton, 415, 194, "ButtonDownSmall", 1, -1, kBindTempo),
    ButtonRow(kTempoUpButton, 428, 194, "ButtonUpSmall", 1, -1, kBindTempo),
    detail::Meter(kLeftMeter, 9, 0),
    detail::Meter(kRightMeter, 18, 1),
    {.name = kWaveGraph, .kind = PageControlKind::kWaveGraph, .x = 212, .y = 254, .width = 351, .height = 126,
     .bindingKind = kBindBank, .group = 1, .item = 1, .bound = true, .colour = 0xFF999999},
    detail::Trigger(kResetTrigger, 353, "Reset"),
    detail::Trigger(kGateTrigger, 445, "Gate"),
}};

// Where each kind begins in the table (the factories take one run each).
inline constexpr int kFirstButton = 1;
inline constexpr int kButtonCount = 27;
inline constexpr int kFirstMeter = 28;
inline constexpr int kFirstWaveGraph = 30;
inline constexpr int kFirstCheckBox = 31;

// The id (table index) of a name, or -1.
constexpr int ControlIdOf(std::string_view name)
{
    return ControlIdInTable(kControls, name);
}
// The entry of a name, or null.
const PageControlSpec* FindControlSpec(std::string_view name);

// The ids the page's handlers and refreshes reach their controls by.
inline constexpr int kTempoFieldId = ControlIdOf(kTempoField);
inline constexpr int kImportButtonId = ControlIdOf(kImportButton);
inline constexpr int kExportButtonId = ControlIdOf(kExportButton);
inline constexpr int kReceiveButtonId = ControlIdOf(kReceiveButton);
inline constexpr int kTransmitButtonId = ControlIdOf(kTransmitButton);
inline constexpr int kPreviewButtonId = ControlIdOf(kPreviewButton);
inline constexpr int kLoopButtonId = ControlIdOf(kLoopButton);
inline constexpr int kOneShotButtonId = ControlIdOf(kOneShotButton);
inline constexpr int kTapButtonId = ControlIdOf(kTapButton);
inline constexpr int kTempoDownButtonId = ControlIdOf(kTempoDownButton);
inline constexpr int kTempoUpButtonId = ControlIdOf(kTempoUpButton);
inline constexpr int kLeftMeterId = ControlIdOf(kLeftMeter);
inline constexpr int kRightMeterId = ControlIdOf(kRightMeter);
inline constexpr int kWaveGraphId = ControlIdOf(kWaveGraph);
inline constexpr int kResetTriggerId = ControlIdOf(kResetTrigger);
inline constexpr int kGateTriggerId = ControlIdOf(kGateTrigger);

namespace detail {

template <size_t N>
constexpr std::array<int, N> IdsOf(const std::array<const char*, N>& names)
{
    std::array<int, N> ids{};
    for (size_t i = 0; i < N; ++i) ids[i] = ControlIdOf(names[i]);
    return ids;
}

}  // namespace detail

inline constexpr std::array<int, 4> kBankButtonIds = detail::IdsOf(kBankButtons);
inline constexpr std::array<int, 8> kSliceButtonIds = detail::IdsOf(kSliceButtons);
inline constexpr std::array<int, 5> kBeatButtonIds = detail::IdsOf(kBeatButtons);

}  // namespace samplelibrarian
