/*
 * Checks that the process-wide time can be replaced by a hand-driven clock for the length of a
 * scope, and that the millisecond counter behaves as an unsigned 32-bit value.
 */
#include "native/core/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, AManualClockReplacesTheSystemClockWhileInstalled)
{
    native::ManualClock manual(500);
    {
        native::ScopedClock installed(manual);
        EXPECT_EQ(native::NowMilliseconds(), 500u);
        manual.Advance(25);
        EXPECT_EQ(native::NowMilliseconds(), 525u);
        {
            native::ManualClock inner(7);
            // Leaving the inner scope destroys the guard before its clock and brings back the
            // outer clock, still at 525.
            native::ScopedClock nested(inner);
            EXPECT_EQ(native::NowMilliseconds(), 7u);
        }
        EXPECT_EQ(native::NowMilliseconds(), 525u);
    }
    EXPECT_EQ(&native::GetClock() == &manual, false);
}

TEST(Clock, TheMonotonicClockNeverRunsBackwards)
{
    native::MonotonicClock clock;
    const uint32_t first = clock.NowMilliseconds();
    const uint32_t second = clock.NowMilliseconds();
    EXPECT_LT(static_cast<uint32_t>(second - first), 1000u);  // unsigned: backwards would be huge
}

TEST(Clock, ManualClockWrapsLikeA32BitCounter)
{
    native::ManualClock clock(0xFFFFFFFFu);
    clock.Advance(2);
    // 0xFFFFFFFF + 2 is 1 modulo 2^32.
    EXPECT_EQ(clock.NowMilliseconds(), 1u);
}

}  // namespace
