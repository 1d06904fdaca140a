#pragma once

#include "framework/core/YmObject.h"
#include "framework/core/YmSemaphore.h"

// The base of the data manager: it owns the "DataAccessSemaphore" (a free lock).
class CYmDataManager : public CYmObject {
public:
    CYmDataManager() : m_accessSemaphore(0, 1, "DataAccessSemaphore") {}

    CYmSemaphore& AccessSemaphore() { return m_accessSemaphore; }

private:
    CYmSemaphore m_accessSemaphore;
};
