/*
 * Runs request and reply exchanges with the unit on top of a MIDI port. Outgoing messages are
 * built by CQ4470SysEx and all leave through SendSysEx; incoming ones are queued by the port's
 * thread and classified only when a waiting caller takes them out. Classifying also stores the
 * message's data part, which the caller then unpacks or copies under a lock. The device inquiry
 * comes first, since it learns the channel that later messages carry. Failures go through Raise,
 * which tidies up through the host and then throws.
 */
#include "device/midi/Q4470MidiProtocol.h"

#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/SevenBitPacking.h"
#include "device/midi/VokMidi.h"
#include "framework/core/YmAutoLock.h"
#include "framework/core/YmUtilities.h"

#include <algorithm>
#include <chrono>

CQ4470MidiProtocol::CQ4470MidiProtocol(CVokMidi* port, CQ4470MidiProtocolHost* host)
    : m_port(port), m_host(host)
{
}

void CQ4470MidiProtocol::OnSysExReceived(int32_t length, const uint8_t* bytes)
{
    if (bytes == nullptr || length <= 0) return;
    // Only queued here; classification, and with it the change of payload, is left to the thread
    // that waits.
    m_queue.Push(midi::ReceivedMidiBufferItem(bytes, length));
}

int32_t CQ4470MidiProtocol::StorePayload(const uint8_t* bytes, const CQ4470SysEx::Classification& classification)
{
    // Unknown and broken messages return before the lock, so the previous payload survives them.
    if (classification.result < CQ4470SysEx::kResultIdentity) return classification.result;
    CYmAutoLock lock(&m_payloadLock);
    const uint8_t* data = bytes + classification.dataOffset;
    // A recognised message without data empties the payload: an 8-byte accepted reply has 8 - 1 -
    // 7 = 0 data bytes.
    m_payload.assign(data, data + classification.dataLength);
    return classification.result;
}

int32_t CQ4470MidiProtocol::ParseUniversalReply(const uint8_t* bytes, int32_t length)
{
    return StorePayload(bytes, CQ4470SysEx::ClassifyUniversal(bytes, length));
}

int32_t CQ4470MidiProtocol::ParseReply(const uint8_t* bytes, int32_t length)
{
    return StorePayload(bytes, CQ4470SysEx::ClassifyMaker(bytes, length));
}

int32_t CQ4470MidiProtocol::ClassifyReply(const uint8_t* bytes, int32_t length)
{
    return StorePayload(bytes, CQ4470SysEx::Classify(bytes, length));
}

midi::ReceivedMidiBufferItem CQ4470MidiProtocol::WaitForReply(std::initializer_list<int32_t> expected,
                                                               uint32_t timeoutMs)
{
    return WaitForReply(std::vector<int32_t>(expected), timeoutMs);
}

midi::ReceivedMidiBufferItem CQ4470MidiProtocol::WaitForReply(const std::vector<int32_t>& expected,
                                                               uint32_t timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto timeout = std::chrono::milliseconds(timeoutMs);
    for (;;) {
        midi::ReceivedMidiBufferItem item;
        // Drains the queue before looking at the clock, so a reply already queued is found even
        // with a timeout of 0. Discarded messages that were recognised replace the payload too,
        // but the search stops at the first match, so on return the payload belongs to the
        // returned item.
        while (m_queue.Pop(item)) {
            int32_t result = ClassifyReply(item.GetBytes(), item.GetSize());
            if (std::find(expected.begin(), expected.end(), result) != expected.end()) {
                item.SetResult(result);
                return item;
            }
        }
        auto elapsed = Clock::now() - start;
        if (elapsed > timeout) return {};
        // The cast drops fractions of a millisecond; the added 1 keeps the last wait from becoming
        // 0 and spinning. With 0.4 ms left the wait is 1 ms, with 5000 ms left it is cut to one
        // slice of 20 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(timeout - elapsed) + std::chrono::milliseconds(1);
        m_queue.WaitForItem(std::min(left, std::chrono::milliseconds(kWaitSliceMs)));
        // The windows keep painting while the unit is silent; the transfer has disabled the main
        // window, so nothing can start meanwhile. Off the user-interface thread this does nothing.
        PumpMessages();
    }
}

