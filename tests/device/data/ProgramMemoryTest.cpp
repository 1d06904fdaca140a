/*
 * Checks the mapping from program numbers to categories, and then the memories that store a
 * program number with its settings. A CQ4470ProgramMemoryData is a byte dump reached through
 * numbered rows, so the tests compare row values with dump bytes. CQ4470ProgramMemorySet holds
 * eight of them, and a memory's position decides which default program it returns to.
 */
#include "device/data/Q4470ProgramCategories.h"
#include "device/data/Q4470ProgramMemorySet.h"

#include <gtest/gtest.h>

namespace {

int32_t Get(CQ4470ProgramMemoryData& data, int32_t row)
{
    return data.GetParameter(MakeParameterAddress(row, -1));
}

void Set(CQ4470ProgramMemoryData& data, int32_t row, int32_t value)
{
    data.SetParameter(MakeParameterAddress(row, -1), value);
}

TEST(Q4470ProgramCategories, CategoriesOfPrograms)
{
    const std::pair<int32_t, int32_t> categories[] = {{-5, 0}, {0, 0}, {19, 0}, {20, 1}, {21, 1}, {22, 2},
                                                      {149, 12}, {150, 13}, {1000, 13}};
    for (const auto& [program, category] : categories) EXPECT_EQ(GetProgramCategory(program), category) << program;
    // The index is the distance from the category's first program: 39 - 22 = 17 and 149 - 145 = 4.
    // Numbers outside 0 to 149 give 0.
    const std::pair<int32_t, int32_t> indices[] = {{22, 0}, {21, 1}, {39, 17}, {149, 4}, {150, 0}, {-1, 0}};
    for (const auto& [program, index] : indices) EXPECT_EQ(GetProgramIndexInCategory(program), index) << program;
    int32_t total = 0;
    for (int32_t c = 0; c < 13; ++c) {
        // Each category must start where the sizes before it end, so a changed size moves all
        // later starts. Together they must cover the 150 programs without gap or overlap.
        EXPECT_EQ(GetCategoryFirstProgram(c), total);
        total += GetCategorySize(c);
    }
    EXPECT_EQ(total, 150);
    EXPECT_EQ(GetCategorySize(13), 0);
    EXPECT_EQ(GetCategorySize(-1), 0);
}

TEST(Q4470ProgramMemoryData, DefaultsAndResetToDefault)
{
    CQ4470ProgramMemoryData memory;
    EXPECT_EQ(memory.GetDump()[6], 127);
    EXPECT_EQ(Get(memory, 0), 0);
    Set(memory, 5, 3);
    memory.ResetToDefault(7);
    EXPECT_EQ(Get(memory, 0), 145);
    EXPECT_EQ(memory.GetDump()[6], 127);
    EXPECT_EQ(Get(memory, 5), 0);
}

TEST(Q4470ProgramMemoryData, ParameterTable)
{
    CQ4470ProgramMemoryData memory;
    // Row 2 is a signed 16-bit value with the high byte first: -2 is stored as 0xFF 0xFE, and
    // reading must extend the sign to get -2 rather than 65534.
    Set(memory, 2, -2);
    EXPECT_EQ(memory.GetDump()[2], 0xFF);
    EXPECT_EQ(memory.GetDump()[3], 0xFE);
    EXPECT_EQ(Get(memory, 2), -2);
    Set(memory, 3, 0x1234);
    EXPECT_EQ(Get(memory, 3), 0x1234);
    Set(memory, 1, 3);
    EXPECT_EQ(memory.GetDump()[1], 1);
    Set(memory, 4, 0xFF);
    EXPECT_EQ(memory.GetDump()[6], 0x7F);
    Set(memory, 0, 149);
    EXPECT_EQ(Get(memory, 0), 149);

    const CQ4470ProgramMemoryData::Dump before = memory.GetDump();
    Set(memory, 8, 5);
    Set(memory, -1, 5);
    EXPECT_EQ(memory.GetDump(), before);
    EXPECT_EQ(Get(memory, 8), 0);
    EXPECT_EQ(Get(memory, -1), 0);
}

TEST(Q4470ProgramMemoryData, RecordedLength)
{
    CQ4470ProgramMemoryData memory;
    // Rows 6 and 7 are the start and end positions, and one position step counts as six: (600 -
    // 100) x 6 = 3000. With the largest end the product passes the 32-bit range, so it must be
    // computed in 64 bits.
    Set(memory, 6, 100);
    Set(memory, 7, 600);
    EXPECT_EQ(memory.GetDump()[25], 100);
    EXPECT_EQ(memory.GetRecordedLength(), 3000);
    // Without overflow for the largest positions.
    Set(memory, 6, 0);
    Set(memory, 7, INT32_MAX);
    EXPECT_EQ(memory.GetRecordedLength(), int64_t{INT32_MAX} * 6);
}

TEST(Q4470ProgramMemorySet, EightMemoriesWithTheirDefaultPrograms)
{
    CQ4470ProgramMemorySet set;
    ASSERT_EQ(set.GetCount(), 8);
    const int32_t programs[] = {0, 22, 40, 67, 84, 92, 98, 145};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(Get(*set.Get(i), 0), programs[i]);
    EXPECT_EQ(set.Get(8), nullptr);
    EXPECT_EQ(set.GetChunkSize(), 8192u);
    EXPECT_EQ(set.GetFileSize(), 8704u);

    // Program 1 is not the default of memory 3, so it proves both that Copy carries the change
    // over and that Initialize brings back 67.
    Set(*set.Get(3), 0, 1);
    CQ4470ProgramMemorySet copy;
    ASSERT_TRUE(copy.Copy(&set));
    EXPECT_EQ(Get(*copy.Get(3), 0), 1);
    copy.Initialize();
    EXPECT_EQ(Get(*copy.Get(3), 0), 67);
}

}  // namespace
