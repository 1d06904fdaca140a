#pragma once

// Small PNG and bitmap images made in code for the decoder tests.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures {

struct PngSpec {
    uint32_t width = 2;
    uint32_t height = 2;
    int bitDepth = 8;
    int colourType = PNG_COLOR_TYPE_RGBA;
    std::vector<png_color> palette;  // for palette images
    std::vector<uint8_t> paletteAlpha;  // a tRNS chunk for palette images
    bool grayTransparent = false;  // a tRNS chunk naming gray value transparentGray
    uint16_t transparentGray = 0;
    std::vector<std::vector<uint8_t>> rows;  // packed rows as libpng expects them
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void FlushNothing(png_structp) {}

// Encodes an image with the classic write interface, so that any colour type and depth can be
// made. Returns an empty vector when libpng refuses.
inline std::vector<uint8_t> EncodePng(const PngSpec& spec)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    for (const auto& row : spec.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty()) {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.paletteAlpha.empty()) {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    }
    png_color_16 gray{};
    if (spec.grayTransparent) {
        gray.gray = spec.transparentGray;
        png_set_tRNS(png, info, nullptr, 0, &gray);
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A straight-alpha RGBA image with the given pixels (R, G, B, A per pixel, rows top first).
inline std::vector<uint8_t> EncodeRgba(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    for (uint32_t y = 0; y < height; ++y) {
        spec.rows.emplace_back(rgba.begin() + y * width * 4, rgba.begin() + (y + 1) * width * 4);
    }
    return EncodePng(spec);
}

// The bytes of a bitmap resource: a 40-byte info header, the palette, the pixel rows.
inline std::vector<uint8_t> BitmapResource(int32_t width, int32_t height, uint16_t bitCount, uint32_t colourCount,
                                           const std::vector<uint8_t>& palette, const std::vector<uint8_t>& rows)
{
    std::vector<uint8_t> out(40, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, static_cast<uint32_t>(width));
    put32(8, static_cast<uint32_t>(height));
    out[12] = 1;
    out[14] = static_cast<uint8_t>(bitCount);
    out[15] = static_cast<uint8_t>(bitCount >> 8);
    put32(32, colourCount);
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

}  // namespace fixtures
