/*
 * Delivers framework messages in two halves joined by a serial number. A send posts a window
 * message carrying the serial and queues the record under it; later the receiving window hands
 * that serial back to GetMessage or GetTargetMessage to get the content. A broadcast record lists
 * the windows still to fetch it, while a targeted one has a single reader. One lock guards the
 * registered windows and another the queues and the serial counter; no method holds both at once.
 */
#include "framework/application/YmMessageManager.h"

#include "platform/window/VokWindow.h"

#include <algorithm>

void InitYmMessage(HostMessage& message, int32_t type, int32_t arg1, int32_t arg2, int32_t arg3, int32_t arg4)
{
    message.type = type;
    message.arg1 = arg1;
    message.arg2 = arg2;
    message.arg3 = arg3;
    message.arg4 = arg4;
}

CYmMessageManager::CYmMessageManager()
{
    SetName("MessageManager");
}

CYmMessageManager::~CYmMessageManager() = default;

bool CYmMessageManager::Destroy()
{
    if (!m_created) return false;
    {
        // The inner block makes the guard let go of the semaphore before it is deleted below.
        CYmSemaphoreLock lock(m_queueLock.get());
        m_targeted.clear();
        m_broadcasts.clear();
    }
    m_created = false;
    m_windowLock.reset();
    m_queueLock.reset();
    return true;
}

size_t CYmMessageManager::QueuedBroadcasts() const
{
    CYmSemaphoreLock lock(m_queueLock.get());
    return m_broadcasts.size();
}

size_t CYmMessageManager::QueuedTargeted() const
{
    CYmSemaphoreLock lock(m_queueLock.get());
    return m_targeted.size();
}

// Senders hold the queue lock from reading m_nextSerial until this call, so the serial given here
// is the one they have already posted.
int32_t CYmMessageManager::Queue(std::deque<YmQueuedMessage>& queue, YmQueuedMessage record)
{
    record.serial = m_nextSerial++;
    const int32_t serial = record.serial;
    queue.push_back(std::move(record));
    return serial;
}

// Expects the queue lock to be held. Just one entry is erased, because a window registered twice
// is listed twice: pending {A, A, B} becomes {A, B} after A's first fetch, and the record stays
// until the list is empty.
void CYmMessageManager::DropOneCopy(CVokWindow* window, int32_t serial)
{
    const auto found = std::find_if(m_broadcasts.begin(), m_broadcasts.end(),
                                    [serial](const YmQueuedMessage& record) { return record.serial == serial; });
    if (found == m_broadcasts.end()) return;
    if (const auto copy = std::find(found->pending.begin(), found->pending.end(), window); copy != found->pending.end()) {
        found->pending.erase(copy);
    }
    if (found->pending.empty()) m_broadcasts.erase(found);
}

void CYmMessageManager::ForgetPendingWindow(CVokWindow* window)
{
    CYmSemaphoreLock lock(m_queueLock.get());
    // Unlike DropOneCopy this removes each entry of the window. It will fetch nothing more, and a
    // record still naming it would never become empty and leave the queue.
    for (YmQueuedMessage& record : m_broadcasts) std::erase(record.pending, window);
    std::erase_if(m_broadcasts, [](const YmQueuedMessage& record) { return record.pending.empty(); });
}

bool CYmMessageManager::GetMessage(HostMessage& message, CYmMessageManagerListener*& sender, int32_t serial,
                                   CVokWindow* receiver)
{
    if (!m_created) return false;
    CYmSemaphoreLock lock(m_queueLock.get());
    // The record of exactly this serial: a window whose handler runs a nested loop fetches later
    // serials meanwhile, and the other windows must still find the earlier record.
    const auto found = std::find_if(m_broadcasts.begin(), m_broadcasts.end(),
                                    [serial](const YmQueuedMessage& record) { return record.serial == serial; });
    // Reached when a post outlives its record, for example after the window was removed or the
    // queues were cleared. The output arguments are left as they were.
    if (found == m_broadcasts.end()) return false;
    message = found->message;
    sender = found->sender;
    // Has to follow the copying above, since it may erase the very record that found refers to.
    if (receiver != nullptr) DropOneCopy(receiver, serial);
    return true;
}

bool CYmMessageManager::GetTargetMessage(HostMessage& message, CYmMessageManagerListener*& sender,
                                         CYmMessageManagerListener*& target, int32_t serial)
{
    if (!m_created) return false;
    CYmSemaphoreLock lock(m_queueLock.get());
    const auto found = std::find_if(m_targeted.begin(), m_targeted.end(),
                                    [serial](const YmQueuedMessage& record) { return record.serial == serial; });
    if (found == m_targeted.end()) return false;
    message = found->message;
    sender = found->sender;
    target = found->target;
    // Posted to one window only, so a single fetch finishes the record and no pending list is
    // needed.
    m_targeted.erase(found);
    return true;
}

