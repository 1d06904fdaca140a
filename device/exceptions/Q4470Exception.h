#pragma once

#include "device/exceptions/YmException.h"

#include <cstdint>

class CYmWindow;

// The editor's exceptions: each maps its code to a message index of CQ4470MessageBox.
class CQ4470Exception : public CYmException {
public:
    explicit CQ4470Exception(int32_t code) : CYmException(code) {}

    // Shows the code's message with an OK button and the error icon; returns the box's result.
    int ShowAlert() override;
    // The message index for a code; 0 ("internal error") here.
    virtual uint32_t GetMessageIndex(int32_t code) const;

    // The window that owns the alerts: the host's main window once the host exists. Without a
    // provider the boxes have no owner.
    static void SetOwnerProvider(CYmWindow* (*provider)());

private:
    static CYmWindow* (*s_ownerProvider)();
};
