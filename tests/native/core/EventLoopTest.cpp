/*
 * Exercises the event loop from the user-interface thread and from workers: window messages,
 * tasks, nested loops, bounded pumping and timers. Posts go into one queue and are handled when
 * the test runs the loop, so most tests queue work first and then run until a condition holds.
 * Whatever belongs to a window, be it messages, tasks or timers, ends when the window is
 * unregistered. The timer tests replace the clock by a manual one, so elapsed times are exact.
 */
#include "native/core/EventLoop.h"

#include "native/core/Clock.h"
#include "native/core/NestedLoop.h"
#include "native/core/Thread.h"
#include "tests/native/core/LoopHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using native::EventLoop;
using native::WindowId;

// A registered window that records what reaches it, unregistered when the test ends.
class RecordingWindow {
public:
    struct Delivery {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool onUiThread;
    };

    explicit RecordingWindow(std::function<void(const Delivery&)> react = {})
        : m_react(std::move(react))
    {
        // The handler keeps a pointer to this object, so the window must stay at one address while
        // it is registered.
        m_id = EventLoop::Instance().RegisterWindow([this](uint32_t message, uintptr_t w, intptr_t l) {
            m_received.push_back({message, w, l, EventLoop::Instance().IsUiThread()});
            // The delivery is recorded before the reaction runs. The reference points into the
            // vector, so a reaction that runs a nested loop must read it first: a further delivery
            // may move the elements.
            if (m_react) m_react(m_received.back());
        });
    }
    ~RecordingWindow() { EventLoop::Instance().UnregisterWindow(m_id); }

    WindowId Id() const { return m_id; }
    const std::vector<Delivery>& Received() const { return m_received; }

private:
    std::function<void(const Delivery&)> m_react;
    WindowId m_id = 0;
    std::vector<Delivery> m_received;
};

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The singleton is touched here before a test starts any thread, and draining keeps the
        // work of one test out of the next one's counts.
        EventLoop::Instance();
        looptest::Drain();
    }
    void TearDown() override { looptest::Drain(); }
    EventLoop& Loop() { return EventLoop::Instance(); }
};

TEST_F(EventLoopTest, PostsFromAnotherThreadArriveInOrderOnTheUiThread)
{
    constexpr int kCount = 2000;
    RecordingWindow window;
    native::Thread sender("test-sender", native::ThreadPriority::kNormal, [&] {
        // The message number cycles from 1000 to 1006 while wParam counts up, so i = 9 is sent as
        // 1002, 9, -9 and a mixed-up delivery would show.
        for (int i = 0; i < kCount; ++i)
            EXPECT_TRUE(Loop().Post(window.Id(), 1000 + i % 7, static_cast<uintptr_t>(i), -i));
    });
    // The sender is not joined first, so posting and dispatching can overlap.
    ASSERT_TRUE(looptest::RunUntil([&] { return window.Received().size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        const auto& delivery = window.Received()[i];
        ASSERT_EQ(delivery.wParam, static_cast<uintptr_t>(i));
        EXPECT_EQ(delivery.message, static_cast<uint32_t>(1000 + i % 7));
        EXPECT_EQ(delivery.lParam, -i);
        EXPECT_TRUE(delivery.onUiThread);
    }
}

TEST_F(EventLoopTest, TasksAndMessagesFromOneThreadKeepTheirOrder)
{
    std::vector<std::string> order;
    RecordingWindow window([&](const RecordingWindow::Delivery& d) { order.push_back("m" + std::to_string(d.wParam)); });
    // Messages alternate with tasks, one without a window and one with, to show that all kinds
    // share one order.
    native::Thread sender("test-sender", native::ThreadPriority::kNormal, [&] {
        Loop().Post(window.Id(), 1, 1, 0);
        Loop().PostTask([&] { order.push_back("t2"); });
        Loop().Post(window.Id(), 1, 3, 0);
        Loop().PostTask(window.Id(), [&] { order.push_back("t4"); });
    });
    // With the sender finished, all four entries are queued before the first is handled.
    sender.Join();
    ASSERT_TRUE(looptest::RunUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"m1", "t2", "m3", "t4"}));
}

TEST_F(EventLoopTest, PostToAnUnregisteredWindowIsRefused)
{
    WindowId gone = 0;
    {
        RecordingWindow window;
        // The id is kept beyond the window's life, as a late sender might do.
        gone = window.Id();
    }
    EXPECT_FALSE(Loop().IsRegistered(gone));
    EXPECT_FALSE(Loop().Post(gone, 1, 2, 3));
    EXPECT_FALSE(Loop().PostTask(gone, [] { ADD_FAILURE() << "task of a dead window ran"; }));
    // The id of no window is never registered either.
    EXPECT_FALSE(Loop().Post(native::kNoWindow, 1, 2, 3));
    EXPECT_FALSE(Loop().PostTask(native::kNoWindow, [] { ADD_FAILURE() << "task of no window ran"; }));
    // A refused post leaves nothing in the queue.
    EXPECT_EQ(Loop().PendingCount(), 0u);
}

