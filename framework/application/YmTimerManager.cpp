/*
 * Calls listeners periodically from a worker thread that sleeps in poll on two descriptors, a
 * kernel timer and an eventfd. The thread lives from Create to Destroy, while Start and Stop
 * merely arm and disarm the timer. Create empties the list, so listeners are added after it. Where
 * both locks are needed, m_executeLock is taken before m_listLock; listener code runs under the
 * first alone.
 */
#include "framework/application/YmTimerManager.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

namespace {

// Reads and discards the counter of a timerfd or eventfd; whatever it held counts as one tick.
void Drain(int fd)
{
    uint64_t count = 0;
    // Depends on the descriptors being non-blocking: once the counter is empty the next read fails
    // at once and ends the loop.
    while (read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    }
}

}  // namespace

CYmTimerManager::CYmTimerManager()
{
    SetName("TimerManager");
    m_timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    m_tickFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CYmTimerManager::~CYmTimerManager()
{
    if (m_created) Destroy();
    if (m_timerFd >= 0) close(m_timerFd);
    if (m_tickFd >= 0) close(m_tickFd);
}

bool CYmTimerManager::Create()
{
    if (m_created || m_timerFd < 0 || m_tickFd < 0) return false;
    {
        std::lock_guard<std::mutex> list(m_listLock);
        m_listeners.clear();
    }
    // Both the quit flag and any tick left from an earlier run are cleared before the thread
    // starts; otherwise the new worker would end at once or run a pass nobody asked for.
    m_quit.store(false, std::memory_order_release);
    Drain(m_tickFd);
    try {
        m_worker = native::Thread("TimerManager", native::ThreadPriority::kHigh, [this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    m_created = true;
    return true;
}

bool CYmTimerManager::Start(uint32_t periodMilliseconds)
{
    if (!m_created || m_timerRunning || periodMilliseconds == 0) return false;
    itimerspec spec{};
    // The nanosecond part has to stay below one second, hence the split: 1250 ms becomes 1 s and
    // 250000000 ns.
    spec.it_interval.tv_sec = periodMilliseconds / 1000;
    spec.it_interval.tv_nsec = static_cast<long>(periodMilliseconds % 1000) * 1000000L;
    // A zero first expiry would leave the timer disarmed; this way the first tick comes one full
    // period after Start.
    spec.it_value = spec.it_interval;
    if (timerfd_settime(m_timerFd, 0, &spec, nullptr) != 0) return false;
    m_period = periodMilliseconds;
    m_timerRunning = true;
    return true;
}

void CYmTimerManager::Stop()
{
    if (!m_created || !m_timerRunning) return;
    const itimerspec disarmed{};
    // An all-zero setting disarms the timer. A pass already running is not waited for.
    timerfd_settime(m_timerFd, 0, &disarmed, nullptr);
    m_timerRunning = false;
}

bool CYmTimerManager::AddListener(CYmTimerManagerListener* listener)
{
    if (!m_created) return false;
    // Waits for a pass running on another thread. A listener may add another from inside a pass,
    // but the newcomer is first called in the next one.
    std::lock_guard<std::recursive_mutex> execute(m_executeLock);
    std::lock_guard<std::mutex> list(m_listLock);
    // A listener added twice gets two serials and two calls per pass. The serial also tells a
    // re-added listener from its removed entry.
    m_listeners.push_back({listener, m_nextSerial++});
    return true;
}

bool CYmTimerManager::DeleteListener(CYmTimerManagerListener* listener)
{
    if (!m_created) return false;
    // On another thread this waits for a running pass; on the worker it re-enters the pass.
    std::lock_guard<std::recursive_mutex> execute(m_executeLock);
    std::lock_guard<std::mutex> list(m_listLock);
    const auto found = std::find_if(m_listeners.begin(), m_listeners.end(),
                                    [listener](const Entry& entry) { return entry.listener == listener; });
    if (found == m_listeners.end()) return false;
    m_listeners.erase(found);
    return true;
}

bool CYmTimerManager::Destroy()
{
    if (!m_created || OnWorkerThread()) return false;
    Stop();
    // Set before the wake-up; in the other order the worker could wake, see no quit request and go
    // back to sleep, leaving Join waiting.
    m_quit.store(true, std::memory_order_release);
    SignalTick();
    m_worker.Join();
    m_worker = native::Thread();
    {
        std::lock_guard<std::mutex> list(m_listLock);
        m_listeners.clear();
    }
    m_created = false;
    return true;
}

void CYmTimerManager::SignalTick()
{
    if (m_tickFd < 0) return;
    const uint64_t one = 1;
    // The result can be ignored: if the counter is full the write fails, but the descriptor is
    // then readable already and the worker wakes anyway.
    [[maybe_unused]] const ssize_t written = write(m_tickFd, &one, sizeof one);
}

bool CYmTimerManager::OnWorkerThread() const
{
    return m_workerId.load(std::memory_order_acquire) == std::this_thread::get_id();
}

bool CYmTimerManager::WaitForTick()
{
    pollfd fds[2] = {{m_tickFd, POLLIN, 0}, {m_timerFd, POLLIN, 0}};
    for (;;) {
        const int ready = poll(fds, 2, -1);
        if (ready > 0) break;
        // A signal interrupts poll without a tick, so the wait is resumed; another error ends the
        // worker loop.
        if (ready < 0 && errno != EINTR) return false;
    }
    // Every tick that came in meanwhile is merged into this one wake-up.
    Drain(m_tickFd);
    Drain(m_timerFd);
    return true;
}

void CYmTimerManager::WorkerLoop()
{
    m_workerId.store(std::this_thread::get_id(), std::memory_order_release);
    while (!m_quit.load(std::memory_order_acquire)) {
        if (!WaitForTick()) break;
        // The wake-up may be the one sent by Destroy, which should not cause a further pass.
        if (m_quit.load(std::memory_order_acquire)) break;
        RunPass();
    }
    // Cleared so that a later thread given the same id is not taken for the worker.
    m_workerId.store(std::thread::id(), std::memory_order_release);
}

void CYmTimerManager::RunPass()
{
    std::lock_guard<std::recursive_mutex> execute(m_executeLock);
    std::vector<Entry> snapshot;
    {
        std::lock_guard<std::mutex> list(m_listLock);
        snapshot.assign(m_listeners.begin(), m_listeners.end());
    }
    for (const Entry& entry : snapshot) {
        {
            // Skip what an earlier listener of this pass removed.
            std::lock_guard<std::mutex> list(m_listLock);
            const bool present = std::any_of(m_listeners.begin(), m_listeners.end(),
                                             [&entry](const Entry& e) { return e.serial == entry.serial; });
            if (!present) continue;
        }
        // Lets Destroy wait for the listener now running instead of the whole remaining pass.
        if (m_quit.load(std::memory_order_acquire)) break;
        // m_listLock is free again here. It is not recursive, so a listener that adds or deletes
        // entries would otherwise block on its own thread.
        entry.listener->OnYmTimer(this);
    }
    m_passes.fetch_add(1, std::memory_order_acq_rel);
}
