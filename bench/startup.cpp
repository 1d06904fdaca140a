// From exec to the first frame on the screen: the editor is started 20 times with a fresh
// configuration, no MIDI sockets and no sound device, and the time is taken from just before
// the exec to the first damage event of its window after which the window shows the tool bar's
// skin (its pixels read back from the X server). Median and worst are reported in
// milliseconds.
//
// Each start is paired with one of reference_window, a trivial GTK 3 program built beside this one
// that opens one 700×526 window (the first of a pair alternates). For both, the time from exec to
// the first map of a top-level window is taken, and the median of the pairs' ratios is reported
// (start_ratio). Then both are started once more and left idle for ZT5_IDLE_SECONDS (default
// 10): the editor's CPU time over that time as a share of one core, and the resident memory of
// both (VmRSS, in MiB) and its ratio (rss_ratio).
//
// Two displays are measured. On a warm one (BM_Startup/0), as on a desktop where GTK programs
// have run before, GTK finds the GL visuals it probed once on the root window ("GDK_VISUALS")
// and loads no GL driver. On a cold one (BM_Startup/1), as on an X server that has just started
// or reset, that property is removed before every start, so each program probes GL (loading
// Mesa and LLVM) as the first GTK program on a display does.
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
    Atom (*InternAtom)(Display*, const char*, Bool) = nullptr;
    int (*DeleteProperty)(Display*, Window, Atom) = nullptr;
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
               Find(x11, "XInternAtom", InternAtom) && Find(x11, "XDeleteProperty", DeleteProperty) &&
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

std::string OwnFolder()
{
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string path(self, length > 0 ? static_cast<size_t>(length) : 0);
    return path.substr(0, path.rfind('/'));
}

std::string EditorPath()
{
    if (const char* path = std::getenv("ZT5_EDITOR")) return path;
    return OwnFolder() + "/../app/zt5-editor";
}

std::string ReferencePath()
{
    return OwnFolder() + "/reference_window";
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

pid_t StartProgram(const std::string& path, const Scratch& scratch)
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
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, env.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

void StopProgram(pid_t pid)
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

struct StartTimes {
    double mapMs = -1;      // exec to the first map of a top-level window
    double toolBarMs = -1;  // exec to the first frame with the tool bar (the editor only)
};

// On a cold display, the GL visuals GTK keeps on the root window are forgotten before a start.
void ForgetGlVisuals(const XApi& x, Display* display)
{
    x.DeleteProperty(display, DefaultRootWindow(display), x.InternAtom(display, "GDK_VISUALS", False));
    x.Sync(display, False);
}

void DropPendingEvents(const XApi& x, Display* display)
{
    x.Sync(display, True);
    while (x.Pending(display) > 0) {
        XEvent stale;
        x.NextEvent(display, &stale);
    }
}

// One start of the program. With a skin, it waits for the frame that shows the tool bar; without
// one, for the first map.
StartTimes MeasureStart(const XApi& x, Display* display, int damageEvent, const CVokBmp* skin,
                        const std::string& program, pid_t& pid, const Scratch& scratch, bool cold)
{
    StartTimes times;
    if (cold) ForgetGlVisuals(x, display);
    const Window root = DefaultRootWindow(display);
    x.SelectInput(display, root, SubstructureNotifyMask);
    DropPendingEvents(x, display);
    const auto start = Clock::now();
    const auto elapsed = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    pid = StartProgram(program, scratch);
    if (pid <= 0) return times;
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
            times.mapMs = elapsed();
            if (skin == nullptr) return times;
            window = event.xmap.window;
            x.Create(display, window, XDamageReportNonEmpty);
            x.Flush(display);
        } else if (window != 0 && event.type == damageEvent + XDamageNotify) {
            const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            x.Subtract(display, notify->damage, 0, 0);
            if (ShowsToolBar(x, display, window, *skin)) {
                times.toolBarMs = elapsed();
                return times;
            }
        }
    }
    return times;
}

// The program's resident memory in MiB, or a negative value.
double ResidentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

struct Measurements {
    std::vector<double> toolBar;        // the editor, exec to the tool bar
    std::vector<double> editorMap;      // exec to the first map, the editor
    std::vector<double> referenceMap;   // and the reference
    std::vector<double> ratios;         // editor over reference, per pair
    double idleShare = -1;
    double editorMiB = -1;
    double referenceMiB = -1;
};

