/*
 * Starts named threads with a raised priority where the system permits it. The new thread names
 * itself, tries a real-time policy and then nice values, publishes what it got through a shared
 * atomic, and only then runs the body. The owning object joins the thread on destruction or when
 * another is assigned to it.
 */
#include "native/core/Thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace native {

namespace {

bool TryRealTime(int policy, int wanted)
{
    const int lowest = sched_get_priority_min(policy);
    const int highest = sched_get_priority_max(policy);
    if (lowest < 0 || highest < 0) return false;
    sched_param parameters{};
    // Keeps the request within the policy's range; on Linux, where that is 1 to 99, a request of
    // 20 stays 20.
    parameters.sched_priority = std::clamp(wanted, lowest, highest);
    return pthread_setschedparam(pthread_self(), policy, &parameters) == 0;
}

bool TryNice(int niceValue)
{
    // On Linux a nice value belongs to the thread named by its id.
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), niceValue) == 0;
}

}  // namespace

void SetCurrentThreadName(std::string_view name)
{
    // The call rejects a longer name outright, so an untrimmed one would leave the thread without
    // its name.
    std::string kept(name.substr(0, 15));
    pthread_setname_np(pthread_self(), kept.c_str());
}

AppliedPriority RaiseCurrentThreadPriority(ThreadPriority priority)
{
    switch (priority) {
    case ThreadPriority::kNormal:
        return AppliedPriority::kDefault;
    case ThreadPriority::kTimeCritical:
        if (TryRealTime(SCHED_FIFO, 20)) return AppliedPriority::kRealTime;
        // Goes from the strongest raise to the weakest, since a resource limit may allow -5 but
        // refuse -15.
        if (TryNice(-15) || TryNice(-10) || TryNice(-5)) return AppliedPriority::kNice;
        return AppliedPriority::kDefault;
    case ThreadPriority::kHigh:
        if (TryRealTime(SCHED_RR, 10)) return AppliedPriority::kRealTime;
        if (TryNice(-10) || TryNice(-5)) return AppliedPriority::kNice;
        return AppliedPriority::kDefault;
    }
    return AppliedPriority::kDefault;
}

Thread::Thread(std::string name, ThreadPriority priority, std::function<void()> body)
    : m_name(std::move(name)),
      m_applied(std::make_shared<std::atomic<AppliedPriority>>(AppliedPriority::kDefault))
{
    // Captures copies and the shared atomic, not this, so the object may be moved or end while the
    // thread runs.
    m_thread = std::thread([name = m_name, priority, applied = m_applied, body = std::move(body)] {
        SetCurrentThreadName(name);
        applied->store(RaiseCurrentThreadPriority(priority), std::memory_order_release);
        if (body) body();
    });
}

Thread& Thread::operator=(Thread&& other) noexcept
{
    if (this != &other) {
        // Needed first: assigning to a std::thread that is still joinable terminates the program.
        Join();
        m_name = std::move(other.m_name);
        m_applied = std::move(other.m_applied);
        m_thread = std::move(other.m_thread);
    }
    return *this;
}

Thread::~Thread()
{
    Join();
}

void Thread::Join()
{
    // Makes a repeated Join, or one on an empty or moved-from object, do nothing.
    if (!m_thread.joinable()) return;
    // A thread that ends its own object cannot wait for itself.
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();
    } else {
        m_thread.join();
    }
}

AppliedPriority Thread::Applied() const
{
    // The pointer is null in a default-constructed or moved-from object.
    return m_applied ? m_applied->load(std::memory_order_acquire) : AppliedPriority::kDefault;
}

}  // namespace native
