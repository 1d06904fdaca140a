/*
 * Copies the four user attributes from one data object to another.
 */
#include "device/model/YmData.h"

bool CYmData::CopyFrom(const CYmData* other)
{
    if (other == nullptr) return false;
    m_userValueA = other->m_userValueA;
    m_userValueB = other->m_userValueB;
    m_userValueC = other->m_userValueC;
    m_userFlag = other->m_userFlag;
    return true;
}

CYmData* CYmData::Assign(const CYmData* other)
{
    // The result is dropped, so a caller cannot tell a null other from a copy.
    CopyFrom(other);
    return this;
}
