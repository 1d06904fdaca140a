/*
 * Feeds tap times in milliseconds to CQ4470TapTempoQueue and checks the tempo it derives from the
 * intervals. Each Tap is judged against the taps before it, and its bool tells whether it
 * continued the series or began a new one. The times are passed in, except in one test where a
 * manual process clock supplies them.
 */
#include "device/taptempo/Q4470TapTempoQueue.h"
#include "native/core/Clock.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Taps at the given times; the results of each Tap.
std::vector<bool> TapAt(CQ4470TapTempoQueue& queue, std::initializer_list<uint32_t> times)
{
    std::vector<bool> results;
    for (uint32_t time : times) results.push_back(queue.Tap(time));
    return results;
}

TEST(Q4470TapTempoQueue, SteadyTapsGiveTheirTempo)
{
    CQ4470TapTempoQueue queue;
    EXPECT_EQ(TapAt(queue, {1000, 1500, 2000, 2500}), (std::vector<bool>{false, true, true, true}));
    EXPECT_FLOAT_EQ(queue.GetBpm(), 120.0f);
    EXPECT_EQ(queue.GetCount(), 4);
    queue.Tap(3000);
    EXPECT_EQ(queue.GetCount(), 4);  // at most size - 1
}

TEST(Q4470TapTempoQueue, TheProcessClockTimesTheTaps)
{
    native::ManualClock clock(5000);
    native::ScopedClock installed(clock);
    CQ4470TapTempoQueue queue;
    EXPECT_FALSE(queue.Tap());
    clock.Advance(400);
    EXPECT_TRUE(queue.Tap());
    EXPECT_FLOAT_EQ(queue.GetBpm(), 150.0f);
}

// The edges of an accepted interval: 100 and 3500 ms restart the series, 151 and 3499 ms continue
// it.
TEST(Q4470TapTempoQueue, TapsTooCloseOrTooFarStartANewSeries)
{
    CQ4470TapTempoQueue queue;
    EXPECT_EQ(TapAt(queue, {0, 100}), (std::vector<bool>{false, false}));
    EXPECT_EQ(TapAt(queue, {3600}), (std::vector<bool>{false}));  // 3500 ms later
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(TapAt(queue, {3751}), (std::vector<bool>{true}));  // 151 ms
    CQ4470TapTempoQueue slow;
    EXPECT_EQ(TapAt(slow, {0, 3499}), (std::vector<bool>{false, true}));
}

TEST(Q4470TapTempoQueue, LaterTapsAreMeasuredFromTwoTapsBack)
{
    CQ4470TapTempoQueue queue;
    // The third tap is 4000 ms after the first.
    EXPECT_EQ(TapAt(queue, {0, 2000, 4000}), (std::vector<bool>{false, true, false}));
}

TEST(Q4470TapTempoQueue, OutlyingIntervalsAreLeftOut)
{
    CQ4470TapTempoQueue queue;
    // Intervals (newest first) 900, 500, 500: the mean 633.33 accepts 474 < i < 886.
    TapAt(queue, {0, 500, 1000, 1900});
    // With 900 dropped, the two intervals of 500 remain: 60000 / 500 = 120.
    EXPECT_FLOAT_EQ(queue.GetBpm(), 120.0f);
}

TEST(Q4470TapTempoQueue, TempoLimitsAndFewTaps)
{
    CQ4470TapTempoQueue queue;
    // Without a tap, or with a single one, there is no interval to measure and the tempo stays at
    // 120.
    EXPECT_FLOAT_EQ(queue.GetBpm(), 120.0f);
    queue.Tap(10);
    EXPECT_FLOAT_EQ(queue.GetBpm(), 120.0f);
    TapAt(queue, {170, 330});  // 160 ms a beat: 375 BPM
    EXPECT_FLOAT_EQ(queue.GetBpm(), 300.0f);
}

TEST(Q4470TapTempoQueue, SizeFollowsTheBeatCount)
{
    CQ4470TapTempoQueue queue;
    // The size is half the beat count, held between 3 and 16: 40 / 2 = 20 gives 16, and 2 / 2 = 1
    // gives 3.
    for (const auto& [n, size] : {std::pair{16, 8}, {2, 3}, {40, 16}, {1, 3}, {8, 4}, {-4, 3}}) {
        queue.SetSize(n);
        EXPECT_EQ(queue.GetSize(), size) << n;
    }
    TapAt(queue, {0, 500});
    queue.SetSize(8);
    EXPECT_EQ(queue.GetCount(), 0);
    TapAt(queue, {0, 500});
    queue.Clear();
    EXPECT_EQ(queue.GetCount(), 0);
    // This is 500 ms after the last tap, so true would mean that Clear had kept it.
    EXPECT_FALSE(queue.Tap(1000));
}

}  // namespace
