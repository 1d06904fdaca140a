#pragma once

#include <cstddef>
#include <cstdint>

// The integer PCM layouts that the WAVE and AIFF readers accept.
struct PcmLayout {
    int32_t bitsPerSample = 16;  // 8, 16 or 24
    int32_t channels = 2;        // 1 or 2
    bool bigEndian = false;      // AIFF; WAVE is little-endian
    // 8-bit samples of WAVE are unsigned (128 is zero); those of AIFF are signed.

    int32_t FrameSize() const { return bitsPerSample / 8 * channels; }
};

// 16-bit little-endian stereo: the sample buffer's own form, which needs no conversion.
inline bool IsStereo16LittleEndian(const PcmLayout& layout)
{
    return layout.channels == 2 && layout.bitsPerSample == 16 && !layout.bigEndian;
}

// Converts frames of a file's PCM into 16-bit little-endian stereo: 8-bit samples become
// value x 256, 24-bit ones keep their upper two bytes, and a mono channel fills both sides.
// The output holds frames x 4 bytes.
void ConvertToStereo16(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output);
// The same without the processor's wider vector units: what runs where they are missing.
void ConvertToStereo16Portable(const uint8_t* input, size_t frames, const PcmLayout& layout, uint8_t* output);
