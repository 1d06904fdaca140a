/*
 * Runs a MIDI input and output on one worker thread that sleeps in poll and is roused through
 * m_wake. Callers open and close endpoints and queue output under m_mutex; the worker reads bytes
 * into the assembler, which calls back into this class and from there the listeners, and writes
 * the queue out in batches. Generation numbers let the worker discard poll results for an endpoint
 * that has since been replaced, and epochs let a closing thread wait until the worker no longer
 * polls it. Listeners are called under their own guard and without m_mutex, so they may call
 * methods that lock it.
 */
#include "device/midi/VokMidi.h"

#include "native/midi/MidiDevices.h"
#include "native/midi/ThreadPriority.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

using native::midi::IoResult;
using native::midi::IoStatus;
using native::midi::MidiDeviceInfo;
using native::midi::MidiDirection;

namespace {

// One read takes at most this much; it is handed on in pieces of kInputBufferSize.
constexpr size_t kReadSize = 64 * 1024;
// At most this much queued output goes to the port in one write.
constexpr size_t kStagingSize = 64 * 1024;

// Lists the devices anew on each call, so an index holds only for as long as the devices stay the
// same.
std::vector<MidiDeviceInfo> Devices(MidiDirection direction)
{
    return native::midi::ListMidiDevices(direction);
}

// Cuts the name to length - 1 bytes to leave room for the terminator: with length 4, "Piano"
// becomes "Pia". A length of 1 gives an empty string.
bool CopyName(const std::string& name, char* buffer, int32_t length)
{
    if (buffer == nullptr || length <= 0) return false;
    size_t count = std::min(name.size(), static_cast<size_t>(length - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return true;
}

// Leaves caps untouched when the index is out of range.
bool FillCaps(MidiDirection direction, int32_t index, CVokMidiDeviceCaps& caps)
{
    std::vector<MidiDeviceInfo> devices = Devices(direction);
    if (index < 0 || static_cast<size_t>(index) >= devices.size()) return false;
    const MidiDeviceInfo& device = devices[static_cast<size_t>(index)];
    CopyName(device.name, caps.name, sizeof caps.name);
    caps.manufacturerId = device.manufacturerId;
    caps.productId = device.productId;
    return true;
}

// Prefers the device at index if it bears the name, otherwise takes the first that does. With
// devices A, B, B, looking for B at index 2 gives 2, at index 0 gives 1, and an unknown name gives
// -1. This tells apart two units with the same name.
int32_t FindDevice(MidiDirection direction, const char* name, int32_t index)
{
    if (name == nullptr) return -1;
    std::vector<MidiDeviceInfo> devices = Devices(direction);
    int32_t first = -1;
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].name != name) continue;
        if (static_cast<int32_t>(i) == index) return index;
        if (first < 0) first = static_cast<int32_t>(i);
    }
    return first;
}

// The bytes of a short message by its status: 1, 2 or 3.
size_t ShortLength(uint8_t status)
{
    int32_t length = CMidiInputAssembler::ShortMessageLength(status);
    return length > 0 ? static_cast<size_t>(length) : 3;
}

// Holds a CVokGuard for the life of the object.
class GuardLock {
public:
    explicit GuardLock(CVokGuard& guard) : m_guard(guard) { m_guard.Lock(); }
    GuardLock(const GuardLock&) = delete;
    GuardLock& operator=(const GuardLock&) = delete;
    ~GuardLock() { m_guard.Unlock(); }

private:
    CVokGuard& m_guard;
};

}  // namespace

CVokMidi::CVokMidi() : m_assembler(*this) {}

// The output closes first, while the worker still runs, because MidiOutClose relies on it to send
// what is queued. Destroy then joins the thread, since destroying a joinable std::thread would end
// the program.
CVokMidi::~CVokMidi()
{
    MidiOutClose();
    MidiInClose();
    Destroy();
}

// Starts the worker; a second call while the thread exists changes nothing and returns true.
// m_mutex is held throughout, so the worker stops at its first lock until m_workerId is set.
bool CVokMidi::Create(const char* /*name*/)
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable()) return true;
    if (!m_wake.IsValid()) return false;
    // Set before the thread starts, because WorkerLoop leaves as soon as it finds this false.
    m_running = true;
    try {
        m_thread = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        m_running = false;
        return false;
    }
    m_workerId = m_thread.get_id();
    return true;
}

