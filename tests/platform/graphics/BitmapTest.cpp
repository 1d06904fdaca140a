/*
 * Exercises CVokBmp from creation and nested locking through tinting and native copies to loading
 * from PNG data, files and uncompressed bitmap resources. Colours passed to SetPixel and read with
 * GetPixel are ARGB words, while the pixels lie in memory as blue, green, red, alpha, so byte
 * lists and expected words run in opposite orders. Inputs come from the fixture encoders or are
 * good images damaged byte by byte. Several tests reuse a bitmap that already has content, to see
 * that a load replaces or clears it.
 */
#include "platform/graphics/PngFixtures.h"
#include "platform/graphics/VokBmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using fixtures::EncodePng;
using fixtures::PngSpec;

TEST(BitmapCreate, NewBitmapIsTransparentBlackAndLocksNest)
{
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(3, 2));
    EXPECT_EQ(bitmap.GetPixel(2, 1), 0u);
    // The stride reads 0 while the bitmap is unlocked; under a lock it is 3 pixels of 4 bytes, 12.
    EXPECT_EQ(bitmap.GetStride(), 0);
    uint8_t* first = bitmap.Lock();
    uint8_t* second = bitmap.Lock();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(bitmap.GetStride(), 12);
    bitmap.Unlock();
    EXPECT_EQ(bitmap.GetLockCount(), 1);
    bitmap.Unlock();
    EXPECT_EQ(bitmap.GetLockCount(), 0);
    bitmap.Unlock();  // at 0 nothing happens
    EXPECT_EQ(bitmap.GetLockCount(), 0);
}

TEST(BitmapCreate, RefusesSizesItCannotHold)
{
    const struct {
        // Covers zero and negative sides, one side just over the limit, and an area of 30000 x
        // 30000, whose 3.6 billion bytes do not fit a signed 32-bit count.
        int32_t w, h;
    } sizes[] = {{0, 5}, {5, 0}, {-1, 4}, {CVokBmp::kMaximumSide + 1, 1}, {30000, 30000}};
    for (const auto& s : sizes) {
        CVokBmp bitmap;
        EXPECT_FALSE(bitmap.Create(s.w, s.h)) << s.w << "x" << s.h;
        EXPECT_TRUE(bitmap.IsEmpty());
        EXPECT_EQ(bitmap.Lock(), nullptr);
        EXPECT_EQ(bitmap.GetWidth(), 0);
    }
}

TEST(BitmapTint, ScalesEveryChannelByTheColour)
{
    CVokBmp strip, cell;
    ASSERT_TRUE(strip.Create(2, 4));
    // The cell is taken from row 2 of the strip on, so this pixel becomes (0, 0) of the cell and
    // the next one, at (1, 3), becomes (1, 1).
    strip.SetPixel(0, 2, 0xFFFFFFFFu);
    strip.SetPixel(1, 3, 0x80FF8040u);
    ASSERT_TRUE(cell.Create(2, 2));
    ASSERT_TRUE(cell.TintFrom(0xFFFFFFFFu, strip, 0, 2));
    EXPECT_EQ(cell.GetPixel(0, 0), 0xFEFEFEFEu);  // 255 x 255 >> 8 = 254
    ASSERT_TRUE(cell.TintFrom(0x80FF0080u, strip, 0, 2));
    EXPECT_EQ(cell.GetPixel(0, 0), 0x7FFE007Fu);
    // Channel by channel this is 0x40 for alpha, 0xFE for red, 0 for green because the tint has
    // none, and 0x20 for blue.
    EXPECT_EQ(cell.GetPixel(1, 1), (0x80u * 0x80 >> 8) << 24 | (0xFFu * 0xFF >> 8) << 16 | 0 << 8 | (0x40u * 0x80 >> 8));
}

TEST(BitmapTint, PixelsBeyondTheSourceBecomeTransparent)
{
    CVokBmp strip, cell;
    ASSERT_TRUE(strip.Create(1, 3));
    strip.SetPixel(0, 2, 0xFFFFFFFFu);
    ASSERT_TRUE(cell.Create(2, 3));
    // Set beforehand so the test can tell clearing from skipping: the strip is one pixel wide, so
    // nothing in it covers column 1, and the old white must still go.
    cell.SetPixel(1, 0, 0xFFFFFFFFu);
    ASSERT_TRUE(cell.TintFrom(0xFFFFFFFFu, strip, 0, 2));
    EXPECT_EQ(cell.GetPixel(0, 0), 0xFEFEFEFEu);
    EXPECT_EQ(cell.GetPixel(1, 0), 0u);
    EXPECT_EQ(cell.GetPixel(0, 1), 0u);
}

