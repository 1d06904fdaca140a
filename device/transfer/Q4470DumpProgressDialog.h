#pragma once

#include "device/midi/VokMidiListener.h"
#include "device/transfer/Q4470ProgressDialog.h"
#include "framework/core/YmCriticalSection.h"

#include <atomic>
#include <cstdint>

class CQ4470SampleData;

// The modal dialog that receives one sample's data dump. While it runs it is the port's only
// listener: on the port's worker thread it checks the dump, unpacks it and hands it to the
// sample, and reports to its own window with posted messages, which reach it even when the dump
// arrives before the dialog is shown. It ends with one of the results below.
class CQ4470DumpProgressDialog : public CQ4470ProgressDialog, public CVokMidiListener {
public:
    enum Mode : int32_t { kSingleSample = 0, kAllData = 1 };

    static constexpr uint32_t kMessageBytesReceived = 0x5F7;  // wParam: byte count
    static constexpr uint32_t kMessageDumpFinished = 0x5F8;   // wParam: result

    enum Result : int32_t {
        kResultStored = 1,
        kResultTimeout = 2,        // no data for the idle time
        kResultSampleRefused = 3,  // the sample did not take the data
        kResultWrongSize = 4,
        kResultUnitRefused = 5,    // the unit answered with its error reply
        kResultUnitBusy = 6,       // USB mode or SD card access
        kResultUnitRecording = 7,
    };

    static constexpr uint32_t kTickMilliseconds = 50;
    static constexpr int32_t kDefaultIdleTickLimit = 90;  // ends after 91 idle ticks, ~4.5 s
    static constexpr int32_t kStepsPerSample = 100;

    explicit CQ4470DumpProgressDialog(int32_t mode);
    ~CQ4470DumpProgressDialog() override;

    // The sample to fill and the 16-byte parameter block received before (copied). The frame
    // count follows from the block's length value.
    void SetSample(CQ4470SampleData* sample, const uint8_t* parameterBlock);
    // The listener that hears of the port's completed sends meanwhile.
    void SetForwardListener(CVokMidiListener* listener) { m_forward = listener; }
    // Ticks without data after which the dialog gives up (tests shorten it).
    void SetIdleTickLimit(int32_t ticks) { m_idleTickLimit = ticks; }

    void SetPosition(int32_t position) override;
    int32_t GetDumpPosition() const { return m_dumpPosition; }
    int32_t GetFrameCount() const { return m_frameCount; }
    int32_t GetBytesPerStep() const { return m_bytesPerStep; }
    int32_t GetMode() const { return m_mode; }
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

    void OnInitDialog(int32_t parameter) override;
    int DialogProcHook(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Worker thread.
    void OnSysExData(CVokMidi* port, int32_t length, const uint8_t* bytes) override;
    void OnReceiveProgress(CVokMidi* port, int32_t length, const uint8_t* chunk) override;
    void OnSendComplete(CVokMidi* port, int32_t length) override;

private:
    void Finish(int32_t result);
    void Post(uint32_t message, uintptr_t wParam);
    bool HandleUnitReply(const uint8_t* bytes, int32_t length);

    int32_t m_mode;
    int32_t m_idleTicks = 0;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_finished{false};  // the worker has reported its one result
    int32_t m_frameCount = 0;
    int32_t m_dumpPosition = 0;
    int32_t m_stepsDivisor = kStepsPerSample;
    int32_t m_bytesPerStep = 0;
    int32_t m_accumulated = 0;
    int32_t m_idleTickLimit = kDefaultIdleTickLimit;
    CQ4470SampleData* m_sample = nullptr;
    uint8_t m_parameterBlock[16] = {};
    CYmCriticalSection m_lock{"DumpProgressDlg"};
    CVokMidiListener* m_forward = nullptr;
    uint32_t m_timer = 0;
};