bool CQ4470MidiProtocol::DeviceInquiry(uint32_t timeoutMs)
{
    if (m_port == nullptr || !m_port->IsMidiInOpen() || !m_port->IsMidiOutOpen()) return false;
    std::vector<uint8_t> inquiry = CQ4470SysEx::DeviceInquiry();
    // The channel is not stamped in, because byte 2 must stay 7F to address every device.
    SendSysEx(inquiry.data(), static_cast<int32_t>(inquiry.size()), false);

    midi::ReceivedMidiBufferItem reply = WaitForReply(
        {CQ4470SysEx::kResultIdentity, CQ4470SysEx::kResultBusy, CQ4470SysEx::kResultRecording}, timeoutMs);
    if (!reply.HasBytes()) Raise(CQ4470MidiException::kTimeout, true);
    // A busy or recording unit is an answer, not a failure: the ports close, but nothing is thrown
    // and the progress dialog is left to the caller.
    if (reply.GetResult() != CQ4470SysEx::kResultIdentity) {
        if (m_host != nullptr) m_host->ClosePorts();
        return false;
    }
    // The channel is taken before the identity is judged, so it is kept either way.
    m_identity = CQ4470SysEx::ReadIdentity(reply.GetBytes());
    if (!CQ4470SysEx::IsUnitIdentity(m_identity)) Raise(CQ4470MidiException::kNotTheUnit, true);
    return true;
}

void CQ4470MidiProtocol::Raise(int32_t code, bool closeDialog)
{
    // The clean-up must come before the throw, as nothing after it runs. Without a host only the
    // exception remains.
    if (m_host != nullptr) {
        if (closeDialog) m_host->CloseProgressDialog();
        m_host->ClosePorts();
    }
    throw CQ4470MidiException(code);
}

void CQ4470MidiProtocol::SendSysEx(const uint8_t* bytes, int32_t length, bool setChannel)
{
    // The dump builders return an empty vector for a null source, so a null block passed to a Send
    // method ends here as kSendFailed.
    if (bytes == nullptr || length <= 0) Raise(CQ4470MidiException::kSendFailed, true);
    std::vector<uint8_t> copy(bytes, bytes + length);
    if (setChannel) CQ4470SysEx::SetChannel(copy.data(), length, m_identity.channel);
    if (m_port == nullptr || !m_port->Out(length, copy.data())) Raise(CQ4470MidiException::kSendFailed, true);
}

// The builders have already written the channel; stamping it again from the same identity leaves
// the byte unchanged.
void CQ4470MidiProtocol::SendBuilt(std::vector<uint8_t> message)
{
    SendSysEx(message.data(), static_cast<int32_t>(message.size()), true);
}

void CQ4470MidiProtocol::SendGlobalDumpRequest()
{
    SendBuilt(CQ4470SysEx::GlobalDumpRequest(m_identity.channel));
}

void CQ4470MidiProtocol::SendProgramDumpRequest(int32_t number)
{
    SendBuilt(CQ4470SysEx::ProgramDumpRequest(m_identity.channel, number));
}

void CQ4470MidiProtocol::SendSampleHeaderDumpRequest(int32_t bank)
{
    SendBuilt(CQ4470SysEx::SampleHeaderDumpRequest(m_identity.channel, bank));
}

void CQ4470MidiProtocol::SendSampleDataRequest()
{
    SendBuilt(CQ4470SysEx::SampleDataDumpRequest(m_identity.channel));
}

void CQ4470MidiProtocol::SendGlobalDump(const uint8_t* block256)
{
    SendBuilt(CQ4470SysEx::GlobalDump(m_identity.channel, block256));
}

void CQ4470MidiProtocol::SendProgramDump(int32_t number, const uint8_t* memory702)
{
    SendBuilt(CQ4470SysEx::ProgramDump(m_identity.channel, number, memory702));
}

void CQ4470MidiProtocol::SendSampleHeaderDump(int32_t bank, const uint8_t* header16)
{
    SendBuilt(CQ4470SysEx::SampleHeaderDump(m_identity.channel, bank, header16));
}

bool CQ4470MidiProtocol::UnpackPayload(uint8_t* destination, int32_t n)
{
    if (destination == nullptr || n < 0) return false;
    // Held over both the size test and the unpacking, so the payload cannot be replaced by a
    // shorter one in between.
    CYmAutoLock lock(&m_payloadLock);
    if (m_payload.size() < static_cast<size_t>(SevenBitPackedSize(n))) return false;
    SevenBitUnpack(destination, m_payload.data(), n);
    return true;
}

std::vector<uint8_t> CQ4470MidiProtocol::CopyPayload()
{
    // The returned copy is made before the lock is released.
    CYmAutoLock lock(&m_payloadLock);
    return m_payload;
}
