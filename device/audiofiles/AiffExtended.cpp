/*
 * Converts between a double and the 10-byte big-endian number in which AIFF stores its sample
 * rate. Both functions are stateless and handle the 64-bit mantissa as two 32-bit halves.
 */
#include "device/audiofiles/AiffExtended.h"

#include "device/bytes/ByteOrder.h"

#include <cmath>
#include <cstring>
#include <limits>

void DoubleToExtended(double value, uint8_t (&bytes)[kExtendedSize])
{
    std::memset(bytes, 0, sizeof bytes);
    uint32_t sign = 0;
    // signbit also catches -0.0, which a comparison with 0 would miss.
    if (std::signbit(value)) {
        sign = 0x8000;
        value = -value;
    }
    if (value == 0.0) {
        WriteBigEndian16(bytes, sign);
        return;
    }
    int exponent = 0;
    double mantissa = std::isfinite(value) ? std::frexp(value, &exponent) : 1.0;
    if (exponent > 16384 || !(mantissa < 1.0)) {
        WriteBigEndian16(bytes, sign | 0x7FFF);
        return;
    }
    // frexp gives a mantissa from 0.5 up to 1, while the format's starts at 1, hence 16382 and not
    // 16383: 48000 is 0.732421875 x 2^16, so the field is 16398, or 0x400E.
    int field = exponent + 16382;
    if (field < 0) {
        // Below the smallest normal exponent: a denormal with an exponent field of 0.
        mantissa = std::ldexp(mantissa, field);
        field = 0;
    }
    const double high = std::floor(std::ldexp(mantissa, 32));
    const double low = std::floor(std::ldexp(std::ldexp(mantissa, 32) - high, 32));
    WriteBigEndian16(bytes, sign | static_cast<uint32_t>(field));
    WriteBigEndian32(bytes + 2, static_cast<uint32_t>(high));
    WriteBigEndian32(bytes + 6, static_cast<uint32_t>(low));
}

double ExtendedToDouble(const uint8_t (&bytes)[kExtendedSize])
{
    const uint32_t field = ReadBigEndian16(bytes) & 0x7FFF;
    const bool negative = (bytes[0] & 0x80) != 0;
    const uint32_t high = ReadBigEndian32(bytes + 2);
    const uint32_t low = ReadBigEndian32(bytes + 6);
    double value = 0.0;
    if (field == 0 && high == 0 && low == 0) {
        value = 0.0;
    } else if (field == 0x7FFF) {
        value = std::numeric_limits<double>::infinity();
    } else {
        const int exponent = static_cast<int>(field) - 16383;
        // Each half is scaled by the weight of its lowest bit. For 48000 the exponent is 15 and
        // high is 0xBB800000, so 3145728000 x 2^-16 gives 48000.
        value = std::ldexp(static_cast<double>(high), exponent - 31) + std::ldexp(static_cast<double>(low), exponent - 63);
    }
    return negative ? -value : value;
}
