#include "app/pages/samplelibrarian/SampleEdits.h"

#include "device/data/Q4470SampleData.h"

#include <gtest/gtest.h>

using namespace samplelibrarian;

namespace {

void SetSlicesOn(CQ4470SampleData& sample, std::initializer_list<int32_t> on)
{
    for (int32_t slice = 0; slice < 8; ++slice) sample.SetSliceEnabled(slice, 0);
    for (int32_t slice : on) sample.SetSliceEnabled(slice, 1);
}

}  // namespace

TEST(SampleEdits, TheLastSliceOnStaysOn)
{
    CQ4470SampleData one;
    SetSlicesOn(one, {3});
    EXPECT_FALSE(ToggleSlice(one, 3));
    EXPECT_EQ(one.IsSliceEnabled(3), 1);
    EXPECT_TRUE(ToggleSlice(one, 5));
    EXPECT_EQ(CountSlicesOn(one), 2);
    EXPECT_TRUE(ToggleSlice(one, 3));
    EXPECT_EQ(one.IsSliceEnabled(3), 0);
    EXPECT_EQ(CountSlicesOn(one), 1);
    EXPECT_FALSE(ToggleSlice(one, 8));
    EXPECT_FALSE(ToggleSlice(one, -1));
}

TEST(SampleEdits, TypedTempoIsLimitedAndTextThatIsNoNumberChangesNothing)
{
    struct Row {
        const char* text;
        bool changed;
        double tempo;
    };
    const Row rows[] = {
        {"500", true, 300.0}, {"10", true, 20.0},  {"98.5", true, 98.5}, {"120", false, 120.0},
        {"abc", false, 120.0}, {"", false, 120.0}, {"0", false, 120.0},  {"120.00000001", false, 120.0},
    };
    for (const Row& row : rows) {
        CQ4470SampleData sample;
        EXPECT_EQ(EnterTempoText(sample, row.text), row.changed) << row.text;
        EXPECT_DOUBLE_EQ(sample.GetTempo(), row.tempo) << row.text;
    }
    CQ4470SampleData sample;
    EXPECT_FALSE(EnterTempoText(sample, nullptr));
}

TEST(SampleEdits, TempoStepsAndBeats)
{
    CQ4470SampleData sample;
    EXPECT_TRUE(StepTempo(sample, 1.0));
    EXPECT_DOUBLE_EQ(sample.GetTempo(), 121.0);
    sample.SetTempo(300.0);
    StepTempo(sample, 1.0);
    EXPECT_DOUBLE_EQ(sample.GetTempo(), 300.0);

    EXPECT_FALSE(SelectBeats(sample, sample.GetBeatIndex()));
    EXPECT_TRUE(SelectBeats(sample, 1));
    EXPECT_EQ(sample.GetBeats(), 2);
    EXPECT_FALSE(SelectBeats(sample, 5));
    EXPECT_EQ(sample.GetBeatIndex(), 1);
}
