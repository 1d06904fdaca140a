#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace native {

enum class ThreadPriority {
    kNormal,
    kHigh,          // audio output
    kTimeCritical,  // MIDI input
};

// What the system granted: a real-time policy, a better nice value, or nothing.
enum class AppliedPriority { kDefault, kNice, kRealTime };

// Names the calling thread (at most 15 bytes are kept, as the kernel allows).
void SetCurrentThreadName(std::string_view name);
// Raises the calling thread's priority as far as allowed: SCHED_FIFO (time-critical) or
// SCHED_RR (high) when permitted, else a lower nice value; failure is not an error.
AppliedPriority RaiseCurrentThreadPriority(ThreadPriority priority);

// A named thread that owns its std::thread and joins it when destroyed. The body is the
// caller's; telling it to finish (a flag, an eventfd) is the caller's too, before destruction.
class Thread {
public:
    Thread() = default;
    Thread(std::string name, ThreadPriority priority, std::function<void()> body);
    Thread(Thread&& other) noexcept = default;
    // Joins the thread this object held before taking the other's.
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread();

    void Join();
    bool Joinable() const { return m_thread.joinable(); }
    const std::string& Name() const { return m_name; }
    // Known once the thread has started its body; kDefault before.
    AppliedPriority Applied() const;

private:
    std::string m_name;
    std::shared_ptr<std::atomic<AppliedPriority>> m_applied;
    std::thread m_thread;
};

}  // namespace native
