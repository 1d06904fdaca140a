#pragma once

#include "platform/window/VokListeners.h"

#include <cstdint>

// The process's keyboard service: special keys and characters that reach a window without a
// key focus go to its listener (none in this program: keys reach controls through the key
// focus).
class CVokKey {
public:
    CVokKey() = default;
    CVokKey(const CVokKey&) = delete;
    CVokKey& operator=(const CVokKey&) = delete;
    virtual ~CVokKey() = default;

    // Forwarders to the listener; 0 without one.
    virtual int OnKeyDown(uint32_t key, uint32_t data);
    virtual int OnKeyUp(uint32_t key, uint32_t data);
    virtual int OnKey(uint32_t key, uint32_t data);
    // Tells the listener it is dropped, and forgets it.
    virtual void Release();

    // Takes the keyboard focus from every window (so a key focus's holder hears that it lost
    // it) and forgets the listener.
    void ReleaseFocus();

    void SetListener(CVokKeyListener* listener);
    CVokKeyListener* GetListener() const { return m_listener; }

private:
    CVokKeyListener* m_listener = nullptr;
    uint32_t m_state = 0;
};

bool VokKeyInit();
bool VokKeyExit();
CVokKey* VokGetKey();
int VokGetKeyRefCount();
