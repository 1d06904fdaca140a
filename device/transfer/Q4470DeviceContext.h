#pragma once

#include "device/messagebox/Q4470MessageBox.h"
#include "framework/dialogs/YmModalDialog.h"

class CQ4470DeviceTransferLink;
class CYmWindow;

// Everything through which the device code reaches the editor: the transfers' link (MIDI
// manager and busy flag, used by every ReceiveFromDevice and TransmitToDevice), the window the
// progress dialogs open over, the owner of the exceptions' alerts and the resolver that finds a
// message box owner's native window. A part left null is installed as absent.
struct Q4470DeviceContext {
    CQ4470DeviceTransferLink* transferLink = nullptr;
    YmWindowHandle progressParent = nullptr;
    CYmWindow* (*alertOwner)() = nullptr;
    CQ4470MessageBox::OwnerWindowResolver messageBoxOwner = nullptr;
};

// Installs a context in one call for as long as it lives; its end removes every part again, in
// the reverse order. A transfer link that someone installed since is left in place.
class CQ4470DeviceContextScope {
public:
    explicit CQ4470DeviceContextScope(const Q4470DeviceContext& context);
    CQ4470DeviceContextScope(const CQ4470DeviceContextScope&) = delete;
    CQ4470DeviceContextScope& operator=(const CQ4470DeviceContextScope&) = delete;
    ~CQ4470DeviceContextScope();

private:
    CQ4470DeviceTransferLink* m_transferLink;
};
