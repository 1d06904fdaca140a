#pragma once

#include <cstdint>

class CQ4470SampleData;

// The Sample Librarian's edits of one bank, each answering whether the sample changed (the page
// then marks the document modified, updates the preview and refreshes its controls).
namespace samplelibrarian {

// Switches slice 0..7 on or off; switching off the last slice that is on is refused, so one
// slice always plays.
bool ToggleSlice(CQ4470SampleData& sample, int32_t slice);
// The typed tempo (read without the locale); text that is no number, or a number equal to the
// tempo in single precision, changes nothing. The sample limits it to 20..300.
bool EnterTempoText(CQ4470SampleData& sample, const char* text);
// The tempo plus delta (the arrows and auto-repeat: +1 or -1).
bool StepTempo(CQ4470SampleData& sample, double delta);
// Beat index 0..4 (1 to 16 beats); the current index changes nothing.
bool SelectBeats(CQ4470SampleData& sample, int32_t index);
// Number of slices whose switch is exactly 1.
int32_t CountSlicesOn(const CQ4470SampleData& sample);

}  // namespace samplelibrarian
