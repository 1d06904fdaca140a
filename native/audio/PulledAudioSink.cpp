/*
 * Stands in for an audio device with a ring of buffers in memory. Open sizes the ring from the
 * request, Write fills the slot behind the newest buffer, and Pull copies out the oldest and frees
 * its slot. The stream handed out only forwards calls; the state they work on lives in the sink
 * under one mutex. Changes that can end a wait are announced on a single condition variable, so
 * the feeder, the test and a held Open wake together and each rechecks its own condition.
 */
#include "native/audio/PulledAudioSink.h"

#include <algorithm>
#include <cstring>

namespace native::audio {

class PulledAudioSink::Stream final : public AudioStream {
public:
    explicit Stream(PulledAudioSink& sink) : m_sink(sink) {}
    ~Stream() override { Close(); }

    WaitResult WaitForRoom() override { return m_sink.WaitForRoom(); }
    WriteResult Write(const uint8_t* data, uint32_t frames) override { return m_sink.Write(data, frames); }
    void Interrupt() override { m_sink.Interrupt(); }
    void Drop() override { m_sink.Drop(); }
    void Close() override
    {
        // The destructor closes too. Without the flag, an explicit close followed by destruction
        // would count twice, and could mark a stream opened in between as closed.
        if (m_closed) return;
        m_closed = true;
        m_sink.Close();
    }

private:
    PulledAudioSink& m_sink;
    bool m_closed = false;
};

PulledAudioSink::~PulledAudioSink() = default;

std::string PulledAudioSink::Query(const std::string& device, const StreamRequest& request)
{
    std::lock_guard lock(m_mutex);
    // Recorded before any refusal, so refused queries are counted and also set the last device and
    // request. Open sets those two only when it succeeds.
    ++m_queries;
    m_callers.push_back(std::this_thread::get_id());
    m_device = device;
    m_request = request;
    if (!m_queryRefusal.empty()) return m_queryRefusal;
    if (!request.format.IsValid() || request.periodFrames == 0 || request.periods == 0) return "format not supported";
    return {};
}

std::unique_ptr<AudioStream> PulledAudioSink::Open(const std::string& device, const StreamRequest& request,
                                                   std::string* error)
{
    std::unique_lock lock(m_mutex);
    ++m_openAttempts;
    m_callers.push_back(std::this_thread::get_id());
    if (m_holdOpens) {
        ++m_heldOpens;
        // Wakes WaitUntilOpenHeld. The wait below gives up the mutex, so the sink's other calls
        // keep working, and once the limit passes Open carries on even if it was not released.
        m_changed.notify_all();
        m_changed.wait_for(lock, kWaitLimit, [this] { return !m_holdOpens; });
        --m_heldOpens;
    }
    // Read after the hold, so a refusal scripted while Open was waiting still applies. The first
    // reason found is reported: query refusal, open refusal, format, then busy.
    std::string refusal = !m_queryRefusal.empty() ? m_queryRefusal : m_openRefusal;
    if (refusal.empty() && (!request.format.IsValid() || request.periodFrames == 0 || request.periods == 0)) {
        refusal = "format not supported";
    }
    if (refusal.empty() && m_open) refusal = "device busy";
    if (!refusal.empty()) {
        if (error != nullptr) *error = refusal;
        return nullptr;
    }
    ++m_opens;
    m_open = true;
    // Closing leaves the flag set, so a new stream has to clear what the previous one left behind.
    m_interrupted = false;
    m_device = device;
    m_request = request;
    // The default request gives 2048 frames of 4 bytes, so 8192 bytes in each of 4 slots.
    const size_t bytes = size_t{request.periodFrames} * static_cast<size_t>(request.format.BytesPerFrame());
    m_slots.assign(request.periods, std::vector<uint8_t>(bytes));
    m_first = 0;
    m_held = 0;
    m_changed.notify_all();
    return std::make_unique<Stream>(*this);
}

void PulledAudioSink::RefuseQuery(std::string reason)
{
    std::lock_guard lock(m_mutex);
    m_queryRefusal = std::move(reason);
}

void PulledAudioSink::RefuseOpen(std::string reason)
{
    std::lock_guard lock(m_mutex);
    m_openRefusal = std::move(reason);
}

void PulledAudioSink::HoldOpens()
{
    std::lock_guard lock(m_mutex);
    m_holdOpens = true;
}

void PulledAudioSink::ReleaseOpens()
{
    std::lock_guard lock(m_mutex);
    m_holdOpens = false;
    m_changed.notify_all();
}

bool PulledAudioSink::WaitUntilOpenHeld(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_heldOpens > 0; });
}