bool CVokMidi::Destroy()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) return true;
        // A thread cannot join itself, so a call from a listener on the worker is refused.
        if (OnWorkerThread()) return false;
        m_running = false;
    }
    // The mutex is free by now: the worker needs it to see that m_running is false, and joining
    // while holding it would hang.
    m_wake.Signal();
    m_thread.join();
    std::lock_guard lock(m_mutex);
    m_workerId = std::thread::id();
    m_changed.notify_all();
    return true;
}

// Reads m_thread and m_workerId, so the callers hold m_mutex.
bool CVokMidi::OnWorkerThread() const
{
    return m_thread.joinable() && std::this_thread::get_id() == m_workerId;
}

int32_t CVokMidi::GetMidiInDeviceCount()
{
    return static_cast<int32_t>(Devices(MidiDirection::Input).size());
}

int32_t CVokMidi::GetMidiOutDeviceCount()
{
    return static_cast<int32_t>(Devices(MidiDirection::Output).size());
}

bool CVokMidi::GetMidiInDeviceName(int32_t index, char* buffer, int32_t length)
{
    CVokMidiDeviceCaps caps;
    return FillCaps(MidiDirection::Input, index, caps) && CopyName(caps.name, buffer, length);
}

bool CVokMidi::GetMidiOutDeviceName(int32_t index, char* buffer, int32_t length)
{
    CVokMidiDeviceCaps caps;
    return FillCaps(MidiDirection::Output, index, caps) && CopyName(caps.name, buffer, length);
}

bool CVokMidi::GetMidiInDeviceCaps(int32_t index, CVokMidiDeviceCaps& caps)
{
    return FillCaps(MidiDirection::Input, index, caps);
}

bool CVokMidi::GetMidiOutDeviceCaps(int32_t index, CVokMidiDeviceCaps& caps)
{
    return FillCaps(MidiDirection::Output, index, caps);
}

int32_t CVokMidi::FindMidiInDevice(const char* name, int32_t index)
{
    return FindDevice(MidiDirection::Input, name, index);
}

int32_t CVokMidi::FindMidiOutDevice(const char* name, int32_t index)
{
    return FindDevice(MidiDirection::Output, name, index);
}

// Stores the reason and returns false, so a caller can return the result directly. It locks
// m_mutex, which is not recursive, so it must not be called with that held.
bool CVokMidi::Fail(std::string reason)
{
    std::lock_guard lock(m_mutex);
    m_lastError = std::move(reason);
    return false;
}

std::string CVokMidi::GetLastError() const
{
    std::lock_guard lock(m_mutex);
    return m_lastError;
}

// An ended input still counts as open until MidiInClose; this tells the two states apart.
bool CVokMidi::HasMidiInEnded() const
{
    std::lock_guard lock(m_mutex);
    return m_input != nullptr && m_inputEnded;
}

// Opens the device outside m_mutex, so a slow open does not hold up the worker, then installs the
// endpoint and resets that direction's state under the lock.
bool CVokMidi::OpenEndpoint(MidiDirection direction, int32_t index)
{
    const bool input = direction == MidiDirection::Input;
    if (input ? IsMidiInOpen() : IsMidiOutOpen()) {
        return Fail(input ? "a MIDI input is already open" : "a MIDI output is already open");
    }
    std::vector<MidiDeviceInfo> devices = Devices(direction);
    if (index < 0 || static_cast<size_t>(index) >= devices.size()) {
        return Fail(input ? "there is no MIDI input at that index" : "there is no MIDI output at that index");
    }
    std::string error;
    std::unique_ptr<native::midi::MidiEndpoint> endpoint =
        native::midi::OpenMidiEndpoint(devices[static_cast<size_t>(index)], direction, &error);
    if (!endpoint) return Fail(error);

    {
        std::lock_guard lock(m_mutex);
        if (input) {
            m_input = std::move(endpoint);
            m_inputEnded = false;
            m_receiving = false;
            ++m_inputGeneration;  // the worker starts the assembler afresh
            m_inputIndex = index;
        } else {
            m_output = std::move(endpoint);
            m_outputFailed = false;
            m_outputQueue.clear();
            // Poll results gathered for an earlier output no longer match and are ignored by
            // WriteOutput.
            ++m_outputGeneration;
            m_outputIndex = index;
        }
        ++m_epochRequested;
    }
    // The worker polls without a timeout, so without this signal it would not start watching a new
    // input until something else woke it.
    m_wake.Signal();
    return true;
}

