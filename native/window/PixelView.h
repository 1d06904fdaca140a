#pragma once

#include <cstddef>
#include <cstdint>

namespace native {

// A view on 32-bit pixels laid out blue, green, red, alpha in memory, top row first. It does not
// own the bytes. A window's framebuffer is such a view: what is painted into it is shown with
// the alpha byte ignored.
struct PixelView {
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes from one row to the next

    bool IsValid() const { return pixels != nullptr && width > 0 && height > 0 && stride >= width * 4; }
    uint8_t* Row(int32_t y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

}  // namespace native
