/*
 * Runs complete transfers between the data objects and the unit. The public methods check their
 * argument and give RunTransfer a lambda; it opens the ports, identifies the unit and runs the
 * lambda, whose steps send through m_protocol and wait in Expect for the answer. The port's worker
 * thread delivers messages and completed sends while the calling thread waits and pumps. Failures
 * leave as a Midi exception with dialog and ports closed. Initialize must have succeeded first.
 * Received data reaches the caller's object only once the sample, the set or the whole document is
 * complete.
 */
#include "device/transfer/Q4470MidiManager.h"

#include "device/bytes/ByteOrder.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemoryData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/VokMidi.h"
#include "device/transfer/Q4470DumpProgressDialog.h"
#include "device/transfer/Q4470ProgressDialog.h"
#include "device/transfer/Q4470TransferHost.h"
#include "framework/core/YmUtilities.h"
#include "native/core/Clock.h"

#include <array>
#include <chrono>
#include <cmath>
#include <new>
#include <vector>

using Midi = CQ4470MidiException;
using SysEx = CQ4470SysEx;

// The part of a transfer that every transfer has: the host hears of its start and end, and the
// main window takes no input meanwhile. What arrived before belongs to no transfer: the queue
// starts empty.
class CQ4470MidiManager::TransferScope {
public:
    // The window is fetched once, so the one disabled here is the one enabled at the end, whatever
    // the host answers by then.
    explicit TransferScope(CQ4470MidiManager& manager) : m_manager(manager), m_window(manager.MainWindow())
    {
        if (m_manager.m_host != nullptr) m_manager.m_host->OnTransferStarted();
        if (m_window != nullptr) m_window->DisableInput();
        m_manager.m_protocol->GetReceiveQueue().Clear();
    }
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
    ~TransferScope()
    {
        if (m_window != nullptr) m_window->EnableInput();
        if (m_manager.m_host != nullptr) m_manager.m_host->OnTransferFinished();
    }

private:
    CQ4470MidiManager& m_manager;
    YmWindowHandle m_window;
};

// What differs between transfers for RunTransfer; total is the number of progress steps and
// becomes the bar's maximum.
struct CQ4470MidiManager::Frame {
    int32_t total;
    const char* title;  // null: no progress dialog of the manager
    const char* text;
    bool cancellable;
};

CQ4470MidiManager::CQ4470MidiManager()
{
    SetName("MidiManager");
}

CQ4470MidiManager::~CQ4470MidiManager()
{
    Terminate();
}

bool CQ4470MidiManager::Initialize(CQ4470TransferHost* host)
{
    m_host = host;
    m_port = std::make_unique<CVokMidi>();
    m_protocol = std::make_unique<CQ4470MidiProtocol>(m_port.get(), this);
    m_ready = m_port->Create("ZT5+ MIDI");
    // The listener goes in last, because OnSysExData needs m_protocol to exist. If the port cannot
    // be created, m_ready stays false and RunTransfer refuses every transfer.
    if (m_ready) m_port->SetListener(this);
    return m_ready;
}

void CQ4470MidiManager::Terminate()
{
    // Can run more than once: after the first pass the pointers are null and the port block is
    // skipped.
    m_progress.reset();
    if (m_port) {
        // Listeners go first, since the worker's callbacks reach into the protocol. The protocol
        // is then destroyed before the port it was built on.
        m_port->RemoveAllListeners();
        m_port->MidiInClose();
        m_port->MidiOutClose();
        m_port->Destroy();
    }
    m_protocol.reset();
    m_port.reset();
    m_ready = false;
}

YmWindowHandle CQ4470MidiManager::MainWindow() const
{
    return m_host != nullptr ? m_host->GetTransferWindow() : nullptr;
}

int32_t CQ4470MidiManager::GetDeviceChannel() const
{
    return m_protocol ? m_protocol->GetDeviceChannel() : 0;
}

void CQ4470MidiManager::Pump()
{
    PumpMessages();
}

// ---- worker thread ----

void CQ4470MidiManager::OnSysExData(CVokMidi*, int32_t length, const uint8_t* bytes)
{
    m_protocol->OnSysExReceived(length, bytes);
}

