#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace midi {

// One received System Exclusive message and, once classified, its result. An item without
// bytes stands for the absence of a message.
class ReceivedMidiBufferItem {
public:
    ReceivedMidiBufferItem() = default;
    ReceivedMidiBufferItem(const uint8_t* bytes, int32_t size);

    int32_t GetSize() const { return static_cast<int32_t>(m_bytes.size()); }
    const uint8_t* GetBytes() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    bool HasBytes() const { return !m_bytes.empty(); }
    int32_t GetResult() const { return m_result; }
    void SetResult(int32_t result) { m_result = result; }

private:
    std::vector<uint8_t> m_bytes;
    int32_t m_result = -1;
};

// First-in first-out queue of received messages between the port's worker thread (Push) and the
// user-interface thread (Pop, WaitForItem). It is bounded: beyond kMaxItems messages or kMaxBytes
// bytes the oldest are dropped, so a peer that floods the port cannot exhaust memory.
class ReceivedMidiBuffer {
public:
    static constexpr size_t kMaxItems = 256;
    static constexpr size_t kMaxBytes = 16 * 1024 * 1024;

    void Push(ReceivedMidiBufferItem item);
    // Moves the oldest item out; false when the queue is empty.
    bool Pop(ReceivedMidiBufferItem& item);
    // Waits until an item is queued or the time has passed; true when one is there.
    bool WaitForItem(std::chrono::milliseconds timeout);
    size_t Count() const;
    void Clear();
    // Items dropped for the bounds since the start.
    uint64_t DroppedCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::deque<ReceivedMidiBufferItem> m_items;
    size_t m_bytes = 0;
    uint64_t m_dropped = 0;
};

}  // namespace midi
