/*
 * Holds a bitmap as tightly packed 32-bit pixels in blue, green, red, alpha order, and fills it
 * from PNG data, bitmap resources or another bitmap through a tint. The loaders empty the object
 * first, check the input's sizes and then allocate through Create, so a failed load leaves an
 * empty bitmap. Pixels and dimensions are set and cleared together, which lets the other methods
 * test the pixel pointer alone. CreateHBITMAP makes a separate native copy that this object owns.
 */
#include "platform/graphics/VokBmp.h"

#include "native/Resources.h"
#include "platform/VokFile.h"

#include <png.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr size_t kPngSignatureSize = 8;

std::string IdToName(int id)
{
    // The longest 32-bit value, -2147483648, takes 11 characters. to_chars writes no terminator,
    // so the length comes from the returned end.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, id);
    return std::string(text, result.ptr);
}

uint32_t ReadLe32(const uint8_t* p)
{
    // Built byte by byte, so neither alignment nor the machine's byte order matters: 28 00 00 00
    // in hexadecimal reads as 40. Widening before the shift keeps the top byte out of a sign bit.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

uint16_t ReadLe16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool HasPngSignature(std::span<const uint8_t> bytes)
{
    // The size is tested first because the comparison reads 8 bytes.
    return bytes.size() >= kPngSignatureSize && png_sig_cmp(bytes.data(), 0, kPngSignatureSize) == 0;
}

// Frees the simplified-API decoder state on every path out of the load.
struct PngImageGuard {
    png_image* image;
    ~PngImageGuard() { png_image_free(image); }
};

}  // namespace

CVokBmp::~CVokBmp()
{
    Release();
}

void CVokBmp::Release()
{
    // Pointers handed out by Lock or CreateHBITMAP become invalid here, and any open locks are
    // forgotten.
    m_hWin32Bitmap.reset();
    m_pixels.reset();
    m_width = 0;
    m_height = 0;
    m_lockCount = 0;
    m_lockStride = 0;
}

bool CVokBmp::Create(int32_t width, int32_t height)
{
    Release();
    if (width <= 0 || height <= 0 || width > kMaximumSide || height > kMaximumSide) return false;
    // Multiplied in 64 bits, so the product cannot overflow before it is compared with the limit.
    const int64_t count = int64_t{width} * height;
    if (count > kMaximumPixels) return false;
    // The trailing parentheses zero the memory, so a new bitmap is fully transparent. Running out
    // of memory gives null instead of an exception.
    m_pixels.reset(new (std::nothrow) uint8_t[static_cast<size_t>(count) * 4]());
    if (m_pixels == nullptr) return false;
    // Set only once the memory exists, so a failed Create keeps the size at 0 by 0.
    m_width = width;
    m_height = height;
    return true;
}

bool CVokBmp::Recreate(int32_t width, int32_t height)
{
    Release();
    return Create(width, height);
}

uint8_t* CVokBmp::Lock()
{
    if (m_pixels == nullptr) {
        m_lockStride = 0;
        return nullptr;
    }
    // Locks nest: the stride stays valid until the Unlock that matches the first Lock.
    ++m_lockCount;
    m_lockStride = Stride();
    return m_pixels.get();
}

void CVokBmp::Unlock()
{
    // A surplus Unlock is ignored, so the count cannot go negative.
    if (m_lockCount <= 0) return;
    if (--m_lockCount == 0) m_lockStride = 0;
}

