#pragma once

#include <cstdint>

class CVokMouse;
class CVokKey;
class CVokKeyFocus;
class CVokDragSource;
class CVokDragData;

// Receives mouse events: local operations in the receiver's own coordinates, screen
// operations in desktop coordinates (used while the receiver holds the mouse capture).
// Modifiers: 1 Shift, 2 Ctrl, 4 Alt. Every operation answers whether it handled the event.
class CVokMouseListener {
public:
    virtual ~CVokMouseListener() = default;

    virtual bool OnLButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnLButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnLButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnRButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnRButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnRButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnMButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnMButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnMButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnMouseMove(CVokMouse*, int, int, uint32_t) { return false; }

    virtual bool OnScreenLButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenLButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenLButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenRButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenRButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenRButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenMButtonDown(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenMButtonDblClk(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenMButtonUp(CVokMouse*, int, int, uint32_t) { return false; }
    virtual bool OnScreenMouseMove(CVokMouse*, int, int, uint32_t) { return false; }

    // Delta: 120 per notch, positive away from the user; the fourth argument is always 0.
    virtual bool OnMouseWheel(CVokMouse*, int, int, int, int, uint32_t) { return false; }
    virtual bool OnScreenMouseWheel(CVokMouse*, int, int, int, int, uint32_t) { return false; }

    // The capture this listener held was released or taken by another listener.
    virtual bool OnMouseCaptureLost(CVokMouse*) { return false; }
};

// Receives keys from the keyboard service; OnKey is the one the window's key handling calls.
class CVokKeyListener {
public:
    virtual ~CVokKeyListener() = default;
    virtual bool OnKeyDown(CVokKey*, uint32_t, uint32_t) { return false; }
    virtual bool OnKeyUp(CVokKey*, uint32_t, uint32_t) { return false; }
    virtual bool OnKey(CVokKey*, uint32_t, uint32_t) { return false; }
    virtual void OnKeyListenerSet(CVokKey*) {}
    // Sent when the keyboard service drops this listener.
    virtual void OnKeyListenerReleased(CVokKey*) {}
};

// The holder of a window's key focus. Key codes are virtual-key codes, except left 28,
// right 29, up 30, down 31 and Delete 127; characters (32 to 126) arrive separately.
class CVokKeyFocusListener {
public:
    virtual ~CVokKeyFocusListener() = default;
    virtual void OnKeyFocusGained(CVokKeyFocus*) {}
    virtual void OnKeyFocusLost(CVokKeyFocus*) {}
    virtual bool OnKeyDown(CVokKeyFocus*, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool OnKeyRepeat(CVokKeyFocus*, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool OnKeyUp(CVokKeyFocus*, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool OnChar(CVokKeyFocus*, uint32_t) { return false; }
    // Whether the screen point lies on the focus holder.
    virtual bool HitTest(CVokKeyFocus*, int, int) { return false; }
    // Asked by the message loop before the command keys: true keeps the key (code and
    // modifiers as OnKeyDown has them) from the accelerators, for the holder alone.
    virtual bool ClaimsKey(CVokKeyFocus*, uint32_t /*key*/, uint32_t /*modifiers*/) { return false; }
    // A command key is about to give its command: what the holder has under way ends first.
    virtual void OnCommandKey(CVokKeyFocus*) {}
};

// Receives drags: local operations in the receiver's coordinates, screen operations in
// desktop coordinates. The effect is written back: 0 none, 1 move, 2 copy, 3 link.
class CVokDragListener {
public:
    virtual ~CVokDragListener() = default;
    virtual bool OnDragEnter(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnDragOver(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnDragLeave(CVokDragSource*) { return false; }
    virtual bool OnDrop(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnScreenDragEnter(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnScreenDragOver(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnScreenDragLeave(CVokDragSource*) { return false; }
    virtual bool OnScreenDrop(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*) { return false; }
};
