#pragma once

// Reading a window back from the X server of the test run: the top-level window's X id and the
// client area's place in it, a synchronous command runner, and a capture of a window as 8-bit
// RGB through ImageMagick's import (xwd and convert as the second way). Reference images: PNGs
// read and written as 8-bit RGB, where they lie in the source tree, whether the run writes them
// anew, where the run's pictures go, and the pixels that differ.

#include "platform/window/VokWindow.h"
#include "support/XDisplay.h"

#include <png.h>

#include <gtk/gtk.h>
// After the test framework's headers: the X headers define macros (None, Bool) that clash.
#include <gdk/gdkx.h>
#undef None
#undef Bool
#undef Status

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace screencapture {

// Runs the program to its end; its standard output, and its exit status through the pointer.
inline std::string RunCommand(const std::vector<std::string>& argv, int* status = nullptr)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    gchar* out = nullptr;
    gint exitStatus = -1;
    g_spawn_sync(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out, nullptr, &exitStatus, nullptr);
    std::string text = out != nullptr ? out : "";
    g_free(out);
    if (status != nullptr) *status = exitStatus;
    return text;
}

inline std::string Hex(unsigned long id)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// The client area: the window's drawing area.
inline GtkWidget* ClientArea(CVokWindow& window)
{
    GtkWidget* toplevel = GTK_WIDGET(window.GetNativeWindow()->Toolkit());
    GtkWidget* area = nullptr;
    std::function<void(GtkWidget*)> find = [&](GtkWidget* widget) {
        if (GTK_IS_DRAWING_AREA(widget)) area = widget;
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* c = children; c != nullptr; c = c->next) find(GTK_WIDGET(c->data));
            g_list_free(children);
        }
    };
    find(toplevel);
    return area;
}

// The top-level X window, which takes the keyboard focus.
inline unsigned long TopXid(CVokWindow& window)
{
    GtkWidget* toplevel = GTK_WIDGET(window.GetNativeWindow()->Toolkit());
    return gdk_x11_window_get_xid(gtk_widget_get_window(toplevel));
}

// Whether the server shows the window: the client area is realized, the window is mapped, and
// the server has handled our requests, the map among them (the test server runs no window
// manager, which could hold a map back). Before then another client cannot give it the focus.
//
// The drawing area's window is one GDK draws on the client side, within the top-level X window.
// Nothing here asks for its X id: that makes GDK give it an X window of its own, and GTK then
// paints no frame into it, so the server shows it black from then on. Captures and pointer
// positions go through the top-level window and client coordinates instead.
inline bool ClientShown(CVokWindow& window)
{
    GtkWidget* area = ClientArea(window);
    if (area == nullptr || !gtk_widget_get_realized(area) || !gtk_widget_get_mapped(gtk_widget_get_toplevel(area))) return false;
    gdk_display_sync(gdk_display_get_default());
    return true;
}

// Where the client area lies in the top-level window; false while it has no size.
inline bool ClientPlace(CVokWindow& window, int& x, int& y, int& width, int& height)
{
    GtkWidget* area = ClientArea(window);
    if (area == nullptr || !gtk_widget_get_realized(area)) return false;
    GtkWidget* toplevel = gtk_widget_get_toplevel(area);
    if (!gtk_widget_translate_coordinates(area, toplevel, 0, 0, &x, &y)) return false;
    width = gtk_widget_get_allocated_width(area);
    height = gtk_widget_get_allocated_height(area);
    return width > 1 && height > 1;
}

// 8-bit RGB rows, top row first.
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
// An image read back from the X server.
using Screenshot = RgbImage;

// The part of the image at (x, y) of width by height pixels; false when it does not fit.
inline bool Crop(const RgbImage& whole, int x, int y, int width, int height, RgbImage& part)
{
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > whole.width || y + height > whole.height) return false;
    part.width = width;
    part.height = height;
    part.rgb.clear();
    part.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int row = y; row < y + height; ++row) {
        const auto first = whole.rgb.begin() + (static_cast<ptrdiff_t>(row) * whole.width + x) * 3;
        part.rgb.insert(part.rgb.end(), first, first + static_cast<ptrdiff_t>(width) * 3);
    }
    return true;
}

