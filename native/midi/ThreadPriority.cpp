/*
 * Moves the calling thread into real-time FIFO scheduling, or out of it for a scope. Such a scope
 * must end on the thread where it began, since both ends act on the caller.
 */
#include "native/midi/ThreadPriority.h"

namespace native::midi {

bool RaiseToTimeCritical()
{
    sched_param param{};
    // With a range of 1 to 99 the priority becomes 1 + 98 / 4 = 25.
    int low = sched_get_priority_min(SCHED_FIFO);
    int high = sched_get_priority_max(SCHED_FIFO);
    if (low < 0 || high < low) return false;
    // High enough to pass ordinary work, below the kernel's own interrupt threads.
    param.sched_priority = low + (high - low) / 4;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

ScopedNormalPriority::ScopedNormalPriority()
{
    if (pthread_getschedparam(pthread_self(), &m_policy, &m_param) != 0) return;
    if (m_policy == SCHED_OTHER) return;
    // SCHED_OTHER takes priority 0, which the empty braces give.
    sched_param normal{};
    m_changed = pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal) == 0;
}

ScopedNormalPriority::~ScopedNormalPriority()
{
    if (m_changed) pthread_setschedparam(pthread_self(), m_policy, &m_param);
}

}  // namespace native::midi
