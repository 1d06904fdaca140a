#pragma once

class CQ4470MidiManager;

// How the data objects' transfer entries reach the editor: the MIDI manager, and the busy flag
// that marks a running transfer. The host installs its link, as part of its device context
// (Q4470DeviceContext.h), while it has a main window; without one every transfer entry answers
// false.
class CQ4470DeviceTransferLink {
public:
    virtual ~CQ4470DeviceTransferLink() = default;
    virtual CQ4470MidiManager* GetTransferManager() = 0;
    virtual void SetTransferBusy(bool busy) = 0;
};

void SetQ4470DeviceTransferLink(CQ4470DeviceTransferLink* link);
CQ4470DeviceTransferLink* GetQ4470DeviceTransferLink();
