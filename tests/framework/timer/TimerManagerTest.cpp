/*
 * Drives the timer manager's worker and checks when its listeners are called and how often. A pass
 * is set off by the running period or directly by SignalTick, calls the listeners on another
 * thread and raises GetPassCount. The tests therefore wait with WaitFor on the pass count or an
 * atomic counter before they compare results. CountingListener can carry an action, so that a test
 * runs its own code inside a pass to block it, change the list or try to destroy the manager.
 */
#include "framework/application/YmTimerManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the condition holds; the tests never depend on how fast the worker is.
bool WaitFor(const std::function<bool()>& condition)
{
    // The steady clock is unaffected by changes of the system time. The condition is tested before
    // the deadline, so one that already holds returns at once.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class CountingListener : public CYmTimerManagerListener {
public:
    bool OnYmTimer(CYmTimerManager* manager) override
    {
        // Counted before the action runs, so a call that is still blocked in its action is already
        // included.
        ++calls;
        if (action) action(manager);
        return true;
    }
    std::atomic<int> calls{0};
    // The worker reads this without a lock, so tests set it before they add the listener.
    std::function<void(CYmTimerManager*)> action;
};

TEST(YmTimerManager, EverythingBeforeCreateFails)
{
    CYmTimerManager manager;
    CountingListener listener;
    EXPECT_FALSE(manager.Start(10));
    EXPECT_FALSE(manager.AddListener(&listener));
    EXPECT_FALSE(manager.DeleteListener(&listener));
    EXPECT_FALSE(manager.Destroy());
    EXPECT_TRUE(manager.Create());
    EXPECT_FALSE(manager.Create());
    EXPECT_TRUE(manager.Destroy());
    EXPECT_FALSE(manager.Destroy());
}

TEST(YmTimerManager, SecondStartFailsAndKeepsThePeriod)
{
    CYmTimerManager manager;
    ASSERT_TRUE(manager.Create());
    // A period of zero is refused and leaves the timer stopped, so the next Start succeeds.
    EXPECT_FALSE(manager.Start(0));
    EXPECT_TRUE(manager.Start(20));
    EXPECT_FALSE(manager.Start(5));
    EXPECT_EQ(manager.GetPeriod(), 20u);
    manager.Stop();
    EXPECT_FALSE(manager.IsRunning());
    // Stop ends the run but not the manager: a new period is accepted without another Create.
    EXPECT_TRUE(manager.Start(5));
}

TEST(YmTimerManager, RunningTimerCallsTheListeners)
{
    CYmTimerManager manager;
    CountingListener listener;
    ASSERT_TRUE(manager.Create());
    ASSERT_TRUE(manager.AddListener(&listener));
    ASSERT_TRUE(manager.Start(1));
    EXPECT_TRUE(WaitFor([&] { return listener.calls >= 3; }));
}

TEST(YmTimerManager, ListenerAddedTwiceIsCalledTwicePerPass)
{
    CYmTimerManager manager;
    CountingListener listener;
    ASSERT_TRUE(manager.Create());
    manager.AddListener(&listener);
    manager.AddListener(&listener);
    manager.SignalTick();
    // Waiting for the pass count rather than the calls means that both calls of the pass are over
    // when they are compared.
    ASSERT_TRUE(WaitFor([&] { return manager.GetPassCount() == 1; }));
    EXPECT_EQ(listener.calls, 2);
    EXPECT_TRUE(manager.DeleteListener(&listener));
    manager.SignalTick();
    ASSERT_TRUE(WaitFor([&] { return manager.GetPassCount() == 2; }));
    // One removal takes out one of the two entries, so the second pass adds one call: 2 + 1 = 3.
    EXPECT_EQ(listener.calls, 3);
    EXPECT_TRUE(manager.DeleteListener(&listener));
    EXPECT_FALSE(manager.DeleteListener(&listener));
}

TEST(YmTimerManager, TicksDuringAPassMergeIntoOne)
{
    CYmTimerManager manager;
    CountingListener listener;
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    listener.action = [&](CYmTimerManager*) {
        std::unique_lock<std::mutex> lock(mutex);
        // Only the first call blocks; the call from the merged pass returns here.
        if (entered) return;
        entered = true;
        changed.notify_all();
        // The wait gives up the mutex, so the test thread can read entered and set released.
        changed.wait(lock, [&] { return released; });
    };
    ASSERT_TRUE(manager.Create());
    manager.AddListener(&listener);
    manager.SignalTick();
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return entered; }));
    }
    // Five signals during the blocked pass leave one pass to follow: two in all, not six.
    for (int i = 0; i < 5; ++i) manager.SignalTick();
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(WaitFor([&] { return manager.GetPassCount() == 2; }));
    // Gives a surplus pass time to show itself before the count is compared.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(manager.GetPassCount(), 2u);
    EXPECT_EQ(listener.calls, 2);
}

TEST(YmTimerManager, NoCallAfterDestroy)
{
    CYmTimerManager manager;
    CountingListener listener;
    ASSERT_TRUE(manager.Create());
    manager.AddListener(&listener);
    ASSERT_TRUE(manager.Start(1));
    ASSERT_TRUE(WaitFor([&] { return listener.calls >= 1; }));
    ASSERT_TRUE(manager.Destroy());
    // Read after Destroy has returned; before that, the 1 ms timer could still raise it.
    const int calls = listener.calls;
    manager.SignalTick();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(listener.calls, calls);
    EXPECT_FALSE(manager.IsRunning());
}

TEST(YmTimerManager, ListenerMayRemoveItselfAndCannotDestroyTheManager)
{
    CYmTimerManager manager;
    CountingListener first;
    CountingListener second;
    // Starts at -1 so that an action that never ran differs from a refusal (0) and a success (1).
    std::atomic<int> destroyAnswer{-1};
    // The first removes itself and the second, and tries to destroy the manager: nothing waits.
    first.action = [&](CYmTimerManager* m) {
        m->DeleteListener(&first);
        m->DeleteListener(&second);
        destroyAnswer = m->Destroy() ? 1 : 0;
    };
    ASSERT_TRUE(manager.Create());
    manager.AddListener(&first);
    manager.AddListener(&second);
    manager.SignalTick();
    ASSERT_TRUE(WaitFor([&] { return manager.GetPassCount() == 1; }));
    EXPECT_EQ(destroyAnswer, 0);
    EXPECT_EQ(first.calls, 1);
    // The second was listed when the tick was signalled, but was removed before its turn came.
    EXPECT_EQ(second.calls, 0);
    EXPECT_TRUE(manager.IsCreated());
    EXPECT_TRUE(manager.Destroy());
}

TEST(YmTimerManager, DeleteFromAnotherThreadWaitsForTheRunningPass)
{
    CYmTimerManager manager;
    CountingListener listener;
    std::atomic<bool> inPass{false};
    std::atomic<bool> passEnded{false};
    listener.action = [&](CYmTimerManager*) {
        inPass = true;
        std::this_thread::sleep_for(30ms);
        passEnded = true;
    };
    ASSERT_TRUE(manager.Create());
    manager.AddListener(&listener);
    manager.SignalTick();
    ASSERT_TRUE(WaitFor([&] { return inPass.load(); }));
    // Called while the listener is still asleep in its action, so passEnded can be true on return
    // only if the removal waited.
    EXPECT_TRUE(manager.DeleteListener(&listener));
    // The pass was over before the removal returned.
    EXPECT_TRUE(passEnded);
}

}  // namespace
