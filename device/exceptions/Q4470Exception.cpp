/*
 * Shows an exception's code as an error box, using a message index that subclasses can supply and
 * an owner window asked from one provider shared by all exceptions.
 */
#include "device/exceptions/Q4470Exception.h"

#include "device/messagebox/Q4470MessageBox.h"

uint32_t CQ4470Exception::GetMessageIndex(int32_t) const
{
    return 0;
}

CYmWindow* (*CQ4470Exception::s_ownerProvider)() = nullptr;

void CQ4470Exception::SetOwnerProvider(CYmWindow* (*provider)())
{
    s_ownerProvider = provider;
}

int CQ4470Exception::ShowAlert()
{
    CQ4470MessageBox box;
    CYmWindow* owner = s_ownerProvider != nullptr ? s_ownerProvider() : nullptr;
    return box.Show(GetMessageIndex(GetCode()), CQ4470MessageBox::kStyleError, owner);
}
