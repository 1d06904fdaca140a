#pragma once

#include "device/midi/VokMidiListener.h"
#include "device/progress/Q4470ProgressDialogListener.h"
#include "framework/dialogs/YmModalDialog.h"
#include "platform/VokSemaphore.h"

#include <atomic>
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
// output only once that output alone has answered a second inquiry, so that a late answer to the
// previous output cannot select the wrong one. It lives for one scan.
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
    // Sends the inquiry on the output alone and waits for an identity on any input.
    bool Probe(size_t output, uint32_t waitMilliseconds);
    bool Confirm(size_t output, CQ4470MidiScanResult& result);

    YmWindowHandle m_parent;
    uint32_t m_replyMilliseconds;
    std::atomic<int32_t> m_foundInput{-1};
    CVokSemaphore m_signal{0, 0};
    std::vector<std::unique_ptr<CVokMidi>> m_inputs;
    std::vector<std::unique_ptr<CVokMidi>> m_outputs;
};
