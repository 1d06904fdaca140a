/*
 * Checks the packing that carries 8-bit data in 7-bit bytes: known groups, packed sizes and round
 * trips up to the largest sample. Pack and Unpack wrap the two functions with a guard byte behind
 * the buffer, so each test that uses them also checks for overruns.
 */
#include "device/midi/SevenBitPacking.h"
#include "framework/core/YmUtilities.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& data)
{
    // The guard 0xEE has its top bit set. Packed bytes stay below 0x80, so one written past the
    // end cannot leave the guard unchanged.
    Bytes packed(static_cast<size_t>(SevenBitPackedSize(static_cast<int>(data.size()))) + 1, 0xEE);
    SevenBitPack(packed.data(), data.data(), static_cast<int32_t>(data.size()));
    EXPECT_EQ(packed.back(), 0xEE) << "packing wrote past its length";
    packed.pop_back();
    return packed;
}

Bytes Unpack(const Bytes& packed, size_t n)
{
    Bytes data(n + 1, 0xEE);
    SevenBitUnpack(data.data(), packed.data(), static_cast<int32_t>(n));
    EXPECT_EQ(data.back(), 0xEE) << "unpacking wrote past its length";
    data.pop_back();
    return data;
}

Bytes RandomBytes(size_t n, unsigned seed)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

struct PackCase {
    Bytes data;
    Bytes packed;
};

TEST(SevenBitPacking, KnownGroupsPackToTheirBytes)
{
    // In the first group bytes 0, 2 and 5 have their top bit set, so the head byte is 1 + 4 + 32 =
    // 0x25.
    const PackCase cases[] = {
        {{0xFF, 0x00, 0x80, 0x01, 0x7F, 0x81, 0x02}, {0x25, 0x7F, 0x00, 0x00, 0x01, 0x7F, 0x01, 0x02}},
        {{0x80}, {0x01, 0x00}},
        {{}, {}},
        // a full group then a short one: the short group's head comes first all the same
        {{0, 0, 0, 0, 0, 0, 0, 0x80, 0x7F, 0xFE}, {0, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x00, 0x7F, 0x7E}},
    };
    for (const PackCase& c : cases) {
        EXPECT_EQ(Pack(c.data), c.packed);
        EXPECT_EQ(Unpack(c.packed, c.data.size()), c.data);
    }
}

TEST(SevenBitPacking, PackedSizesOfTheDumps)
{
    // 256 bytes are 36 full groups and 4 more: 36 * 8 + 5 = 293.
    const std::pair<int, int> sizes[] = {{256, 293}, {702, 803}, {16, 19}, {14, 16}, {0, 0}, {1, 2},
                                         {7, 8}, {8, 10}, {2686976, 3070830}};
    for (auto [n, packed] : sizes) EXPECT_EQ(SevenBitPackedSize(n), packed) << n;
}

TEST(SevenBitPacking, RoundTripsEveryLengthAndKeepsDataBytesSevenBit)
{
    for (size_t n : {0u, 1u, 2u, 6u, 7u, 8u, 13u, 14u, 15u, 16u, 255u, 256u, 702u, 4000u, 65537u}) {
        Bytes data = RandomBytes(n, static_cast<unsigned>(n));
        Bytes packed = Pack(data);
        for (uint8_t byte : packed) ASSERT_LT(byte, 0x80) << n;
        EXPECT_EQ(Unpack(packed, n), data) << n;
    }
}

TEST(SevenBitPacking, UnpackingGlobalDumpAndPackingAgainReproducesIt)
{
    Bytes packed = Pack(RandomBytes(256, 7));
    ASSERT_EQ(packed.size(), 293u);
    EXPECT_EQ(Pack(Unpack(packed, 256)), packed);
}

TEST(SevenBitPacking, LargestSampleRoundTrips)
{
    // This size leaves a last group of 5 bytes.
    Bytes data = RandomBytes(2686976, 11);
    EXPECT_EQ(Unpack(Pack(data), data.size()), data);
}

}  // namespace
