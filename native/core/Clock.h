#pragma once

#include <atomic>
#include <cstdint>

namespace native {

// A millisecond clock as the layers above read it: unsigned 32-bit, wrapping after about 49.7
// days, so elapsed times are computed as (later - earlier) in unsigned arithmetic.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t NowMilliseconds() const = 0;
};

// The system's monotonic clock (unaffected by changes of the wall-clock time).
class MonotonicClock final : public Clock {
public:
    uint32_t NowMilliseconds() const override;
};

// A clock that moves only when told to; safe to read and move from any thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(uint32_t start = 0) : m_now(start) {}
    uint32_t NowMilliseconds() const override { return m_now.load(std::memory_order_acquire); }
    void Set(uint32_t now) { m_now.store(now, std::memory_order_release); }
    void Advance(uint32_t milliseconds) { m_now.fetch_add(milliseconds, std::memory_order_acq_rel); }

private:
    std::atomic<uint32_t> m_now;
};

// The process-wide clock every timer and elapsed-time computation reads.
const Clock& GetClock();
uint32_t NowMilliseconds();

// Replaces the process-wide clock (null restores the monotonic clock) and returns the previous
// replacement (null when none was installed). The clock must outlive its installation.
const Clock* SetClock(const Clock* clock);

// Installs a clock for the life of the object and restores the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(const Clock& clock) : m_previous(SetClock(&clock)) {}
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
    ~ScopedClock() { SetClock(m_previous); }

private:
    const Clock* m_previous;
};

}  // namespace native
