#pragma once

#include "native/window/WindowBackend.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace native {

// Clips an area of a client area of width x height (the whole client area for null) and joins
// it to a window's invalid rectangle, which becomes the smallest rectangle holding both. Returns
// the clipped area, or nothing (the invalid rectangle unchanged) when none of it lies inside.
inline std::optional<WindowRect> JoinInvalidArea(std::optional<WindowRect>& invalid, const WindowRect* clientRect,
                                                 int32_t width, int32_t height)
{
    WindowRect area = clientRect != nullptr ? *clientRect : WindowRect{0, 0, width, height};
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, width);
    area.bottom = std::min(area.bottom, height);
    if (area.right <= area.left || area.bottom <= area.top) return std::nullopt;
    if (invalid) {
        invalid->left = std::min(invalid->left, area.left);
        invalid->top = std::min(invalid->top, area.top);
        invalid->right = std::max(invalid->right, area.right);
        invalid->bottom = std::max(invalid->bottom, area.bottom);
    } else {
        invalid = area;
    }
    return area;
}

}  // namespace native
