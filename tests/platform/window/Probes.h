/*
 * Turns window events into lines of text that tests can compare. A probe appends its name, the
 * event and the values it got to the log owned by the fixture, then returns a flag the test can
 * set, so one probe can either stop an event or let it travel on. Probes keep only a reference to
 * the log, and probes that share one record the order of events across objects. A derived fixture
 * calls the base SetUp before it creates windows and the base TearDown after it has destroyed
 * them.
 */
#pragma once

// Test doubles for the window tests: controls and layers that record what reaches them, and a
// fixture that installs the headless backend, a scripted message box and a manual clock.

#include "native/core/Clock.h"
#include "native/ui/ScriptedMessageBox.h"
#include "native/window/HeadlessBackend.h"
#include "native/window/InputTranslator.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokKeyFocus.h"
#include "platform/window/VokLayerControl.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"
#include "platform/window/VokWindowLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace probes {

using Log = std::vector<std::string>;

// Builds the common line format, for example "front LDown 20,10". Coordinates are written as
// received and may be negative.
inline std::string Event(const std::string& who, const char* what, int x, int y)
{
    return who + " " + what + " " + std::to_string(x) + "," + std::to_string(y);
}

// A control that records every event and answers with its handled flag.
class ProbeControl : public CVokLayerControl {
public:
    // The log is held by reference and must outlive the control. The rectangle is in the
    // coordinates of the layer and does not change afterwards.
    ProbeControl(std::string name, Log& log, CVokRect rect) : m_name(std::move(name)), m_log(log), m_rect(rect) {}

    const CVokRect& GetRect() const override { return m_rect; }
    bool IsVisible() const override { return visible; }
    bool IsEnabled() const override { return enabled; }
    // Stores the layer without owning it. ReleaseKeyFocus relies on this pointer, and so do test
    // handlers that remove other controls.
    void SetOwnerLayer(CVokWindowLayer* layer) override { owner = layer; }
    void SetDirty(bool dirty) override { this->dirty = dirty; }
    void Redraw(bool, bool) override { ++redraws; }
    void ReleaseKeyFocus() override
    {
        // The request goes through the layer, so a control on no layer has nothing to release.
        if (owner != nullptr) owner->ReleaseKeyFocus(this);
    }
    // Makes a removal visible in the log, which lets a test show that it came before or after
    // other events.
    void OnRemovedFromLayer(CVokWindowLayer*) override { m_log.push_back(m_name + " removed"); }

