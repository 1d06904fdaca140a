#pragma once

#include "platform/window/VokListeners.h"

#include <cstdint>

class CVokWindow;

// The process's mouse: the capture holder that receives every mouse event of every window
// while it is set, the last recorded event, and the cursor shapes.
class CVokMouse {
public:
    CVokMouse() = default;
    CVokMouse(const CVokMouse&) = delete;
    CVokMouse& operator=(const CVokMouse&) = delete;
    virtual ~CVokMouse() = default;

    // The holder, if any, hears OnMouseCaptureLost and is forgotten; the window's capture is
    // left alone (the window lost it already).
    virtual void EndCapture();

    // Captures the mouse for the window (when it does not hold it already) and makes the
    // listener the holder; the previous holder, also when it is the same object, then hears
    // OnMouseCaptureLost.
    void SetCapture(CVokMouseListener* holder, CVokWindow* window);
    // Releases the window's capture; the holder, if still set, hears OnMouseCaptureLost, whose
    // result is returned, and is forgotten.
    bool ReleaseCapture();
    CVokMouseListener* GetCaptureHolder() const { return m_captureHolder; }

    // The last button or move event, written by the window before it routes the event.
    void RecordEvent(CVokWindow* window, int screenX, int screenY, int clientX, int clientY, uint32_t modifiers);
    CVokWindow* GetLastWindow() const { return m_lastWindow; }
    int GetScreenX() const { return m_screenX; }
    int GetScreenY() const { return m_screenY; }
    int GetClientX() const { return m_clientX; }
    int GetClientY() const { return m_clientY; }
    uint32_t GetModifiers() const { return m_modifiers; }

    // A window that goes away is forgotten as the last window and the capture window.
    void ForgetWindow(CVokWindow* window);

private:
    CVokMouseListener* m_captureHolder = nullptr;
    CVokWindow* m_lastWindow = nullptr;
    CVokWindow* m_captureWindow = nullptr;
    int m_screenX = 0;
    int m_screenY = 0;
    int m_clientX = 0;
    int m_clientY = 0;
    uint32_t m_modifiers = 0;
};

// The first call creates the mouse; every call adds a reference. True when the mouse exists.
bool VokMouseInit();
// Drops one reference; the last deletes the mouse. False when the count was already 0.
bool VokMouseExit();
// The mouse, or null when no reference is held.
CVokMouse* VokGetMouse();
int VokGetMouseRefCount();

// The cursor table: 18 shapes (0-3 arrow, 4 I-beam, 5 cross, 6 arrow, 7 wait, 8-9 arrow,
// 10 hand, 11-14 wait, 15-17 west-east sizing).
inline constexpr int kVokCursorCount = 18;
// Sets the cursor of that index on the windows and returns the previous index; an index
// outside the table changes nothing and is returned as it is.
int VokSetCursor(int index);
int VokGetCursor();
