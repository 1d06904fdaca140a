#include "device/midi/SevenBitPacking.h"

#include <cstring>

// Groups of seven bytes are handled as one 64-bit word (little-endian byte order in memory):
// the seven top bits are gathered into the head byte, or spread back, with one multiplication.
// The partial products fall on distinct bits, so no carry disturbs the bits kept.

namespace {

constexpr uint64_t kLowSevenBits = 0x007F7F7F7F7F7F7FULL;  // of bytes 0-6
constexpr uint64_t kTopBitsMoved = 0x0001010101010101ULL;  // bit 7 of bytes 0-6, shifted to bit 0
// Moves bit 8j to bit 56 + j.
constexpr uint64_t kGather = (1ULL << 56) | (1ULL << 49) | (1ULL << 42) | (1ULL << 35) | (1ULL << 28) |
                             (1ULL << 21) | (1ULL << 14);
// Moves bit j to bit 8j + 7.
constexpr uint64_t kSpread = (1ULL << 7) | (1ULL << 14) | (1ULL << 21) | (1ULL << 28) | (1ULL << 35) |
                             (1ULL << 42) | (1ULL << 49);
constexpr uint64_t kTopBits = 0x0080808080808080ULL;

bool IsLittleEndian()
{
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

uint8_t HeadOf(uint64_t group)
{
    return static_cast<uint8_t>(((((group >> 7) & kTopBitsMoved) * kGather) >> 56) & 0x7F);
}

void PackBytewise(uint8_t* destination, const uint8_t* source, int32_t count)
{
    uint8_t head = 0;
    for (int32_t j = 0; j < count; ++j) {
        head |= static_cast<uint8_t>((source[j] >> 7) << j);
        destination[1 + j] = source[j] & 0x7F;
    }
    destination[0] = head;
}

void UnpackBytewise(uint8_t* destination, const uint8_t* source, int32_t count)
{
    uint8_t head = source[0];
    for (int32_t j = 0; j < count; ++j) {
        destination[j] = static_cast<uint8_t>(((head >> j) & 1) << 7 | source[1 + j]);
    }
}

}  // namespace

void SevenBitPack(uint8_t* destination, const uint8_t* source, int32_t n)
{
    if (destination == nullptr || source == nullptr || n <= 0) return;
    int32_t done = 0;
    if (IsLittleEndian()) {
        // Eight bytes are read while eight remain; the eighth is not used.
        for (; done + 8 <= n; done += 7) {
            uint64_t group;
            std::memcpy(&group, source + done, 8);
            uint64_t packed = ((group & kLowSevenBits) << 8) | HeadOf(group);
            std::memcpy(destination, &packed, 8);
            destination += 8;
        }
    }
    for (; done + 7 <= n; done += 7) {
        PackBytewise(destination, source + done, 7);
        destination += 8;
    }
    if (done < n) PackBytewise(destination, source + done, n - done);
}

void SevenBitUnpack(uint8_t* destination, const uint8_t* source, int32_t n)
{
    if (destination == nullptr || source == nullptr || n <= 0) return;
    int32_t done = 0;
    if (IsLittleEndian()) {
        // Eight bytes are written while eight remain; the eighth is overwritten next.
        for (; done + 8 <= n; done += 7) {
            uint64_t group;
            std::memcpy(&group, source, 8);
            uint64_t head = group & 0x7F;
            uint64_t bytes = (group >> 8) | ((head * kSpread) & kTopBits);
            std::memcpy(destination + done, &bytes, 8);
            source += 8;
        }
    }
    for (; done + 7 <= n; done += 7) {
        UnpackBytewise(destination + done, source, 7);
        source += 8;
    }
    if (done < n) UnpackBytewise(destination + done, source, n - done);
}