    bool OnLButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("LDown", x, y); }
    bool OnLButtonDblClk(CVokMouse*, int x, int y, uint32_t) override { return Note("LDbl", x, y); }
    bool OnLButtonUp(CVokMouse*, int x, int y, uint32_t) override { return Note("LUp", x, y); }
    bool OnRButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("RDown", x, y); }
    bool OnMouseMove(CVokMouse*, int x, int y, uint32_t) override { return Note("Move", x, y); }
    bool OnMouseWheel(CVokMouse*, int x, int y, int, int delta, uint32_t) override
    {
        // The delta becomes part of the event name, as in "back Wheel-120 10,60". The temporary
        // string lives until Note returns, and Note has copied it by then.
        return Note(("Wheel" + std::to_string(delta)).c_str(), x, y);
    }
    // The Screen variants are what a control gets as capture holder. Their own names in the log
    // tell captured input from input routed by position.
    bool OnScreenLButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("ScreenLDown", x, y); }
    bool OnScreenLButtonUp(CVokMouse*, int x, int y, uint32_t) override { return Note("ScreenLUp", x, y); }
    bool OnScreenRButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("ScreenRDown", x, y); }
    bool OnScreenMouseMove(CVokMouse*, int x, int y, uint32_t) override { return Note("ScreenMove", x, y); }
    bool OnScreenMouseWheel(CVokMouse*, int x, int y, int, int delta, uint32_t) override
    {
        return Note(("ScreenWheel" + std::to_string(delta)).c_str(), x, y);
    }
    bool OnMouseCaptureLost(CVokMouse*) override
    {
        m_log.push_back(m_name + " CaptureLost");
        // The answer does not depend on the handled flag: losing the capture is a notice.
        return true;
    }

    void OnKeyFocusGained(CVokKeyFocus*) override { m_log.push_back(m_name + " FocusGained"); }
    void OnKeyFocusLost(CVokKeyFocus*) override { m_log.push_back(m_name + " FocusLost"); }
    bool OnKeyDown(CVokKeyFocus*, uint32_t key, uint32_t, uint32_t modifiers) override
    {
        // Modifiers are logged for the key down alone, after an m, so Shift with Up reads "KeyDown
        // 30 m1". Repeats and releases leave them out.
        m_log.push_back(m_name + " KeyDown " + std::to_string(key) + " m" + std::to_string(modifiers));
        return handled;
    }
    bool OnKeyRepeat(CVokKeyFocus*, uint32_t key, uint32_t, uint32_t) override
    {
        m_log.push_back(m_name + " KeyRepeat " + std::to_string(key));
        return handled;
    }
    bool OnKeyUp(CVokKeyFocus*, uint32_t key, uint32_t, uint32_t) override
    {
        m_log.push_back(m_name + " KeyUp " + std::to_string(key));
        return handled;
    }
    bool OnChar(CVokKeyFocus*, uint32_t character) override
    {
        m_log.push_back(m_name + " Char " + std::to_string(character));
        return handled;
    }

    bool OnDragEnter(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override
    {
        // Drags answer with flags of their own, so a test can refuse a drop while the control
        // still accepts drags and clicks. The effect value is left as the caller set it.
        return Note("DragEnter", x, y, acceptsDrags);
    }
    bool OnDragOver(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override
    {
        return Note("DragOver", x, y, acceptsDrags);
    }
    bool OnDragLeave(CVokDragSource*) override
    {
        m_log.push_back(m_name + " DragLeave");
        return false;
    }
    bool OnDrop(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override
    {
        return Note("Drop", x, y, acceptsDrops);
    }

    bool visible = true;
    bool enabled = true;
    // Answer for mouse, key and character events. With false the event goes on to the next control
    // or layer.
    bool handled = true;
    bool acceptsDrags = true;
    bool acceptsDrops = true;
    bool dirty = false;
    int redraws = 0;
    // Not owned, and null until a layer sets it.
    CVokWindowLayer* owner = nullptr;

private:
    // Mouse events take this form and answer with the handled flag; drag events pass their own
    // result.
    bool Note(const char* what, int x, int y) { return Note(what, x, y, handled); }
    bool Note(const char* what, int x, int y, bool result)
    {
        m_log.push_back(Event(m_name, what, x, y));
        return result;
    }

    std::string m_name;
    Log& m_log;
    CVokRect m_rect;
};

// A layer that records what reaches its own local operations.
class ProbeLayer : public CVokWindowLayer {
public:
    // The log must outlive the layer, as for the controls.
    ProbeLayer(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    // The overrides replace the base class's own handling and do not call it. They run once no
    // control of the layer has taken the event, so a line with the layer's name also shows that
    // the controls passed it by.
    bool OnLButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("LDown", x, y); }
    bool OnLButtonDblClk(CVokMouse*, int x, int y, uint32_t) override { return Note("LDbl", x, y); }
    bool OnLButtonUp(CVokMouse*, int x, int y, uint32_t) override { return Note("LUp", x, y); }
    bool OnRButtonDown(CVokMouse*, int x, int y, uint32_t) override { return Note("RDown", x, y); }
    bool OnMouseMove(CVokMouse*, int x, int y, uint32_t) override { return Note("Move", x, y); }
    bool OnMouseWheel(CVokMouse*, int x, int y, int, int delta, uint32_t) override
    {
        // Same form as for controls, with the delta in the event name.
        return Note(("Wheel" + std::to_string(delta)).c_str(), x, y);
    }
    // One flag answers for clicks and drags alike, unlike in the control probe.
    bool OnDragEnter(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override { return Note("DragEnter", x, y); }
    bool OnDragOver(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override { return Note("DragOver", x, y); }
    bool OnDrop(CVokDragSource*, CVokDragData*, int x, int y, uint32_t, int*) override { return Note("Drop", x, y); }
    bool OnDragLeave(CVokDragSource*) override
    {
        m_log.push_back(m_name + " DragLeave");
        return handled;
    }
    bool OnMouseCaptureLost(CVokMouse*) override
    {
        m_log.push_back(m_name + " CaptureLost");
        return true;
    }
    // With false the window offers the event to the next layer below.
    bool handled = true;

private:
    bool Note(const char* what, int x, int y)
    {
        m_log.push_back(Event(m_name, what, x, y));
        return handled;
    }
    std::string m_name;
    Log& m_log;
};

// Installs the headless backend, a scripted message box and a manual clock, and holds the
// mouse and keyboard services for the test.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keyboard state lives outside the fixture, so a key left down by an earlier test
        // would still count as held, and its next press would look like a repeat. TearDown clears
        // it again for the tests that follow.
        native::GetKeyboardState().Clear();
        VokMouseInit();
        VokKeyInit();
    }
    void TearDown() override
    {
        // Removes the services in the reverse order of SetUp.
        VokKeyExit();
        VokMouseExit();
        native::GetKeyboardState().Clear();
    }

    static native::HeadlessWindow& Native(CVokWindow& window)
    {
        // The cast holds because the installed backend creates the native windows. The window must
        // be created and not yet destroyed, since GetNativeWindow returns null after Destroy and
        // the result is dereferenced here.
        return *static_cast<native::HeadlessWindow*>(window.GetNativeWindow());
    }
    // Runs what the event loop has ready (posted messages, paints).
    static void Pump() { native::EventLoop::Instance().Pump(); }

    // Members are built in this order and destroyed in reverse, so each installer sits after the
    // object it installs and is gone before that object is.
    native::HeadlessBackend backend;
    native::ScopedWindowBackend installBackend{backend};
    // Answers message boxes with OK and keeps what they showed, so a test never waits for a
    // person.
    native::ScriptedMessageBox boxes{native::MessageAnswer::kOk};
    native::ScopedMessageBoxBackend installBoxes{boxes};
    // Time moves only when a test advances it. Two presses without an Advance between them happen
    // at the same moment and can pair as a double click.
    native::ManualClock clock{100000};
    native::ScopedClock installClock{clock};
    // Belongs to the base class, so it outlives the probes a derived fixture declares, which refer
    // to it.
    Log log;
};

}  // namespace probes