void CQ4470MidiManager::OnSendComplete(CVokMidi*, int32_t)
{
    {
        // The mutex guards the count that WaitForOutputDrained compares. It is released before the
        // notify, so the woken thread does not have to wait for it.
        std::lock_guard lock(m_sendMutex);
        ++m_sendsCompleted;
    }
    m_sendDone.notify_all();
}

// ---- progress ----

void CQ4470MidiManager::OpenProgressDialog(int32_t total)
{
    // An open dialog is kept with its maximum.
    if (m_progress) return;
    m_progressTotal = total;
    m_progress = std::make_unique<CQ4470ProgressDialog>();
    m_progress->SetListener(this);
    m_progress->SetMaximum(total);
    m_progress->ShowModalWindow(MainWindow(), true, 0);
    // Drops a cancel left over from an earlier transfer, so the new one does not stop at its first
    // check.
    ClearCancel();
}

void CQ4470MidiManager::StepProgress(int32_t& counter)
{
    // Counts even without a dialog, because the counter later sets the starting position of the
    // dump dialog or of a dialog opened midway.
    ++counter;
    if (m_progress) {
        m_progress->SetPosition(counter);
        Pump();
    }
}

void CQ4470MidiManager::CloseProgressDialog()
{
    if (!m_progress) return;
    m_progress->CloseModeless();
    m_progress.reset();
}

void CQ4470MidiManager::SetDialogText(const char* text)
{
    if (m_progress) m_progress->SetText(text);
}

// ---- the frame ----

void CQ4470MidiManager::Raise(int32_t code)
{
    // Must be called only where nothing is left to do: it always throws. Dialog and ports are
    // closed before the exception leaves, and RunTransfer's handler then finds no dialog to close.
    CloseProgressDialog();
    ClosePorts();
    throw Midi(code);
}

template <typename Steps>
bool CQ4470MidiManager::RunTransfer(const Frame& frame, Steps&& steps)
{
    // Thrown before the scope exists, so the host hears neither a start nor an end.
    if (!m_ready) throw Midi(Midi::kOpenPortFailed);  // the port's worker never started
    // The scope encloses the try block, so on success and on failure alike the dialog and ports
    // are closed before the window takes input again and the host hears of the end.
    TransferScope scope(*this);
    try {
        if (!OpenPorts()) {
            ForgetDetectedPair();
            Raise(Midi::kOpenPortFailed);
        }
        // Set even when no dialog opens here, because ReceiveSampleDump takes it as the maximum of
        // the dump dialog.
        m_progressTotal = frame.total;
        if (frame.title != nullptr) {
            OpenProgressDialog(frame.total);
            m_progress->SetTitle(frame.title);
            m_progress->SetText(frame.text);
            m_progress->EnableCancel(frame.cancellable);
            Pump();
        }
        // The inquiry comes before any step: it shows that the right unit answers, and it supplies
        // the device channel that the sample dump is built with.
        if (!DeviceInquiry(m_replyTimeoutMs)) Raise(Midi::kInquiryFailed);
        int32_t counter = 0;
        steps(counter);
    } catch (const Midi&) {
        CloseProgressDialog();
        ClosePorts();
        throw;
    } catch (const std::bad_alloc&) {
        // An allocation can fail anywhere in the steps without passing through Raise, so the
        // cleanup is done here and the failure leaves as the same exception type as the others.
        CloseProgressDialog();
        ClosePorts();
        throw Midi(Midi::kOutOfMemory);
    }
    CloseProgressDialog();
    ClosePorts();
    return true;
}

