// From exec to the first frame on the screen: the editor is started 20 times with a fresh
// configuration, no MIDI sockets and no sound device, and the time is taken from just before
// the exec to the first damage event of its window after which the window shows the tool bar's
// skin (its pixels read back from the X server). Median and worst are reported in
// milliseconds; after the last start the editor stays idle for ZT5_IDLE_SECONDS (default 10) and
// its CPU time over that time is reported as a share of one core.
//
// Needs an X display (xvfb-run) and the editor binary next to this program's build folder
// (ZT5_EDITOR overrides). X11 and the damage extension are loaded at run time.

#include "platform/graphics/VokBmp.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The few X11 and damage calls, found at run time.
struct XApi {
    void* x11 = nullptr;
    void* damage = nullptr;
    Display* (*OpenDisplay)(const char*) = nullptr;
    int (*CloseDisplay)(Display*) = nullptr;
    int (*SelectInput)(Display*, Window, long) = nullptr;
    int (*Pending)(Display*) = nullptr;
    int (*NextEvent)(Display*, XEvent*) = nullptr;
    int (*Flush)(Display*) = nullptr;
    int (*Sync)(Display*, Bool) = nullptr;
    int (*ConnectionNumber)(Display*) = nullptr;
    XImage* (*GetImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*DestroyImage)(XImage*) = nullptr;
    int (*SetErrorHandler)(int (*)(Display*, XErrorEvent*)) = nullptr;
    Bool (*QueryExtension)(Display*, int*, int*) = nullptr;
    Damage (*Create)(Display*, Drawable, int) = nullptr;
    void (*Subtract)(Display*, Damage, XserverRegion, XserverRegion) = nullptr;

    bool Load()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        damage = dlopen("libXdamage.so.1", RTLD_NOW);
        if (x11 == nullptr || damage == nullptr) return false;
        return Find(x11, "XOpenDisplay", OpenDisplay) && Find(x11, "XCloseDisplay", CloseDisplay) &&
               Find(x11, "XSelectInput", SelectInput) && Find(x11, "XPending", Pending) &&
               Find(x11, "XNextEvent", NextEvent) && Find(x11, "XFlush", Flush) && Find(x11, "XSync", Sync) &&
               Find(x11, "XConnectionNumber", ConnectionNumber) && Find(x11, "XGetImage", GetImage) &&
               Find(x11, "XDestroyImage", DestroyImage) && Find(x11, "XSetErrorHandler", SetErrorHandler) &&
               Find(damage, "XDamageQueryExtension", QueryExtension) && Find(damage, "XDamageCreate", Create) &&
               Find(damage, "XDamageSubtract", Subtract);
    }
    template <typename F>
    static bool Find(void* library, const char* name, F& function)
    {
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }
};

int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;  // a window that went away between its event and our request
}

std::string EditorPath()
{
    if (const char* path = std::getenv("ZT5_EDITOR")) return path;
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/')) + "/../app/zt5-editor";
}

// A fresh folder, removed with its contents.
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/zt5bench-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) path = pattern;
        ::mkdir((path + "/config").c_str(), 0700);
        ::mkdir((path + "/runtime").c_str(), 0700);
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

