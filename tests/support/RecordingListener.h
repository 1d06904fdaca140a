/*
 * Stands in for a control's owner, so that a test can compare the exact order of callbacks as text
 * and steer the control through the answers. Mouse, drag and key callbacks go through one helper
 * per group, which formats the line and returns that group's flag; the others call Note
 * themselves. Note alone appends to the log, so lines stand in call order, and nothing here clears
 * them between steps. Moves and keys still get their answer when their recording is off.
 */
#pragma once

// A control listener for tests that writes every report into a log as one line ("ValueChange
// 5", "MouseLDown 3,4 m1") and answers the mouse, key and drag hooks with settable results.

#include "platform/window/VokControl.h"
#include "platform/window/VokControlListener.h"

#include <optional>
#include <string>
#include <vector>

namespace support {

// The default answers are false for mouse, drag and key hooks, so a control can be watched without
// changing how it behaves.
class RecordingListener : public CVokControlListener {
public:
    using Log = std::vector<std::string>;

    void OnValueChange(CVokControl* control, int value) override
    {
        // Logged before the value is applied, so that any report SetValue causes comes after this
        // line.
        Note(control, "ValueChange " + std::to_string(value));
        if (applyValues && control != nullptr) control->SetValue(value, true);
    }
    void OnTextEnter(CVokControl* control, const char* text) override
    {
        // A null text is logged as "(null)", because a std::string cannot be built from a null
        // pointer; the callback still receives the null itself.
        Note(control, std::string("TextEnter ") + (text != nullptr ? text : "(null)"));
        if (onTextEnter) onTextEnter(control, text);
    }
    bool OnGetDefaultValue(CVokControl* control, int* value) override
    {
        Note(control, "GetDefaultValue");
        // The request is in the log even when it is refused, and a refusal leaves the caller's
        // value untouched.
        if (!defaultValue.has_value() || value == nullptr) return false;
        *value = *defaultValue;
        return true;
    }
    void OnBeginChange(CVokControl* control) override { Note(control, "BeginChange"); }
    void OnEndChange(CVokControl* control) override { Note(control, "EndChange"); }

    bool OnMouseLDown(CVokControl* c, int x, int y, uint32_t m) override { return Mouse(c, "MouseLDown", x, y, m); }
    bool OnMouseLDblClk(CVokControl* c, int x, int y, uint32_t m) override { return Mouse(c, "MouseLDblClk", x, y, m); }
    bool OnMouseLUp(CVokControl* c, int x, int y, uint32_t m) override { return Mouse(c, "MouseLUp", x, y, m); }
    bool OnMouseRDown(CVokControl* c, int x, int y, uint32_t m) override { return Mouse(c, "MouseRDown", x, y, m); }
    bool OnMouseRUp(CVokControl* c, int x, int y, uint32_t m) override { return Mouse(c, "MouseRUp", x, y, m); }
    bool OnMouseMove(CVokControl* c, int x, int y, uint32_t m) override
    {
        // An unrecorded move still returns the mouse flag, so recording never changes what the
        // control does.
        if (!recordMoves) return handleMouse;
        return Mouse(c, "MouseMove", x, y, m);
    }
    bool OnCaptureLost(CVokControl* control) override
    {
        Note(control, "CaptureLost");
        return handleMouse;
    }
    bool OnMouseWheel(CVokControl* control, int x, int y, int, int delta, uint32_t m) override
    {
        // The delta joins the name without a space: -1 at 3,4 gives "MouseWheel-1 3,4". The prefix
        // "MouseWheel" therefore finds every delta.
        return Mouse(control, "MouseWheel" + std::to_string(delta), x, y, m);
    }

    // The effect pointer is ignored in all the drag hooks, so even an accepted drag leaves the
    // effect as the caller set it.
    bool OnDragEnter(CVokControl* c, CVokDragData*, int x, int y, uint32_t m, int*) override { return Drag(c, "DragEnter", x, y, m); }
    bool OnDragOver(CVokControl* c, CVokDragData*, int x, int y, uint32_t m, int*) override { return Drag(c, "DragOver", x, y, m); }
    bool OnDragLeave(CVokControl* control) override
    {
        Note(control, "DragLeave");
        return handleDrags;
    }
    bool OnDrop(CVokControl* c, CVokDragData*, int x, int y, uint32_t m, int*) override { return Drag(c, "Drop", x, y, m); }