TEST(BitmapNativeCopy, RegionShiftsNegativeOffsetsAndStopsAtTheEdges)
{
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(3, 3));
    for (int y = 0; y < 3; ++y) {
        // Numbers the pixels 1 to 9 in the blue channel, row by row, so that a copied byte tells
        // where it came from.
        for (int x = 0; x < 3; ++x) bitmap.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(y * 3 + x + 1));
    }
    // Pixel (x, y) of the copy is (x - 1, y + 1) of the bitmap: (1, 0) shows number 4 from (0, 1),
    // and (3, 1) shows number 9 from (2, 2).
    VokHBitmap copy = bitmap.CreateHBITMAPRegion(-1, 1, 4, 3);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(bitmap.CreateHBITMAP(), nullptr);  // one copy at a time
    ASSERT_EQ(copy->pixels.size(), 4u * 3 * 4);
    auto at = [&](int x, int y) { return copy->pixels[(y * 4 + x) * 4]; };
    EXPECT_EQ(at(0, 0), 0);  // shifted right by one
    EXPECT_EQ(at(1, 0), 4);
    EXPECT_EQ(at(3, 1), 9);
    EXPECT_EQ(at(1, 2), 0);  // below the bitmap
    // Gives up the first copy; until then a second one is refused, as checked above.
    bitmap.DeleteHBITMAP();
    VokHBitmap whole = bitmap.CreateHBITMAP();
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->width, 3);
    EXPECT_EQ(whole->pixels[4 * 4], 5);
}

TEST(BitmapNativeCopy, RegionsFarOutsideTheBitmapAreAllZero)
{
    CVokBmp bitmap;
    ASSERT_TRUE(bitmap.Create(2, 2));
    bitmap.SetPixel(0, 0, 0xFFFFFFFFu);
    const struct {
        // Adding a column or row number to INT32_MAX leaves the 32-bit range, so the clipping must
        // not wrap round into the bitmap. The region at -5 covers -5 to -3 and ends before it.
        int32_t sx, sy;
    } cases[] = {{INT32_MIN, 0}, {0, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}, {-5, -5}};
    for (const auto& c : cases) {
        VokHBitmap copy = bitmap.CreateHBITMAPRegion(c.sx, c.sy, 3, 3);
        ASSERT_NE(copy, nullptr) << c.sx << "," << c.sy;
        EXPECT_EQ(copy->pixels, std::vector<uint8_t>(3 * 3 * 4, 0)) << c.sx << "," << c.sy;
        bitmap.DeleteHBITMAP();
    }
}

// Decoding: every PNG form arrives as straight-alpha blue, green, red, alpha.
struct DecodeCase {
    const char* name;
    PngSpec spec;
    uint32_t expected[2];  // ARGB of pixels (0, 0) and (1, 0)
};

std::vector<DecodeCase> DecodeCases()
{
    std::vector<DecodeCase> cases;
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        // The second pixel has alpha 0 yet must keep its colour 200, 100, 50, which premultiplied
        // storage would lose.
        s.rows = {{10, 20, 30, 40, 200, 100, 50, 0}};
        cases.push_back({"rgba keeps straight alpha", s, {0x280A141Eu, 0x00C86432u}});
    }
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_RGB;
        s.rows = {{1, 2, 3, 250, 251, 252}};
        cases.push_back({"rgb gets opaque alpha", s, {0xFF010203u, 0xFFFAFBFCu}});
    }
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {{255, 0, 0}, {0, 0, 255}};
        // One alpha value for two palette entries: PNG treats entries without a value as opaque,
        // hence 0xFF for the second pixel.
        s.paletteAlpha = {128};
        s.rows = {{0, 1}};
        cases.push_back({"palette with transparency", s, {0x80FF0000u, 0xFF0000FFu}});
    }
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 4;
        // Two pixels share the byte, high half first. The 4-bit value 15 must be scaled to 255,
        // not kept as 15.
        s.rows = {{0xF0}};  // 15 then 0
        cases.push_back({"4-bit gray expands", s, {0xFFFFFFFFu, 0xFF000000u}});
    }
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        s.rows = {{77, 255, 9, 3}};
        cases.push_back({"gray with alpha", s, {0xFF4D4D4Du, 0x03090909u}});
    }
    {
        PngSpec s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.grayTransparent = true;
        // Only the exact value 7 becomes transparent, and it keeps its gray level; its neighbour 8
        // stays opaque.
        s.transparentGray = 7;
        s.rows = {{7, 8}};
        cases.push_back({"gray with a transparent value", s, {0x00070707u, 0xFF080808u}});
    }
    return cases;
}