bool CVokMidi::MidiInOpen(int32_t index)
{
    return OpenEndpoint(MidiDirection::Input, index);
}

bool CVokMidi::MidiOutOpen(int32_t index)
{
    return OpenEndpoint(MidiDirection::Output, index);
}

bool CVokMidi::MidiInOpenByName(const char* name)
{
    // No position equals -1, so the first device of that name is taken.
    int32_t index = FindMidiInDevice(name, -1);
    if (index < 0) return Fail("there is no MIDI input of that name");
    return MidiInOpen(index);
}

bool CVokMidi::MidiOutOpenByName(const char* name)
{
    int32_t index = FindMidiOutDevice(name, -1);
    if (index < 0) return Fail("there is no MIDI output of that name");
    return MidiOutOpen(index);
}

// Called with m_mutex held, after the endpoint has been taken out of its member. If the request
// count goes from 4 to 5, the wait ends once the worker has begun a pass with m_epochSeen at 5 or
// more, whose descriptors no longer include the endpoint. Beginning that pass also means its
// earlier reads, writes and callbacks are over. A worker that has stopped ends the wait too.
void CVokMidi::WaitForWorkerToLetGo(std::unique_lock<std::mutex>& lock)
{
    uint64_t epoch = ++m_epochRequested;
    // On the worker thread the wait would be for itself and never end; there the generation checks
    // stop the use of the old endpoint.
    if (!m_thread.joinable() || OnWorkerThread()) return;
    m_wake.Signal();
    m_changed.wait(lock, [&] { return m_epochSeen >= epoch || !m_running; });
}

bool CVokMidi::MidiInClose()
{
    // Declared outside the locked block, so the endpoint is destroyed after the worker has let go
    // and the mutex is released.
    std::unique_ptr<native::midi::MidiEndpoint> closing;
    {
        std::unique_lock lock(m_mutex);
        if (!m_input) return true;
        m_inputIndex = -1;
        closing = std::move(m_input);
        ++m_inputGeneration;
        WaitForWorkerToLetGo(lock);
        // Only now: until the worker let go it could still be feeding what it read before.
        m_receiving = false;
    }
    return true;  // the endpoint closes here, no longer polled
}

bool CVokMidi::MidiOutClose()
{
    std::unique_ptr<native::midi::MidiEndpoint> closing;
    {
        std::unique_lock lock(m_mutex);
        if (!m_output) return true;
        m_outputIndex = -1;
        // Let queued bytes leave while they keep moving. The worker wakes this wait for input
        // too, so the stall is measured from the last byte written, not from the last wake.
        if (m_thread.joinable() && !OnWorkerThread()) {
            using Clock = std::chrono::steady_clock;
            const auto stall = std::chrono::milliseconds(kCloseStallMs);
            uint64_t lastWritten = m_bytesWritten;
            Clock::time_point giveUp = Clock::now() + stall;
            // m_output stays in place during this wait, as the worker writes through it, and
            // waiting releases the mutex so that it can. Each advance of m_bytesWritten grants a
            // further kCloseStallMs, so a long dump may take far longer than that in total.
            while (!m_outputQueue.empty() && !m_outputFailed && m_running) {
                m_changed.wait_until(lock, giveUp);
                if (m_bytesWritten != lastWritten) {
                    lastWritten = m_bytesWritten;
                    giveUp = Clock::now() + stall;
                } else if (Clock::now() >= giveUp) {
                    break;
                }
            }
        }
        closing = std::move(m_output);
        // Whatever is still queued is discarded, and its long messages get no OnSendComplete.
        m_outputQueue.clear();
        ++m_outputGeneration;
        m_sending = false;
        WaitForWorkerToLetGo(lock);
    }
    closing->Drain();
    return true;
}

