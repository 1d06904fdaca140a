#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The tempo as the Sample Librarian shows and reads it: one decimal, a point as the separator
// whatever the locale (GTK sets the locale from the environment, and a decimal-comma locale
// would read "120.5" as 120 and show "120,0").
namespace samplelibrarian {

// trunc((t + 0.0001) x 10) / 10 in single precision: 120.04 shows as 120.0, 119.99995 as 120.0.
float DisplayedTempo(double tempo);
// The displayed tempo with one decimal ("120.0").
std::string FormatTempoText(double tempo);
// The edit text's integer value: the truncated tempo.
int32_t TempoControlValue(double tempo);
// The text as a decimal number: the whole text must be one, with an optional sign and blanks
// around it ("1a0" and "88bpm" are not numbers); nothing for a null text or any other text.
std::optional<double> ParseTempoText(const char* text);

}  // namespace samplelibrarian
