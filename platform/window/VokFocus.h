#pragma once

class CVokWindow;

// Where the keyboard focus is within the program: on a window itself, on a window's key focus
// (the holder of text entry and keyboard control), or nowhere.
struct VokFocus {
    CVokWindow* window = nullptr;
    bool keyFocus = false;
};

VokFocus VokGetFocus();
// Moves the focus: the old place hears that it lost it, then the new one that it gained it.
// A null window takes the focus from every window.
void VokSetFocus(CVokWindow* window, bool keyFocus);
// A window that goes away no longer holds the focus (nothing is told).
void VokForgetFocusWindow(CVokWindow* window);
