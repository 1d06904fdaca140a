#include "device/exceptions/Q4470FileException.h"

uint32_t CQ4470FileException::GetMessageIndex(int32_t code) const
{
    // A negative code counts as out of range.
    return static_cast<uint32_t>(code) < static_cast<uint32_t>(kCodeCount) ? static_cast<uint32_t>(code) + 1 : 0;
}
