/*
 * Defines a colour as four doubles, and the palette shared by the drawing code. Hex turns packed
 * 0xRRGGBB values into colours, and the palette is computed from it at compile time. WithAlpha and
 * Mix return new colours, so palette entries can be varied in place without changing them.
 */
#pragma once

#include <cstdint>

namespace skingen {

// A colour with straight alpha, channels 0 to 1.
struct Colour {
    double r;
    double g;
    double b;
    double a = 1.0;

    // Replaces the alpha instead of scaling it: kShadow.WithAlpha(0.5) has alpha 0.5, not 0.275.
    constexpr Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Mixes towards another colour: 0 keeps this one, 1 gives the other.
    constexpr Colour Mix(const Colour& other, double t) const
    {
        // Alpha is mixed as well. The value t is not clamped, so one outside 0 to 1 can push
        // channels out of range.
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
};

constexpr Colour Hex(uint32_t rgb, double alpha = 1.0)
{
    // Each byte is shifted down, masked and divided by 255: 0xF0A23E gives 240, 162 and 62, or
    // about 0.94, 0.64 and 0.24. The top byte is ignored.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// The palette of the skin: charcoal panels, hairlines, light-grey captions and one warm accent.
namespace palette {

inline constexpr Colour kPanelTop = Hex(0x2B2D32);
inline constexpr Colour kPanel = Hex(0x25272B);
inline constexpr Colour kPanelLow = Hex(0x202226);
inline constexpr Colour kBand = Hex(0x1C1D21);
inline constexpr Colour kRecess = Hex(0x141518);
inline constexpr Colour kRecessEdge = Hex(0x0B0C0D);
inline constexpr Colour kHairDark = Hex(0x101114);
inline constexpr Colour kHairLight = Hex(0x3A3D43);
inline constexpr Colour kFrame = Hex(0x393C42);

inline constexpr Colour kCaption = Hex(0xB7BCC3);
inline constexpr Colour kCaptionDim = Hex(0x7E848C);
inline constexpr Colour kHeading = Hex(0x9BA1A9);

inline constexpr Colour kFaceTop = Hex(0x484C53);
inline constexpr Colour kFaceBottom = Hex(0x35383E);
inline constexpr Colour kFaceHighlight = Hex(0x6C717A);
inline constexpr Colour kFaceEdge = Hex(0x0D0E10);
inline constexpr Colour kPressedTop = Hex(0x2A2C31);
inline constexpr Colour kPressedBottom = Hex(0x313439);
inline constexpr Colour kLabel = Hex(0xDDE0E4);
inline constexpr Colour kLabelPressed = Hex(0xB9BDC3);

inline constexpr Colour kAccent = Hex(0xF0A23E);
inline constexpr Colour kAccentTop = Hex(0xF7B65E);
inline constexpr Colour kAccentBottom = Hex(0xDC8A2C);
inline constexpr Colour kAccentHighlight = Hex(0xFFD9A0);
inline constexpr Colour kAccentPressedTop = Hex(0xC97C27);
inline constexpr Colour kAccentPressedBottom = Hex(0xD58A33);
inline constexpr Colour kAccentDim = Hex(0x6B4A22);
inline constexpr Colour kLabelOnAccent = Hex(0x1A1B1E);

inline constexpr Colour kShadow = Hex(0x000000, 0.55);

}  // namespace palette

}  // namespace skingen
