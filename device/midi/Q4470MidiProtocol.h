#pragma once

#include "device/midi/Q4470SysEx.h"
#include "device/midi/ReceivedMidiBuffer.h"
#include "framework/core/YmCriticalSection.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CVokMidi;

// What the protocol asks of its owner before it raises a failure: the transfer's progress
// dialog and the ports are closed first, so that none remains after an error.
class CQ4470MidiProtocolHost {
public:
    virtual ~CQ4470MidiProtocolHost() = default;
    virtual void CloseProgressDialog() {}
    virtual void ClosePorts() {}
};

// The editor's side of the System Exclusive conversation with the unit over one port pair:
// sends every request and dump with the device channel, queues what the port receives,
// classifies replies and keeps the data part of the last one, waits for an expected reply and
// runs the device inquiry. Failures are raised as CQ4470MidiException after the host has closed
// the dialog and the ports.
class CQ4470MidiProtocol {
public:
    static constexpr uint32_t kReplyTimeoutMs = 5000;
    // A wait for a reply sleeps on the queue in slices of this length, pumping between them.
    static constexpr uint32_t kWaitSliceMs = 20;

    // Neither is owned; both must outlive the protocol. The host may be null.
    CQ4470MidiProtocol(CVokMidi* port, CQ4470MidiProtocolHost* host);
    CQ4470MidiProtocol(const CQ4470MidiProtocol&) = delete;
    CQ4470MidiProtocol& operator=(const CQ4470MidiProtocol&) = delete;

    // The receive path: the owner calls it from its OnSysExData, on the port's worker thread.
    void OnSysExReceived(int32_t length, const uint8_t* bytes);
    midi::ReceivedMidiBuffer& GetReceiveQueue() { return m_queue; }

    // Classify a message (results of CQ4470SysEx) and, for results 0 to 10, keep its data part
    // as the payload in place of the previous one.
    int32_t ParseUniversalReply(const uint8_t* bytes, int32_t length);
    int32_t ParseReply(const uint8_t* bytes, int32_t length);
    int32_t ClassifyReply(const uint8_t* bytes, int32_t length);

    // The first queued message whose result is expected, with its result; messages of other
    // results are discarded. An item without bytes when the time runs out. Window messages are
    // pumped between the slices of the wait.
    midi::ReceivedMidiBufferItem WaitForReply(std::initializer_list<int32_t> expected, uint32_t timeoutMs);
    midi::ReceivedMidiBufferItem WaitForReply(const std::vector<int32_t>& expected, uint32_t timeoutMs);

    // False when a port is not open or the unit answered busy or recording (the ports are then
    // closed); true when the unit identified itself. Raises code 4 when nothing answered, 5 when
    // another device answered, 8 when the inquiry could not be sent.
    bool DeviceInquiry(uint32_t timeoutMs);

    // Hands a copy of the message to the port, with the device channel in byte 2 when asked.
    // Raises code 8 when the port refuses it.
    void SendSysEx(const uint8_t* bytes, int32_t length, bool setChannel);
    void SendGlobalDumpRequest();
    void SendProgramDumpRequest(int32_t number);
    void SendSampleHeaderDumpRequest(int32_t bank);
    void SendSampleDataRequest();
    void SendGlobalDump(const uint8_t* block256);
    void SendProgramDump(int32_t number, const uint8_t* memory702);
    void SendSampleHeaderDump(int32_t bank, const uint8_t* header16);

    // Unpacks n bytes from the payload; false (nothing written) when the payload holds fewer
    // than the packed length of n.
    bool UnpackPayload(uint8_t* destination, int32_t n);
    std::vector<uint8_t> CopyPayload();

    int32_t GetDeviceChannel() const { return m_identity.channel; }
    void SetDeviceChannel(int32_t channel) { m_identity.channel = channel & 0x0F; }
    const CQ4470SysEx::Identity& GetIdentity() const { return m_identity; }

private:
    int32_t StorePayload(const uint8_t* bytes, const CQ4470SysEx::Classification& classification);
    [[noreturn]] void Raise(int32_t code, bool closeDialog);
    void SendBuilt(std::vector<uint8_t> message);

    CVokMidi* m_port;
    CQ4470MidiProtocolHost* m_host;
    midi::ReceivedMidiBuffer m_queue;
    CQ4470SysEx::Identity m_identity;
    CYmCriticalSection m_payloadLock{"MidiManagerCs"};
    std::vector<uint8_t> m_payload;
};