CYmMessageManagerApp::CYmMessageManagerApp() = default;

CYmMessageManagerApp::~CYmMessageManagerApp()
{
    // Done at this level because m_windows no longer exists when the base destructor runs.
    if (m_created) Destroy();
}

bool CYmMessageManagerApp::Create()
{
    if (m_created) return false;
    // The serial counter is not reset with the lists: a window message left over from before a
    // Destroy of this object then finds no newer record under its old number.
    m_windows.clear();
    m_broadcasts.clear();
    m_targeted.clear();
    m_queueLock = std::make_unique<CYmSemaphore>(0, 1, "MQManager:QueueSema");
    m_windowLock = std::make_unique<CYmSemaphore>(0, 1, "MQManager:WindowSema");
    m_created = true;
    return true;
}

bool CYmMessageManagerApp::Destroy()
{
    if (!m_created) return false;
    {
        CYmSemaphoreLock lock(m_windowLock.get());
        m_windows.clear();
    }
    return CYmMessageManager::Destroy();
}

size_t CYmMessageManagerApp::WindowCount() const
{
    CYmSemaphoreLock lock(m_windowLock.get());
    return m_windows.size();
}

bool CYmMessageManagerApp::AddWindow(CVokWindow* window)
{
    if (!m_created || window == nullptr) return false;
    CYmSemaphoreLock lock(m_windowLock.get());
    // Broadcasts post to this stored id and do not have to call into the window object.
    m_windows.push_back({window, window->GetWindowId()});
    return true;
}

bool CYmMessageManagerApp::RemoveWindow(CVokWindow* window)
{
    if (!m_created) return false;
    {
        CYmSemaphoreLock lock(m_windowLock.get());
        const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                        [window](const WindowEntry& entry) { return entry.window == window; });
        if (found == m_windows.end()) return false;
        m_windows.erase(found);
        // Another registration of the same window still fetches its copies.
        if (std::any_of(m_windows.begin(), m_windows.end(),
                        [window](const WindowEntry& entry) { return entry.window == window; })) {
            return true;
        }
    }
    // The window lock has been released by now, as this call takes the queue lock.
    ForgetPendingWindow(window);
    return true;
}

bool CYmMessageManagerApp::SendMessageToAll(const HostMessage& message, CYmMessageManagerListener* sender)
{
    if (!m_created) return false;
    std::vector<WindowEntry> windows;
    {
        CYmSemaphoreLock lock(m_windowLock.get());
        windows = m_windows;
    }
    // Held until the record is queued. A window on another thread may receive the post at once,
    // and its GetMessage then waits here instead of finding no record.
    CYmSemaphoreLock lock(m_queueLock.get());
    YmQueuedMessage record;
    record.sender = sender;
    record.message = message;
    // Posting under the queue lock keeps the posts of concurrent senders in serial order.
    native::EventLoop& loop = native::EventLoop::Instance();
    // Read without advancing, since the posts go out before Queue takes the number. If serial 7
    // reaches window A but not B, record 7 is queued with pending {A} and the counter moves to 8.
    const int32_t serial = m_nextSerial;
    std::vector<CVokWindow*> reached;
    for (const WindowEntry& entry : windows) {
        if (loop.Post(entry.id, kYmMessageBroadcast, static_cast<uintptr_t>(serial), 0)) reached.push_back(entry.window);
    }
    // Nobody fetches a copy that could not be posted; a record nobody will fetch is not kept.
    record.pending = std::move(reached);
    if (record.pending.empty()) {
        // The number is used up even though nothing was queued. The result is still true: it says
        // that the manager was created, not that a window was reached.
        ++m_nextSerial;
        return true;
    }
    Queue(m_broadcasts, std::move(record));
    return true;
}

bool CYmMessageManagerApp::SendMessageToTarget(CYmMessageManagerListener* target, const HostMessage& message,
                                               CYmMessageManagerListener* sender)
{
    if (!m_created) return false;
    // Asked before the queue lock is taken, so the target's own code does not run under it.
    CVokWindow* window = target != nullptr ? target->GetMessageWindow() : nullptr;
    CYmSemaphoreLock lock(m_queueLock.get());
    YmQueuedMessage record;
    record.sender = sender;
    record.target = target;
    record.message = message;
    const int32_t serial = m_nextSerial;
    if (window == nullptr ||
        !native::EventLoop::Instance().Post(window->GetWindowId(), kYmMessageTargeted, static_cast<uintptr_t>(serial), 0)) {
        // No window will fetch it.
        ++m_nextSerial;
        return true;
    }
    Queue(m_targeted, std::move(record));
    return true;
}
