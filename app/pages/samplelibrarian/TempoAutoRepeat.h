#pragma once

#include <cstdint>

// Auto-repeat of the tempo arrows, counted in frame ticks: the press itself makes one step
// (the page does it), the first repeated step follows once 800 ms worth of ticks have passed and
// a further 250 ms worth, then one every 250 ms worth (1050 ms and every 270 ms at 30 ms ticks).
class CQ4470TempoAutoRepeat {
public:
    enum class Step { kNone, kIncrement, kDecrement };

    static constexpr uint32_t kFirstDelayMs = 800;
    static constexpr uint32_t kIntervalMs = 250;

    // One frame tick. upHeld and downHeld: the arrow is held down; captured: either arrow holds
    // the mouse capture (a press still in progress keeps the counts).
    Step Tick(uint32_t elapsedMs, bool upHeld, bool downHeld, bool captured);

    int32_t GetDelayCount() const { return m_delayCount; }
    int32_t GetRepeatCount() const { return m_repeatCount; }

private:
    bool Advance(uint32_t elapsedMs);

    int32_t m_delayCount = 0;
    int32_t m_repeatCount = 0;
};
