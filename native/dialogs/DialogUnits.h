#pragma once

#include <cstdint>

namespace native {

// The dialog base units of a font: the average character width and the character height in
// pixels. A horizontal dialog unit is a quarter of the width, a vertical one an eighth of the
// height. The defaults are those of an 8-point dialog font at 96 dots per inch.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

// number * numerator / denominator, rounded half away from zero, in 64-bit arithmetic.
inline int MulDivRound(int number, int numerator, int denominator)
{
    if (denominator == 0) return 0;
    const int64_t product = static_cast<int64_t>(number) * numerator;
    const int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const int64_t magnitude = ((product < 0 ? -product : product) + half) / (denominator < 0 ? -denominator : denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

inline int DialogUnitsToPixelsX(int units, const DialogBaseUnits& base)
{
    return MulDivRound(units, base.x, 4);
}

inline int DialogUnitsToPixelsY(int units, const DialogBaseUnits& base)
{
    return MulDivRound(units, base.y, 8);
}

// The base units from a font's measurements: the width of the 52 letters A-Z and a-z, and the
// line height: x is the average letter width, rounded ((width / 26 + 1) / 2), y the line
// height.
inline DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int lineHeight)
{
    DialogBaseUnits base;
    base.x = (alphabetWidth / 26 + 1) / 2;
    base.y = lineHeight;
    if (base.x < 1) base.x = 1;
    if (base.y < 1) base.y = 1;
    return base;
}

}  // namespace native