// True means the bytes were queued, not that they have left. Completion of a long message is
// reported later through OnSendComplete.
bool CVokMidi::Queue(std::vector<uint8_t> bytes, bool isLong)
{
    bool wasIdle;
    {
        std::lock_guard lock(m_mutex);
        if (!m_output || m_outputFailed) return false;
        wasIdle = m_outputQueue.empty();
        m_outputQueue.push_back({std::move(bytes), 0, isLong});
        if (isLong) m_sending = true;
    }
    // Only the step from empty to filled needs a signal. With bytes already queued, the worker is
    // polling the output or will on its next pass.
    if (wasIdle) m_wake.Signal();
    return true;
}

// Copies the bytes, so the caller may reuse its buffer at once. They count as a long message
// whatever they contain.
bool CVokMidi::Out(int32_t length, const uint8_t* bytes)
{
    if (!IsMidiOutOpen()) return false;
    if (bytes == nullptr || length <= 0) return false;
    return Queue(std::vector<uint8_t>(bytes, bytes + length), true);
}

bool CVokMidi::OutShort(uint8_t status, uint8_t data1, uint8_t data2)
{
    if (!IsMidiOutOpen()) return false;
    const uint8_t all[3] = {status, data1, data2};
    return Queue(std::vector<uint8_t>(all, all + ShortLength(status)), false);
}

bool CVokMidi::OutShort(int32_t channel, uint8_t status, uint8_t data1, uint8_t data2)
{
    // The channel replaces the low nibble: status 0x95 with channel 2 becomes 0x92. Channel 16
    // wraps to 0.
    return OutShort(static_cast<uint8_t>((status & 0xF0) | (channel & 0x0F)), data1, data2);
}

bool CVokMidi::OutMessage(const CVokMidiMessage& message)
{
    if (message.IsSysEx()) return Out(message.GetLength(), message.GetBytes());
    return OutShort(message.GetStatus(), message.GetData1(), message.GetData2());
}

// The pointer is not owned, and a listener added twice is called twice; RemoveListener takes out
// every entry for it.
void CVokMidi::AddListener(CVokMidiListener* listener)
{
    if (listener == nullptr) return;
    GuardLock lock(m_listenerGuard);
    m_listeners.push_back(listener);
}

void CVokMidi::RemoveListener(CVokMidiListener* listener)
{
    GuardLock lock(m_listenerGuard);
    std::erase(m_listeners, listener);
}

void CVokMidi::RemoveAllListeners()
{
    GuardLock lock(m_listenerGuard);
    m_listeners.clear();
}

// Clears and adds under one hold of the guard, so no callback falls between the two. Null just
// empties the list.
void CVokMidi::SetListener(CVokMidiListener* listener)
{
    GuardLock lock(m_listenerGuard);
    m_listeners.clear();
    if (listener != nullptr) m_listeners.push_back(listener);
}

CVokMidiListener* CVokMidi::GetFirstListener()
{
    GuardLock lock(m_listenerGuard);
    return m_listeners.empty() ? nullptr : m_listeners.front();
}

// ---- worker thread ----

