#pragma once

#include <cstdint>

class CVokControl;
class CVokDragData;

// What a control reports to its owner. The first argument is always the reporting control;
// its id tells the owner which one it is. Mouse and drag points are in the control's local
// coordinates. Every operation has a default that does nothing and answers false.
//
// Controls never change their own value on user input: they ask through OnValueChange with
// the clamped candidate, and the owner decides and calls SetValue.
class CVokControlListener {
public:
    virtual ~CVokControlListener() = default;

    // Request to set this value.
    virtual void OnValueChange(CVokControl*, int /*value*/) {}
    // A finished text entry.
    virtual void OnTextEnter(CVokControl*, const char* /*text*/) {}
    // Ctrl+click asks for the default value; true when one was written.
    virtual bool OnGetDefaultValue(CVokControl*, int* /*value*/) { return false; }
    // A gesture that changes the value starts and ends.
    virtual void OnBeginChange(CVokControl*) {}
    virtual void OnEndChange(CVokControl*) {}

    // Offered before the control's own handling; true stops it.
    virtual bool OnMouseLDown(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnMouseLDblClk(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnMouseLUp(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnMouseRDown(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnMouseRUp(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnMouseMove(CVokControl*, int, int, uint32_t) { return false; }
    virtual bool OnCaptureLost(CVokControl*) { return false; }
    // Delta: 120 per notch, positive away from the user; the fourth argument is always 0.
    virtual bool OnMouseWheel(CVokControl*, int, int, int, int, uint32_t) { return false; }

    // Drags over the control; the effect is written back: 0 none, 1 move, 2 copy, 3 link.
    virtual bool OnDragEnter(CVokControl*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnDragOver(CVokControl*, CVokDragData*, int, int, uint32_t, int*) { return false; }
    virtual bool OnDragLeave(CVokControl*) { return false; }
    virtual bool OnDrop(CVokControl*, CVokDragData*, int, int, uint32_t, int*) { return false; }

    // Key focus and keys, offered before the control's own key handling.
    virtual void OnKeyFocusGained(CVokControl*) {}
    virtual void OnKeyFocusLost(CVokControl*) {}
    virtual bool OnKeyDown(CVokControl*, uint32_t /*key*/, uint32_t /*zero*/, uint32_t /*modifiers*/) { return false; }
    virtual bool OnKeyRepeat(CVokControl*, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool OnKeyUp(CVokControl*, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool OnChar(CVokControl*, uint32_t /*character*/) { return false; }

    // Notifications of the list control: code, its argument and a code-specific record.
    virtual bool OnListNotify(CVokControl*, int /*code*/, int /*argument*/, void* /*data*/) { return false; }
};
