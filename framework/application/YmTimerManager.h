#pragma once

#include "framework/core/YmObject.h"
#include "native/core/Thread.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <mutex>
#include <thread>

class CYmTimerManager;

// The face by which windows and layers can be called on every period of a timer manager.
// Calls arrive on the manager's worker thread: a listener must not touch the user interface.
class CYmTimerManagerListener {
public:
    virtual ~CYmTimerManagerListener() = default;
    // The result is not used.
    virtual bool OnYmTimer(CYmTimerManager*) { return false; }
};

// A periodic ticker: a monotonic timer (timerfd) sets the tick flag every period, and a worker
// thread wakes on it and calls every registered listener in registration order. Ticks that
// arrive while a pass runs merge into one further pass.
//
// Listeners are called over a snapshot of the list; one removed during the pass (by itself or
// another listener) is not called again in it. DeleteListener from another thread waits for a
// running pass to end, so a listener it removed is never called after it returns; from inside a
// listener it removes at once. Destroy from inside a listener answers false (it cannot wait for
// the thread that is calling it).
class CYmTimerManager : public CYmObject {
public:
    CYmTimerManager();
    ~CYmTimerManager() override;

    // Starts the worker thread. False when already created or when the thread cannot start.
    bool Create();
    // A periodic tick of that many milliseconds. False before Create, while a timer runs, for a
    // period of 0, or when the system timer cannot be set.
    bool Start(uint32_t periodMilliseconds);
    void Stop();
    // False before Create.
    bool AddListener(CYmTimerManagerListener* listener);
    // Removes the first entry equal to the listener. False before Create or when absent.
    bool DeleteListener(CYmTimerManagerListener* listener);
    // Stops the timer, ends the worker thread and empties the list. False before Create and
    // when called on the worker thread.
    bool Destroy();

    // Sets the tick flag as the timer does on each period (tests, or callers with their own
    // clock).
    void SignalTick();

    bool IsCreated() const { return m_created; }
    bool IsRunning() const { return m_timerRunning; }
    uint32_t GetPeriod() const { return m_period; }
    // Passes over the listeners run so far.
    uint64_t GetPassCount() const { return m_passes.load(std::memory_order_acquire); }

private:
    struct Entry {
        CYmTimerManagerListener* listener;
        uint64_t serial;
    };

    void WorkerLoop();
    // Blocks until the tick flag or the timer is set; false when the wait failed.
    bool WaitForTick();
    void RunPass();
    bool OnWorkerThread() const;

    int m_timerFd = -1;  // the periodic timer, disarmed while stopped
    int m_tickFd = -1;   // the tick flag set by SignalTick and by the quit request
    uint32_t m_period = 0;
    bool m_created = false;
    bool m_timerRunning = false;
    std::atomic<bool> m_quit{false};
    std::atomic<uint64_t> m_passes{0};

    // Held for a whole pass over the listeners; recursive, so a listener may change the list.
    std::recursive_mutex m_executeLock;
    std::mutex m_listLock;  // guards the list itself
    std::list<Entry> m_listeners;
    uint64_t m_nextSerial = 0;

    std::atomic<std::thread::id> m_workerId{};
    native::Thread m_worker;
};
