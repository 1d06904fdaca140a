#pragma once

#include "device/files/ByteOrder.h"

#include <cstdint>

// Explicit byte access for the numbers of audio file headers: WAVE is little-endian, AIFF
// big-endian. The 32-bit and big-endian forms are the device files' (ByteOrder.h); WAVE adds
// its 16-bit little-endian fields.

inline uint16_t ReadLittleEndian16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void WriteLittleEndian16(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

// A chunk id of four characters, compared as the tags of the data model are.
inline uint32_t ReadChunkId(const uint8_t* bytes)
{
    return ReadBigEndian32(bytes);
}
