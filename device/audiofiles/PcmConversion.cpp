#include "device/audiofiles/PcmConversion.h"

#include <cstring>

namespace {

// Each 16-bit output sample is two bytes of the input sample: the low byte at `low` (or zero
// for 8-bit input, marked by a negative index) and the high byte at `high`, with the top bit
// flipped for unsigned 8-bit input.
template <int Width, int Channels, int Low, int High, uint8_t Flip>
void Convert(const uint8_t* input, size_t frames, uint8_t* output)
{
    for (size_t frame = 0; frame < frames; ++frame) {
        const uint8_t* in = input + frame * (Width * Channels);
        uint8_t* out = output + frame * 4;
        for (int side = 0; side < 2; ++side) {
            const uint8_t* sample = in + (Channels == 2 ? side * Width : 0);
            if constexpr (Low < 0) {
                out[side * 2] = 0;
            } else {
                out[side * 2] = sample[Low];
            }
            out[side * 2 + 1] = static_cast<uint8_t>(sample[High] ^ Flip);
        }
    }
}

template <int Channels>
void ConvertChannels(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
    switch (layout.bitsPerSample) {
    case 8:
        if (layout.bigEndian) {
            Convert<1, Channels, -1, 0, 0x00>(input, frames, output);
        } else {
            Convert<1, Channels, -1, 0, 0x80>(input, frames, output);
        }
        break;
    case 16:
        if (layout.bigEndian) {
            Convert<2, Channels, 1, 0, 0>(input, frames, output);
        } else {
            Convert<2, Channels, 0, 1, 0>(input, frames, output);
        }
        break;
    case 24:
        if (layout.bigEndian) {
            Convert<3, Channels, 1, 0, 0>(input, frames, output);
        } else {
            Convert<3, Channels, 1, 2, 0>(input, frames, output);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void ConvertToStereo16(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output)
{
    if (layout.channels == 2 && layout.bitsPerSample == 16 && !layout.bigEndian) {
        // Already the buffer's own form.
        std::memcpy(output, input, frames * 4);
    } else if (layout.channels == 2) {
        ConvertChannels<2>(input, frames, layout, output);
    } else if (layout.channels == 1) {
        ConvertChannels<1>(input, frames, layout, output);
    }
}
