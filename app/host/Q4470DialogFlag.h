#pragma once

// Lets one modal operation (dialog, message box, popup, transfer) run at a time: Begin takes the
// host's dialog flag, refusing while another holder has it, and switches the main window's drop
// target off; the destructor gives both back.
class CQ4470DialogFlag {
public:
    CQ4470DialogFlag() = default;
    CQ4470DialogFlag(const CQ4470DialogFlag&) = delete;
    CQ4470DialogFlag& operator=(const CQ4470DialogFlag&) = delete;
    ~CQ4470DialogFlag();

    // False without a host or while the flag is taken (the caller then does nothing).
    bool Begin();
    bool IsHeld() const { return m_held; }

private:
    bool m_held = false;
};
