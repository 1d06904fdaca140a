/*
 * Exercises the data model from single elements up to the manager that holds them by id. A set
 * creates its own elements and hands out pointers, which the tests use both to store a value and
 * to recognise the element after it has moved. For the manager, `NextId` issues a number,
 * `CreateData` makes an object under it, and `GetData` and `DeleteData` find it again until it is
 * removed.
 */
#include "device/model/YmQ4470Data.h"
#include "device/model/YmQ4470DataManager.h"
#include "device/model/YmQ4470DataSet.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

CYmData* AddWithValue(CYmDataSet& set, int32_t value)
{
    CYmData* element = set.AddNew();
    element->SetUserValueA(value);
    return element;
}

TEST(YmDataSet, IndicesOutsideTheSetAreRefused)
{
    CYmDataSet set;
    AddWithValue(set, 1);
    AddWithValue(set, 2);
    EXPECT_EQ(set.Get(-1), nullptr);
    EXPECT_EQ(set.Get(2), nullptr);
    EXPECT_FALSE(set.Remove(-1));
    EXPECT_FALSE(set.Remove(2));
    EXPECT_EQ(set.GetCount(), 2);
    // Inserting accepts one index more than `Get` does, the count itself, but a negative one
    // creates nothing.
    EXPECT_EQ(set.InsertNew(-1), nullptr);
    EXPECT_EQ(set.GetCount(), 2);
}

TEST(YmDataSet, InsertRemoveAndSwapKeepTheOrder)
{
    CYmDataSet set;
    CYmData* first = AddWithValue(set, 1);
    CYmData* last = AddWithValue(set, 3);
    // Inserting at 1 moves the 3 up to index 2, so the values then read 1, 2, 3.
    set.InsertNew(1)->SetUserValueA(2);
    set.InsertNew(3)->SetUserValueA(4);  // the count appends
    ASSERT_EQ(set.GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(set.Get(i)->GetUserValueA(), i + 1);

    set.Swap(0, 2);
    EXPECT_EQ(set.Get(0), last) << "swap exchanges the elements themselves";
    EXPECT_EQ(set.Get(2), first);
    // With four elements, index 4 is out of range, and the whole swap is ignored.
    set.Swap(0, 4);
    EXPECT_EQ(set.Get(0), last);

    EXPECT_TRUE(set.Remove(1));
    EXPECT_EQ(set.GetCount(), 3);
    // After the swap the values read 3, 2, 1, 4. Removing index 1 takes out the 2 and closes the
    // gap, so the former first element now stands at 1.
    EXPECT_EQ(set.Get(1), first);
}

TEST(YmData, CopyFromCopiesTheAttributes)
{
    CYmQ4470Data source;
    source.SetUserValueA(1);
    source.SetUserValueB(2);
    source.SetUserValueC(3);
    source.SetUserFlag(4);
    CYmQ4470Data target;
    EXPECT_FALSE(target.CopyFrom(nullptr));
    // `Assign` returns its target, so the result can be used directly in an expression.
    EXPECT_EQ(target.Assign(&source), &target);
    EXPECT_EQ(target.GetUserValueA(), 1);
    EXPECT_EQ(target.GetUserValueB(), 2);
    EXPECT_EQ(target.GetUserValueC(), 3);
    EXPECT_EQ(target.GetUserFlag(), 4);
}

TEST(YmQ4470Data, TagsArePackedFirstCharacterHigh)
{
    CYmQ4470Data data;
    CYmQ4470DataSet set;
    // The characters Y, M, D, t are 0x59, 0x4D, 0x44, 0x74, with the first in the highest byte.
    // The set's tag differs only in the last character, s, 0x73.
    EXPECT_EQ(data.GetTypeTag(), 0x594D4474u);
    EXPECT_EQ(set.GetTypeTag(), 0x594D4473u);
    EXPECT_TRUE(data.IsType(MakeTypeTag("YMDt")));
    EXPECT_FALSE(data.IsType(set.GetTypeTag()));
    EXPECT_FALSE(data.SetClipboardBlock("x", 1));
    EXPECT_EQ(data.GetFileSize(), 0u);
}

TEST(YmQ4470DataManager, IssuesIdsAndOwnsObjects)
{
    CYmQ4470DataManager manager;
    manager.Open();
    const int32_t id = manager.NextId();
    EXPECT_EQ(id, 1);
    CYmData* data = manager.CreateData(id);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(manager.GetData(id), data);
    EXPECT_EQ(manager.CreateData(id), nullptr) << "a present id keeps its object";
    EXPECT_EQ(manager.GetData(id), data);

    manager.Open();
    EXPECT_EQ(manager.GetData(id), data) << "opening an open manager keeps every object";

    // This object lives on the stack and was never handed to the manager, so the manager must
    // refuse it and must not free it.
    CYmData stranger;
    EXPECT_FALSE(manager.DeleteData(&stranger));
    EXPECT_TRUE(manager.DeleteData(data));
    EXPECT_EQ(manager.GetData(id), nullptr);
    EXPECT_FALSE(manager.DeleteData(id));
    manager.Close();
    EXPECT_FALSE(manager.IsOpen());
}

// Makes the inherited `SetNextId` public, so that a test can start the counter near its limits.
class CounterManager : public CYmQ4470DataManager {
public:
    using CYmQ4470DataManager::SetNextId;
};

TEST(YmQ4470DataManager, IdsStayPositive)
{
    // A counter below 1 restarts at 1. The largest 32-bit value is still issued once, and the id
    // after it wraps to 1 instead of turning negative.
    const struct { int32_t counter; int32_t first; int32_t second; } cases[] = {
        {-2, 1, 2},
        {0, 1, 2},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 1},
    };
    for (const auto& c : cases) {
        CounterManager manager;
        manager.SetNextId(c.counter);
        EXPECT_EQ(manager.NextId(), c.first) << c.counter;
        EXPECT_EQ(manager.NextId(), c.second) << c.counter;
    }
}

}  // namespace
