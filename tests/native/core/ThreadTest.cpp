/*
 * Checks that a native::Thread runs its body, carries its name, reports its priority, and is
 * joined on destruction or when another thread is moved into it. Bodies write to captured locals,
 * so the plain ones are read after a join.
 */
#include "native/core/Thread.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <string>

namespace {

std::string CurrentThreadName()
{
    // Linux keeps thread names to 16 bytes including the NUL, so this buffer is large enough.
    char name[16] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return name;
}

TEST(Thread, RunsItsBodyUnderItsNameAndJoinsWhenDestroyed)
{
    std::string seenName;
    std::atomic<bool> finished{false};
    {
        native::Thread thread("zt5-worker-with-a-long-name", native::ThreadPriority::kNormal, [&] {
            seenName = CurrentThreadName();
            finished = true;
        });
        EXPECT_TRUE(thread.Joinable());
    }
    EXPECT_TRUE(finished);
    // 27 characters go in; the 15 that fit are "zt5-worker-with".
    EXPECT_EQ(seenName, std::string("zt5-worker-with-a-long-name").substr(0, 15));
}

TEST(Thread, PriorityIsBestEffortAndNeverStopsTheBody)
{
    for (auto priority : {native::ThreadPriority::kNormal, native::ThreadPriority::kHigh,
                          native::ThreadPriority::kTimeCritical}) {
        bool ran = false;
        native::Thread thread("zt5-priority", priority, [&] { ran = true; });
        thread.Join();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(thread.Joinable());
        if (priority == native::ThreadPriority::kNormal) {
            EXPECT_EQ(thread.Applied(), native::AppliedPriority::kDefault);
        }
    }
}

TEST(Thread, MoveAssignmentJoinsTheThreadItReplaces)
{
    std::atomic<int> done{0};
    native::Thread thread("first", native::ThreadPriority::kNormal, [&] { ++done; });
    thread = native::Thread("second", native::ThreadPriority::kNormal, [&] { ++done; });
    // The replaced body has finished, but the second may still be running, so the exact count
    // waits for Join.
    EXPECT_GE(done.load(), 1);
    EXPECT_EQ(thread.Name(), "second");
    thread.Join();
    EXPECT_EQ(done.load(), 2);
}

}  // namespace
