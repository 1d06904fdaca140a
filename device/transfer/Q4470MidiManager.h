#pragma once

#include "device/midi/Q4470MidiProtocol.h"
#include "device/midi/VokMidiListener.h"
#include "device/progress/Q4470ProgressDialogListener.h"
#include "framework/core/YmObject.h"
#include "framework/dialogs/YmModalDialog.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

class CQ4470AllData;
class CQ4470GlobalData;
class CQ4470ProgramMemoryData;
class CQ4470ProgramMemorySet;
class CQ4470ProgressDialog;
class CQ4470SampleData;
class CQ4470TransferHost;
class CVokMidi;

// The editor's one connection to the unit. It owns the port pair "ZT5+ MIDI", queues every
// System Exclusive message that arrives, and runs the transfers of one sample bank, the program
// memories, the global block and all data in both directions. A transfer is synchronous on the
// user-interface thread: it opens the ports, shows its progress, checks the unit with the device
// inquiry, exchanges requests, dumps and replies, and closes everything again. Every failure is
// raised as a CQ4470MidiException once the progress dialog and the ports are closed; a receive
// that fails leaves the document as it was.
class CQ4470MidiManager : public CYmObject,
                          public CVokMidiListener,
                          public CQ4470ProgressDialogListener,
                          public CQ4470MidiProtocolHost {
public:
    static constexpr int32_t kSampleSteps = 100;
    static constexpr int32_t kProgramSteps = 8;
    static constexpr int32_t kGlobalSteps = 1;
    static constexpr int32_t kAllDataSteps = 4 * kSampleSteps + kProgramSteps + kGlobalSteps;  // 409
    static constexpr int32_t kDumpPieceSize = 128;
    static constexpr uint32_t kScanReplyMs = 500;

    CQ4470MidiManager();
    ~CQ4470MidiManager() override;

    // Creates the port and its worker thread; the host must outlive the manager. False when the
    // worker cannot be started.
    bool Initialize(CQ4470TransferHost* host);
    void Terminate();

    // The transfers; true on success (a cancelled transmit included), a CQ4470MidiException
    // otherwise.
    bool TransmitSample(int32_t bank, CQ4470SampleData* sample);
    bool TransmitProgramMemories(CQ4470ProgramMemorySet* set);
    bool TransmitGlobalData(CQ4470GlobalData* global);
    bool TransmitAllData(CQ4470AllData* all);
    bool ReceiveSample(int32_t bank, CQ4470SampleData* sample);
    bool ReceiveProgramMemories(CQ4470ProgramMemorySet* set);
    bool ReceiveGlobalData(CQ4470GlobalData* global);
    bool ReceiveAllData(CQ4470AllData* all);

    // Port selection.
    bool IsPortConfigured() const;
    bool ArePortsOpen() const;
    void ClosePorts() override;
    bool MidiInOpenByNameAndIndex(const char* name, int32_t index);
    bool MidiOutOpenByNameAndIndex(const char* name, int32_t index);
    // Mode 0 scans for the unit and answers its input; mode 1 answers the output of the last scan.
    // Without a result: an empty name and -2.
    void FindDevice(int32_t mode, std::string& name, int32_t& index);
    // True when both ports are open, false when one could not be opened; raises code 0 when no
    // port is configured and 1 when detection finds no unit.
    bool OpenPorts();

    // The progress dialog of the running transfer.
    void OpenProgressDialog(int32_t total);
    void StepProgress(int32_t& counter);
    void CloseProgressDialog() override;

    // Identity of the unit from the last inquiry.
    int32_t GetDeviceChannel() const;
    const CQ4470SysEx::Identity& GetIdentity() const { return m_protocol->GetIdentity(); }
    CQ4470MidiProtocol& GetProtocol() { return *m_protocol; }
    CVokMidi* GetPort() const { return m_port.get(); }

    // How long each wait for a reply lasts; 5000 ms unless a test shortens it.
    void SetReplyTimeout(uint32_t milliseconds) { m_replyTimeoutMs = milliseconds; }
    uint32_t GetReplyTimeout() const { return m_replyTimeoutMs; }
    // The dump dialog's idle limit in 50 ms ticks (tests shorten it).
    void SetDumpIdleTickLimit(int32_t ticks) { m_dumpIdleTicks = ticks; }

    // Worker thread.
    void OnSysExData(CVokMidi* port, int32_t length, const uint8_t* bytes) override;
    void OnSendComplete(CVokMidi* port, int32_t length) override;

private:
    class TransferScope;
    struct Frame;

    // The frame of every transfer: ports, dialog, inquiry, then the steps; everything is closed
    // again on success and on failure.
    template <typename Steps>
    bool RunTransfer(const Frame& frame, Steps&& steps);
    [[noreturn]] void Raise(int32_t code);

    bool DeviceInquiry(uint32_t timeoutMs);
    // Waits for one of the wanted results; the unit's error, busy and recording replies end the
    // transfer at once (codes 3, 11, 12), and silence with code 4. Any other result: code 3.
    int32_t Expect(std::initializer_list<int32_t> wanted);
    void WaitForOutputDrained();
    void SendPiece(const uint8_t* bytes, int32_t length);

    void TransmitSampleDump(CQ4470SampleData* sample, int32_t bank, int32_t& counter);
    void TransmitProgramDump(int32_t number, CQ4470ProgramMemoryData* data, int32_t& counter);
    void TransmitGlobalDump(CQ4470GlobalData* data, int32_t& counter);
    void ReceiveProgramDump(CQ4470ProgramMemoryData* data, int32_t number, int32_t& counter);
    void ReceiveGlobalDump(CQ4470GlobalData* data, int32_t& counter);
    void ReceiveSampleDump(CQ4470SampleData* sample, int32_t bank, int32_t& counter, bool allData);

    void SetDialogText(const char* text);
    void ForgetDetectedPair();
    YmWindowHandle MainWindow() const;
    void Pump();

    CQ4470TransferHost* m_host = nullptr;
    std::unique_ptr<CVokMidi> m_port;
    std::unique_ptr<CQ4470MidiProtocol> m_protocol;
    std::unique_ptr<CQ4470ProgressDialog> m_progress;
    int32_t m_progressTotal = 0;
    uint32_t m_replyTimeoutMs = CQ4470MidiProtocol::kReplyTimeoutMs;
    int32_t m_dumpIdleTicks = 90;
    bool m_usedDetectedPair = false;
    bool m_ready = false;

    // Detection cache: the pair of the last scan, -1 indices when it found nothing.
    int32_t m_cachedInIndex = -1;
    int32_t m_cachedOutIndex = -1;
    std::string m_cachedInName;
    std::string m_cachedOutName;

    // Long messages that have left the port, counted on the worker thread.
    std::mutex m_sendMutex;
    std::condition_variable m_sendDone;
    uint64_t m_sendsCompleted = 0;
};
