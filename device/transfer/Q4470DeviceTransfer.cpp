/*
 * Implements the transfer entries of the data classes as thin calls into the MIDI manager. Each
 * entry wraps one manager method in a lambda and gives it to RunTransfer, which finds the
 * installed link, marks it busy, runs the lambda and turns a CYmException into an alert and false.
 * The link is a plain global pointer that is not owned here, so whoever installs it must keep it
 * alive until it is replaced or cleared.
 */
#include "device/transfer/Q4470DeviceTransfer.h"

#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/YmException.h"
#include "device/transfer/Q4470MidiManager.h"

namespace {

CQ4470DeviceTransferLink* g_link = nullptr;

// Clears the busy flag on every way out of a transfer.
class BusyScope {
public:
    explicit BusyScope(CQ4470DeviceTransferLink& link) : m_link(link) { m_link.SetTransferBusy(true); }
    ~BusyScope() { m_link.SetTransferBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    CQ4470DeviceTransferLink& m_link;
};

// One transfer entry: busy while the manager works; a failure is shown to the user and
// answers false (the manager leaves the data as it was).
template <typename Transfer>
bool RunTransfer(Transfer&& transfer)
{
    // Read once, so the busy flag is cleared on the same link that set it, even if the global
    // changes while the transfer runs.
    CQ4470DeviceTransferLink* link = g_link;
    CQ4470MidiManager* manager = link != nullptr ? link->GetTransferManager() : nullptr;
    // Without a link or manager the answer is false with no alert, and the busy flag is not
    // touched.
    if (manager == nullptr) return false;
    BusyScope busy(*link);
    try {
        return transfer(*manager);
    } catch (CYmException& failure) {
        // The busy scope was opened outside the try block, so the flag is still set while the
        // alert is up and clears afterwards.
        failure.ShowAlert();
        return false;
    }
}

}  // namespace

void SetQ4470DeviceTransferLink(CQ4470DeviceTransferLink* link)
{
    g_link = link;
}

CQ4470DeviceTransferLink* GetQ4470DeviceTransferLink()
{
    return g_link;
}

bool CQ4470GlobalData::ReceiveFromDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.ReceiveGlobalData(this); });
}

bool CQ4470GlobalData::TransmitToDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.TransmitGlobalData(this); });
}

bool CQ4470ProgramMemorySet::ReceiveFromDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.ReceiveProgramMemories(this); });
}

bool CQ4470ProgramMemorySet::TransmitToDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.TransmitProgramMemories(this); });
}

bool CQ4470SampleData::ReceiveFromDevice(int32_t bank)
{
    return RunTransfer([this, bank](CQ4470MidiManager& manager) { return manager.ReceiveSample(bank, this); });
}

bool CQ4470SampleData::TransmitToDevice(int32_t bank)
{
    return RunTransfer([this, bank](CQ4470MidiManager& manager) { return manager.TransmitSample(bank, this); });
}

bool CQ4470AllData::ReceiveFromDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.ReceiveAllData(this); });
}

bool CQ4470AllData::TransmitToDevice()
{
    return RunTransfer([this](CQ4470MidiManager& manager) { return manager.TransmitAllData(this); });
}
