/*
 * Serves the process-wide millisecond time from the system's monotonic clock, or from a
 * replacement held in an atomic pointer.
 */
#include "native/core/Clock.h"

#include <ctime>

namespace native {

namespace {

std::atomic<const Clock*> g_replacement{nullptr};

const MonotonicClock& SystemClock()
{
    static const MonotonicClock clock;
    return clock;
}

}  // namespace

uint32_t MonotonicClock::NowMilliseconds() const
{
    timespec now{};
    // 3 s and 250000000 ns become 3000 + 250 = 3250.
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncation to 32 bits is the intended wrap-around.
    const uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
}

const Clock& GetClock()
{
    // Loaded once, so a concurrent SetClock cannot make the pointer null between the test and its
    // use.
    const Clock* replacement = g_replacement.load(std::memory_order_acquire);
    return replacement != nullptr ? *replacement : SystemClock();
}

uint32_t NowMilliseconds()
{
    return GetClock().NowMilliseconds();
}

const Clock* SetClock(const Clock* clock)
{
    return g_replacement.exchange(clock, std::memory_order_acq_rel);
}

}  // namespace native
