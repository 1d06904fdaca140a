#pragma once

// Helpers of the tests that run against the X server of the test run (Xvfb): whether GTK can
// use it, pumping the main context until something happens, and child programs such as
// xdotool run while the test keeps dispatching.

#include "native/ui/Gtk.h"

#include <glib.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace xdisplay {

inline bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0' && native::EnsureGtk();
}

// Dispatches until the condition holds or the time runs out; false on time-out.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 5000)
{
    const gint64 end = g_get_monotonic_time() + gint64{milliseconds} * 1000;
    while (!done()) {
        if (g_get_monotonic_time() > end) return false;
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
    return true;
}

// A child program that runs while the test dispatches; waited for (and killed if still
// running) when the object goes.
class Child {
public:
    explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment = {})
    {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        gchar** environment = g_get_environ();
        for (const std::string& entry : extraEnvironment) {
            const size_t equals = entry.find('=');
            environment = g_environ_setenv(environment, entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), TRUE);
        }
        GPid pid = 0;
        if (g_spawn_async(nullptr, args.data(), environment,
                          GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr, &pid, nullptr)) {
            m_pid = pid;
        }
        g_strfreev(environment);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child()
    {
        if (m_pid <= 0 || Finished()) return;
        kill(m_pid, SIGKILL);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }

    bool Started() const { return m_pid > 0; }
    // Whether it has exited (reaped here).
    bool Finished()
    {
        if (m_pid <= 0 || m_done) return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_done = true;
            m_status = status;
        }
        return m_done;
    }
    int ExitStatus() const { return m_status; }

private:
    pid_t m_pid = -1;
    bool m_done = false;
    int m_status = -1;
};

// Pumps until the condition holds while a drag waits over its last point, nudging the pointer
// a pixel away and back every two seconds (xdotool); false on time-out. A slow drag source
// starts its drag only after the pointer has stopped, and then learns where the pointer is only
// from motion that follows, as a hand on a mouse would give it.
inline bool NudgePointerUntil(const std::function<bool()>& done, int milliseconds = 60000)
{
    const gint64 end = g_get_monotonic_time() + gint64{milliseconds} * 1000;
    while (!PumpUntil(done, 2000)) {
        if (g_get_monotonic_time() > end) return false;
        Child nudge({"xdotool", "mousemove_relative", "1", "1", "sleep", "0.1", "mousemove_relative", "--", "-1", "-1"});
        PumpUntil([&] { return nudge.Finished(); });
    }
    return true;
}

// Whether xdotool can be run.
inline bool HaveXdotool()
{
    gint status = -1;
    gchar* argv[] = {const_cast<gchar*>("xdotool"), const_cast<gchar*>("version"), nullptr};
    if (!g_spawn_sync(nullptr, argv, nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr, nullptr, nullptr,
                      nullptr, &status, nullptr)) {
        return false;
    }
    return status == 0;
}

}  // namespace xdisplay
