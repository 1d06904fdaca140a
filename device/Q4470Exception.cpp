#include "device/Q4470Exception.h"

uint32_t CQ4470Exception::GetMessageIndex(int32_t) const
{
    return 0;
}

int CQ4470Exception::ShowAlert()
{
    // Replaced by the message box once it lands.
    return -1;
}