bool CQ4470MidiManager::DeviceInquiry(uint32_t timeoutMs)
{
    if (!ArePortsOpen()) return false;
    const std::vector<uint8_t> inquiry = SysEx::DeviceInquiry();
    m_protocol->SendSysEx(inquiry.data(), static_cast<int32_t>(inquiry.size()), false);
    // The refusing replies are awaited too, so a unit that is busy or recording is reported at
    // once and not after the full timeout.
    const midi::ReceivedMidiBufferItem reply = m_protocol->WaitForReply(
        {SysEx::kResultIdentity, SysEx::kResultRefused, SysEx::kResultBusy, SysEx::kResultRecording}, timeoutMs);
    if (!reply.HasBytes()) {
        // Nobody answers on this pair: a pair found earlier is looked for again next time.
        ForgetDetectedPair();
        Raise(Midi::kTimeout);
    }
    switch (reply.GetResult()) {
    // Raise throws, so no case runs on into the next.
    case SysEx::kResultRefused: Raise(Midi::kErrorReply);
    case SysEx::kResultBusy: Raise(Midi::kUsbModeOrSdCard);
    case SysEx::kResultRecording: Raise(Midi::kRecording);
    default: break;
    }
    // The channel is taken before the identity is judged, so it is kept either way.
    const SysEx::Identity identity = SysEx::ReadIdentity(reply.GetBytes());
    m_protocol->SetDeviceChannel(identity.channel);
    if (!SysEx::IsUnitIdentity(identity)) Raise(Midi::kNotTheUnit);
    return true;
}

// Returns only when one of the wanted results arrived; every other outcome throws. The three
// refusing replies are added to the wait, so a unit that says no ends it at once, and each is
// reported with its own code.
int32_t CQ4470MidiManager::Expect(std::initializer_list<int32_t> wanted)
{
    std::vector<int32_t> expected(wanted);
    expected.insert(expected.end(), {SysEx::kResultRefused, SysEx::kResultBusy, SysEx::kResultRecording});
    const midi::ReceivedMidiBufferItem reply = m_protocol->WaitForReply(expected, m_replyTimeoutMs);
    if (!reply.HasBytes()) Raise(Midi::kTimeout);
    const int32_t result = reply.GetResult();
    for (int32_t want : wanted) {
        if (result == want) return result;
    }
    if (result == SysEx::kResultBusy) Raise(Midi::kUsbModeOrSdCard);
    if (result == SysEx::kResultRecording) Raise(Midi::kRecording);
    Raise(Midi::kErrorReply);
}

void CQ4470MidiManager::SendPiece(const uint8_t* bytes, int32_t length)
{
    m_protocol->SendSysEx(bytes, length, false);
}

// The unit answers a dump once it has all of it, so the wait for that answer starts when the
// output has drained; the drain ends with a timeout only when the output stops moving.
void CQ4470MidiManager::WaitForOutputDrained()
{
    // Waits on the calling thread while the worker sends. Each completed send restarts the clock,
    // so a long dump may take many times m_replyTimeoutMs as long as no single gap exceeds it.
    std::unique_lock lock(m_sendMutex);
    uint64_t seen = m_sendsCompleted;
    uint32_t since = native::NowMilliseconds();
    while (m_port->IsSending()) {
        // Wakes after about 20 ms even without a completed send, so the message pump below keeps
        // running.
        m_sendDone.wait_for(lock, std::chrono::milliseconds(20));
        if (m_sendsCompleted != seen) {
            seen = m_sendsCompleted;
            since = native::NowMilliseconds();
        } else if (native::NowMilliseconds() - since > m_replyTimeoutMs) {
            // Released before Raise closes the ports, since the worker may be waiting for this
            // mutex in OnSendComplete.
            lock.unlock();
            Raise(Midi::kTimeout);
        }
        // Pumping can take a while and run other handlers; holding the mutex through it would
        // block the worker in OnSendComplete.
        lock.unlock();
        Pump();
        lock.lock();
    }
}

// ---- transmit ----

