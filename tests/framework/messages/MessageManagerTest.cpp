#include "framework/support/FrameworkFixture.h"
#include "platform/messagebox/VokMessageBox.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using fw::FrameworkFixture;
using fw::Log;
using fw::RecordingLayer;

HostMessage Message(int type)
{
    HostMessage message;
    InitYmMessage(message, type);
    return message;
}

// A window that records the messages addressed to itself after its layers.
class RecordingWindow : public CYmWindow {
public:
    RecordingWindow(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        m_log.push_back(m_name + " message " + std::to_string(message.type));
        return true;
    }

private:
    std::string m_name;
    Log& m_log;
};

class Messages : public FrameworkFixture {
protected:
    // The frame timer is a GLib timeout, due by real time, and the pump runs it when a slow run
    // reaches it: stopped, the logs hold the messages alone.
    std::unique_ptr<RecordingWindow> Window(const char* name)
    {
        auto window = std::make_unique<RecordingWindow>(name, log);
        EXPECT_TRUE(window->Create(name, 0, 0, 200, 100, CVokWindow::kStyleCaption, nullptr, nullptr));
        window->StopTimer();
        return window;
    }
    std::unique_ptr<RecordingLayer> Layer(RecordingWindow& window, const std::string& name)
    {
        auto layer = std::make_unique<RecordingLayer>(name, log);
        EXPECT_TRUE(layer->Create(0, 0, 50, 50, &window));
        EXPECT_TRUE(window.AddLayer(layer.get(), false));
        return layer;
    }
    CYmMessageManager& Manager() { return *GetYmMessageManager(); }
};

TEST_F(Messages, EveryRegisteredWindowFetchesTheSameRecord)
{
    auto first = Window("W1");
    auto second = Window("W2");
    EXPECT_TRUE(Manager().SendMessageToAll(Message(7), nullptr));
    EXPECT_EQ(Manager().QueuedBroadcasts(), 1u);
    Pump();
    EXPECT_EQ(log, (Log{"W1 message 7", "W2 message 7"}));
    // Both copies fetched: the record is gone.
    EXPECT_EQ(Manager().QueuedBroadcasts(), 0u);
}

TEST_F(Messages, QueuedBroadcastsArriveInOrderToEveryLayerThenTheWindow)
{
    auto window = Window("W");
    auto a = Layer(*window, "A");
    auto b = Layer(*window, "B");
    for (int type = 0; type < 3; ++type) Manager().SendMessageToAll(Message(type), nullptr);
    EXPECT_TRUE(log.empty());  // delivery waits for the loop
    Pump();
    EXPECT_EQ(log, (Log{"A message 0", "B message 0", "W message 0", "A message 1", "B message 1", "W message 1",
                        "A message 2", "B message 2", "W message 2"}));
    window->RemoveAllLayers(false);
}

TEST_F(Messages, SendFromAWorkerThreadIsDeliveredOnTheLoop)
{
    auto window = Window("W");
    std::thread worker([this] { Manager().SendMessageToAll(Message(3), nullptr); });
    worker.join();
    EXPECT_TRUE(log.empty());
    Pump();
    EXPECT_EQ(log, (Log{"W message 3"}));
}

TEST_F(Messages, DeliveryGoesOnWhileAMessageBoxRunsInsideAHandler)
{
    auto first = Window("W1");
    auto second = Window("W2");
    auto layer = Layer(*first, "A");
    // The box's own loop runs while it is open.
    boxes.OnShow([](const native::MessageBoxRequest&) { native::EventLoop::Instance().Pump(); });
    layer->onMessage = [this](const HostMessage& message) {
        if (message.type != 0) return;
        Manager().SendMessageToAll(Message(1), nullptr);
        log.push_back("box opens");
        VokMessageBox("inside", "test", 0, 0);
        log.push_back("box closed");
    };
    Manager().SendMessageToAll(Message(0), nullptr);
    Pump();
    EXPECT_EQ(log, (Log{"A message 0", "box opens", "W2 message 0", "A message 1", "W1 message 1", "W2 message 1",
                        "box closed", "W1 message 0"}));
    EXPECT_EQ(Manager().QueuedBroadcasts(), 0u);
    first->RemoveAllLayers(false);
}

TEST_F(Messages, WindowDestroyedWithAPostPendingGetsNothing)
{
    auto window = Window("W");
    auto other = Window("W2");
    Manager().SendMessageToAll(Message(5), nullptr);
    window->Destroy();
    Pump();
    EXPECT_EQ(log, (Log{"W2 message 5"}));
    EXPECT_EQ(Manager().QueuedBroadcasts(), 0u);
    EXPECT_EQ(static_cast<CYmMessageManagerApp&>(Manager()).WindowCount(), 1u);
}

TEST_F(Messages, DeletedWindowLeavesTheManager)
{
    auto window = Window("W");
    EXPECT_EQ(static_cast<CYmMessageManagerApp&>(Manager()).WindowCount(), 1u);
    Manager().SendMessageToAll(Message(5), nullptr);
    window.reset();
    EXPECT_EQ(static_cast<CYmMessageManagerApp&>(Manager()).WindowCount(), 0u);
    EXPECT_EQ(Manager().QueuedBroadcasts(), 0u);
    Pump();
    EXPECT_TRUE(log.empty());
}

TEST_F(Messages, TargetedMessageReachesOnlyItsLayer)
{
    auto window = Window("W");
    auto a = Layer(*window, "A");
    auto b = Layer(*window, "B");
    EXPECT_TRUE(Manager().SendMessageToTarget(b.get(), Message(9), nullptr));
    Pump();
    EXPECT_EQ(log, (Log{"B message 9"}));
    EXPECT_EQ(Manager().QueuedTargeted(), 0u);
    // A receiver without a message window: nothing is posted or kept.
    CYmMessageManagerListener nobody;
    EXPECT_TRUE(Manager().SendMessageToTarget(&nobody, Message(1), nullptr));
    EXPECT_EQ(Manager().QueuedTargeted(), 0u);
    window->RemoveAllLayers(false);
}

TEST(MessageManager, ManagerThatIsNotCreatedRefusesEverything)
{
    CYmMessageManagerApp manager;
    HostMessage message;
    InitYmMessage(message, 1, 2);
    EXPECT_EQ(message.arg1, 2);
    EXPECT_EQ(message.arg4, -1);
    EXPECT_FALSE(manager.SendMessageToAll(message, nullptr));
    EXPECT_FALSE(manager.SendMessageToTarget(nullptr, message, nullptr));
    EXPECT_FALSE(manager.AddWindow(nullptr));
    EXPECT_FALSE(manager.RemoveWindow(nullptr));
    EXPECT_FALSE(manager.Destroy());
    EXPECT_TRUE(manager.Create());
    EXPECT_FALSE(manager.Create());
    EXPECT_EQ(manager.GetOption(), 1);
    EXPECT_TRUE(manager.Destroy());
    EXPECT_FALSE(manager.SendMessageToAll(message, nullptr));
}

TEST_F(Messages, WindowRegisteredTwiceGetsEachBroadcastTwice)
{
    auto window = Window("W");
    EXPECT_TRUE(Manager().AddWindow(window.get()));
    Manager().SendMessageToAll(Message(4), nullptr);
    Pump();
    EXPECT_EQ(log, (Log{"W message 4", "W message 4"}));
    EXPECT_TRUE(Manager().RemoveWindow(window.get()));
}

}  // namespace