    void OnKeyFocusGained(CVokControl* control) override { Note(control, "KeyFocusGained"); }
    void OnKeyFocusLost(CVokControl* control) override { Note(control, "KeyFocusLost"); }
    bool OnKeyDown(CVokControl* c, uint32_t key, uint32_t, uint32_t m) override { return Key(c, "KeyDown", key, m); }
    bool OnKeyRepeat(CVokControl* c, uint32_t key, uint32_t, uint32_t m) override { return Key(c, "KeyRepeat", key, m); }
    bool OnKeyUp(CVokControl* c, uint32_t key, uint32_t, uint32_t m) override { return Key(c, "KeyUp", key, m); }
    bool OnChar(CVokControl* control, uint32_t character) override
    {
        // The character is logged as its number, so 'A' reads "Char 65".
        if (recordKeys) Note(control, "Char " + std::to_string(character));
        return handleKeys;
    }
    bool OnListNotify(CVokControl* control, int code, int argument, void*) override
    {
        Note(control, "ListNotify " + std::to_string(code) + " " + std::to_string(argument));
        // List notifications are always answered with true; no flag governs them.
        return true;
    }

    // Only the lines that begin with the prefix.
    Log Only(const std::string& prefix) const
    {
        Log lines;
        for (const std::string& line : log) {
            // Matches only at the start of a line. With withIds set, lines begin with "3: " or the
            // like, so the prefix has to include the id. "Key" also finds the focus lines.
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    Log log;
    // Results of the hooks: true stops the control's own handling.
    bool handleMouse = false;
    bool handleDrags = false;
    bool handleKeys = false;
    // Off by default: moves and keys are many and seldom what a test looks at.
    bool recordMoves = false;
    // Covers key down, repeat, up and characters; focus changes are logged regardless.
    bool recordKeys = false;
    // The value OnGetDefaultValue supplies; none: it supplies nothing.
    std::optional<int> defaultValue;
    // Set: every requested value is applied at once, as an owner that accepts everything.
    bool applyValues = false;
    // Prefix every line with the control's id ("3: ValueChange 5").
    bool withIds = false;
    // A plain function pointer, so a lambda given here cannot capture. It runs after the line is
    // logged.
    void (*onTextEnter)(CVokControl*, const char*) = nullptr;

private:
    void Note(CVokControl* control, const std::string& line)
    {
        // A report without a control gets no id prefix, even with withIds set.
        if (withIds && control != nullptr) log.push_back(std::to_string(control->GetId()) + ": " + line);
        else log.push_back(line);
    }
    static std::string Point(int x, int y, uint32_t modifiers)
    {
        std::string text = " " + std::to_string(x) + "," + std::to_string(y);
        // Modifiers appear only when set: 3,4 with 0 gives " 3,4", and with 5 gives " 3,4 m5". The
        // leading space separates it from the name.
        if (modifiers != 0) text += " m" + std::to_string(modifiers);
        return text;
    }
    bool Mouse(CVokControl* control, const std::string& what, int x, int y, uint32_t modifiers)
    {
        Note(control, what + Point(x, y, modifiers));
        return handleMouse;
    }
    bool Drag(CVokControl* control, const std::string& what, int x, int y, uint32_t modifiers)
    {
        Note(control, what + Point(x, y, modifiers));
        return handleDrags;
    }
    bool Key(CVokControl* control, const std::string& what, uint32_t key, uint32_t modifiers)
    {
        // Key 65 with modifiers 2 reads "KeyDown 65 m2"; without modifiers the line ends after the
        // key.
        if (recordKeys) Note(control, what + " " + std::to_string(key) + (modifiers != 0 ? " m" + std::to_string(modifiers) : ""));
        return handleKeys;
    }
};

}  // namespace support
