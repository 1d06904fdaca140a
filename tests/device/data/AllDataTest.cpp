/*
 * Checks the document that holds the global data, eight program memories and four sample banks,
 * and the manager that creates such documents by id. The tests cover index limits, sizes, the
 * return to defaults and the way a copy refills a document that was emptied.
 */
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470DataManager.h"

#include <gtest/gtest.h>

namespace {

TEST(Q4470AllData, PartsAndTheirRanges)
{
    CQ4470AllData data;
    EXPECT_NE(data.GetSampleData(0), nullptr);
    EXPECT_NE(data.GetSampleData(3), nullptr);
    // An index outside the range gives null instead of an error, so callers must test the pointer.
    EXPECT_EQ(data.GetSampleData(4), nullptr);
    EXPECT_EQ(data.GetSampleData(-1), nullptr);
    EXPECT_NE(data.GetProgramMemory(7), nullptr);
    EXPECT_EQ(data.GetProgramMemory(8), nullptr);
    EXPECT_EQ(data.GetProgramMemory(-1), nullptr);
    EXPECT_EQ(data.GetTypeTag(), CYmQ4470Data::kTypeTag);
    // Four empty banks take one block each.
    EXPECT_EQ(data.GetChunkSize(), 512u + 8192u + 4u * 512u);
    // The file adds 512 bytes to the 10,752 of the chunk, 11,264 in all.
    EXPECT_EQ(data.GetFileSize(), data.GetChunkSize() + 512u);
}

TEST(Q4470AllData, InitializeRestoresTheDefaults)
{
    CQ4470AllData data;
    // One value in each kind of part is moved off its default, so Initialize has to reach all
    // three.
    data.GetProgramMemory(2)->SetParameter(MakeParameterAddress(0, -1), 1);
    data.GetSampleData(0)->SetSampleFrames(10);
    data.GetGlobalData()->SetParameter(MakeParameterAddress(10, -1), 5);
    data.Initialize();
    EXPECT_EQ(data.GetProgramMemory(2)->GetParameter(MakeParameterAddress(0, -1)), 40);  // memory 3
    EXPECT_EQ(data.GetSampleData(0)->GetSampleFrames(), 0);
    EXPECT_EQ(data.GetSampleData(0)->GetSampleRate(), 48000);
    EXPECT_EQ(data.GetGlobalData()->GetBlock(), CQ4470GlobalData::DefaultBlock());
}

TEST(Q4470AllData, ResetEmptiesTheSetsUntilACopyFillsThem)
{
    CQ4470AllData data;
    data.Reset();
    EXPECT_EQ(data.GetSampleData(0), nullptr);
    EXPECT_EQ(data.GetProgramMemory(0), nullptr);
    // Initialize only resets parts that exist; after Reset there are none, and it does not create
    // them again.
    data.Initialize();
    EXPECT_EQ(data.GetSampleData(0), nullptr);
    CQ4470AllData full;
    full.GetSampleData(1)->SetSampleFrames(3);
    // Copy creates the missing parts and then carries the contents over.
    ASSERT_TRUE(data.Copy(&full));
    ASSERT_NE(data.GetSampleData(1), nullptr);
    EXPECT_EQ(data.GetSampleData(1)->GetSampleFrames(), 3);
    EXPECT_NE(data.GetProgramMemory(7), nullptr);
}

TEST(Q4470DataManager, CreatesAllData)
{
    CQ4470DataManager manager;
    manager.Open();
    const int32_t id = manager.NextId();
    EXPECT_EQ(id, 1);
    ASSERT_NE(manager.CreateData(id), nullptr);
    // The cast shows that the manager made this very document type and not just something of its
    // base.
    auto* document = dynamic_cast<CQ4470AllData*>(manager.GetData(id));
    ASSERT_NE(document, nullptr);
    EXPECT_NE(document->GetSampleData(0), nullptr);
    // After Close the id no longer leads to a document.
    manager.Close();
    EXPECT_EQ(manager.GetData(id), nullptr);
}

}  // namespace
