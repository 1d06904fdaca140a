/*
 * Takes in a sample dump on two threads: the port's worker checks, unpacks and stores it in
 * OnSysExData, while the dialog's thread moves the bar, counts idle ticks and ends the modal loop
 * in DialogProcHook. Posted messages and the atomic m_running and m_finished connect the two.
 * SetSample must come before the dump is requested, because the size check and the step width
 * follow from its parameter block. Of the worker's final results only the first is posted.
 */
#include "device/transfer/Q4470DumpProgressDialog.h"

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470SampleData.h"
#include "device/midi/Q4470SysEx.h"
#include "device/midi/SevenBitPacking.h"
#include "framework/core/YmAutoLock.h"
#include "framework/core/YmUtilities.h"
#include "native/midi/ThreadPriority.h"

#include <cstring>
#include <vector>

CQ4470DumpProgressDialog::CQ4470DumpProgressDialog(int32_t mode) : m_mode(mode == kAllData ? kAllData : kSingleSample) {}

CQ4470DumpProgressDialog::~CQ4470DumpProgressDialog() = default;

void CQ4470DumpProgressDialog::SetSample(CQ4470SampleData* sample, const uint8_t* parameterBlock)
{
    m_sample = sample;
    if (parameterBlock != nullptr) std::memcpy(m_parameterBlock, parameterBlock, sizeof(m_parameterBlock));
    // Frames beyond the capacity are never expected: such a header is refused before a dump is
    // asked for, and here it would only make every dump the wrong size.
    const uint64_t frames = CQ4470SampleData::NativeLengthFrames(ReadBigEndian32(m_parameterBlock + 4));
    // Compared in 64 bits before narrowing: every larger count becomes capacity + 1, so the cast
    // cannot overflow.
    m_frameCount = static_cast<int32_t>(frames > static_cast<uint64_t>(CQ4470SampleData::kCapacity)
                                            ? CQ4470SampleData::kCapacity + 1
                                            : frames);
    // For 8000 packed bytes and 100 steps this is 8007 / 100 = 80 bytes per step.
    m_bytesPerStep = (SevenBitPackedSize(m_frameCount * CQ4470SampleData::kFrameSize) + 7) / m_stepsDivisor;
    m_accumulated = 0;
}

void CQ4470DumpProgressDialog::SetPosition(int32_t position)
{
    CQ4470ProgressDialog::SetPosition(position);
    // Received steps count on from here, so a later bank can continue where the one before it
    // ended.
    m_dumpPosition = position;
}

void CQ4470DumpProgressDialog::OnInitDialog(int32_t parameter)
{
    CQ4470ProgressDialog::OnInitDialog(parameter);
    EnableCancel(false);
    SetText("Receiving...");
    m_idleTicks = 0;
    SetTitle(m_mode == kAllData ? "Receive All Data" : "Receive Sample Data");
    // Until this store OnReceiveProgress drops its chunks and ticks are not counted. OnSysExData
    // does not look at the flag, so a dump that comes earlier is still stored.
    m_running.store(true, std::memory_order_release);
    m_timer = StartDialogTimer(kTickMilliseconds);
}

void CQ4470DumpProgressDialog::Finish(int32_t result)
{
    // Cleared first, so that from here on a close message is no longer swallowed and a late tick
    // cannot end the dialog again.
    m_running.store(false, std::memory_order_release);
    EndModal(result);
}

