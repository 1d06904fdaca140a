#pragma once

#include "native/core/NestedLoop.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

struct _GSource;

namespace native {

// Window ids name the receivers of posted records and the owners of timers; 0 is no window.
using WindowId = uint32_t;
using TimerId = uint32_t;
inline constexpr WindowId kNoWindow = 0;
inline constexpr TimerId kNoTimer = 0;

// Receives a posted record: its code and two integer arguments, as the poster gave them.
using PostHandler = std::function<void(uint32_t code, uintptr_t first, intptr_t second)>;
// Called with the real milliseconds since the previous tick (or since the timer started).
using TimerHandler = std::function<void(uint32_t elapsedMilliseconds)>;
using Task = std::function<void()>;

// The user-interface thread's event loop over GLib's default main context.
//
// Posting goes through one queue: a first-in, first-out queue of (window, code, first, second)
// records and tasks, safe to fill from any thread, drained on the user-interface thread by one
// GLib source that may recurse, so that a nested loop started from inside a delivered record
// keeps receiving posts. Posts to a window id that is no longer
// registered are dropped, also those already queued when it went.
//
// The thread that first calls Instance() is the user-interface thread. Registration, timers,
// Pump and Run belong to it; Post, PostTask and Quit may be called from any thread.
class EventLoop {
public:
    // A little above GLib's default priority, so posts go before input and redraws.
    static constexpr int kPostPriority = -10;
    static constexpr int kDefaultPumpIterations = 256;

    static EventLoop& Instance();

    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Ids are not reused while registered; the handler runs on the user-interface thread.
    WindowId RegisterWindow(PostHandler handler);
    // Drops the window's queued posts and stops its timers. A handler that is running finishes.
    void UnregisterWindow(WindowId window);
    bool IsRegistered(WindowId window) const;

    // False (and nothing queued) when the window is not registered.
    bool Post(WindowId window, uint32_t code, uintptr_t first, intptr_t second);
    // A task runs on the user-interface thread in order with the posted records.
    void PostTask(Task task);
    // A task tied to a window: dropped when the window goes before it runs.
    bool PostTask(WindowId window, Task task);
    size_t PendingCount() const;

    // A periodic timer of the window (GLib timeout), which stops with the window. Returns 0 for
    // an unregistered window or a period of 0.
    TimerId StartTimer(WindowId window, uint32_t periodMilliseconds, TimerHandler handler);
    bool StopTimer(TimerId timer);
    bool IsTimerRunning(TimerId timer) const;
    // Runs one tick of the timer now, as if its period had passed (headless drivers, tests).
    bool FireTimerNow(TimerId timer);

    // Dispatches what is ready, at most maxIterations main-context iterations; never waits.
    // Returns the number of iterations that dispatched something; 0 on any other thread.
    int Pump(int maxIterations = kDefaultPumpIterations);
    // The application's outermost loop; Quit ends it.
    void Run();
    void Quit();

    bool IsUiThread() const { return std::this_thread::get_id() == m_uiThread; }

private:
    struct Posted {
        WindowId window;
        uint32_t code;
        uintptr_t first;
        intptr_t second;
        Task task;
    };
    struct Timer {
        WindowId window;
        uint32_t lastTick;
        std::shared_ptr<TimerHandler> handler;
        _GSource* source;
    };
    struct SourceDeleter {
        void operator()(_GSource* source) const;
    };

    EventLoop();
    ~EventLoop();

    // False (and nothing queued) when the item names a window that is not registered.
    bool Enqueue(Posted item);
    bool HasPending() const;
    bool PopFront(Posted& item);
    void Deliver(Posted& item);
    void DispatchPosted();
    bool TickTimer(TimerId timer);
    void DestroyTimerSource(Timer& timer);

    static int PrepareSource(_GSource* source, int* timeout) noexcept;
    static int CheckSource(_GSource* source) noexcept;
    static int DispatchSource(_GSource* source, int (*callback)(void*), void* data) noexcept;
    static int TimerCallback(void* data) noexcept;

    mutable std::mutex m_mutex;  // guards the queue and the window table
    std::deque<Posted> m_queue;
    std::unordered_map<WindowId, std::shared_ptr<PostHandler>> m_windows;
    WindowId m_nextWindow = 1;

    std::unordered_map<TimerId, Timer> m_timers;  // user-interface thread only
    TimerId m_nextTimer = 1;

    std::unique_ptr<_GSource, SourceDeleter> m_source;
    NestedLoop m_mainLoop;
    std::thread::id m_uiThread;
};

// The bounded, non-blocking pump the framework's message pumping calls.
int PumpMessages(int maxIterations = EventLoop::kDefaultPumpIterations);

}  // namespace native
