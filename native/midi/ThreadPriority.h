#pragma once

#include <pthread.h>
#include <sched.h>

namespace native::midi {

// Raises the calling thread to a real-time priority where the system allows it. Failure (no
// permission, no real-time scheduler) is not an error: the thread runs on at normal priority.
bool RaiseToTimeCritical();

// Runs the calling thread at normal priority for the life of the object, then restores what it
// had (for heavy work inside a listener of a real-time thread).
class ScopedNormalPriority {
public:
    ScopedNormalPriority();
    ScopedNormalPriority(const ScopedNormalPriority&) = delete;
    ScopedNormalPriority& operator=(const ScopedNormalPriority&) = delete;
    ~ScopedNormalPriority();

private:
    int m_policy = SCHED_OTHER;
    sched_param m_param{};
    bool m_changed = false;
};

}  // namespace native::midi