// The image of width by height pixels whose colours (0xRRGGBB) the function gives.
inline RgbImage ImageOf(int width, int height, const std::function<uint32_t(int, int)>& pixel)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = pixel(x, y);
            image.rgb.push_back(static_cast<uint8_t>(rgb >> 16));
            image.rgb.push_back(static_cast<uint8_t>(rgb >> 8));
            image.rgb.push_back(static_cast<uint8_t>(rgb));
        }
    }
    return image;
}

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

inline bool WritePng(const std::string& path, const RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

// A path below the source tree (ZT5_SOURCE_DIR, else the working folder).
inline std::string SourcePath(const std::string& relative)
{
    const char* source = std::getenv("ZT5_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/" + relative;
}

// Whether this run writes the reference images anew (ZT5_UPDATE_REFERENCE=1).
inline bool UpdatingReference()
{
    const char* update = std::getenv("ZT5_UPDATE_REFERENCE");
    return update != nullptr && std::string(update) == "1";
}

// The folder the display tests write the X server's pictures to (ZT5_SCREENSHOTS), or empty.
inline std::string ScreenshotFolder()
{
    const char* folder = std::getenv("ZT5_SCREENSHOTS");
    return folder != nullptr ? folder : "";
}

// The pixels that differ, as "x,y: got not want" lines (the first eight, then the count).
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

inline bool ReadPpm(const std::string& path, Screenshot& shot)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> shot.width >> shot.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || shot.width <= 0 || shot.height <= 0) return false;
    shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    return static_cast<size_t>(in.gcount()) == shot.rgb.size();
}

inline bool Capture(unsigned long xid, Screenshot& shot)
{
    char pattern[] = "/tmp/zt5-shot-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    const std::string folder = pattern;
    const std::string ppm = folder + "/shot.ppm";
    const std::string xwd = folder + "/shot.xwd";
    int status = -1;
    RunCommand({"import", "-silent", "-window", Hex(xid), "-depth", "8", "ppm:" + ppm}, &status);
    bool ok = status == 0 && ReadPpm(ppm, shot);
    if (!ok) {
        RunCommand({"xwd", "-silent", "-id", Hex(xid), "-out", xwd}, &status);
        if (status == 0) RunCommand({"convert", "xwd:" + xwd, "-depth", "8", "ppm:" + ppm}, &status);
        ok = status == 0 && ReadPpm(ppm, shot);
    }
    std::filesystem::remove_all(folder);
    return ok;
}

// Reads the client area back: the top-level window, cut to the client area's place in it.
inline bool CaptureClient(CVokWindow& window, Screenshot& shot)
{
    int x = 0, y = 0, width = 0, height = 0;
    if (!ClientPlace(window, x, y, width, height)) return false;
    Screenshot whole;
    return Capture(TopXid(window), whole) && Crop(whole, x, y, width, height, shot);
}

// Reads the window's client area back until it equals the reference (the server shows a frame
// some time after the paint), at most 50 tries 100 ms apart, running beforeCapture (if given)
// ahead of each; the last capture stays in shot.
inline bool CaptureUntilEqual(CVokWindow& window, const RgbImage& reference, Screenshot& shot,
                              const std::function<void()>& beforeCapture = {})
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        xdisplay::PumpUntil([] { return false; }, 100);
        if (beforeCapture) beforeCapture();
        gdk_display_sync(gdk_display_get_default());
        if (!CaptureClient(window, shot)) continue;
        if (shot.width == reference.width && shot.height == reference.height && shot.rgb == reference.rgb) return true;
    }
    return false;
}

}  // namespace screencapture

// Skips the test unless an X display of true colour exists.
#define REQUIRE_TRUE_COLOUR_SCREEN()                                                                  \
    do {                                                                                              \
        if (!xdisplay::HaveDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run)";            \
        GdkScreen* screen = gdk_screen_get_default();                                                 \
        if (gdk_visual_get_depth(gdk_screen_get_system_visual(screen)) < 24)                          \
            GTEST_SKIP() << "the X screen is not true colour (xvfb-run -s \"-screen 0 1280x1024x24\")"; \
    } while (0)
