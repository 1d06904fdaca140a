#pragma once

#include "framework/core/YmObject.h"
#include "platform/VokSemaphore.h"

// A named semaphore. Every user creates it with (0, 1, name) and uses it as a lock: Wait takes
// it, Release gives it back.
class CYmSemaphore : public CVokSemaphore, public CYmObject {
public:
    // The first argument is ignored; a null name gives "Untitled".
    CYmSemaphore(int32_t ignored, int32_t initialCount, const char* name);
};