void CQ4470MidiManager::TransmitSampleDump(CQ4470SampleData* sample, int32_t bank, int32_t& counter)
{
    // A 44.1 kHz sample goes to the unit converted, from a copy: the document keeps its audio.
    std::unique_ptr<CQ4470SampleData> converted;
    const CQ4470SampleData* source = sample;
    if (sample->GetSampleRate() != CQ4470SampleData::kDeviceSampleRate) {
        // In an all-data transfer the dialog shows the bank's text at this point, so it is saved
        // and put back after the conversion.
        char previous[256] = {};
        if (m_progress) m_progress->GetText(previous, sizeof(previous));
        SetDialogText("Resampling...");
        Pump();
        converted = std::make_unique<CQ4470SampleData>();
        if (!converted->Copy(sample) || !converted->Resample(false) ||
            converted->GetSampleRate() != CQ4470SampleData::kDeviceSampleRate) {
            // A failed copy, a failed conversion and a rate that is still different all end with
            // the same code.
            Raise(Midi::kOutOfMemory);
        }
        source = converted.get();
        SetDialogText(previous);
        Pump();
    }

    std::array<uint8_t, CQ4470SampleData::kNativeParameterSize> header{};
    source->GetNativeParameters(header.data());
    m_protocol->SendSampleHeaderDump(bank, header.data());
    // The unit answers the header by asking for the data, and the data must not go out before
    // that.
    Expect({SysEx::kResultSampleDataRequest});

    if (source->GetNativeLength() == 0) {
        // An empty sample still takes its full share of steps, so the bar stays in line for the
        // banks and memories that follow.
        counter += kSampleSteps;  // the unit gets the header alone
        return;
    }
    const uint64_t pcmBytes = source->GetNativePcmSize();
    // Checked while the size is still 64 bits wide, since the dump is built with an int32_t
    // length.
    if (pcmBytes > static_cast<uint64_t>(SysEx::kMaxSamplePcmSize)) Raise(Midi::kOutOfMemory);
    std::vector<uint8_t> pcm(pcmBytes);
    if (!source->GetNativePcm(pcm.data(), pcm.size())) Raise(Midi::kOutOfMemory);
    const std::vector<uint8_t> dump =
        SysEx::SampleDataDump(GetDeviceChannel(), pcm.data(), static_cast<int32_t>(pcm.size()));
    // Frees the raw audio once the dump holds it, so both are not kept in memory through the long
    // send.
    pcm = {};

    const size_t length = dump.size();
    int32_t step = 0;
    size_t offset = 0;
    // Sending in pieces lets a cancel take effect between two of them. After the last piece offset
    // is at or past length.
    for (; offset < length && !IsCancelled(); offset += kDumpPieceSize) {
        const size_t piece = std::min<size_t>(kDumpPieceSize, length - offset);
        SendPiece(dump.data() + offset, static_cast<int32_t>(piece));
        // Brings the bar up to the start of the piece just sent. With a length of 9900 each step
        // is 100 bytes: at offset 250 from step 0, the tests against 0, 100 and 200 pass and 300
        // fails, so three steps are made. As offset is below length here, step never passes 99;
        // one more step follows when the unit accepts the dump.
        while (static_cast<double>(offset) > std::trunc(step * static_cast<double>(length) / 99.0)) {
            ++step;
            ++counter;
            if (m_progress) m_progress->SetPosition(counter);
            Pump();
        }
        Pump();
    }
    if (IsCancelled()) {
        // The unit must not be left inside an unfinished message.
        if (offset < length) {
            const uint8_t end = 0xF7;
            SendPiece(&end, 1);
        }
        // The unit's answer is not awaited. A cancel is no failure: the steps return normally and
        // RunTransfer answers true.
        return;
    }
    WaitForOutputDrained();
    Expect({SysEx::kResultAccepted});
    StepProgress(counter);
    Pump();
}

void CQ4470MidiManager::TransmitProgramDump(int32_t number, CQ4470ProgramMemoryData* data, int32_t& counter)
{
    m_protocol->SendProgramDump(number, data->GetDump().data());
    WaitForOutputDrained();
    Expect({SysEx::kResultAccepted});
    StepProgress(counter);
}

void CQ4470MidiManager::TransmitGlobalDump(CQ4470GlobalData* data, int32_t& counter)
{
    m_protocol->SendGlobalDump(data->GetBlock().data());
    WaitForOutputDrained();
    Expect({SysEx::kResultAccepted});
    StepProgress(counter);
}

bool CQ4470MidiManager::TransmitSample(int32_t bank, CQ4470SampleData* sample)
{
    // Refused before RunTransfer, so neither the ports nor the host are involved.
    if (sample == nullptr) throw Midi(Midi::kErrorReply);
    return RunTransfer({kSampleSteps, "Transmit Sample Data", "Transmitting...", true},
                       [&](int32_t& counter) { TransmitSampleDump(sample, bank, counter); });
}

