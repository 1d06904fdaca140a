#pragma once

#include "device/midi/VokMidiListener.h"
#include "device/progress/Q4470ProgressDialogListener.h"
#include "framework/dialogs/YmModalDialog.h"
#include "platform/VokSemaphore.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVokMidi;

// The pair of ports on which a scan found the unit; -2 and empty names when it found none.
struct CQ4470MidiScanResult {
    int32_t inIndex = -2;
    std::string inName;
    int32_t outIndex = -2;
    std::string outName;
};

// Finds the port pair of the unit: opens every input of the system, sends the device inquiry on
// each output in turn and waits for the unit's identity on any input. A reply is taken for an
// output only once that output has answered a second, confirming inquiry. Before it is sent,
// the answers still owed to inquiries on other outputs arrive or their time runs out, and are
// dropped: a late answer of another unit, or of the unit to an earlier inquiry, can then never
// be paired with this output. It lives for one scan.
class CQ4470MidiPortScanner : public CVokMidiListener, public CQ4470ProgressDialogListener {
public:
    explicit CQ4470MidiPortScanner(YmWindowHandle parent, uint32_t replyMilliseconds = 500);
    CQ4470MidiPortScanner(const CQ4470MidiPortScanner&) = delete;
    CQ4470MidiPortScanner& operator=(const CQ4470MidiPortScanner&) = delete;
    // Closes and stops every port of the scan.
    ~CQ4470MidiPortScanner() override;

    // True when the unit was found (not after a cancel).
    bool Scan(CQ4470MidiScanResult& result);

    // Any input's worker thread.
    void OnSysExData(CVokMidi* port, int32_t length, const uint8_t* bytes) override;

private:
    void OpenPorts();
    void ClosePorts();
    // Sends the inquiry on the output alone and waits for an identity on any input; what
    // arrived before it is dropped.
    bool Probe(size_t output, uint32_t waitMilliseconds);
    bool Confirm(size_t output, CQ4470MidiScanResult& result);
    // Waits until every inquiry sent to another output than this one is answered (by count) or
    // has waited out the longest an answer is waited for.
    void SettleBefore(size_t output);

    using Clock = std::chrono::steady_clock;
    struct Inquiry {
        size_t output;
        Clock::time_point sent;
    };

    YmWindowHandle m_parent;
    uint32_t m_replyMilliseconds;
    std::atomic<int32_t> m_foundInput{-1};
    std::atomic<size_t> m_answerCount{0};
    std::vector<Inquiry> m_inquiries;  // every inquiry sent, UI thread only
    CVokSemaphore m_signal{0, 0};
    std::vector<std::unique_ptr<CVokMidi>> m_inputs;
    std::vector<std::unique_ptr<CVokMidi>> m_outputs;
};
