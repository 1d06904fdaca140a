/*
 * Checks the pixel buffer, packs it to three or four channels, and has libpng encode it into a
 * temporary file that replaces the target only after a complete write and close. Each failure it
 * detects comes back as false.
 */
#include "tools/skingen/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace skingen {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Looks at the alpha bytes alone, every fourth from index 3, and stops at the first that is not
// 255.
bool IsOpaque(const std::vector<uint8_t>& rgba)
{
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

// The libpng part, kept free of objects with destructors because errors return by longjmp.
bool WriteRows(std::FILE* file, int width, int height, bool alpha, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // With no error handlers given, a libpng error jumps back to this setjmp, which then returns
    // non-zero and leads to the cleanup. Both pointers are set before it and not changed
    // afterwards, so they are still valid after the jump.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, 0);  // Z_DEFAULT_STRATEGY
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // The sign checks come first because a negative size would turn huge in the cast to size_t.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    const bool alpha = !IsOpaque(rgba);
    const size_t channels = alpha ? 4 : 3;
    std::vector<uint8_t> packed;
    packed.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * channels);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        // Copies the first 3 or 4 bytes of each pixel, so an opaque 2 by 1 image shrinks from 8
        // bytes to 6.
        packed.insert(packed.end(), rgba.begin() + static_cast<ptrdiff_t>(i),
                      rgba.begin() + static_cast<ptrdiff_t>(i + channels));
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        // The rows point into packed, which must not grow or go away until WriteRows returns.
        rows[static_cast<size_t>(y)] = packed.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * channels;
    }
    const std::string temporary = path + ".tmp";
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
    if (file == nullptr) return false;
    bool written = WriteRows(file.get(), width, height, alpha, rows.data()) && std::fflush(file.get()) == 0 &&
                   std::ferror(file.get()) == 0;
    // Closing can still report a failed write, so its result counts. It stands first in the
    // condition to run even after an earlier failure, and release() keeps FileCloser from closing
    // the file twice.
    written = std::fclose(file.release()) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace skingen