bool CQ4470MidiManager::TransmitProgramMemories(CQ4470ProgramMemorySet* set)
{
    if (set == nullptr) throw Midi(Midi::kErrorReply);
    return RunTransfer({kProgramSteps, "Transmit Program Memory Data", "Transmitting...", true}, [&](int32_t& counter) {
        // A cancel is noticed between two memories, not inside one, and the memories already
        // accepted stay in the unit.
        for (int32_t number = 0; number < CQ4470ProgramMemorySet::kMemoryCount && !IsCancelled(); ++number) {
            CQ4470ProgramMemoryData* memory = set->Get(number);
            if (memory == nullptr) Raise(Midi::kErrorReply);
            TransmitProgramDump(number, memory, counter);
            Pump();
        }
    });
}

bool CQ4470MidiManager::TransmitGlobalData(CQ4470GlobalData* global)
{
    if (global == nullptr) throw Midi(Midi::kErrorReply);
    return RunTransfer({kGlobalSteps, "Transmit Global Data", "Transmitting...", true},
                       [&](int32_t& counter) { TransmitGlobalDump(global, counter); });
}

bool CQ4470MidiManager::TransmitAllData(CQ4470AllData* all)
{
    if (all == nullptr) throw Midi(Midi::kErrorReply);
    // One counter runs through the sample banks, the program memories and the global data, so the
    // bar moves once from start to end. Each part checks for a cancel before it starts.
    return RunTransfer({kAllDataSteps, "Transmit All Data", "Transmitting...", true}, [&](int32_t& counter) {
        for (int32_t bank = 0; bank < CQ4470SampleSet::kBankCount && !IsCancelled(); ++bank) {
            // Banks are shown as letters: 0 gives A, 2 gives C.
            const std::string text = "Transmit Sample Bank " + std::string(1, static_cast<char>('A' + bank));
            SetDialogText(text.c_str());
            Pump();
            CQ4470SampleData* sample = all->GetSampleData(bank);
            if (sample == nullptr) Raise(Midi::kErrorReply);
            TransmitSampleDump(sample, bank, counter);
        }
        for (int32_t number = 0; number < CQ4470ProgramMemorySet::kMemoryCount && !IsCancelled(); ++number) {
            // Memories count from 0 in the code and from 1 on screen.
            const std::string text = "Transmit Program Memory " + std::to_string(number + 1);
            SetDialogText(text.c_str());
            Pump();
            CQ4470ProgramMemoryData* memory = all->GetProgramMemory(number);
            if (memory == nullptr) Raise(Midi::kErrorReply);
            TransmitProgramDump(number, memory, counter);
        }
        if (!IsCancelled()) {
            SetDialogText("Transmit Global Data");
            Pump();
            TransmitGlobalDump(all->GetGlobalData(), counter);
        }
    });
}

// ---- receive ----

void CQ4470MidiManager::ReceiveProgramDump(CQ4470ProgramMemoryData* data, int32_t number, int32_t& counter)
{
    m_protocol->SendProgramDumpRequest(number);
    Expect({SysEx::kResultProgramDump});
    // Unpacked into a local buffer first, so a broken message leaves data as it was.
    std::array<uint8_t, CQ4470ProgramMemoryData::kDumpSize> dump{};
    if (!m_protocol->UnpackPayload(dump.data(), static_cast<int32_t>(dump.size()))) Raise(Midi::kBrokenMessage);
    data->SetBlock(dump.data());
    StepProgress(counter);
}

void CQ4470MidiManager::ReceiveGlobalDump(CQ4470GlobalData* data, int32_t& counter)
{
    m_protocol->SendGlobalDumpRequest();
    Expect({SysEx::kResultGlobalDump});
    // ReceiveGlobalData passes the caller's own object, not a working copy, so this buffer is what
    // keeps it unchanged when the message is broken.
    std::array<uint8_t, CQ4470GlobalData::kBlockSize> block{};
    if (!m_protocol->UnpackPayload(block.data(), static_cast<int32_t>(block.size()))) Raise(Midi::kBrokenMessage);
    data->SetBlock(block.data());
    StepProgress(counter);
}

