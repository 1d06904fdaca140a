#pragma once

// Reading a window back from the X server of the test run: the window's X ids, a synchronous
// command runner, and a capture of a window as 8-bit RGB through ImageMagick's import (xwd and
// convert as the second way).

#include "platform/window/VokWindow.h"

#include <gtk/gtk.h>
// After the test framework's headers: the X headers define macros (None, Bool) that clash.
#include <gdk/gdkx.h>
#undef None
#undef Bool
#undef Status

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

// The X window of the client area (the drawing area has a window of its own).
inline unsigned long ClientXid(CVokWindow& window)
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
    return area != nullptr && gtk_widget_get_window(area) != nullptr ? gdk_x11_window_get_xid(gtk_widget_get_window(area)) : 0;
}

// The top-level X window, which takes the keyboard focus.
inline unsigned long TopXid(CVokWindow& window)
{
    GtkWidget* toplevel = GTK_WIDGET(window.GetNativeWindow()->Toolkit());
    return gdk_x11_window_get_xid(gtk_widget_get_window(toplevel));
}

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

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

}  // namespace screencapture