void MeasurePair(const XApi& x, Display* display, int damageEvent, const CVokBmp& skin, bool editorFirst, bool cold,
                 Measurements& m)
{
    StartTimes editor;
    StartTimes reference;
    for (int turn = 0; turn < 2; ++turn) {
        const bool isEditor = (turn == 0) == editorFirst;
        Scratch scratch;
        pid_t pid = -1;
        (isEditor ? editor : reference) = MeasureStart(x, display, damageEvent, isEditor ? &skin : nullptr,
                                                       isEditor ? EditorPath() : ReferencePath(), pid, scratch, cold);
        StopProgram(pid);
    }
    if (editor.toolBarMs >= 0) m.toolBar.push_back(editor.toolBarMs);
    if (editor.mapMs >= 0) m.editorMap.push_back(editor.mapMs);
    if (reference.mapMs >= 0) m.referenceMap.push_back(reference.mapMs);
    if (editor.mapMs >= 0 && reference.mapMs > 0) m.ratios.push_back(editor.mapMs / reference.mapMs);
}

// Both programs started once more and left alone for the idle time.
void MeasureIdle(const XApi& x, Display* display, int damageEvent, const CVokBmp& skin, int idleSeconds, bool cold,
                 Measurements& m)
{
    Scratch editorScratch;
    Scratch referenceScratch;
    pid_t editor = -1;
    pid_t reference = -1;
    const bool editorUp =
        MeasureStart(x, display, damageEvent, &skin, EditorPath(), editor, editorScratch, cold).toolBarMs >= 0;
    const bool referenceUp =
        MeasureStart(x, display, damageEvent, nullptr, ReferencePath(), reference, referenceScratch, cold).mapMs >= 0;
    if (editorUp && referenceUp) {
        const double before = CpuSeconds(editor);
        std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
        m.idleShare = (CpuSeconds(editor) - before) / idleSeconds * 100.0;
        m.editorMiB = ResidentMiB(editor);
        m.referenceMiB = ResidentMiB(reference);
    }
    StopProgram(editor);
    StopProgram(reference);
}

void BM_Startup(benchmark::State& state)
{
    XApi x;
    if (std::getenv("DISPLAY") == nullptr || !x.Load()) {
        state.SkipWithError("needs an X display with the damage extension (run under xvfb-run)");
        return;
    }
    if (::access(EditorPath().c_str(), X_OK) != 0 || ::access(ReferencePath().c_str(), X_OK) != 0) {
        state.SkipWithError("the editor or reference_window binary was not found");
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
    const bool cold = state.range(0) != 0;
    if (!cold) {
        // One unmeasured start leaves the GL visuals on the root window, as a desktop has them.
        Scratch scratch;
        pid_t pid = -1;
        MeasureStart(x, display, damageEvent, nullptr, ReferencePath(), pid, scratch, false);
        StopProgram(pid);
    }
    Measurements m;
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) MeasurePair(x, display, damageEvent, skin, run % 2 == 0, cold, m);
        if (idleSeconds > 0) MeasureIdle(x, display, damageEvent, skin, idleSeconds, cold, m);
    }
    x.CloseDisplay(display);
    if (m.toolBar.empty()) {
        state.SkipWithError("the editor never showed its tool bar");
        return;
    }
    std::sort(m.toolBar.begin(), m.toolBar.end());
    state.counters["starts"] = static_cast<double>(m.toolBar.size());
    state.counters["median_ms"] = Median(m.toolBar);
    state.counters["worst_ms"] = m.toolBar.back();
    state.counters["best_ms"] = m.toolBar.front();
    state.counters["map_median_ms"] = Median(m.editorMap);
    state.counters["reference_map_median_ms"] = Median(m.referenceMap);
    if (!m.ratios.empty()) state.counters["start_ratio"] = Median(m.ratios);
    if (m.idleShare >= 0) state.counters["idle_cpu_percent"] = m.idleShare;
    if (m.editorMiB > 0 && m.referenceMiB > 0) {
        state.counters["idle_rss_mib"] = m.editorMiB;
        state.counters["reference_idle_rss_mib"] = m.referenceMiB;
        state.counters["rss_ratio"] = m.editorMiB / m.referenceMiB;
    }
}

BENCHMARK(BM_Startup)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
