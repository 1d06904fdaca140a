#pragma once

// Reference images of whole pages: PNG reading and writing (RGB), the pixels that differ from a
// reference, and the folders the display tests read and write (the references beside the test,
// the screenshots of `make screenshots`).

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pageimages {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

inline bool ReadPng(const std::string& path, RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

inline bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// The RGB bytes of a width by height picture read pixel by pixel (0xRRGGBB).
inline std::vector<uint8_t> RgbOf(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            rgb.push_back(static_cast<uint8_t>(p >> 16));
            rgb.push_back(static_cast<uint8_t>(p >> 8));
            rgb.push_back(static_cast<uint8_t>(p));
        }
    }
    return rgb;
}

// The first eight differing pixels and their count; empty when the pictures agree.
inline std::vector<std::string> Differences(const RgbImage& want, const std::function<uint32_t(int, int)>& got)
{
    std::vector<std::string> lines;
    int count = 0;
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            if (got(x, y) == want.At(x, y)) continue;
            if (++count <= 8) {
                char line[64];
                std::snprintf(line, sizeof line, "%d,%d: %06x not %06x", x, y, got(x, y), want.At(x, y));
                lines.push_back(line);
            }
        }
    }
    if (count > 8) lines.push_back(std::to_string(count) + " pixels differ");
    return lines;
}

inline std::string SourceDir()
{
    const char* source = std::getenv("ZT5_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

// ZT5_UPDATE_REFERENCE=1: the headless tests write the references (and skip).
inline bool UpdatingReference()
{
    const char* update = std::getenv("ZT5_UPDATE_REFERENCE");
    return update != nullptr && std::string(update) == "1";
}

// The folder of `make screenshots` (ZT5_SCREENSHOTS), or empty.
inline std::string ScreenshotFolder()
{
    const char* folder = std::getenv("ZT5_SCREENSHOTS");
    return folder != nullptr ? folder : "";
}

}  // namespace pageimages
