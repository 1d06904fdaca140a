#pragma once

#include "native/core/EventLoop.h"
#include "native/core/NestedLoop.h"

#include <glib.h>

#include <functional>

namespace looptest {

// Runs the main context until the condition holds or the time limit passes; true when it held.
// The limit only keeps a broken test from hanging; nothing here measures time.
inline bool RunUntil(const std::function<bool()>& done, unsigned limitMilliseconds = 5000)
{
    bool timedOut = false;
    GSource* watchdog = g_timeout_source_new(limitMilliseconds);
    g_source_set_callback(
        watchdog, [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    g_source_attach(watchdog, g_main_context_default());
    while (!done() && !timedOut) g_main_context_iteration(g_main_context_default(), TRUE);
    g_source_destroy(watchdog);
    g_source_unref(watchdog);
    return done();
}

// Runs a nested loop that a handler quits; false when the time limit ended it instead.
inline bool RunNested(native::NestedLoop& loop, unsigned limitMilliseconds = 5000)
{
    struct Watch {
        native::NestedLoop* loop;
        bool fired;
    } watch{&loop, false};
    GSource* watchdog = g_timeout_source_new(limitMilliseconds);
    g_source_set_callback(
        watchdog, [](gpointer data) -> gboolean {
            auto* w = static_cast<Watch*>(data);
            w->fired = true;
            w->loop->Quit();
            return G_SOURCE_REMOVE;
        },
        &watch, nullptr);
    g_source_set_can_recurse(watchdog, TRUE);
    g_source_attach(watchdog, g_main_context_default());
    loop.Run();
    g_source_destroy(watchdog);
    g_source_unref(watchdog);
    return !watch.fired;
}

// Drops whatever earlier tests left queued.
inline void Drain()
{
    while (g_main_context_iteration(g_main_context_default(), FALSE)) {
    }
}

}  // namespace looptest
