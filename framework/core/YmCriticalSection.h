#pragma once

#include "framework/core/YmObject.h"
#include "platform/VokCriticalSection.h"

// A named critical section (recursive).
class CYmCriticalSection : public CVokCriticalSection, public CYmObject {
public:
    // A null name gives "Untitled".
    explicit CYmCriticalSection(const char* name);
};