int CQ4470DumpProgressDialog::DialogProcHook(uint32_t message, uintptr_t wParam, intptr_t)
{
    CYmAutoLock lock(&m_lock);
    switch (message) {
    case kYmDialogMessageClose:
        return IsRunning() ? 1 : 0;
    case kYmDialogMessageTimer:
        if (IsRunning() && ++m_idleTicks > m_idleTickLimit) Finish(kResultTimeout);
        return 1;
    case kMessageBytesReceived:
        m_accumulated += static_cast<int32_t>(wParam);
        // A chunk moves the bar by one step at most and the rest carries over. With 80 bytes per
        // step and 70 held, a chunk of 30 makes 100: one step, 20 kept.
        if (m_accumulated > m_bytesPerStep) {
            m_accumulated -= m_bytesPerStep;
            ++m_dumpPosition;
            CQ4470ProgressDialog::SetPosition(m_dumpPosition);
        }
        // Every counted chunk restarts the idle count, so the limit measures silence and not the
        // length of the dump.
        m_idleTicks = 0;
        return 1;
    case kMessageDumpFinished:
        Finish(static_cast<int32_t>(wParam));
        return 1;
    default:
        return 0;
    }
}

void CQ4470DumpProgressDialog::Post(uint32_t message, uintptr_t wParam)
{
    native::EventLoop::Instance().Post(GetPostTarget(), message, wParam, 0);
}

bool CQ4470DumpProgressDialog::HandleUnitReply(const uint8_t* bytes, int32_t length)
{
    // The unit may answer the data request with its error, busy or recording reply instead of
    // the dump: that ends the dialog at once with its own result.
    const int32_t result = CQ4470SysEx::ClassifyMaker(bytes, length).result;
    int32_t finished = 0;
    if (result == CQ4470SysEx::kResultRefused) finished = kResultUnitRefused;
    if (result == CQ4470SysEx::kResultBusy) finished = kResultUnitBusy;
    if (result == CQ4470SysEx::kResultRecording) finished = kResultUnitRecording;
    if (finished == 0) return false;
    // The exchange yields the old value, so only the first result is posted. The answer is true
    // either way, which stops the caller from testing the reply as a dump.
    if (!m_finished.exchange(true)) Post(kMessageDumpFinished, static_cast<uintptr_t>(finished));
    return true;
}

void CQ4470DumpProgressDialog::OnSysExData(CVokMidi*, int32_t length, const uint8_t* bytes)
{
    if (bytes == nullptr || m_finished.load(std::memory_order_acquire)) return;
    if (HandleUnitReply(bytes, length)) return;
    if (length <= 10) return;

    const int32_t expected = m_frameCount * CQ4470SampleData::kFrameSize;
    switch (CQ4470SysEx::CheckSampleDataDump(bytes, length, expected)) {
    case CQ4470SysEx::SampleDumpCheck::NotADump:
        return;
    case CQ4470SysEx::SampleDumpCheck::WrongSize:
        if (!m_finished.exchange(true)) Post(kMessageDumpFinished, kResultWrongSize);
        return;
    case CQ4470SysEx::SampleDumpCheck::Accepted:
        break;
    }
    // Claimed before the slow unpacking, so no other result can be posted for this dump.
    if (m_finished.exchange(true)) return;

    bool stored = false;
    {
        // The inner block ends the normal priority before the result is posted.
        native::midi::ScopedNormalPriority normal;
        std::vector<uint8_t> pcm(static_cast<size_t>(expected));
        SevenBitUnpack(pcm.data(), bytes + CQ4470SysEx::kSampleDataOffset, expected);
        stored = m_sample != nullptr && m_sample->SetNativeData(m_parameterBlock, pcm.data(), pcm.size());
    }
    Post(kMessageDumpFinished, stored ? kResultStored : kResultSampleRefused);
}

void CQ4470DumpProgressDialog::OnReceiveProgress(CVokMidi*, int32_t length, const uint8_t* chunk)
{
    // 0xF8 is the MIDI timing clock. Counting it would reset the idle ticks, and a unit that keeps
    // sending clock would never time out.
    if (!IsRunning() || length <= 0 || chunk == nullptr || chunk[0] == 0xF8) return;
    Post(kMessageBytesReceived, static_cast<uintptr_t>(length));
}

void CQ4470DumpProgressDialog::OnSendComplete(CVokMidi* port, int32_t length)
{
    if (m_forward != nullptr) m_forward->OnSendComplete(port, length);
}