TEST_F(EventLoopTest, PostsQueuedForAWindowAreDroppedWhenItGoes)
{
    RecordingWindow survivor;
    int tasksRun = 0;
    {
        RecordingWindow doomed;
        ASSERT_TRUE(Loop().Post(doomed.Id(), 7, 0, 0));
        ASSERT_TRUE(Loop().PostTask(doomed.Id(), [&] { ++tasksRun; }));
        ASSERT_TRUE(Loop().Post(survivor.Id(), 8, 0, 0));
        EXPECT_EQ(Loop().PendingCount(), 3u);
    }
    // The doomed window's message and task left the queue as soon as it was unregistered; only the
    // survivor's message remains.
    EXPECT_EQ(Loop().PendingCount(), 1u);
    ASSERT_TRUE(looptest::RunUntil([&] { return survivor.Received().size() == 1; }));
    EXPECT_EQ(survivor.Received()[0].message, 8u);
    EXPECT_EQ(tasksRun, 0);
}

TEST_F(EventLoopTest, AWindowThatUnregistersItselfReceivesNothingMore)
{
    WindowId id = 0;
    int delivered = 0;
    // The id is captured by reference because it is known only after RegisterWindow has returned,
    // which is before any message is handled.
    id = Loop().RegisterWindow([&](uint32_t, uintptr_t, intptr_t) {
        ++delivered;
        Loop().UnregisterWindow(id);
    });
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Loop().Post(id, 1, 0, 0));
    bool marker = false;
    // This task belongs to no window and is queued behind the five posts, so once it has run, each
    // of them has been delivered or dropped.
    Loop().PostTask([&] { marker = true; });
    ASSERT_TRUE(looptest::RunUntil([&] { return marker; }));
    EXPECT_EQ(delivered, 1);
}

TEST_F(EventLoopTest, ANestedLoopReceivesPostsFromAnotherThread)
{
    std::vector<std::string> order;
    native::NestedLoop modal;
    bool ranToEnd = false;
    // Declared outside the handler so that the thread object outlives the call that starts it.
    native::Thread sender;
    RecordingWindow window([&](const RecordingWindow::Delivery& d) {
        if (d.message == 1) {
            order.push_back("modal begins");
            sender = native::Thread("test-sender", native::ThreadPriority::kNormal,
                                    [&] { Loop().Post(window.Id(), 2, 0, 0); });
            // The handler of message 1 is still on the stack here; message 2 is delivered by the
            // nested loop and quits it, which puts "inside" between the other two entries.
            ranToEnd = looptest::RunNested(modal);
            order.push_back("modal ends");
        } else {
            order.push_back("inside");
            modal.Quit();
        }
    });
    ASSERT_TRUE(Loop().Post(window.Id(), 1, 0, 0));
    ASSERT_TRUE(looptest::RunUntil([&] { return order.size() == 3; }));
    EXPECT_TRUE(ranToEnd);
    EXPECT_EQ(order, (std::vector<std::string>{"modal begins", "inside", "modal ends"}));
}

TEST_F(EventLoopTest, APostMadeInsideAPostedMessageReachesTheNestedLoopItStarts)
{
    native::NestedLoop modal;
    bool quitByPost = false;
    RecordingWindow window([&](const RecordingWindow::Delivery& d) {
        if (d.message == 1) {
            // Posted before the nested loop starts and from within a delivery, so it can only be
            // handled if the loop dispatches again while an outer dispatch is unfinished.
            Loop().Post(window.Id(), 2, 0, 0);
            // The depth counts running nested loops: 0 before this one starts, 1 for the message
            // handled inside it.
            EXPECT_EQ(native::NestedLoop::Depth(), 0);
            quitByPost = looptest::RunNested(modal);
        } else {
            EXPECT_EQ(native::NestedLoop::Depth(), 1);
            modal.Quit();
        }
    });
    ASSERT_TRUE(Loop().Post(window.Id(), 1, 0, 0));
    ASSERT_TRUE(looptest::RunUntil([&] { return window.Received().size() == 2; }));
    EXPECT_TRUE(quitByPost) << "the posted source did not recurse into the nested loop";
}

TEST_F(EventLoopTest, QuitBeforeRunMakesRunReturnAtOnce)
{
    native::NestedLoop loop;
    // The request to quit is kept until Run, which would otherwise block here since nothing else
    // ends the loop.
    loop.Quit();
    loop.Run();
    EXPECT_FALSE(loop.IsRunning());
}

TEST_F(EventLoopTest, PumpReturnsWithNothingToDoAndStopsAtItsBound)
{
    EXPECT_EQ(Loop().Pump(), 0);

    // A window that posts to itself for ever cannot keep the pump from returning.
    int delivered = 0;
    WindowId id = 0;
    id = Loop().RegisterWindow([&](uint32_t, uintptr_t, intptr_t) {
        ++delivered;
        // Each delivery queues the next, so the queue is never empty and only the bound of 5 ends
        // the pump.
        Loop().Post(id, 1, 0, 0);
    });
    Loop().Post(id, 1, 0, 0);
    EXPECT_EQ(native::PumpMessages(5), 5);
    EXPECT_GE(delivered, 1);
    EXPECT_LE(delivered, 5);
    // Unregistering also drops the last self-post, which is still queued.
    Loop().UnregisterWindow(id);
    EXPECT_EQ(Loop().PendingCount(), 0u);
}

