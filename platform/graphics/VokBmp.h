#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A copy of a bitmap's pixels made for a consumer outside the drawing layer (the drag image, a
// device-context copy): straight-alpha BGRA, top row first, rows width x 4 bytes apart.
struct VokNativeBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};
using VokHBitmap = VokNativeBitmap*;

// A 32-bit bitmap: blue, green, red, alpha in memory (an ARGB word on this little-endian
// machine), straight alpha, top row first. Empty (0 by 0) until created or loaded.
class CVokBmp {
public:
    // The largest side and the largest pixel count a bitmap may have; larger requests fail
    // instead of exhausting memory on a damaged image header.
    static constexpr int32_t kMaximumSide = 32767;
    static constexpr int64_t kMaximumPixels = int64_t{1} << 27;
    // The largest side a PNG may have: the skin's images are far smaller, and a header that
    // claims more is refused before its pixels are allocated.
    static constexpr int32_t kMaximumPngSide = 4096;

    CVokBmp() = default;
    CVokBmp(const CVokBmp&) = delete;
    CVokBmp& operator=(const CVokBmp&) = delete;
    virtual ~CVokBmp();

    // A new bitmap of that size, transparent black. False for a size of 0 or less, a size above
    // the limits, or when the memory cannot be had; the bitmap is then empty.
    virtual bool Create(int32_t width, int32_t height);
    // A bitmap resource (type "BITMAP": an info header, the palette, bottom-up rows).
    virtual bool LoadBitmapResource(const char* name);
    virtual bool LoadBitmapResource(int id);
    // The same from the bytes of such a resource; rows or a palette cut short are a failure.
    virtual bool LoadBitmapMemory(std::span<const uint8_t> bytes);
    // A PNG resource (type "PNG"); it must begin with the PNG signature.
    virtual bool LoadPngResource(const char* name);
    virtual bool LoadPngResource(int id);
    // A PNG in memory. A damaged or truncated image, or one wider or taller than
    // kMaximumPngSide, is a failed load; the bitmap is left empty.
    virtual bool LoadPng(std::span<const uint8_t> bytes);
    // Reads a PNG file whole, into the caller's buffer when it is large enough.
    virtual bool LoadFile(const char* path, void* buffer, size_t capacity);
    // Frees the pixels and the native copy, and clears size and lock count.
    virtual void Release();

    // The first pixel row, or null for an empty bitmap. Locks nest; each lock needs an unlock.
    uint8_t* Lock();
    void Unlock();
    int32_t GetLockCount() const { return m_lockCount; }
    // Bytes per row of the locked pixels (0 while unlocked).
    int32_t GetStride() const { return m_lockStride; }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_pixels == nullptr; }

    // Direct access for the drawing layer, which locks around its own work.
    uint8_t* Pixels() { return m_pixels.get(); }
    const uint8_t* Pixels() const { return m_pixels.get(); }
    int32_t Stride() const { return m_width * 4; }
    // The ARGB word of one pixel; 0 outside the bitmap.
    uint32_t GetPixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint32_t argb);

    // Fills this whole bitmap from the source's pixels starting at (sx, sy), each channel
    // scaled by the colour's (channel x colour channel >> 8). Where the source does not reach,
    // the pixels become transparent black. False when either bitmap is empty.
    bool TintFrom(uint32_t colour, const CVokBmp& source, int32_t sx, int32_t sy);

    // A native copy of all pixels, kept until DeleteHBITMAP; null when one exists already.
    VokHBitmap CreateHBITMAP();
    // A native copy of w by h pixels taken from (sx, sy), zero outside the bitmap; null when a
    // copy exists already or the size is not positive.
    VokHBitmap CreateHBITMAPRegion(int32_t sx, int32_t sy, int32_t w, int32_t h);
    void DeleteHBITMAP();
    VokHBitmap GetHBITMAP() const { return m_hWin32Bitmap.get(); }

    bool Recreate(int32_t width, int32_t height);

private:
    bool LoadPngBytes(std::span<const uint8_t> bytes);
    bool LoadBitmapBytes(std::span<const uint8_t> bytes);

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_lockCount = 0;
    std::unique_ptr<uint8_t[]> m_pixels;
    int32_t m_lockStride = 0;
    std::unique_ptr<VokNativeBitmap> m_hWin32Bitmap;
};
