/*
 * Zero-fills a name before copying so it stays terminated, and returns a released count from a
 * local, since the object may be gone.
 */
#include "framework/core/YmObject.h"

#include <cstring>

void CYmObject::SetName(const char* text)
{
    std::memset(m_name, 0, sizeof m_name);
    if (text != nullptr) std::strncpy(m_name, text, kNameCapacity - 1);
}

int32_t CYmObject::ReleaseRef()
{
    const int32_t left = --m_refCount;
    if (left == 0) delete this;
    return left;
}