TEST_F(EventLoopTest, PumpFromAWorkerThreadNeverWaits)
{
    // The UI thread holds the main context inside a nested loop while the worker pumps.
    native::NestedLoop modal;
    // Starts at -1 so that the expected 0 can only come from the worker's pump.
    int workerResult = -1;
    bool done = false;
    Loop().PostTask([&] {
        native::Thread worker("test-pump", native::ThreadPriority::kNormal, [&] {
            workerResult = native::PumpMessages();
            // The result is stored before this task is posted, so the test reads it only after
            // done has been set on the user-interface thread.
            Loop().PostTask([&] {
                done = true;
                modal.Quit();
            });
        });
        // The quitting task cannot be handled before this loop runs, as the user-interface thread
        // is busy in the present task until then.
        looptest::RunNested(modal);
    });
    ASSERT_TRUE(looptest::RunUntil([&] { return done; }));
    EXPECT_EQ(workerResult, 0);
}

// The clock is declared before its guard, so the guard is destroyed first and the manual clock is
// never left installed after its end.
class TimerTest : public EventLoopTest {
protected:
    native::ManualClock m_clock{1000};
    native::ScopedClock m_installed{m_clock};
};

TEST_F(TimerTest, TicksCarryTheElapsedTimeOfTheClock)
{
    RecordingWindow window;
    std::vector<uint32_t> ticks;
    // The timer fires in real time, but what it reports comes from the manual clock, which stands
    // still between the Advance calls: hence exactly 30 and then 17.
    const auto timer = Loop().StartTimer(window.Id(), 1, [&](uint32_t elapsed) { ticks.push_back(elapsed); });
    ASSERT_NE(timer, native::kNoTimer);

    m_clock.Advance(30);
    ASSERT_TRUE(looptest::RunUntil([&] { return ticks.size() == 1; }));
    m_clock.Advance(17);
    ASSERT_TRUE(looptest::RunUntil([&] { return ticks.size() == 2; }));
    EXPECT_EQ(ticks, (std::vector<uint32_t>{30, 17}));
    EXPECT_TRUE(Loop().StopTimer(timer));
    // A timer can be stopped once; the second call finds nothing to stop.
    EXPECT_FALSE(Loop().StopTimer(timer));
}

TEST_F(TimerTest, ElapsedTimeSurvivesTheClockWrapping)
{
    m_clock.Set(0xFFFFFFF0u);
    RecordingWindow window;
    uint32_t elapsed = 0;
    const auto timer = Loop().StartTimer(window.Id(), 1000, [&](uint32_t e) { elapsed = e; });
    // The clock passes the 32-bit limit: 0xFFFFFFF0 + 0x30 wraps to 0x20, and the unsigned
    // difference 0x20 - 0xFFFFFFF0 is 0x30 again.
    m_clock.Advance(0x30);
    // Firing by hand avoids waiting for the period of 1000.
    ASSERT_TRUE(Loop().FireTimerNow(timer));
    EXPECT_EQ(elapsed, 0x30u);
    EXPECT_EQ(m_clock.NowMilliseconds(), 0x20u);
}

TEST_F(TimerTest, TimersEndWithTheirWindowAndMayStopThemselves)
{
    auto window = std::make_unique<RecordingWindow>();
    int ticks = 0;
    native::TimerId self = 0;
    // The callback reads its own id by reference, since StartTimer has not returned it yet when
    // the lambda is made.
    self = Loop().StartTimer(window->Id(), 1000, [&](uint32_t) {
        ++ticks;
        Loop().StopTimer(self);
    });
    const auto other = Loop().StartTimer(window->Id(), 1000, [](uint32_t) {});
    EXPECT_TRUE(Loop().FireTimerNow(self));
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(Loop().IsTimerRunning(self));
    EXPECT_FALSE(Loop().FireTimerNow(self));

    EXPECT_TRUE(Loop().IsTimerRunning(other));
    // The destructor unregisters the window, and the timer that was still running goes with it.
    window.reset();
    EXPECT_FALSE(Loop().IsTimerRunning(other));
}

TEST_F(TimerTest, NoTimerForAnUnknownWindowOrAZeroPeriod)
{
    RecordingWindow window;
    EXPECT_EQ(Loop().StartTimer(window.Id(), 0, [](uint32_t) {}), native::kNoTimer);
    // The period is valid here, so the refusal is due to the window id alone.
    EXPECT_EQ(Loop().StartTimer(0xFFFFFFF0u, 30, [](uint32_t) {}), native::kNoTimer);
}

}  // namespace
