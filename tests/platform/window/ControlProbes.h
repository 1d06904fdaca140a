#pragma once

// A real control and a control listener that record what reaches them, for the tests of the
// control base, the layers' routing of it and drops onto it.

#include "platform/window/Probes.h"
#include "platform/window/VokControl.h"

#include <string>

namespace probes {

// Records every report of the controls it listens to; key reports answer keysHandled.
class RecordingListener : public CVokControlListener {
public:
    explicit RecordingListener(Log& log) : m_log(log) {}

    void OnKeyFocusGained(CVokControl* c) override { Note(c, "FocusGained"); }
    void OnKeyFocusLost(CVokControl* c) override { Note(c, "FocusLost"); }
    bool OnKeyDown(CVokControl* c, uint32_t key, uint32_t, uint32_t modifiers) override
    {
        return NoteKey(c, "KeyDown", key, modifiers);
    }
    bool OnKeyRepeat(CVokControl* c, uint32_t key, uint32_t, uint32_t modifiers) override
    {
        return NoteKey(c, "KeyRepeat", key, modifiers);
    }
    bool OnKeyUp(CVokControl* c, uint32_t key, uint32_t, uint32_t modifiers) override
    {
        return NoteKey(c, "KeyUp", key, modifiers);
    }
    bool OnChar(CVokControl* c, uint32_t character) override
    {
        Note(c, "Char " + std::to_string(character));
        return keysHandled;
    }
    bool OnCaptureLost(CVokControl* c) override
    {
        Note(c, "CaptureLost");
        return false;
    }

    bool keysHandled = false;

private:
    void Note(CVokControl* c, const std::string& what) { m_log.push_back("listener(" + std::to_string(c->GetId()) + ") " + what); }
    bool NoteKey(CVokControl* c, const char* what, uint32_t key, uint32_t modifiers)
    {
        Note(c, std::string(what) + " " + std::to_string(key) + " m" + std::to_string(modifiers));
        return keysHandled;
    }
    Log& m_log;
};

// A control that logs its local input, its own key operations and its drawing; it handles
// presses, moves and keys, and reports capture loss to its listener as widgets do.
class LoggingControl : public CVokControl {
public:
    LoggingControl(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    ~LoggingControl() override { Destroy(); }

    bool OnLButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("LDown", x, y); }
    bool OnLButtonDblClk(CVokMouse*, int x, int y, uint32_t) override { return Note("LDbl", x, y); }
    bool OnLButtonUp(CVokMouse*, int x, int y, uint32_t) override { return Note("LUp", x, y); }
    bool OnMouseMove(CVokMouse*, int x, int y, uint32_t) override { return Note("Move", x, y); }
    bool OnMouseCaptureLost(CVokMouse*) override
    {
        m_log.push_back(m_name + " CaptureLost");
        if (CVokControlListener* listener = GetListener()) listener->OnCaptureLost(this);
        return true;
    }

    using CVokControl::OnChar;
    using CVokControl::OnKeyDown;
    using CVokControl::OnKeyUp;
    bool OnKeyDown(uint32_t key, uint32_t, uint32_t) override { return NoteKey("KeyDown", key); }
    bool OnKeyUp(uint32_t key, uint32_t, uint32_t) override { return NoteKey("KeyUp", key); }
    bool OnChar(uint32_t character) override { return NoteKey("Char", character); }

    void Draw(CVokDrawContext* context) override
    {
        ++draws;
        CVokControl::Draw(context);
    }
    void DrawBackground(CVokDrawContext* context) override
    {
        ++erases;
        CVokControl::DrawBackground(context);
    }

    int draws = 0;
    int erases = 0;

private:
    bool Note(const char* what, int x, int y)
    {
        m_log.push_back(Event(m_name, what, x, y));
        return true;
    }
    bool NoteKey(const char* what, uint32_t key)
    {
        m_log.push_back(m_name + " " + what + " " + std::to_string(key));
        return true;
    }
    std::string m_name;
    Log& m_log;
};

// The owner's steps for a control: created at the rect, added to the layer, reporting to the
// listener, shown without redraw.
inline void Place(CVokWindowLayer& layer, CVokControl& control, const CVokRect& rect, int id,
                  CVokControlListener& listener)
{
    ASSERT_TRUE(control.Create(rect, id, 0));
    ASSERT_TRUE(layer.AddControl(&control, false));
    control.SetListener(&listener);
    control.Show(false);
}

}  // namespace probes
