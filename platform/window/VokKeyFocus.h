#pragma once

#include "platform/window/VokListeners.h"

#include <cstdint>

class CVokWindow;

// A window's key focus: the listener (a control) that receives the window's keys while it
// holds the keyboard focus. There is no edit child window: "the edit" here is the key focus
// being present and focusable.
class CVokKeyFocus {
public:
    CVokKeyFocus() = default;
    CVokKeyFocus(const CVokKeyFocus&) = delete;
    CVokKeyFocus& operator=(const CVokKeyFocus&) = delete;
    virtual ~CVokKeyFocus();

    // Each takes (message, wParam, lParam) and answers 0 when handled, -1 when not.
    virtual intptr_t OnSetFocus(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnKillFocus(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnKeyDown(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnKeyUp(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnChar(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Makes the listener the holder and gives it the keyboard focus. False for a null
    // listener or window, or when the focus cannot be taken (the listener is kept then).
    bool SetListener(CVokKeyFocusListener* listener, CVokWindow* parent);
    // The holder hears OnKeyFocusLost and is forgotten.
    void Release();

    CVokKeyFocusListener* GetListener() const { return m_listener; }
    bool HasFocus() const { return m_hasFocus; }
    bool HasEdit() const { return m_parent != nullptr; }
    CVokWindow* GetParent() const { return m_parent; }

    // Ends "the edit": the holder hears that it lost the focus if it had it.
    void DestroyEdit();
    // The window goes away: the edit ends as above and the holder is forgotten without being
    // told again.
    void Abandon();

    // Translates the window's key codes to the holder's: the arrows to 28-31, Delete to 127.
    static uint32_t MapKeyCode(uint32_t virtualKey);

private:
    bool CreateEdit(CVokWindow* parent);

    CVokKeyFocusListener* m_listener = nullptr;
    bool m_hasFocus = false;
    CVokWindow* m_parent = nullptr;  // set while "the edit" exists
};
