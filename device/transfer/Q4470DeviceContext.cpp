/*
 * Publishes the four parts of a context through free and static setters, so code that holds no
 * reference to the context still finds them. Scopes do not stack: the destructor resets to null
 * and brings back no earlier value.
 */
#include "device/transfer/Q4470DeviceContext.h"

#include "device/exceptions/Q4470Exception.h"
#include "device/transfer/Q4470DeviceTransfer.h"
#include "device/transfer/Q4470ProgressDialog.h"

CQ4470DeviceContextScope::CQ4470DeviceContextScope(const Q4470DeviceContext& context)
    : m_transferLink(context.transferLink)
{
    SetQ4470DeviceTransferLink(context.transferLink);
    InstallQ4470ProgressDialogFactory(context.progressParent);
    CQ4470Exception::SetOwnerProvider(context.alertOwner);
    CQ4470MessageBox::SetOwnerWindowResolver(context.messageBoxOwner);
}

CQ4470DeviceContextScope::~CQ4470DeviceContextScope()
{
    CQ4470MessageBox::SetOwnerWindowResolver(nullptr);
    CQ4470Exception::SetOwnerProvider(nullptr);
    InstallQ4470ProgressDialogFactory(nullptr);
    // With link A installed here and B set later, the getter answers B, so B stays.
    if (GetQ4470DeviceTransferLink() == m_transferLink) SetQ4470DeviceTransferLink(nullptr);
}
