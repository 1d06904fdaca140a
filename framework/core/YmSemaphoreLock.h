#pragma once

#include "framework/core/YmSemaphore.h"

// Holds a semaphore used as a lock for a scope; a null semaphore holds nothing.
class CYmSemaphoreLock {
public:
    explicit CYmSemaphoreLock(CYmSemaphore* semaphore) : m_semaphore(semaphore)
    {
        if (m_semaphore != nullptr) m_semaphore->Wait();
    }
    CYmSemaphoreLock(const CYmSemaphoreLock&) = delete;
    CYmSemaphoreLock& operator=(const CYmSemaphoreLock&) = delete;
    ~CYmSemaphoreLock()
    {
        if (m_semaphore != nullptr) m_semaphore->Release();
    }

private:
    CYmSemaphore* m_semaphore;
};
