/*
 * Looks up the window's icon images by resource name and hands the native window all those found
 * in a single call, in list order, skipping names without data.
 */
#include "app/icon/Q4470WindowIcon.h"

#include "native/Resources.h"
#include "platform/window/VokWindow.h"

#include <span>
#include <vector>

void SetQ4470WindowIcon(CVokWindow* window)
{
    if (window == nullptr || window->GetNativeWindow() == nullptr) return;
    std::vector<std::span<const unsigned char>> images;
    for (const char* name : {"Icon124_16", "Icon124_32", "Icon124_48", "Icon124_256"}) {
        std::span<const unsigned char> image = native::FindResource("ICON", name);
        if (!image.empty()) images.push_back(image);
    }
    window->GetNativeWindow()->SetIconImages(images);
}