WaitResult PulledAudioSink::WaitForRoom()
{
    std::unique_lock lock(m_mutex);
    // There is no time limit: a full ring holds the feeder until a buffer is pulled or dropped, or
    // the stream is interrupted or closed. An interrupt wins even when there is room.
    m_changed.wait(lock, [this] { return m_interrupted || m_held < m_slots.size(); });
    return m_interrupted ? WaitResult::kStopped : WaitResult::kReady;
}

WriteResult PulledAudioSink::Write(const uint8_t* data, uint32_t frames)
{
    std::lock_guard lock(m_mutex);
    // Counted before the check for room, so dropped buffers are included here and in the late
    // writes.
    ++m_writes;
    if (m_interrupted) ++m_lateWrites;
    if (m_slots.empty() || m_held == m_slots.size()) return WriteResult::kWritten;  // no room: dropped
    // With 4 slots, m_first at 3 and 2 buffers held, slots 3 and 0 are taken and (3 + 2) % 4 picks
    // slot 1.
    std::vector<uint8_t>& slot = m_slots[(m_first + m_held) % m_slots.size()];
    const size_t bytes = std::min(slot.size(), size_t{frames} * static_cast<size_t>(m_request.format.BytesPerFrame()));
    std::memcpy(slot.data(), data, bytes);
    // A short write is filled up with zeros so that bytes from the slot's earlier use do not
    // reappear; a write longer than the slot was cut by the min above.
    std::fill(slot.begin() + static_cast<std::ptrdiff_t>(bytes), slot.end(), uint8_t{0});
    ++m_held;
    m_changed.notify_all();
    return WriteResult::kWritten;
}

void PulledAudioSink::Interrupt()
{
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
    m_changed.notify_all();
}

void PulledAudioSink::Drop()
{
    std::lock_guard lock(m_mutex);
    ++m_drops;
    // m_first can stay where it is: the next write lands in that slot and is then the oldest.
    m_held = 0;
    m_changed.notify_all();
}

void PulledAudioSink::Close()
{
    std::lock_guard lock(m_mutex);
    ++m_closes;
    m_open = false;
    m_held = 0;
    m_changed.notify_all();
}

bool PulledAudioSink::Pull(std::vector<uint8_t>& buffer, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // A held buffer implies a ring with slots, so the modulo below cannot divide by zero.
    if (!m_changed.wait_for(lock, limit, [this] { return m_held > 0; })) return false;
    buffer = m_slots[m_first];
    m_first = (m_first + 1) % m_slots.size();
    --m_held;
    // The freed slot may be the room the feeder is waiting for.
    m_changed.notify_all();
    return true;
}

bool PulledAudioSink::WaitUntilHeld(size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // A count of zero succeeds at once; one larger than the ring can never be met and runs into
    // the limit.
    return m_changed.wait_for(lock, limit, [&] { return m_held >= count; });
}

bool PulledAudioSink::WaitUntilInterrupted(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    // The flag lasts until the next successful Open, so this also succeeds for a stream that has
    // since closed.
    return m_changed.wait_for(lock, limit, [this] { return m_interrupted; });
}

size_t PulledAudioSink::Held() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

bool PulledAudioSink::IsOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_open;
}

int PulledAudioSink::QueryCount() const
{
    std::lock_guard lock(m_mutex);
    return m_queries;
}

int PulledAudioSink::OpenCount() const
{
    std::lock_guard lock(m_mutex);
    return m_opens;
}

int PulledAudioSink::OpenAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_openAttempts;
}

int PulledAudioSink::CallsOn(std::thread::id thread) const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_callers.begin(), m_callers.end(), thread));
}

int PulledAudioSink::CloseCount() const
{
    std::lock_guard lock(m_mutex);
    return m_closes;
}

int PulledAudioSink::DropCount() const
{
    std::lock_guard lock(m_mutex);
    return m_drops;
}

int PulledAudioSink::WriteCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

int PulledAudioSink::WritesAfterInterrupt() const
{
    std::lock_guard lock(m_mutex);
    return m_lateWrites;
}

std::string PulledAudioSink::LastDevice() const
{
    // The lock covers the copy, because another thread may be assigning the name in Query or Open.
    std::lock_guard lock(m_mutex);
    return m_device;
}

StreamRequest PulledAudioSink::LastRequest() const
{
    std::lock_guard lock(m_mutex);
    return m_request;
}

}  // namespace native::audio
