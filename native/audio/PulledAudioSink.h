#pragma once

#include "native/audio/AudioOutput.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace native::audio {

// An output for tests that plays nothing: an open stream holds as many buffers as the request
// has periods, and its feeder waits for room until the test pulls the oldest one. One stream is
// open at a time; every device name is accepted unless a refusal is scripted. The sink must
// outlive the streams it opens.
class PulledAudioSink final : public AudioOutputBackend {
public:
    static constexpr std::chrono::milliseconds kWaitLimit{10000};

    PulledAudioSink() = default;
    PulledAudioSink(const PulledAudioSink&) = delete;
    PulledAudioSink& operator=(const PulledAudioSink&) = delete;
    ~PulledAudioSink() override;

    std::string Query(const std::string& device, const StreamRequest& request) override;
    std::unique_ptr<AudioStream> Open(const std::string& device, const StreamRequest& request,
                                      std::string* error) override;

    // Query and Open fail with the reason (empty: accept again).
    void RefuseQuery(std::string reason);
    // Only Open fails with the reason.
    void RefuseOpen(std::string reason);
    // While held, Open waits until released (at most the limit) before it answers: a device
    // that is slow to open.
    void HoldOpens();
    void ReleaseOpens();
    // Waits until an Open waits in the hold.
    bool WaitUntilOpenHeld(std::chrono::milliseconds limit = kWaitLimit);

    // Takes the oldest buffer held; false when none arrived within the limit (which only keeps
    // a broken test from hanging).
    bool Pull(std::vector<uint8_t>& buffer, std::chrono::milliseconds limit = kWaitLimit);
    // Waits until the stream holds count buffers.
    bool WaitUntilHeld(size_t count, std::chrono::milliseconds limit = kWaitLimit);
    // Waits until the open stream was interrupted.
    bool WaitUntilInterrupted(std::chrono::milliseconds limit = kWaitLimit);

    size_t Held() const;
    bool IsOpen() const;
    int QueryCount() const;
    int OpenCount() const;
    // Every call of Open, refused ones included.
    int OpenAttempts() const;
    // Calls of Query and Open made on the thread.
    int CallsOn(std::thread::id thread) const;
    int CloseCount() const;
    int DropCount() const;
    // Buffers written to any stream of this sink.
    int WriteCount() const;
    // Buffers written after the stream was interrupted (a feeder that kept writing on a stop).
    int WritesAfterInterrupt() const;
    std::string LastDevice() const;
    StreamRequest LastRequest() const;

private:
    class Stream;

    WaitResult WaitForRoom();
    WriteResult Write(const uint8_t* data, uint32_t frames);
    void Interrupt();
    void Drop();
    void Close();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_queryRefusal;
    std::string m_openRefusal;
    bool m_holdOpens = false;
    int m_heldOpens = 0;
    bool m_open = false;
    bool m_interrupted = false;
    StreamRequest m_request;
    std::string m_device;
    std::vector<std::vector<uint8_t>> m_slots;  // a ring of the request's periods
    size_t m_first = 0;
    size_t m_held = 0;
    int m_queries = 0;
    int m_opens = 0;
    int m_openAttempts = 0;
    std::vector<std::thread::id> m_callers;
    int m_closes = 0;
    int m_drops = 0;
    int m_writes = 0;
    int m_lateWrites = 0;
};

}  // namespace native::audio
