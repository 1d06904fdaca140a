/*
 * Turns frame ticks with a held arrow into tempo steps, using one tick count for the first delay
 * and another for the interval between steps.
 */
#include "app/pages/samplelibrarian/TempoAutoRepeat.h"

CQ4470TempoAutoRepeat::Step CQ4470TempoAutoRepeat::Tick(uint32_t elapsedMs, bool upHeld, bool downHeld,
                                                        bool captured)
{
    // Advance divides by the elapsed time, so zero must stop here.
    if (elapsedMs == 0) return Step::kNone;
    // Up wins when both arrows are held.
    if (upHeld) return Advance(elapsedMs) ? Step::kIncrement : Step::kNone;
    if (downHeld) return Advance(elapsedMs) ? Step::kDecrement : Step::kNone;
    // With neither arrow held, the counts survive as long as the mouse is captured, so a press
    // that resumes does not wait through the first delay again.
    if ((m_delayCount != 0 || m_repeatCount != 0) && !captured) {
        m_delayCount = 0;
        m_repeatCount = 0;
    }
    return Step::kNone;
}

bool CQ4470TempoAutoRepeat::Advance(uint32_t elapsedMs)
{
    // At 30 ms ticks, first is 26 and next is 8. The 27th tick starts the repeat count, whose 9th
    // tick, the 35th in all, makes the step; later steps need 9 ticks each.
    const auto first = static_cast<int32_t>(kFirstDelayMs / elapsedMs);
    const auto next = static_cast<int32_t>(kIntervalMs / elapsedMs);
    ++m_delayCount;
    if (m_delayCount <= first) return false;
    ++m_repeatCount;
    if (m_repeatCount <= next) return false;
    m_repeatCount = 0;
    return true;
}
