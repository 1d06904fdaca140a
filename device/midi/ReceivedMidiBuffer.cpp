/*
 * Holds received messages between threads under one mutex, with m_bytes kept equal to the total
 * size of the queued items. Push adds at the back, trims from the front and wakes waiters;
 * WaitForItem only reports that an item is there, and Pop takes it.
 */
#include "device/midi/ReceivedMidiBuffer.h"

namespace midi {

ReceivedMidiBufferItem::ReceivedMidiBufferItem(const uint8_t* bytes, int32_t size)
{
    if (bytes != nullptr && size > 0) m_bytes.assign(bytes, bytes + size);
}

void ReceivedMidiBuffer::Push(ReceivedMidiBufferItem item)
{
    {
        std::lock_guard lock(m_mutex);
        // The size is added before the move, which empties the item.
        m_bytes += static_cast<size_t>(item.GetSize());
        m_items.push_back(std::move(item));
        // The newest item stays even when it alone exceeds kMaxBytes; a 257th small item pushes
        // out one.
        while (m_items.size() > 1 && (m_items.size() > kMaxItems || m_bytes > kMaxBytes)) {
            m_bytes -= static_cast<size_t>(m_items.front().GetSize());
            m_items.pop_front();
            ++m_dropped;
        }
    }
    m_queued.notify_all();
}

bool ReceivedMidiBuffer::Pop(ReceivedMidiBufferItem& item)
{
    std::lock_guard lock(m_mutex);
    if (m_items.empty()) return false;
    item = std::move(m_items.front());
    m_items.pop_front();
    m_bytes -= static_cast<size_t>(item.GetSize());
    return true;
}

bool ReceivedMidiBuffer::WaitForItem(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_queued.wait_for(lock, timeout, [this] { return !m_items.empty(); });
}

size_t ReceivedMidiBuffer::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_items.size();
}

void ReceivedMidiBuffer::Clear()
{
    std::lock_guard lock(m_mutex);
    m_items.clear();
    m_bytes = 0;
}

uint64_t ReceivedMidiBuffer::DroppedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

}  // namespace midi
