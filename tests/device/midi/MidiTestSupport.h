/*
 * Collects what a port delivers to its listener so that a test on another thread can wait for it
 * and compare it. The callbacks copy their bytes into shared vectors under one mutex and then wake
 * WaitUntil, which tests its condition under that same mutex.
 */
#pragma once

#include "device/midi/VokMidi.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace miditest {

using Bytes = std::vector<uint8_t>;

// Records what a port tells its listeners, from the port's worker thread.
class RecordingListener : public CVokMidiListener {
public:
    void OnShortData(CVokMidi*, int32_t length, const uint8_t* bytes) override
    {
        Record([&] { shortMessages.emplace_back(bytes, bytes + length); });
    }
    void OnSysExData(CVokMidi*, int32_t length, const uint8_t* bytes) override
    {
        Record([&] {
            sysEx.emplace_back(bytes, bytes + length);
            order.push_back('D');
        });
    }
    void OnSysExMessage(CVokMidi*, const CVokMidiMessage& message) override
    {
        Record([&] {
            sysExMessages.emplace_back(message.GetBytes(), message.GetBytes() + message.GetLength());
            order.push_back('M');
        });
    }
    void OnReceiveProgress(CVokMidi*, int32_t length, const uint8_t*) override
    {
        Record([&] {
            progressBytes += length;
            order.push_back('P');
        });
    }
    void OnSendComplete(CVokMidi*, int32_t length) override
    {
        Record([&] { sent.push_back(length); });
    }

    // Waits until the condition holds (checked under the lock) or the time is up.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
    {
        // The condition runs with the mutex held, so it reads the fields directly and must not
        // lock the mutex again.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), condition);
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> shortMessages;
    std::vector<Bytes> sysEx;
    std::vector<Bytes> sysExMessages;
    std::vector<int32_t> sent;
    // One letter per event in arrival order: D for raw data, M for a message object, P for
    // progress. Short messages and completed sends leave no letter.
    std::vector<char> order;
    int64_t progressBytes = 0;
    std::vector<std::thread::id> threads;

private:
    template <typename F>
    void Record(F action)
    {
        {
            std::lock_guard lock(mutex);
            threads.push_back(std::this_thread::get_id());
            action();
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        changed.notify_all();
    }
};

}  // namespace miditest
