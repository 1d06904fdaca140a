/*
 * Matches outputs to inputs by letting the ports' worker threads report to the scanning thread.
 * OnSysExData stores the index of the answering input, raises the answer count and releases a
 * semaphore, on which Probe and SettleBefore wait. Scan opens all ports, probes one output after
 * another and hands the first answer to Confirm, which probes again before it fills in the result.
 * An object serves a single scan, because the inquiry list and the answer count are not reset.
 */
#include "device/transfer/Q4470MidiPortScanner.h"

#include "device/midi/Q4470SysEx.h"
#include "device/midi/VokMidi.h"
#include "device/transfer/Q4470ProgressDialog.h"
#include "framework/core/YmUtilities.h"

#include <algorithm>

namespace {

std::string InputName(int32_t index)
{
    char name[256] = {};
    return CVokMidi::GetMidiInDeviceName(index, name, sizeof(name)) ? std::string(name) : std::string();
}

std::string OutputName(int32_t index)
{
    char name[256] = {};
    return CVokMidi::GetMidiOutDeviceName(index, name, sizeof(name)) ? std::string(name) : std::string();
}

}  // namespace

CQ4470MidiPortScanner::CQ4470MidiPortScanner(YmWindowHandle parent, uint32_t replyMilliseconds)
    : m_parent(parent), m_replyMilliseconds(replyMilliseconds)
{
}

CQ4470MidiPortScanner::~CQ4470MidiPortScanner()
{
    ClosePorts();
}

// A port is added to its list even if it did not open, so a position in m_outputs equals the
// system's device index. Confirm relies on this when it reports the candidate as outIndex.
void CQ4470MidiPortScanner::OpenPorts()
{
    const int32_t inputs = CVokMidi::GetMidiInDeviceCount();
    for (int32_t index = 0; index < inputs; ++index) {
        auto port = std::make_unique<CVokMidi>();
        port->Create("MidiPortScannerIn");
        port->SetListener(this);
        port->MidiInOpen(index);  // a port that does not open is skipped
        m_inputs.push_back(std::move(port));
    }
    const int32_t outputs = CVokMidi::GetMidiOutDeviceCount();
    for (int32_t index = 0; index < outputs; ++index) {
        auto port = std::make_unique<CVokMidi>();
        port->Create("MidiPortScannerOut");
        port->MidiOutOpen(index);
        m_outputs.push_back(std::move(port));
    }
}

void CQ4470MidiPortScanner::ClosePorts()
{
    // Each port's worker has stopped before the port goes, so no call reaches this object late.
    for (auto& port : m_inputs) {
        port->RemoveAllListeners();
        port->MidiInClose();
        port->Destroy();
    }
    for (auto& port : m_outputs) {
        port->MidiOutClose();
        port->Destroy();
    }
    // With the lists empty, the destructor's second call after Scan has nothing left to close.
    m_inputs.clear();
    m_outputs.clear();
}

bool CQ4470MidiPortScanner::Probe(size_t output, uint32_t waitMilliseconds)
{
    // Uses up signals left by earlier answers; otherwise the wait below would return at once for
    // an old one.
    while (m_signal.WaitFor(0) == CVokSemaphore::kSignalled) {
    }
    m_foundInput.store(-1, std::memory_order_release);
    const std::vector<uint8_t> inquiry = CQ4470SysEx::DeviceInquiry();
    CVokMidi& port = *m_outputs[output];
    if (!port.IsMidiOutOpen() || !port.Out(static_cast<int32_t>(inquiry.size()), inquiry.data())) return false;
    // Recorded only after a successful send, since SettleBefore expects an answer for each entry.
    m_inquiries.push_back(Inquiry{output, Clock::now()});
    return m_signal.WaitFor(waitMilliseconds) == CVokSemaphore::kSignalled;
}

// Example with a 500 ms reply time: output 0 was asked at 0 ms and stayed silent, output 1 was
// asked at 500 ms and an answer came at 520 ms. Settling for output 1 compares 1 answer with 2
// inquiries and waits until 1000 ms at the latest, when output 0's time is up.
void CQ4470MidiPortScanner::SettleBefore(size_t output)
{
    // The confirming inquiry's wait is the longest any answer is waited for.
    const auto limit = std::chrono::milliseconds(2 * m_replyMilliseconds);
    // If no other output was asked, the deadline is already reached and the loop ends without
    // waiting.
    Clock::time_point deadline = Clock::now();
    for (const Inquiry& inquiry : m_inquiries) {
        if (inquiry.output != output) deadline = std::max(deadline, inquiry.sent + limit);
    }
    while (m_answerCount.load(std::memory_order_acquire) < m_inquiries.size()) {
        // Rounded up, so that a remainder below one millisecond is still waited for instead of
        // ending the loop early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        m_signal.WaitFor(static_cast<uint32_t>(left.count()));
    }
}

bool CQ4470MidiPortScanner::Confirm(size_t output, CQ4470MidiScanResult& result)
{
    // The answer may belong to this output or, arriving late, to the one before it.
    for (size_t candidate : {output, output - 1}) {
        // For output 0, output - 1 wraps round to the largest size_t and is skipped here.
        if (candidate >= m_outputs.size()) continue;
        SettleBefore(candidate);
        if (!Probe(candidate, 2 * m_replyMilliseconds)) continue;
        const int32_t input = m_foundInput.load(std::memory_order_acquire);
        // An answer that lands between Probe's draining and its reset to -1 leaves a signal but no
        // input index, so it cannot confirm anything.
        if (input < 0) continue;
        result.inIndex = input;
        result.inName = InputName(input);
        result.outIndex = static_cast<int32_t>(candidate);
        result.outName = OutputName(result.outIndex);
        return true;
    }
    return false;
}

bool CQ4470MidiPortScanner::Scan(CQ4470MidiScanResult& result)
{
    result = CQ4470MidiScanResult{};
    if (CVokMidi::GetMidiInDeviceCount() <= 0 || CVokMidi::GetMidiOutDeviceCount() <= 0) return false;
    OpenPorts();

    bool found = false;
    {
        // Cleared before the dialog shows, so that a Cancel pressed at once counts.
        ClearCancel();
        CQ4470ProgressDialog dialog;
        dialog.SetListener(this);
        dialog.SetMaximum(static_cast<int32_t>(m_outputs.size()));
        dialog.ShowModalWindow(m_parent, true, 0);
        dialog.SetText("Detecting...");
        PumpMessages();

        for (size_t output = 0; output < m_outputs.size() && !IsCancelled(); ++output) {
            dialog.SetText(OutputName(static_cast<int32_t>(output)).c_str());
            PumpMessages();
            const bool answered = Probe(output, m_replyMilliseconds);
            dialog.SetPosition(dialog.GetPosition() + 1);
            PumpMessages();
            // An answer alone proves only that some output reached the unit; the scan goes on if
            // Confirm rejects it.
            if (answered && !IsCancelled() && Confirm(output, result)) {
                found = true;
                break;
            }
        }
        dialog.CloseModeless();
    }
    ClosePorts();
    if (!found) result = CQ4470MidiScanResult{};
    return found;
}

void CQ4470MidiPortScanner::OnSysExData(CVokMidi* port, int32_t length, const uint8_t* bytes)
{
    if (port == nullptr || !CQ4470SysEx::IsUnitInquiryReply(bytes, length)) return;
    // The index is stored before the semaphore is released, so the woken thread finds it in place.
    m_foundInput.store(port->GetMidiInDeviceIndex(), std::memory_order_release);
    m_answerCount.fetch_add(1, std::memory_order_acq_rel);
    m_signal.Release();
}