namespace {

// While a sample dump arrives, the dump dialog is the port's only listener. Whatever ends the
// receive, the manager listens again before the dialog goes: the port's worker finishes any
// call into the dialog before the listener changes, so none can reach it after.
class DumpListenerSwap {
public:
    DumpListenerSwap(CVokMidi& port, CVokMidiListener* manager, std::unique_ptr<CQ4470DumpProgressDialog>& dialog)
        : m_port(port), m_manager(manager), m_dialog(dialog)
    {
        m_port.SetListener(m_dialog.get());
    }
    DumpListenerSwap(const DumpListenerSwap&) = delete;
    DumpListenerSwap& operator=(const DumpListenerSwap&) = delete;
    ~DumpListenerSwap()
    {
        m_port.SetListener(m_manager);
        m_dialog.reset();
    }

private:
    CVokMidi& m_port;
    CVokMidiListener* m_manager;
    // A reference to the caller's pointer, so the destructor can destroy the dialog right after
    // the listener has changed. The caller's pointer is null from then on.
    std::unique_ptr<CQ4470DumpProgressDialog>& m_dialog;
};

int32_t DumpResultToCode(int32_t result)
{
    switch (result) {
    case CQ4470DumpProgressDialog::kResultTimeout: return Midi::kTimeout;
    case CQ4470DumpProgressDialog::kResultWrongSize: return Midi::kBrokenMessage;
    case CQ4470DumpProgressDialog::kResultUnitBusy: return Midi::kUsbModeOrSdCard;
    case CQ4470DumpProgressDialog::kResultUnitRecording: return Midi::kRecording;
    // The unit's error reply and data that the sample did not take both end here, as does any
    // other result of the modal loop.
    default: return Midi::kErrorReply;
    }
}

}  // namespace

void CQ4470MidiManager::ReceiveSampleDump(CQ4470SampleData* sample, int32_t bank, int32_t& counter, bool allData)
{
    m_protocol->SendSampleHeaderDumpRequest(bank);
    Expect({SysEx::kResultSampleHeaderDump});
    std::array<uint8_t, CQ4470SampleData::kNativeParameterSize> header{};
    if (!m_protocol->UnpackPayload(header.data(), static_cast<int32_t>(header.size()))) Raise(Midi::kBrokenMessage);

    // The unit is a peer: a header that announces more frames than a bank holds is refused
    // before any data is asked for.
    const uint32_t length = ReadBigEndian32(header.data() + 4);
    // With no frames there is nothing to ask for: the header alone is stored, and the full share
    // of steps is counted.
    if (length == 0) {
        if (!sample->SetNativeData(header.data(), nullptr, 0)) Raise(Midi::kErrorReply);
        counter += kSampleSteps;
        return;
    }
    if (CQ4470SampleData::NativeLengthFrames(length) > static_cast<uint64_t>(CQ4470SampleData::kCapacity)) {
        Raise(Midi::kBrokenMessage);
    }

    auto dialog = std::make_unique<CQ4470DumpProgressDialog>(allData ? CQ4470DumpProgressDialog::kAllData
                                                                     : CQ4470DumpProgressDialog::kSingleSample);
    dialog->SetForwardListener(this);
    dialog->SetSample(sample, header.data());
    // The dialog takes over the transfer's scale and current position, so in an all-data receive
    // the bar goes on from bank to bank and does not restart.
    dialog->SetMaximum(m_progressTotal);
    dialog->SetPosition(counter);
    dialog->SetIdleTickLimit(m_dumpIdleTicks);
    int32_t result = 0;
    {
        // The dialog must be listening before the request goes out, or a quick answer would reach
        // the manager and the dialog would wait until its idle limit.
        DumpListenerSwap swap(*m_port, this, dialog);
        m_protocol->SendSampleDataRequest();
        result = dialog->DoModal(MainWindow(), 0);
        // Read inside the block, because the dialog is gone when the swap ends.
        counter = dialog->GetDumpPosition();
    }
    // Raised after the block, when the manager is the port's listener again and the dialog is
    // destroyed.
    if (result != CQ4470DumpProgressDialog::kResultStored) Raise(DumpResultToCode(result));
}

