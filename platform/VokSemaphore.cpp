/*
 * Counts under a mutex and lets waiters sleep on a condition variable until the count is above 0.
 */
#include "platform/VokSemaphore.h"

#include <chrono>

CVokSemaphore::CVokSemaphore(int32_t, int32_t initialCount)
    : m_count(initialCount < 0 ? 0 : (initialCount > kMaximumCount ? kMaximumCount : initialCount))
{
}

bool CVokSemaphore::Wait()
{
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wakeups and against another thread taking the count
    // first.
    m_available.wait(lock, [this] { return m_count > 0; });
    --m_count;
    return true;
}

int CVokSemaphore::WaitFor(uint32_t milliseconds)
{
    std::unique_lock lock(m_mutex);
    if (!m_available.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_count > 0; })) {
        return kTimedOut;
    }
    --m_count;
    return kSignalled;
}

bool CVokSemaphore::Release()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_count >= kMaximumCount) return false;
        ++m_count;
    }
    // Notified after unlocking, so the woken thread can take the mutex.
    m_available.notify_one();
    return true;
}