pid_t StartEditor(const Scratch& scratch)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("XDG_", 0) == 0 || text.rfind("ZT5_MIDI_SOCKETS=", 0) == 0) continue;
        environment.push_back(text);
    }
    environment.push_back("XDG_CONFIG_HOME=" + scratch.path + "/config");
    environment.push_back("XDG_RUNTIME_DIR=" + scratch.path + "/runtime");
    environment.push_back("ZT5_MIDI_SOCKETS=");
    environment.push_back("ALSA_CONFIG_PATH=/dev/null");  // no sound device
    environment.push_back("GDK_BACKEND=x11");
    environment.push_back("NO_AT_BRIDGE=1");
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    std::string program = EditorPath();
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void StopEditor(pid_t pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Whether the window shows the tool bar: a strip of the skin's row found below the menu bar.
bool ShowsToolBar(const XApi& x, Display* display, Window window, const CVokBmp& skin)
{
    constexpr int kProbeY = 43;  // the tab row, through the logo
    constexpr int kMaxMenuBar = 60;
    XImage* image = x.GetImage(display, window, 0, 0, 700, kProbeY + kMaxMenuBar + 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool found = false;
    for (int offset = 0; offset <= kMaxMenuBar && !found; ++offset) {
        int matches = 0;
        for (int px = 600; px < 700; px += 4) {
            const unsigned long pixel = XGetPixel(image, px, kProbeY + offset) & 0xFFFFFF;
            const uint32_t expected = skin.GetPixel(px, kProbeY) & 0xFFFFFF;
            matches += pixel == expected ? 1 : 0;
        }
        found = matches == 25;
    }
    x.DestroyImage(image);
    return found;
}

// One start: the milliseconds to the first frame with the tool bar, or a negative value.
double MeasureStart(const XApi& x, Display* display, int damageEvent, const CVokBmp& skin, pid_t& editor,
                    const Scratch& scratch)
{
    const Window root = DefaultRootWindow(display);
    x.SelectInput(display, root, SubstructureNotifyMask);
    x.Sync(display, True);
    while (x.Pending(display) > 0) {
        XEvent stale;
        x.NextEvent(display, &stale);
    }
    const auto start = Clock::now();
    editor = StartEditor(scratch);
    if (editor <= 0) return -1;
    Window window = 0;
    const auto limit = start + std::chrono::seconds(20);
    while (Clock::now() < limit) {
        if (x.Pending(display) == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        XEvent event;
        x.NextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root && window == 0) {
            window = event.xmap.window;
            x.Create(display, window, XDamageReportNonEmpty);
            x.Flush(display);
        } else if (window != 0 && event.type == damageEvent + XDamageNotify) {
            const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            x.Subtract(display, notify->damage, 0, 0);
            if (ShowsToolBar(x, display, window, skin)) {
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
    }
    return -1;
}

double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void BM_Startup(benchmark::State& state)
{
    XApi x;
    if (std::getenv("DISPLAY") == nullptr || !x.Load()) {
        state.SkipWithError("needs an X display with the damage extension (run under xvfb-run)");
        return;
    }
    if (::access(EditorPath().c_str(), X_OK) != 0) {
        state.SkipWithError("the editor binary was not found");
        return;
    }
    CVokBmp skin;
    if (!skin.LoadPngResource("BG_MainToolBar")) {
        state.SkipWithError("no tool bar skin");
        return;
    }
    Display* display = x.OpenDisplay(nullptr);
    int damageEvent = 0;
    int damageError = 0;
    if (display == nullptr || !x.QueryExtension(display, &damageEvent, &damageError)) {
        state.SkipWithError("no damage extension");
        return;
    }
    x.SetErrorHandler(&IgnoreErrors);
    const int runs = 20;
    const int idleSeconds = std::getenv("ZT5_IDLE_SECONDS") ? std::atoi(std::getenv("ZT5_IDLE_SECONDS")) : 10;
    std::vector<double> times;
    double idleShare = -1;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
            Scratch scratch;
            pid_t editor = -1;
            const double ms = MeasureStart(x, display, damageEvent, skin, editor, scratch);
            if (ms >= 0) times.push_back(ms);
            if (run == runs - 1 && ms >= 0 && idleSeconds > 0) {
                const double before = CpuSeconds(editor);
                std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
                idleShare = (CpuSeconds(editor) - before) / idleSeconds * 100.0;
            }
            StopEditor(editor);
        }
    }
    x.CloseDisplay(display);
    if (times.empty()) {
        state.SkipWithError("the editor never showed its tool bar");
        return;
    }
    std::sort(times.begin(), times.end());
    state.counters["starts"] = static_cast<double>(times.size());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["best_ms"] = times.front();
    if (idleShare >= 0) state.counters["idle_cpu_percent"] = idleShare;
}

BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
