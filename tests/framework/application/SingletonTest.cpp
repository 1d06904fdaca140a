/*
 * Checks the counted sharing of one instance through a slot: the first acquire creates it, later
 * ones only raise the count, and the last release clears and deletes it. The slot and the static
 * counters live across tests, so each test resets the counters it compares and leaves the slot
 * empty.
 */
#include "framework/core/YmSingleton.h"

#include <gtest/gtest.h>

namespace {

// A manager whose initialisation the test decides.
class CountedManager : public CYmObject {
public:
    CountedManager() { ++alive; }
    ~CountedManager() override { --alive; }
    static inline int alive = 0;
    static inline bool initialises = true;
    static inline int clears = 0;
};

YmSharedSlot& Slot()
{
    static YmSharedSlot slot;
    return slot;
}

bool Acquire()
{
    return YmAcquireShared<CountedManager>(
        Slot(), [](CountedManager&) { return CountedManager::initialises; },
        [](CountedManager&) { ++CountedManager::clears; });
}

void Release()
{
    YmReleaseShared<CountedManager>(Slot(), [](CountedManager&) { ++CountedManager::clears; });
}

TEST(YmSingleton, FirstAcquireCreatesAndLastReleaseDeletes)
{
    CountedManager::clears = 0;
    EXPECT_TRUE(Acquire());
    CYmObject* first = Slot().instance;
    EXPECT_TRUE(Acquire());
    EXPECT_EQ(Slot().instance, first);
    EXPECT_EQ(Slot().count, 2);
    Release();
    EXPECT_EQ(CountedManager::alive, 1);
    Release();
    EXPECT_EQ(CountedManager::alive, 0);
    EXPECT_EQ(Slot().instance, nullptr);
    // Two releases ran, but the clear callback belongs to the deletion and so ran once.
    EXPECT_EQ(CountedManager::clears, 1);
    // A release at 0 does nothing.
    Release();
    EXPECT_EQ(Slot().count, 0);
}

TEST(YmSingleton, FailedInitialisationLeavesNoInstance)
{
    CountedManager::initialises = false;
    CountedManager::clears = 0;
    EXPECT_FALSE(Acquire());
    EXPECT_EQ(Slot().instance, nullptr);
    EXPECT_EQ(Slot().count, 0);
    EXPECT_EQ(CountedManager::alive, 0);
    // Even an instance that failed to initialise is cleared before it is deleted, and the count
    // stays at 0, so no release is owed.
    EXPECT_EQ(CountedManager::clears, 1);
    CountedManager::initialises = true;
    EXPECT_TRUE(Acquire());
    Release();
}

}  // namespace