bool CQ4470MidiManager::ReceiveSample(int32_t bank, CQ4470SampleData* sample)
{
    if (sample == nullptr) throw Midi(Midi::kErrorReply);
    // No title, so RunTransfer opens no dialog; the dump dialog shows the progress itself.
    return RunTransfer({kSampleSteps, nullptr, nullptr, false}, [&](int32_t& counter) {
        // The dump goes into a separate sample and is copied over only when complete, so a timeout
        // or a refusal midway leaves the caller's sample as it was.
        auto received = std::make_unique<CQ4470SampleData>();
        received->Reset();
        ReceiveSampleDump(received.get(), bank, counter, false);
        if (!sample->Copy(received.get())) Raise(Midi::kOutOfMemory);
    });
}

bool CQ4470MidiManager::ReceiveProgramMemories(CQ4470ProgramMemorySet* set)
{
    if (set == nullptr) throw Midi(Midi::kErrorReply);
    return RunTransfer({kProgramSteps, "Receive Program Memory Data", "Receiving...", false}, [&](int32_t& counter) {
        YmRef<CQ4470ProgramMemorySet> received = YmRef<CQ4470ProgramMemorySet>::Adopt(new CQ4470ProgramMemorySet());
        // Starts as a copy of the caller's set, so memories that the loop does not reach are
        // written back with their old contents.
        if (!received->Copy(set)) Raise(Midi::kOutOfMemory);
        for (int32_t number = 0; number < CQ4470ProgramMemorySet::kMemoryCount && !IsCancelled(); ++number) {
            CQ4470ProgramMemoryData* memory = received->Get(number);
            if (memory == nullptr) Raise(Midi::kErrorReply);
            ReceiveProgramDump(memory, number, counter);
        }
        // Reached only when no step has thrown, so the caller's set takes the new memories
        // together or not at all.
        if (!set->Copy(received.Get())) Raise(Midi::kOutOfMemory);
    });
}

bool CQ4470MidiManager::ReceiveGlobalData(CQ4470GlobalData* global)
{
    if (global == nullptr) throw Midi(Midi::kErrorReply);
    return RunTransfer({kGlobalSteps, "Receive Global Data", "Receiving...", false},
                       [&](int32_t& counter) { ReceiveGlobalDump(global, counter); });
}

bool CQ4470MidiManager::ReceiveAllData(CQ4470AllData* all)
{
    if (all == nullptr) throw Midi(Midi::kErrorReply);
    // No dialog opens at the start of this transfer, so the clearing in OpenProgressDialog comes
    // too late for the bank loop, which would stop at once on an old cancel.
    ClearCancel();
    return RunTransfer({kAllDataSteps, nullptr, nullptr, false}, [&](int32_t& counter) {
        // Everything is collected in a working copy of the document, so a failure in a late bank
        // or memory costs the caller nothing already held.
        YmRef<CQ4470AllData> received = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
        if (!received->Copy(all)) Raise(Midi::kOutOfMemory);
        ClearCancel();
        for (int32_t bank = 0; bank < CQ4470SampleSet::kBankCount && !IsCancelled(); ++bank) {
            ReceiveSampleDump(received->GetSampleData(bank), bank, counter, true);
        }
        // Opened only now, because each bank that has data brings its own modal dump dialog. The
        // position set below continues from the steps already counted.
        OpenProgressDialog(kAllDataSteps);
        m_progress->SetTitle("Receive All Data");
        m_progress->SetPosition(counter);
        m_progress->SetText("Receiving...");
        m_progress->EnableCancel(false);
        Pump();
        for (int32_t number = 0; number < CQ4470ProgramMemorySet::kMemoryCount && !IsCancelled(); ++number) {
            ReceiveProgramDump(received->GetProgramMemory(number), number, counter);
        }
        if (!IsCancelled()) ReceiveGlobalDump(received->GetGlobalData(), counter);
        // The single point where the caller's document changes, after the samples, the memories
        // and the global data.
        if (!all->Copy(received.Get())) Raise(Midi::kOutOfMemory);
    });
}
