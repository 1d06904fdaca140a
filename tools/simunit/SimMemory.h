#pragma once

#include "tools/simunit/SimWire.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace simunit {

// What the unit keeps: the global block, eight program memories and four sample banks, each
// bank a 16-byte header (bytes 4-7: the length L in 1/1024 frames, big-endian) and its PCM of
// (L / 1024 + 1) frames of 4 bytes.
struct Bank {
    Bytes header = Bytes(16, 0);
    Bytes pcm;
};

class Memory {
public:
    static constexpr size_t kGlobalSize = 256;
    static constexpr size_t kProgramSize = 702;
    static constexpr int32_t kCapacityFrames = 671744;

    // Seed 0 fills zeros; any other seed a pattern of its own. frames: audio per bank.
    Memory(uint32_t seed, const std::vector<int32_t>& frames);

    Bytes global = Bytes(kGlobalSize, 0);
    std::array<Bytes, 8> programs;
    std::array<Bank, 4> banks;

    // PCM bytes a header announces: 0 for L of 0 or less.
    static int64_t PcmBytesOf(const Bytes& header);
    static uint32_t LengthOf(const Bytes& header);
    static void SetLength(Bytes& header, uint32_t length);

    // Writes the memory file (temporary file, then renamed over the path); false on failure.
    bool WriteTo(const std::string& path) const;
};

}  // namespace simunit
