#pragma once

#include "framework/core/YmObject.h"
#include "framework/core/YmSemaphore.h"
#include "framework/core/YmSemaphoreLock.h"
#include "native/core/EventLoop.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class CVokWindow;
class CYmMessageManager;

// One framework message: its type and four arguments; an argument a type does not use is -1.
struct HostMessage {
    int32_t type = -1;
    int32_t arg1 = -1;
    int32_t arg2 = -1;
    int32_t arg3 = -1;
    int32_t arg4 = -1;
};

// Fills a record; every sender builds its messages with it.
void InitYmMessage(HostMessage& message, int32_t type, int32_t arg1 = -1, int32_t arg2 = -1, int32_t arg3 = -1,
                   int32_t arg4 = -1);

// The window messages that tell a window a record is waiting; wParam carries its serial.
inline constexpr uint32_t kYmMessageBroadcast = 38028;  // 0x948C
inline constexpr uint32_t kYmMessageTargeted = 38030;   // 0x948E

// A receiver of framework messages.
class CYmMessageManagerListener {
public:
    virtual ~CYmMessageManagerListener() = default;
    // One message for this receiver, by value. The default ignores it.
    virtual bool OnYmMessage(CYmMessageManager*, HostMessage, CYmMessageManagerListener* /*sender*/)
    {
        return false;
    }
    // The window whose queue delivers this receiver's targeted messages.
    virtual CVokWindow* GetMessageWindow() { return nullptr; }
};

// A queued record: the serial the window message carries, who sent it, who it is for (null for
// a broadcast), the message, and the windows whose copy of the window message is still to be
// fetched.
struct YmQueuedMessage {
    int32_t serial = 0;
    CYmMessageManagerListener* sender = nullptr;
    CYmMessageManagerListener* target = nullptr;
    HostMessage message;
    std::vector<CVokWindow*> pending;
};

// Carries framework messages from the host and the pages to every registered window. A send
// queues the record under the next serial and posts a window message with that serial to each
// window; the window fetches the record when the post arrives on the user-interface thread, so
// delivery is always deferred to the loop and in sending order, from whatever thread it was sent.
class CYmMessageManager : public CYmObject {
public:
    CYmMessageManager();
    ~CYmMessageManager() override;

    virtual bool Create() = 0;
    // Drops every queued record. False when not created.
    virtual bool Destroy();
    virtual bool AddWindow(CVokWindow* window) = 0;
    virtual bool RemoveWindow(CVokWindow* window) = 0;
    // False (and nothing queued) when the manager is not created.
    virtual bool SendMessageToAll(const HostMessage& message, CYmMessageManagerListener* sender) = 0;
    virtual bool SendMessageToTarget(CYmMessageManagerListener* target, const HostMessage& message,
                                     CYmMessageManagerListener* sender) = 0;
    virtual void SetOption(uint8_t option) { m_option = option; }
    virtual uint8_t GetOption() const { return m_option; }
    // The broadcast record of that serial. With a receiving window, that window's copy counts
    // as fetched, and the record goes once every window it was posted to has fetched it; without
    // one the record stays. False when no record of that serial is queued (any more).
    virtual bool GetMessage(HostMessage& message, CYmMessageManagerListener*& sender, int32_t serial,
                            CVokWindow* receiver = nullptr);
    // The targeted record of that serial, removed as it is fetched.
    virtual bool GetTargetMessage(HostMessage& message, CYmMessageManagerListener*& sender,
                                  CYmMessageManagerListener*& target, int32_t serial);
    // A diagnostic walk; the program writes no log.
    virtual void DumpWindows() {}

    bool IsCreated() const { return m_created; }
    // Records still queued (tests and diagnostics).
    size_t QueuedBroadcasts() const;
    size_t QueuedTargeted() const;

protected:
    // Takes the next serial and appends the record, under the queue lock.
    int32_t Queue(std::deque<YmQueuedMessage>& queue, YmQueuedMessage record);
    // Forgets the window in every record waiting for it.
    void ForgetPendingWindow(CVokWindow* window);
    void DropOneCopy(CVokWindow* window, int32_t serial);

    bool m_created = false;
    uint8_t m_option = 1;
    int32_t m_nextSerial = 0;
    std::unique_ptr<CYmSemaphore> m_queueLock;
    std::unique_ptr<CYmSemaphore> m_windowLock;
    std::deque<YmQueuedMessage> m_broadcasts;
    std::deque<YmQueuedMessage> m_targeted;
};

// The posting manager the editor uses: window messages go through the event loop to the
// registered windows.
class CYmMessageManagerApp : public CYmMessageManager {
public:
    CYmMessageManagerApp();
    ~CYmMessageManagerApp() override;

    bool Create() override;
    bool Destroy() override;
    // A window registered twice receives every broadcast twice. False when not created or null.
    bool AddWindow(CVokWindow* window) override;
    // Removes the first registration of the window. False when not created or not registered.
    bool RemoveWindow(CVokWindow* window) override;
    bool SendMessageToAll(const HostMessage& message, CYmMessageManagerListener* sender) override;
    // Posts to the target's message window; a target without one gets nothing (true).
    bool SendMessageToTarget(CYmMessageManagerListener* target, const HostMessage& message,
                             CYmMessageManagerListener* sender) override;

    size_t WindowCount() const;

private:
    struct WindowEntry {
        CVokWindow* window;
        native::WindowId id;  // taken when the window registered
    };
    std::vector<WindowEntry> m_windows;
};
