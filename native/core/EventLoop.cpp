/*
 * Carries work onto one thread through GLib's default main context. A post or task is appended to
 * a mutex-guarded queue and the context is woken; a custom GLib source then reports itself ready,
 * pops records one at a time and hands them to the window's handler or runs the task. Timers are
 * separate GLib timeout sources that find their entry by id at each tick. The queue and window
 * table are shared between threads under the mutex, while the timer table has no lock and relies
 * on being used from the one thread.
 */
#include "native/core/EventLoop.h"

#include "native/core/Clock.h"

#include <glib.h>

#include <utility>

namespace native {

namespace {

// GLib allocates the whole struct and passes back a GSource pointer, so base must stay the first
// member for the casts to hold.
struct PostSource {
    GSource base;
    EventLoop* loop;
};

}  // namespace

void EventLoop::SourceDeleter::operator()(GSource* source) const
{
    // Destroying detaches the source from its context, which holds a reference of its own; the
    // unref then gives up ours. An unref alone would leave the source attached.
    g_source_destroy(source);
    g_source_unref(source);
}

EventLoop& EventLoop::Instance()
{
    // Never destroyed: windows and timers of other static objects may still go at exit.
    static EventLoop* const loop = new EventLoop;
    return *loop;
}

EventLoop::EventLoop() : m_uiThread(std::this_thread::get_id())
{
    // Static because GLib keeps a pointer to this table for as long as the source lives.
    static GSourceFuncs funcs = {&EventLoop::PrepareSource, &EventLoop::CheckSource,
                                 &EventLoop::DispatchSource, nullptr, nullptr, nullptr};
    GSource* source = g_source_new(&funcs, sizeof(PostSource));
    // Set before the attach, since the callbacks read it as soon as the context runs.
    reinterpret_cast<PostSource*>(source)->loop = this;
    g_source_set_priority(source, kPostPriority);
    // Without this GLib blocks the source while its own dispatch is on the stack, and a nested
    // loop would get no posts.
    g_source_set_can_recurse(source, TRUE);
    g_source_set_name(source, "zt5-posted-messages");
    g_source_attach(source, g_main_context_default());
    m_source.reset(source);
}

EventLoop::~EventLoop()
{
    // Timers hold raw source pointers, so they are released by hand; the posting source goes with
    // its unique_ptr.
    for (auto& [id, timer] : m_timers) DestroyTimerSource(timer);
    m_timers.clear();
}

WindowId EventLoop::RegisterWindow(PostHandler handler)
{
    // The search below matters once the counter wraps: it steps over 0 and over ids still in use.
    std::lock_guard lock(m_mutex);
    while (m_nextWindow == kNoWindow || m_windows.count(m_nextWindow) != 0) ++m_nextWindow;
    const WindowId id = m_nextWindow++;
    m_windows.emplace(id, std::make_shared<PostHandler>(std::move(handler)));
    return id;
}

void EventLoop::UnregisterWindow(WindowId window)
{
    std::deque<Posted> dropped;  // destroyed outside the lock: tasks may own anything
    {
        // Erasing the window and filtering the queue under one lock leaves no gap for a new post.
        // With records for windows 3, 5, 3 queued, unregistering 3 keeps only the one for 5, and
        // the order of kept records is unchanged.
        std::lock_guard lock(m_mutex);
        if (m_windows.erase(window) == 0) return;
        std::deque<Posted> kept;
        for (Posted& item : m_queue) (item.window == window ? dropped : kept).push_back(std::move(item));
        m_queue.swap(kept);
    }
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.window == window) {
            DestroyTimerSource(it->second);
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

bool EventLoop::IsRegistered(WindowId window) const
{
    std::lock_guard lock(m_mutex);
    return m_windows.count(window) != 0;
}

bool EventLoop::Post(WindowId window, uint32_t code, uintptr_t first, intptr_t second)
{
    // Refused here because Enqueue lets window 0 through, and Deliver would then call an empty
    // task.
    if (window == kNoWindow) return false;
    return Enqueue(Posted{window, code, first, second, {}});
}

void EventLoop::PostTask(Task task)
{
    if (!task) return;
    Enqueue(Posted{kNoWindow, 0, 0, 0, std::move(task)});
}

bool EventLoop::PostTask(WindowId window, Task task)
{
    // An empty task must not be queued for a window: Deliver would take it for a plain record with
    // code 0.
    if (!task || window == kNoWindow) return false;
    return Enqueue(Posted{window, 0, 0, 0, std::move(task)});
}

size_t EventLoop::PendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

bool EventLoop::Enqueue(Posted item)
{
    {
        std::lock_guard lock(m_mutex);
        // A record for a window needs the window; a task of no window always goes in.
        if (item.window != kNoWindow && m_windows.count(item.window) == 0) return false;
        m_queue.push_back(std::move(item));
    }
    // Woken after the push, so a loop blocked in the poll asks the source again and finds the
    // record.
    g_main_context_wakeup(g_main_context_default());
    return true;
}

bool EventLoop::HasPending() const
{
    std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

bool EventLoop::PopFront(Posted& item)
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) return false;
    // Moved out under the lock so that delivery can run without it.
    item = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void EventLoop::Deliver(Posted& item)
{
    if (item.window == kNoWindow) {
        item.task();
        return;
    }
    // This copy keeps the handler alive if it unregisters its own window. The lock ends before the
    // call because a handler may post, which takes the same non-recursive mutex.
    std::shared_ptr<PostHandler> handler;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_windows.find(item.window);
        if (it == m_windows.end()) return;  // the window went after the post
        handler = it->second;
    }
    if (item.task) {
        item.task();
    } else if (*handler) {
        (*handler)(item.code, item.first, item.second);
    }
}

// Delivers at most what was queued when the dispatch began, one record at a time, so that a
// handler that posts to itself cannot keep the loop from its other sources. A nested loop
// inside a handler re-enters here and continues with the next record.
void EventLoop::DispatchPosted()
{
    // With three records queued, a fourth posted by the first handler waits for the next dispatch.
    // If a nested loop has emptied the queue meanwhile, PopFront returns false and ends the loop
    // early.
    size_t budget = PendingCount();
    Posted item{};
    while (budget-- > 0 && PopFront(item)) {
        Deliver(item);
        // Releases whatever the finished task owns before the next record is delivered.
        item = Posted{};
    }
}

// A timeout of -1 sets no limit on the poll; the wakeup in Enqueue is what ends the wait.
int EventLoop::PrepareSource(GSource* source, int* timeout) noexcept
{
    *timeout = -1;
    return reinterpret_cast<PostSource*>(source)->loop->HasPending() ? TRUE : FALSE;
}

// Asked again after the poll, as another thread may have posted during it.
int EventLoop::CheckSource(GSource* source) noexcept
{
    return reinterpret_cast<PostSource*>(source)->loop->HasPending() ? TRUE : FALSE;
}

// Being noexcept, an exception from a handler terminates the program instead of unwinding through
// GLib's C frames.
int EventLoop::DispatchSource(GSource* source, int (*)(void*), void*) noexcept
{
    reinterpret_cast<PostSource*>(source)->loop->DispatchPosted();
    return G_SOURCE_CONTINUE;
}

TimerId EventLoop::StartTimer(WindowId window, uint32_t periodMilliseconds, TimerHandler handler)
{
    if (periodMilliseconds == 0 || !handler || !IsRegistered(window)) return kNoTimer;
    while (m_nextTimer == kNoTimer || m_timers.count(m_nextTimer) != 0) ++m_nextTimer;
    const TimerId id = m_nextTimer++;

    GSource* source = g_timeout_source_new(periodMilliseconds);
    // The callback gets the id, not a pointer to the entry, so it can look up whether the timer
    // still exists.
    g_source_set_callback(source, &EventLoop::TimerCallback, GUINT_TO_POINTER(id), nullptr);
    // Ticks continue inside a modal loop that a tick handler started.
    g_source_set_can_recurse(source, TRUE);
    g_source_set_name(source, "zt5-window-timer");
    g_source_attach(source, g_main_context_default());
    m_timers.emplace(id, Timer{window, NowMilliseconds(),
                               std::make_shared<TimerHandler>(std::move(handler)), source});
    return id;
}

void EventLoop::DestroyTimerSource(Timer& timer)
{
    if (timer.source == nullptr) return;
    g_source_destroy(timer.source);
    g_source_unref(timer.source);
    // Cleared so that a second call does nothing.
    timer.source = nullptr;
}

bool EventLoop::StopTimer(TimerId timer)
{
    auto it = m_timers.find(timer);
    if (it == m_timers.end()) return false;
    DestroyTimerSource(it->second);
    m_timers.erase(it);
    return true;
}

bool EventLoop::IsTimerRunning(TimerId timer) const
{
    return m_timers.count(timer) != 0;
}

bool EventLoop::FireTimerNow(TimerId timer)
{
    // The GLib period is not restarted, but lastTick moves, so the next regular tick reports only
    // the time since this one.
    return TickTimer(timer);
}

bool EventLoop::TickTimer(TimerId timer)
{
    auto it = m_timers.find(timer);
    if (it == m_timers.end()) return false;
    const uint32_t now = NowMilliseconds();
    // For example, from 0xFFFFFFF0 to 0x10 gives 0x20, which is 32 milliseconds.
    const uint32_t elapsed = now - it->second.lastTick;  // unsigned: wraps like the clock
    // Stored before the call, since a handler that stops its timer erases the entry and makes the
    // iterator invalid.
    it->second.lastTick = now;
    std::shared_ptr<TimerHandler> handler = it->second.handler;  // the handler may stop it
    (*handler)(elapsed);
    return true;
}

int EventLoop::TimerCallback(void* data) noexcept
{
    const TimerId id = GPOINTER_TO_UINT(data);
    return Instance().TickTimer(id) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

int EventLoop::Pump(int maxIterations)
{
    // Other threads have no queue of their own to pump, and must never dispatch the
    // user-interface thread's sources.
    if (!IsUiThread()) return 0;
    GMainContext* context = g_main_context_default();
    // Each iteration may run several sources; the loop ends at the first one that finds nothing
    // ready.
    int dispatched = 0;
    while (dispatched < maxIterations && g_main_context_iteration(context, FALSE)) ++dispatched;
    return dispatched;
}

void EventLoop::Run()
{
    m_mainLoop.Run();
}

void EventLoop::Quit()
{
    m_mainLoop.Quit();
}

int PumpMessages(int maxIterations)
{
    return EventLoop::Instance().Pump(maxIterations);
}

}  // namespace native
