#pragma once

#include "framework/dialogs/YmModalDialog.h"

class CQ4470MidiPortSettings;

// What transfers need from the editor's host: the main window, over which their dialogs are
// shown and which takes no input while a transfer runs, the port settings of the preferences,
// and word of a transfer's start and end (the host's busy flag).
class CQ4470TransferHost {
public:
    virtual ~CQ4470TransferHost() = default;
    virtual YmWindowHandle GetTransferWindow() = 0;
    virtual CQ4470MidiPortSettings* GetMidiPortSettings() = 0;
    virtual void OnTransferStarted() {}
    virtual void OnTransferFinished() {}
};
