#pragma once

#include <cstdint>
#include <cstring>

// Explicit byte access, the one home of byte order for the whole device layer: the unit's
// big-endian files and messages, the little-endian clipboard blocks, and the headers of audio
// files (WAVE is little-endian, AIFF big-endian).

inline uint16_t ReadBigEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline void WriteBigEndian16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 8);
    p[1] = static_cast<uint8_t>(value);
}

inline void WriteBigEndian32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value >> 24);
    p[1] = static_cast<uint8_t>(value >> 16);
    p[2] = static_cast<uint8_t>(value >> 8);
    p[3] = static_cast<uint8_t>(value);
}

inline uint16_t ReadLittleEndian16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline void WriteLittleEndian16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

inline uint32_t ReadLittleEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

inline int32_t ReadLittleEndianInt32(const uint8_t* p)
{
    return static_cast<int32_t>(ReadLittleEndian32(p));
}

inline void WriteLittleEndian32(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

inline void WriteLittleEndianInt32(uint8_t* p, int32_t value)
{
    WriteLittleEndian32(p, static_cast<uint32_t>(value));
}

inline double ReadLittleEndianDouble(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void WriteLittleEndianDouble(uint8_t* p, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// A chunk id of four characters, compared as the tags of the data model are.
inline uint32_t ReadChunkId(const uint8_t* p)
{
    return ReadBigEndian32(p);
}

// Exchanges the bytes of every 16-bit value (big-endian to little-endian and back); out may
// equal in. Uses the widest vector instructions the processor has.
void CopySwappingBytePairs(uint8_t* out, const uint8_t* in, uint64_t bytes);