void CVokMidi::WorkerLoop()
{
    native::midi::RaiseToTimeCritical();
    std::vector<uint8_t> readBuffer(kReadSize);
    std::vector<pollfd> descriptors;
    for (;;) {
        int inputCount = 0;
        int outputCount = 0;
        uint64_t inputGeneration = 0;
        uint64_t outputGeneration = 0;
        {
            std::lock_guard lock(m_mutex);
            if (!m_running) break;
            // Slot 0 is the wake descriptor, followed by the input's and then the output's.
            // ReadInput and WriteOutput are given their parts by these counts, so the order must
            // stay.
            descriptors.assign(1, pollfd{m_wake.Fd(), POLLIN, 0});
            if (m_input && !m_inputEnded) {
                descriptors.resize(1 + static_cast<size_t>(m_input->PollDescriptorCount()));
                inputCount = m_input->FillPollDescriptors(descriptors.data() + 1,
                                                          static_cast<int>(descriptors.size()) - 1);
                // Shrinks to the number really filled in, so that the output's descriptors start
                // at 1 + inputCount.
                descriptors.resize(1 + static_cast<size_t>(inputCount));
            }
            // The output is polled only while something is queued; an idle port is usually
            // writable and would make poll return at once, over and over.
            if (m_output && !m_outputFailed && !m_outputQueue.empty()) {
                size_t start = descriptors.size();
                descriptors.resize(start + static_cast<size_t>(m_output->PollDescriptorCount()));
                outputCount = m_output->FillPollDescriptors(descriptors.data() + start,
                                                            static_cast<int>(descriptors.size() - start));
                descriptors.resize(start + static_cast<size_t>(outputCount));
            }
            inputGeneration = m_inputGeneration;
            outputGeneration = m_outputGeneration;
            // Acknowledged under the same lock that built the descriptor list, so a closer that
            // sees its epoch here knows its endpoint is not in the list.
            m_epochSeen = m_epochRequested;
            m_changed.notify_all();
        }

        int ready = ::poll(descriptors.data(), descriptors.size(), -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Cleared before the next pass rereads the shared state under the mutex, so a request
        // whose signal is consumed here is still noticed.
        if (descriptors[0].revents != 0) m_wake.Clear();
        if (inputCount > 0) ReadInput(descriptors.data() + 1, inputCount, inputGeneration, readBuffer);
        if (outputCount > 0) WriteOutput(descriptors.data() + 1 + inputCount, outputCount, outputGeneration);
    }
    std::lock_guard lock(m_mutex);
    // Also reached when poll fails, so threads waiting in a close are released instead of waiting
    // for an epoch that will not come.
    m_running = false;
    m_changed.notify_all();
}

void CVokMidi::ReadInput(const pollfd* descriptors, int count, uint64_t generation,
                         std::vector<uint8_t>& buffer)
{
    IoResult result;
    {
        std::lock_guard lock(m_mutex);
        // The input may have been closed, or replaced by another, between poll and this lock; the
        // descriptors would then belong to the old one.
        if (!m_input || m_inputGeneration != generation) return;
        short events = m_input->ReadyEvents(descriptors, count);
        if ((events & (POLLIN | POLLERR | POLLHUP)) == 0) return;
        result = m_input->Read(buffer.data(), buffer.size());
        // Keeps an ended port out of later polls, where its hang-up would be reported without
        // pause.
        if (result.status == IoStatus::Ended || result.status == IoStatus::Failed) m_inputEnded = true;
    }
    if (result.status != IoStatus::Ok || result.count == 0) return;

    // The mutex is released from here on, so listeners can call back into this object. A new input
    // starts with a fresh assembler, so half a message from the previous port is not joined to its
    // bytes.
    if (m_assemblerGeneration != generation) {
        m_assembler.Reset();
        m_assemblerGeneration = generation;
    }
    for (size_t offset = 0; offset < result.count; offset += kInputBufferSize) {
        if (m_inputGeneration != generation) return;  // closed by a listener meanwhile
        size_t piece = std::min(result.count - offset, static_cast<size_t>(kInputBufferSize));
        m_assembler.Feed(buffer.data() + offset, piece);
        // Feed may have run a listener that closed the input and so cleared m_receiving; the check
        // keeps it from being set again.
        if (m_inputGeneration == generation) m_receiving = m_assembler.IsInSysEx();
    }
}

// Joins the unsent parts of queued messages into one block of at most kStagingSize, leaving the
// queue unchanged. If 65,536 bytes of a 100,000-byte dump are written, the next block takes its
// last 34,464 and up to 31,072 bytes of the messages behind it. The caller holds m_mutex.
void CVokMidi::FillStaging()
{
    m_staging.clear();
    for (const PendingOutput& pending : m_outputQueue) {
        size_t room = kStagingSize - m_staging.size();
        if (room == 0) break;
        size_t take = std::min(room, pending.bytes.size() - pending.written);
        m_staging.insert(m_staging.end(), pending.bytes.begin() + static_cast<ptrdiff_t>(pending.written),
                         pending.bytes.begin() + static_cast<ptrdiff_t>(pending.written + take));
    }
}

void CVokMidi::WriteOutput(const pollfd* descriptors, int count, uint64_t generation)
{
    std::vector<int32_t> sent;
    {
        std::lock_guard lock(m_mutex);
        if (!m_output || m_outputGeneration != generation || m_outputFailed) return;
        short events = m_output->ReadyEvents(descriptors, count);
        if ((events & (POLLOUT | POLLERR | POLLHUP)) == 0) return;
        while (!m_outputQueue.empty()) {
            FillStaging();
            IoResult result = m_output->Write(m_staging.data(), m_staging.size());
            // The queue is kept, so the next pass polls the output again and resumes at the same
            // byte.
            if (result.status == IoStatus::WouldBlock) break;
            if (result.status != IoStatus::Ok) {
                // The peer is gone: what is queued cannot leave, and Out says so from now on.
                m_outputFailed = true;
                m_outputQueue.clear();
                m_sending = false;
                break;
            }
            // MidiOutClose watches this total to tell a slow port from a stalled one.
            m_bytesWritten += result.count;
            size_t left = result.count;
            // Spreads the written count over the queue. With messages of 3 and 10 bytes and 8
            // written, the first is removed and the second is left with written at 5.
            while (left > 0 && !m_outputQueue.empty()) {
                PendingOutput& front = m_outputQueue.front();
                size_t take = std::min(left, front.bytes.size() - front.written);
                front.written += take;
                left -= take;
                if (front.written < front.bytes.size()) break;
                if (front.isLong) sent.push_back(static_cast<int32_t>(front.bytes.size()));
                m_outputQueue.pop_front();
            }
            if (result.count < m_staging.size()) break;  // the port is full for now
        }
        // m_sending stays set while a long message, even a partly written one, is queued.
        if (std::none_of(m_outputQueue.begin(), m_outputQueue.end(),
                         [](const PendingOutput& pending) { return pending.isLong; })) {
            m_sending = false;
        }
        m_changed.notify_all();
    }
    // Completions are reported after the mutex is released, so a listener can queue the next
    // message from OnSendComplete.
    for (int32_t length : sent) {
        OnLongMessageSent(length);
        GuardLock lock(m_listenerGuard);
        for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnSendComplete(this, length);
    }
}

// Runs the class's own handler first, outside the guard, then gives each listener the same message
// in three forms, OnMessage first.
void CVokMidi::OnShortMessage(int32_t length, const uint8_t* bytes)
{
    OnShortMessageReceived(length, bytes);
    CVokMidiMessage message(bytes, length);
    GuardLock lock(m_listenerGuard);
    // Looping by index rereads the size each turn, so a change to the list during a callback
    // leaves no stale iterator.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        CVokMidiListener* listener = m_listeners[i];
        listener->OnMessage(this, message);
        listener->OnShortDataRaw(this, length, bytes);
        listener->OnShortData(this, length, bytes);
    }
}

void CVokMidi::OnSysExProgress(int32_t count, const uint8_t* chunk)
{
    // Set before the listeners run, so they already find the message marked as being received.
    m_receiving = true;
    GuardLock lock(m_listenerGuard);
    for (size_t i = 0; i < m_listeners.size(); ++i) m_listeners[i]->OnReceiveProgress(this, count, chunk);
}

// The message borrows the assembler's storage by move, which spares copying a large dump. Each
// listener gets the last chunk as progress before the whole message. The bytes belong to the
// message only during the callbacks, so a listener that needs them later must copy them.
void CVokMidi::OnSysExMessage(std::vector<uint8_t>& bytes, int32_t count, const uint8_t* chunk)
{
    CVokMidiMessage message(std::move(bytes));
    {
        GuardLock lock(m_listenerGuard);
        for (size_t i = 0; i < m_listeners.size(); ++i) {
            CVokMidiListener* listener = m_listeners[i];
            listener->OnReceiveProgress(this, count, chunk);
            listener->OnSysExMessage(this, message);
            listener->OnSysExData(this, message.GetLength(), message.GetBytes());
        }
    }
    // Hands the storage back for reuse by the next message.
    bytes = message.TakeBytes();
    m_receiving = false;
}
