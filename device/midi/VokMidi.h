#pragma once

#include "device/midi/MidiInputAssembler.h"
#include "device/midi/VokMidiListener.h"
#include "device/midi/VokMidiMessage.h"
#include "native/midi/MidiEndpoint.h"
#include "native/core/WakeEvent.h"
#include "platform/VokCriticalSection.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the system says of one MIDI device.
struct CVokMidiDeviceCaps {
    char name[256] = {};
    // Identifiers of the driver behind the port; 0 where the system does not say.
    uint16_t manufacturerId = 0;
    uint16_t productId = 0;
};

// One MIDI input and one MIDI output, opened by device index or name, with a worker thread of
// its own from Create to Destroy whether ports are open or not. The worker reads the input,
// assembles System Exclusive messages, cuts out short messages and tells the listeners, and
// writes what Out queued, telling the listeners when each long message has left. Devices are
// those of native::midi::ListMidiDevices: rawmidi hardware, then socket ports, then loopbacks.
class CVokMidi : private CMidiInputAssembler::Sink {
public:
    // Input is handed to the assembler, and so reported as progress, in pieces of this size.
    static constexpr int32_t kInputBufferSize = 2048;
    // How long closing an output waits for queued bytes that stopped moving.
    static constexpr int32_t kCloseStallMs = 1000;

    CVokMidi();
    CVokMidi(const CVokMidi&) = delete;
    CVokMidi& operator=(const CVokMidi&) = delete;
    virtual ~CVokMidi();

    // Starts the worker thread at real-time priority where the system allows it. False when the
    // thread cannot be started. The name is not kept.
    virtual bool Create(const char* name);
    // Stops and joins the worker thread. False only when called from the worker itself.
    virtual bool Destroy();

    static int32_t GetMidiInDeviceCount();
    static int32_t GetMidiOutDeviceCount();
    // The device's name, at most length - 1 characters and a terminator; false when there is
    // no device at the index.
    static bool GetMidiInDeviceName(int32_t index, char* buffer, int32_t length);
    static bool GetMidiOutDeviceName(int32_t index, char* buffer, int32_t length);
    static bool GetMidiInDeviceCaps(int32_t index, CVokMidiDeviceCaps& caps);
    static bool GetMidiOutDeviceCaps(int32_t index, CVokMidiDeviceCaps& caps);
    // Among the devices whose name equals the name exactly, the one at index if there is one,
    // else the first; -1 when no device has that name.
    static int32_t FindMidiInDevice(const char* name, int32_t index);
    static int32_t FindMidiOutDevice(const char* name, int32_t index);

    // False when an input is already open (it stays as it is), the index is out of range or
    // the system refuses; GetLastError then says why.
    bool MidiInOpen(int32_t index);
    bool MidiInClose();
    bool MidiOutOpen(int32_t index);
    // Waits for queued output to leave (giving up when it stops moving for kCloseStallMs).
    bool MidiOutClose();
    // Opens the first device whose name equals the name exactly.
    bool MidiInOpenByName(const char* name);
    bool MidiOutOpenByName(const char* name);

    bool IsMidiInOpen() const { return m_inputIndex.load() >= 0; }
    bool IsMidiOutOpen() const { return m_outputIndex.load() >= 0; }
    int32_t GetMidiInDeviceIndex() const { return m_inputIndex.load(); }
    int32_t GetMidiOutDeviceIndex() const { return m_outputIndex.load(); }
    // True once the open input's peer has gone (a socket closed, a device unplugged).
    bool HasMidiInEnded() const;
    // Why the last open failed.
    std::string GetLastError() const;

    bool IsReceiving() const { return m_receiving.load(); }
    bool IsSending() const { return m_sending.load(); }

    // Queues a long message and returns at once; each listener's OnSendComplete follows on the
    // worker thread when it has left. False when no output is open or the output has failed.
    bool Out(int32_t length, const uint8_t* bytes);
    // Sends a short message; its length follows from the status byte.
    bool OutShort(uint8_t status, uint8_t data1, uint8_t data2);
    // The same with the channel in place of the status's low nibble.
    bool OutShort(int32_t channel, uint8_t status, uint8_t data1, uint8_t data2);
    // A System Exclusive message through Out, any other as a short message.
    bool OutMessage(const CVokMidiMessage& message);

    void AddListener(CVokMidiListener* listener);
    void RemoveListener(CVokMidiListener* listener);
    void RemoveAllListeners();
    void SetListener(CVokMidiListener* listener);
    CVokMidiListener* GetFirstListener();

protected:
    // Called on the worker thread for every short message received, before the listeners.
    virtual void OnShortMessageReceived(int32_t /*length*/, const uint8_t* /*bytes*/) {}
    // Called on the worker thread when a long message has left, before the listeners.
    virtual void OnLongMessageSent(int32_t /*length*/) {}

private:
    struct PendingOutput {
        std::vector<uint8_t> bytes;
        size_t written = 0;
        bool isLong = false;
    };

    bool Fail(std::string reason);
    bool OpenEndpoint(native::midi::MidiDirection direction, int32_t index);
    bool Queue(std::vector<uint8_t> bytes, bool isLong);
    // Waits until the worker has dropped the descriptors it polled before (not on the worker).
    void WaitForWorkerToLetGo(std::unique_lock<std::mutex>& lock);
    bool OnWorkerThread() const;

    void WorkerLoop();
    void ReadInput(const pollfd* descriptors, int count, uint64_t generation, std::vector<uint8_t>& buffer);
    void WriteOutput(const pollfd* descriptors, int count, uint64_t generation);
    void FillStaging();

    void OnShortMessage(int32_t length, const uint8_t* bytes) override;
    void OnSysExProgress(int32_t count, const uint8_t* chunk) override;
    void OnSysExMessage(std::vector<uint8_t>& message, int32_t count, const uint8_t* chunk) override;

    CMidiInputAssembler m_assembler;
    uint64_t m_assemblerGeneration = 0;  // worker only

    std::vector<CVokMidiListener*> m_listeners;
    CVokGuard m_listenerGuard;

    std::atomic<int32_t> m_inputIndex{-1};
    std::atomic<int32_t> m_outputIndex{-1};
    std::atomic<bool> m_receiving{false};
    std::atomic<bool> m_sending{false};
    std::atomic<uint64_t> m_inputGeneration{0};

    mutable std::mutex m_mutex;  // everything below
    std::condition_variable m_changed;
    std::unique_ptr<native::midi::MidiEndpoint> m_input;
    std::unique_ptr<native::midi::MidiEndpoint> m_output;
    bool m_inputEnded = false;
    bool m_outputFailed = false;
    uint64_t m_outputGeneration = 0;
    std::deque<PendingOutput> m_outputQueue;
    uint64_t m_bytesWritten = 0;
    std::vector<uint8_t> m_staging;
    std::string m_lastError;
    bool m_running = false;
    uint64_t m_epochRequested = 0;
    uint64_t m_epochSeen = 0;

    native::WakeEvent m_wake;
    std::thread m_thread;
    std::thread::id m_workerId;
};
