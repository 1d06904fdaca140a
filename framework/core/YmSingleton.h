#pragma once

#include "framework/core/YmObject.h"

#include <cstdint>

// The process-wide instance and use count of one shared manager. The first Acquire creates and
// initialises the instance, the last Release clears and deletes it. User-interface thread only.
struct YmSharedSlot {
    CYmObject* instance = nullptr;
    int32_t count = 0;
};

// Acquire of a shared manager of class T: initialise(T&) fills a new instance; when it fails,
// clear(T&) undoes what was loaded and the slot stays empty. True when an instance exists.
template <typename T, typename Initialise, typename Clear>
bool YmAcquireShared(YmSharedSlot& slot, Initialise initialise, Clear clear)
{
    if (slot.count == 0 && slot.instance == nullptr) {
        T* instance = new T();
        if (!initialise(*instance)) {
            clear(*instance);
            instance->ReleaseRef();
            return false;
        }
        slot.instance = instance;
    }
    if (slot.instance != nullptr) ++slot.count;
    return slot.instance != nullptr;
}

// Release: the last use clears and deletes the instance; a release at 0 does nothing.
template <typename T, typename Clear>
void YmReleaseShared(YmSharedSlot& slot, Clear clear)
{
    if (slot.count <= 0) return;
    if (--slot.count > 0 || slot.instance == nullptr) return;
    T* instance = static_cast<T*>(slot.instance);
    slot.instance = nullptr;
    clear(*instance);
    instance->ReleaseRef();
}
