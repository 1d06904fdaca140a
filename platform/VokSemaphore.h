#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore with a maximum count of 32767. Used as a mutual-exclusion lock when created
// with a count of 1, and as a signal when created with 0.
class CVokSemaphore {
public:
    static constexpr int32_t kMaximumCount = 0x7FFF;
    static constexpr int kSignalled = 0;
    static constexpr int kTimedOut = -2;
    static constexpr int kFailed = -1;

    // The first argument is ignored; the count is clamped to 0..32767.
    CVokSemaphore(int32_t ignored, int32_t initialCount);
    CVokSemaphore(const CVokSemaphore&) = delete;
    CVokSemaphore& operator=(const CVokSemaphore&) = delete;
    virtual ~CVokSemaphore() = default;

    // Waits without time limit; true when a count was taken.
    bool Wait();
    // 0 when a count was taken, -2 when the time ran out.
    int WaitFor(uint32_t milliseconds);
    // Gives back one count; false when the count is already at its maximum.
    bool Release();

private:
    std::mutex m_mutex;
    std::condition_variable m_available;
    int32_t m_count;
};