uint32_t CVokBmp::GetPixel(int32_t x, int32_t y) const
{
    if (m_pixels == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // Four bytes a pixel without row padding: in a bitmap 100 wide, pixel (3, 2) starts at byte (2
    // * 100 + 3) * 4 = 812.
    const uint8_t* p = m_pixels.get() + (static_cast<size_t>(y) * m_width + x) * 4;
    return ReadLe32(p);
}

void CVokBmp::SetPixel(int32_t x, int32_t y, uint32_t argb)
{
    if (m_pixels == nullptr || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = m_pixels.get() + (static_cast<size_t>(y) * m_width + x) * 4;
    // Lowest byte first, matching ReadLe32 in GetPixel: 0xFF112233 is stored as 33 22 11 FF.
    p[0] = static_cast<uint8_t>(argb);
    p[1] = static_cast<uint8_t>(argb >> 8);
    p[2] = static_cast<uint8_t>(argb >> 16);
    p[3] = static_cast<uint8_t>(argb >> 24);
}

bool CVokBmp::LoadPngResource(const char* name)
{
    Release();
    if (name == nullptr) return false;
    const auto bytes = native::FindResource("PNG", name);
    if (!HasPngSignature(bytes)) return false;
    return LoadPngBytes(bytes);
}

bool CVokBmp::LoadPngResource(int id)
{
    return LoadPngResource(IdToName(id).c_str());
}

bool CVokBmp::LoadPng(std::span<const uint8_t> bytes)
{
    Release();
    return LoadPngBytes(bytes);
}

bool CVokBmp::LoadPngBytes(std::span<const uint8_t> bytes)
{
    // The callers have already released the old bitmap, so returning before Create leaves the
    // object empty.
    if (!HasPngSignature(bytes)) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    PngImageGuard guard{&image};
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Checked before anything is allocated for the pixels the header claims.
    if (image.width > static_cast<uint32_t>(kMaximumPngSide) || image.height > static_cast<uint32_t>(kMaximumPngSide)) {
        return false;
    }
    // Blue, green, red, alpha with straight alpha; images without alpha come out opaque.
    image.format = PNG_FORMAT_BGRA;
    if (!Create(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height))) return false;
    // A decoding error can come after some rows were written, so the partial picture is dropped.
    if (!png_image_finish_read(&image, nullptr, m_pixels.get(), Stride(), nullptr)) {
        Release();
        return false;
    }
    return true;
}

bool CVokBmp::LoadFile(const char* path, void* buffer, size_t capacity)
{
    Release();
    uint64_t size = 0;
    if (path == nullptr || !VokGetFileSize(path, size) || size == 0) return false;
    // Refused before any buffer is allocated for it.
    if (size > static_cast<uint64_t>(kMaximumPixels) * 4) return false;
    std::vector<uint8_t> owned;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    // The caller's buffer is used when it holds the whole file; otherwise a temporary one is
    // allocated, which lasts until the decoding is done.
    if (bytes == nullptr || capacity < size) {
        try {
            owned.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            return false;
        }
        bytes = owned.data();
    }
    CVokFile file;
    if (!file.Open(path, CVokFile::kRead | CVokFile::kBinary)) return false;
    const size_t read = file.Read(bytes, static_cast<size_t>(size));
    file.Close();
    // A short read, as when the file shrank after its size was taken, must not reach the decoder.
    if (read != size) return false;
    return LoadPngBytes({bytes, static_cast<size_t>(size)});
}

bool CVokBmp::LoadBitmapResource(const char* name)
{
    Release();
    if (name == nullptr) return false;
    return LoadBitmapBytes(native::FindResource("BITMAP", name));
}

bool CVokBmp::LoadBitmapResource(int id)
{
    return LoadBitmapResource(IdToName(id).c_str());
}

bool CVokBmp::LoadBitmapMemory(std::span<const uint8_t> bytes)
{
    Release();
    return LoadBitmapBytes(bytes);
}

bool CVokBmp::LoadBitmapBytes(std::span<const uint8_t> bytes)
{
    constexpr size_t kInfoHeaderSize = 40;
    // The data starts directly with the info header, as bitmap resources do, without the file
    // header of a .bmp file.
    if (bytes.size() < kInfoHeaderSize) return false;
    const uint8_t* header = bytes.data();
    const uint32_t headerSize = ReadLe32(header);
    const int32_t width = static_cast<int32_t>(ReadLe32(header + 4));
    const int32_t rawHeight = static_cast<int32_t>(ReadLe32(header + 8));
    const uint16_t bitCount = ReadLe16(header + 14);
    const uint32_t colourCount = ReadLe32(header + 32);
    // Longer headers are accepted; the palette is then looked for after their full stated length.
    if (headerSize < kInfoHeaderSize || headerSize > bytes.size()) return false;
    // This value has no positive counterpart in 32 bits, so negating it below would overflow.
    if (rawHeight == INT32_MIN) return false;
    // A negative height marks top-down rows.
    const bool bottomUp = rawHeight > 0;
    const int32_t height = bottomUp ? rawHeight : -rawHeight;
    if (!Create(width, height)) return false;

    size_t paletteEntries = 0;
    // In an 8-bit bitmap a colour count of 0 stands for the full 256 entries.
    if (bitCount == 8) paletteEntries = colourCount == 0 ? 256 : colourCount;
    if (paletteEntries > 256) {
        Release();
        return false;
    }
    const size_t paletteOffset = headerSize;
    const size_t pixelOffset = paletteOffset + paletteEntries * 4;
    size_t bytesPerRow = 0;
    // Rows are padded to a multiple of 4 bytes: a width of 5 takes 8 bytes at 8 bits and 16 bytes
    // at 24 bits.
    if (bitCount == 8) bytesPerRow = (static_cast<size_t>(width) + 3) & ~size_t{3};
    else if (bitCount == 24) bytesPerRow = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    else if (bitCount == 32 && colourCount == 0) bytesPerRow = static_cast<size_t>(width) * 4;
    else return true;  // a form this loader does not read: the pixels stay as created

    // Dividing the remaining bytes by the row size avoids a product that could overflow. The
    // divisor is not 0, since Create has refused widths below 1.
    if (pixelOffset > bytes.size() || (bytes.size() - pixelOffset) / bytesPerRow < static_cast<size_t>(height)) {
        Release();
        return false;
    }
    const uint8_t* palette = bytes.data() + paletteOffset;
    for (int32_t row = 0; row < height; ++row) {
        // Bottom-up data starts with the lowest line: with a height of 10, row 0 goes to y = 9.
        const int32_t y = bottomUp ? height - 1 - row : row;
        const uint8_t* source = bytes.data() + pixelOffset + static_cast<size_t>(row) * bytesPerRow;
        uint8_t* target = m_pixels.get() + static_cast<size_t>(y) * Stride();
        for (int32_t x = 0; x < width; ++x, target += 4) {
            if (bitCount == 8) {
                const size_t index = source[x];
                // An index beyond the palette keeps the zeroed colour and so becomes opaque black.
                // The fourth palette byte is not alpha and is left out.
                if (index < paletteEntries) std::memcpy(target, palette + index * 4, 3);
                target[3] = 255;
            } else if (bitCount == 24) {
                std::memcpy(target, source + static_cast<size_t>(x) * 3, 3);
                target[3] = 255;
            } else {
                // The alpha byte is taken from the data as it is, unlike the 8-bit and 24-bit
                // forms, which are made opaque.
                std::memcpy(target, source + static_cast<size_t>(x) * 4, 4);
            }
        }
    }
    return true;
}

bool CVokBmp::TintFrom(uint32_t colour, const CVokBmp& source, int32_t sx, int32_t sy)
{
    // This bitmap keeps its own size: its pixel (0, 0) takes the source's (sx, sy), and what lies
    // outside the source becomes transparent.
    if (m_pixels == nullptr || source.m_pixels == nullptr) return false;
    const uint32_t cb = colour & 0xFF;
    const uint32_t cg = (colour >> 8) & 0xFF;
    const uint32_t cr = (colour >> 16) & 0xFF;
    const uint32_t ca = colour >> 24;
    for (int32_t y = 0; y < m_height; ++y) {
        uint8_t* target = m_pixels.get() + static_cast<size_t>(y) * Stride();
        // Added in 64 bits, because sy may lie near the end of the int range.
        const int64_t syRow = int64_t{sy} + y;
        if (syRow < 0 || syRow >= source.m_height) {
            std::memset(target, 0, static_cast<size_t>(Stride()));
            continue;
        }
        // Columns the source holds; the rest of the row becomes transparent.
        const int32_t first = static_cast<int32_t>(std::clamp<int64_t>(-int64_t{sx}, 0, m_width));
        // With sx = -10, a source 50 wide and a target 100 wide, first is 10 and last is 60, so
        // columns 10 to 59 are tinted. Using first as the lower bound leaves an empty range when
        // the source misses the row.
        const int32_t last = static_cast<int32_t>(std::clamp<int64_t>(int64_t{source.m_width} - sx, first, m_width));
        std::memset(target, 0, static_cast<size_t>(first) * 4);
        std::memset(target + static_cast<size_t>(last) * 4, 0, static_cast<size_t>(m_width - last) * 4);
        const uint8_t* s = source.m_pixels.get() + static_cast<size_t>(syRow) * source.Stride() +
                           (static_cast<ptrdiff_t>(sx) + first) * 4;
        uint8_t* t = target + static_cast<size_t>(first) * 4;
        for (int32_t x = first; x < last; ++x, s += 4, t += 4) {
            // Each channel is scaled by its part of the colour and divided by 256: 200 with 128
            // gives 100, and 255 with 255 gives 254.
            t[0] = static_cast<uint8_t>(s[0] * cb >> 8);
            t[1] = static_cast<uint8_t>(s[1] * cg >> 8);
            t[2] = static_cast<uint8_t>(s[2] * cr >> 8);
            t[3] = static_cast<uint8_t>(ca * s[3] >> 8);
        }
    }
    return true;
}

VokHBitmap CVokBmp::CreateHBITMAP()
{
    return CreateHBITMAPRegion(0, 0, m_width, m_height);
}

VokHBitmap CVokBmp::CreateHBITMAPRegion(int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    // An existing native copy is not replaced, since its pointer may still be in use;
    // DeleteHBITMAP must come first.
    if (m_hWin32Bitmap != nullptr || w <= 0 || h <= 0 || w > kMaximumSide || h > kMaximumSide) return nullptr;
    if (int64_t{w} * h > kMaximumPixels) return nullptr;
    auto copy = std::make_unique<VokNativeBitmap>();
    try {
        // Zero-filled, so the parts of the region outside this bitmap stay transparent.
        copy->pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    copy->width = w;
    copy->height = h;
    // A negative sx or sy shifts the copy inside the native bitmap; the copy stops at the
    // bitmap's right and bottom edges. In 64 bits: the offsets may lie anywhere in the int range.
    const int64_t targetX = sx < 0 ? -int64_t{sx} : 0;
    const int64_t targetY = sy < 0 ? -int64_t{sy} : 0;
    const int64_t fromX = std::max(sx, 0);
    const int64_t fromY = std::max(sy, 0);
    // With sx = -4, w = 20 and a bitmap 10 wide, targetX is 4 and the count is min(16, 10) = 10,
    // filling columns 4 to 13. A region wholly outside gives a count of 0 or less, and nothing is
    // copied.
    const int64_t columns = std::min<int64_t>(w - targetX, m_width - fromX);
    const int64_t rows = std::min<int64_t>(h - targetY, m_height - fromY);
    for (int64_t row = 0; row < rows && columns > 0; ++row) {
        std::memcpy(copy->pixels.data() + ((targetY + row) * w + targetX) * 4,
                    m_pixels.get() + ((fromY + row) * m_width + fromX) * 4, static_cast<size_t>(columns) * 4);
    }
    m_hWin32Bitmap = std::move(copy);
    // The returned pointer stays owned by this object and is valid until DeleteHBITMAP, Release or
    // the next load.
    return m_hWin32Bitmap.get();
}

void CVokBmp::DeleteHBITMAP()
{
    m_hWin32Bitmap.reset();
}