TEST(BitmapPng, DecodesEveryColourTypeIntoStraightBgra)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> png = EncodePng(c.spec);
        ASSERT_FALSE(png.empty());
        CVokBmp bitmap;
        ASSERT_TRUE(bitmap.LoadPng(png));
        EXPECT_EQ(bitmap.GetWidth(), 2);
        EXPECT_EQ(bitmap.GetHeight(), 1);
        EXPECT_EQ(bitmap.GetPixel(0, 0), c.expected[0]);
        EXPECT_EQ(bitmap.GetPixel(1, 0), c.expected[1]);
    }
}

TEST(BitmapPng, DamagedImagesFailAndLeaveTheBitmapEmpty)
{
    std::vector<uint8_t> good = fixtures::EncodeRgba(8, 8, std::vector<uint8_t>(8 * 8 * 4, 0x55));
    ASSERT_FALSE(good.empty());
    std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged;
    damaged.emplace_back("empty", std::vector<uint8_t>{});
    damaged.emplace_back("signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8));
    // Twenty bytes are the 8-byte signature, the chunk's length and tag, and the width; the height
    // is already missing.
    damaged.emplace_back("cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20));
    // The closing IEND chunk takes 12 bytes, so removing 20 also cuts 8 bytes off the end of the
    // chunk before it.
    damaged.emplace_back("cut inside the data", std::vector<uint8_t>(good.begin(), good.end() - 20));
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'Q';
    damaged.emplace_back("bad signature", badSignature);
    std::vector<uint8_t> badData = good;
    // The compressed data of the IDAT chunk starts 8 bytes after its length and tag.
    for (size_t i = 8; i + 8 < badData.size(); ++i) {
        if (std::memcmp(&badData[i], "IDAT", 4) == 0) {
            // The data begins at i + 4, right after the tag. Starting at i + 6 leaves the two zlib
            // header bytes intact, so the damage falls in the compressed stream itself.
            for (size_t j = i + 6; j < i + 14 && j < badData.size(); ++j) badData[j] ^= 0xFF;
            break;
        }
    }
    damaged.emplace_back("corrupt compressed data", badData);
    // The width is stored in bytes 16 to 19, high byte first, after the signature and the header
    // chunk's length and tag.
    std::vector<uint8_t> huge = good;
    // Width 0x7FFFFFFF in the header (its checksum no longer matches either).
    huge[16] = 0x7F;
    huge[17] = huge[18] = huge[19] = 0xFF;
    damaged.emplace_back("absurd width", huge);

    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        CVokBmp bitmap;
        // Content from before must not survive a failed load, so the bitmap starts out as 2 x 2.
        ASSERT_TRUE(bitmap.Create(2, 2));
        EXPECT_FALSE(bitmap.LoadPng(bytes));
        EXPECT_TRUE(bitmap.IsEmpty());
        EXPECT_EQ(bitmap.GetWidth(), 0);
    }
}

// A header may claim any size up to 2^31 a side: what the skin cannot use is refused from the
// header alone, before the pixels it claims are allocated.
TEST(BitmapPng, ImagesLargerThanTheLimitAreRefusedFromTheirHeader)
{
    constexpr uint32_t kLimit = CVokBmp::kMaximumPngSide;
    struct Case {
        uint32_t width;
        uint32_t height;
        bool loads;
    };
    // Tests each side at the limit and one past it, with the other side 1 so that the images stay
    // small.
    for (const Case c : {Case{kLimit, 1, true}, Case{1, kLimit, true}, Case{kLimit + 1, 1, false}, Case{1, kLimit + 1, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> png = fixtures::EncodeRgba(c.width, c.height, std::vector<uint8_t>(size_t{c.width} * c.height * 4, 0x80));
        ASSERT_FALSE(png.empty());
        CVokBmp bitmap;
        EXPECT_EQ(bitmap.LoadPng(png), c.loads);
        EXPECT_EQ(bitmap.GetWidth(), c.loads ? static_cast<int32_t>(c.width) : 0);
    }

    // A small file whose header claims 11585 x 11585 (about 512 MiB of pixels) with a valid
    // checksum: refused without decoding.
    std::vector<uint8_t> claim = fixtures::EncodeRgba(1, 1, {1, 2, 3, 4});
    // Width is at offset 16 and height at 20, both high byte first; 0x2D41 is 11585.
    for (const size_t offset : {size_t{16}, size_t{20}}) {
        claim[offset] = 0;
        claim[offset + 1] = 0;
        claim[offset + 2] = 0x2D;
        claim[offset + 3] = 0x41;
    }
    // The chunk's CRC-32 over its type and data, bit by bit.
    uint32_t crc = 0xFFFFFFFFu;
    // The checksum covers the tag at 12 to 15 and the 13 header bytes at 16 to 28, but not the
    // length before them. It is stored in bytes 29 to 32, high byte first. Without a valid one,
    // the load could fail for the checksum instead of the size.
    for (size_t i = 12; i < 29; ++i) {
        crc ^= claim[i];
        // The subtraction yields all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) claim[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    CVokBmp bitmap;
    EXPECT_FALSE(bitmap.LoadPng(claim));
    EXPECT_TRUE(bitmap.IsEmpty());
}

TEST(BitmapPng, ResourcesNeedTheirNameAndSignature)
{
    CVokBmp bitmap;
    EXPECT_FALSE(bitmap.LoadPngResource("no such image"));
    EXPECT_FALSE(bitmap.LoadPngResource(nullptr));
    EXPECT_FALSE(bitmap.LoadPngResource(12345));
}

class BitmapFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/zt5-bitmap-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Write(const char* name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::string folder;
};

TEST_F(BitmapFile, LoadsThroughTheCallersBufferOrItsOwn)
{
    const std::vector<uint8_t> png = fixtures::EncodeRgba(1, 1, {9, 8, 7, 6});
    const std::string path = Write("one.png", png);
    std::vector<uint8_t> small(4), large(png.size() + 10);
    // Runs without a buffer, with one too small for the file and with one larger than it; the
    // result must be the same each time.
    for (auto* buffer : {static_cast<std::vector<uint8_t>*>(nullptr), &small, &large}) {
        CVokBmp bitmap;
        ASSERT_TRUE(bitmap.LoadFile(path.c_str(), buffer ? buffer->data() : nullptr, buffer ? buffer->size() : 0));
        EXPECT_EQ(bitmap.GetPixel(0, 0), 0x06090807u);
    }
}

TEST_F(BitmapFile, MissingEmptyOrDamagedFilesFail)
{
    CVokBmp bitmap;
    EXPECT_FALSE(bitmap.LoadFile((folder + "/absent.png").c_str(), nullptr, 0));
    EXPECT_FALSE(bitmap.LoadFile(Write("empty.png", {}).c_str(), nullptr, 0));
    EXPECT_FALSE(bitmap.LoadFile(Write("text.png", {'h', 'i'}).c_str(), nullptr, 0));
    // On Linux a directory can be opened for reading and fails only at the read, so this reaches a
    // different error from the absent file.
    EXPECT_FALSE(bitmap.LoadFile(folder.c_str(), nullptr, 0));
    EXPECT_FALSE(bitmap.LoadFile(nullptr, nullptr, 0));
}

TEST(BitmapResource, ReadsPaletteTrueColourAndAlphaRowsBottomUp)
{
    // 8-bit with a two-entry palette; rows are padded to 4 bytes and stored bottom-up.
    const std::vector<uint8_t> palette = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0};
    CVokBmp bitmap;
    // Each row is two indices and two bytes of padding. The first stored row, 1 0, is the bottom
    // one. Palette entries are blue, green, red and an unused byte, so entry 0 reads as 0x302010.
    ASSERT_TRUE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(2, 2, 8, 2, palette, {1, 0, 0, 0, 0, 1, 0, 0})));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF302010u);  // top row is the last stored
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0xFF605040u);
    EXPECT_EQ(bitmap.GetPixel(0, 1), 0xFF605040u);

    // An index beyond the palette stays black rather than reading past it.
    ASSERT_TRUE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(1, 1, 8, 2, palette, {7, 0, 0, 0})));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF000000u);

    // One 24-bit pixel takes 3 bytes and one of padding; the first stored row again ends up at the
    // bottom.
    ASSERT_TRUE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(1, 2, 24, 0, {}, {1, 2, 3, 0, 4, 5, 6, 0})));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF060504u);
    EXPECT_EQ(bitmap.GetPixel(0, 1), 0xFF030201u);

    ASSERT_TRUE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(1, 1, 32, 0, {}, {1, 2, 3, 4})));
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x04030201u);
}

TEST(BitmapResource, TruncatedDataFails)
{
    CVokBmp bitmap;
    EXPECT_FALSE(bitmap.LoadBitmapMemory({}));
    // Four rows of 12 bytes are needed here and 3 bytes are given.
    EXPECT_FALSE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(4, 4, 24, 0, {}, {1, 2, 3})));
    // In this format a colour count of 0 at 8 bits stands for 256 entries, or 1024 bytes, where
    // only 4 are supplied; the pixels are absent too.
    EXPECT_FALSE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(2, 2, 8, 0, {0, 0, 0, 0}, {})));
    // An 8-bit index can address at most 256 entries, so a count of 300 is refused.
    EXPECT_FALSE(bitmap.LoadBitmapMemory(fixtures::BitmapResource(1, 1, 8, 300, {}, {0, 0, 0, 0})));
    EXPECT_TRUE(bitmap.IsEmpty());
}

}  // namespace
