/*
 * Tries out the semaphore, the lock guard, the rectangle and the memory functions with small
 * direct calls. One test uses a second thread to release the semaphore; the others stay on the
 * test's own thread.
 */
#include "platform/VokCriticalSection.h"
#include "platform/VokRect.h"
#include "platform/VokSemaphore.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(VokSemaphore, SignalAcrossThreads)
{
    CVokSemaphore signal(0, 0);
    EXPECT_EQ(signal.WaitFor(0), CVokSemaphore::kTimedOut);
    std::thread releaser([&] { signal.Release(); });
    EXPECT_TRUE(signal.Wait());
    releaser.join();
}

TEST(VokSemaphore, CountStopsAtTheMaximum)
{
    // The second argument is the starting count: at the maximum, Release has to fail until a wait
    // has taken one away.
    CVokSemaphore semaphore(0, CVokSemaphore::kMaximumCount);
    EXPECT_FALSE(semaphore.Release());
    EXPECT_EQ(semaphore.WaitFor(0), CVokSemaphore::kSignalled);
    EXPECT_TRUE(semaphore.Release());
}

TEST(VokGuard, LocksItsOwnSection)
{
    CVokGuard guard;
    EXPECT_TRUE(guard.Lock());
    // The same thread may lock again without blocking, and each Lock here gets its own Unlock.
    EXPECT_TRUE(guard.Lock());
    guard.Unlock();
    guard.Unlock();
}

TEST(VokRect, UnionAndHitTest)
{
    CVokRect a;
    a.Set(10, 20, 30, 40);
    const CVokRect empty;
    // The empty rectangle counts as the point (0, 0): min(10, 0) gives left 0 and max(30, 0) gives
    // right 30.
    const CVokRect u = CVokRect::Union(a, empty);
    EXPECT_EQ(u, (CVokRect{0, 0, 30, 40})) << "an empty rectangle at the origin still stretches the union";
    EXPECT_EQ(a.Width(), 20);
    EXPECT_EQ(a.Height(), 20);
    EXPECT_TRUE(a.Contains(10, 20));
    EXPECT_FALSE(a.Contains(30, 20)) << "right is exclusive";
    EXPECT_FALSE(a.Contains(10, 40)) << "bottom is exclusive";
}

}  // namespace

#include "platform/VokMemory.h"

namespace {

TEST(VokMemory, AllocateFillGrowAndFree)
{
    auto* block = static_cast<unsigned char*>(VokMalloc(16));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(VokMemset(block, 0xAB, 16), block);
    // Growing may move the block, so the result replaces the old pointer.
    block = static_cast<unsigned char*>(VokRealloc(block, 32));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[15], 0xAB) << "growing keeps the contents";
    VokFree(block);
    EXPECT_EQ(VokMemset(nullptr, 0, 4), nullptr);
}

}  // namespace
