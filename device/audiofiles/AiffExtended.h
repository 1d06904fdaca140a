#pragma once

#include <cstdint>

// The 80-bit IEEE 754 extended number of AIFF sample rates: a sign bit and a 15-bit exponent
// (bias 16383) in the first two bytes, then a 64-bit mantissa with an explicit leading 1 bit,
// all big-endian. 48000 is 40 0E BB 80 00 00 00 00 00 00.
constexpr int kExtendedSize = 10;

void DoubleToExtended(double value, uint8_t (&bytes)[kExtendedSize]);
// Infinity for the exponent 0x7FFF (also when the mantissa says "not a number").
double ExtendedToDouble(const uint8_t (&bytes)[kExtendedSize]);
