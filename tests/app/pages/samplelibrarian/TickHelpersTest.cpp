#include "app/pages/samplelibrarian/PreviewLevel.h"
#include "app/pages/samplelibrarian/TempoAutoRepeat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace samplelibrarian;

namespace {

// The ticks (1-based) at which a held arrow steps.
std::vector<int> StepTicks(CQ4470TempoAutoRepeat& repeat, int ticks, uint32_t elapsed, bool up)
{
    std::vector<int> steps;
    for (int tick = 1; tick <= ticks; ++tick) {
        const auto step = repeat.Tick(elapsed, up, !up, true);
        if (step != CQ4470TempoAutoRepeat::Step::kNone) {
            EXPECT_EQ(step, up ? CQ4470TempoAutoRepeat::Step::kIncrement : CQ4470TempoAutoRepeat::Step::kDecrement);
            steps.push_back(tick);
        }
    }
    return steps;
}

}  // namespace

TEST(TempoAutoRepeat, HeldArrowStepsAfter1050MsThenEvery270Ms)
{
    CQ4470TempoAutoRepeat repeat;
    EXPECT_EQ(StepTicks(repeat, 60, 30, true), (std::vector<int>{35, 44, 53}));
    CQ4470TempoAutoRepeat down;
    EXPECT_EQ(StepTicks(down, 44, 30, false), (std::vector<int>{35, 44}));
}

TEST(TempoAutoRepeat, ReleasedArrowResetsTheCountsOnceTheCaptureIsGone)
{
    CQ4470TempoAutoRepeat repeat;
    StepTicks(repeat, 30, 30, true);
    EXPECT_GT(repeat.GetDelayCount(), 0);
    repeat.Tick(30, false, false, true);  // still captured: counts kept
    EXPECT_GT(repeat.GetDelayCount(), 0);
    repeat.Tick(30, false, false, false);
    EXPECT_EQ(repeat.GetDelayCount(), 0);
    EXPECT_EQ(repeat.GetRepeatCount(), 0);
    // A new press starts over.
    EXPECT_EQ(StepTicks(repeat, 35, 30, true), (std::vector<int>{35}));
}

TEST(TempoAutoRepeat, NoElapsedTimeDoesNothing)
{
    CQ4470TempoAutoRepeat repeat;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(repeat.Tick(0, true, false, true), CQ4470TempoAutoRepeat::Step::kNone);
    EXPECT_EQ(repeat.GetDelayCount(), 0);
}

TEST(PreviewLevel, PeaksBecomeDecibelsOfFullScale)
{
    EXPECT_NEAR(PeakToDecibels(16384, 32767), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(PeakToDecibels(32767, 32767), 0.0f);
    EXPECT_TRUE(std::isinf(PeakToDecibels(0, 32767)));
    EXPECT_LT(PeakToDecibels(0, 32767), 0.0f);
    EXPECT_LT(PeakToDecibels(1, 32767), -48.0f);
}
