#pragma once

#include "platform/VokCriticalSection.h"

// Holds a critical section for the life of the object.
class CYmAutoLock {
public:
    explicit CYmAutoLock(CVokCriticalSection* section) : m_section(section)
    {
        if (m_section != nullptr) m_section->Enter();
    }
    CYmAutoLock(const CYmAutoLock&) = delete;
    CYmAutoLock& operator=(const CYmAutoLock&) = delete;
    virtual ~CYmAutoLock()
    {
        if (m_section != nullptr) m_section->Leave();
    }

private:
    CVokCriticalSection* m_section;
};
