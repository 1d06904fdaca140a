/*
 * Iterates GLib's default main context, blocking between events, until a quit flag is seen. The
 * flag is cleared as a run ends, so one Quit ends one run.
 */
#include "native/core/NestedLoop.h"

#include <glib.h>

namespace native {

namespace {
std::atomic<int> g_depth{0};
}

void NestedLoop::Run()
{
    // A second Run on the same object returns without touching the quit flag.
    if (m_running.exchange(true, std::memory_order_acq_rel)) return;
    g_depth.fetch_add(1, std::memory_order_relaxed);
    GMainContext* context = g_main_context_default();
    while (!m_quit.load(std::memory_order_acquire)) g_main_context_iteration(context, TRUE);
    m_quit.store(false, std::memory_order_release);
    g_depth.fetch_sub(1, std::memory_order_relaxed);
    m_running.store(false, std::memory_order_release);
}

void NestedLoop::Quit()
{
    // Set before the wakeup, so the blocked iteration returns and finds it.
    m_quit.store(true, std::memory_order_release);
    g_main_context_wakeup(g_main_context_default());
}

int NestedLoop::Depth()
{
    return g_depth.load(std::memory_order_relaxed);
}

}  // namespace native
