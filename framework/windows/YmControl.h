#pragma once

#include "framework/core/YmObject.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "platform/window/VokControlListener.h"

#include <cstdint>

class CVokBmp;
class CVokControl;
class CVokDrawContext;

// The editor-control mixin. Every editor control is a widget (a CVokControl) and a CYmControl
// at once: the mixin holds the control's binding record (whose name is the control's name), its
// outside listener (normally the owner layer), and a few editor flags; it relays every report of
// its widget to the outside listener; and for knobs and faders it offers the value in editor
// units as a scaled view of the widget's finer units.
//
// The widget and the mixin have operations of the same names (SetValue, GetValue, SetListener
// ...). Called through a CYmControl pointer they are the editor's: layers and pages always hold
// editor controls as CYmControl. The widget's own operations stay untouched by the mixin, so a
// widget keeps working in its own units.
class CYmControl : public CYmObject, public CVokControlListener {
public:
    // What the highlight draws over a control.
    static constexpr uint32_t kHighlightFill = 0x30FFAAAA;
    static constexpr uint32_t kHighlightPen = 0xA0FFAAAA;
    // The hand cursor of clickable editor controls.
    static constexpr int32_t kHandCursor = 10;
    // Wheel notches over the whole range of a scaled control.
    static constexpr int kWheelStepsPerRange = 12;

    CYmControl();
    ~CYmControl() override;

    // --- Editor value interface -----------------------------------------------------------
    // Plain controls forward to the widget. Scaled controls (a scale above 0) work in editor
    // units: widget value = (value - minimum) x scale. Without a widget the setters do nothing
    // and the getters answer 0, GetMax 127.
    void SetValue(int value, bool redraw);
    int GetValue() const;
    void SetMax(int value, bool redraw);
    int GetMax() const;
    void SetMin(int value, bool redraw);
    int GetMin() const;
    // The widget's Enable or Disable, with redraw.
    void SetEnabled(bool enabled);
    // The control's kind number (the factory kind); -1 in the base.
    virtual int GetControlType() const { return -1; }

    // Points the widget's reports at this mixin and keeps the outside listener.
    virtual void SetListener(CVokControlListener* listener);
    CVokControlListener* GetOutsideListener() const { return m_listener; }

    bool HasBinding() const { return m_hasBinding; }
    const ControlBinding& GetBinding() const { return m_binding; }
    // The binding's name field (hides the object name of CYmObject).
    const char* GetName() const { return m_binding.name; }
    const char* GetControlName() const { return m_binding.name; }
    // Keeps at most 15 characters.
    void SetName(const char* name);
    // True only with a binding and the first 16 characters of the name equal.
    bool HasName(const char* name) const;

    void SetUserFlag(uint8_t flag) { m_userFlag = flag; }
    uint8_t GetUserFlag() const { return m_userFlag; }
    void SetFocusFrame(bool on) { m_focusFrame = on; }
    bool GetFocusFrame() const { return m_focusFrame; }

    // The edit text overrides these; the layer ends the editing of every control that edits.
    virtual bool IsEditing() const { return false; }
    virtual void EndEditing() {}

    CVokControl* GetWidget() const { return m_widget; }

    // Set and cleared by the owner layer while the mouse is over the control; the widget is
    // marked dirty.
    void HighlightOn();
    void HighlightOff();
    bool IsHighlighted() const { return m_highlight; }
    // Fills the widget's rect with the highlight colour and outlines it; for owners.
    void DrawHighlight(CVokDrawContext* context) const;

    // Puts the default binding back, then the widget's Destroy.
    void DestroyControl();
    void ResetBinding();

    // --- Scaled value (knobs and faders) ----------------------------------------------------
    // 0 for plain controls; the knob answers 8, the faders 4.
    virtual int GetValueScale() const { return 0; }
    bool IsScaled() const { return GetValueScale() > 0; }
    // The editor value of a widget value.
    int ToEditorValue(int widgetValue) const;
    int ToWidgetValue(int editorValue) const;
    // Arrow keys: left and down subtract the step, right and up add it (widget units), clamped
    // to the widget's range; a change is requested through the widget's listener. True for the
    // arrow keys. Nothing while the control holds the mouse capture (false).
    bool HandleScaledKey(uint32_t key, int widgetStep, bool captured);
    // One wheel notch: one editor unit with Shift, else a twelfth of the widget range; a change
    // is requested through the widget's listener. True when the value changed.
    bool HandleScaledWheel(int delta, uint32_t modifiers, bool captured);

    // --- Listener face: every report of the widget goes to the outside listener -------------
    void OnValueChange(CVokControl* control, int value) override;
    void OnTextEnter(CVokControl* control, const char* text) override;
    bool OnGetDefaultValue(CVokControl* control, int* value) override;
    void OnBeginChange(CVokControl* control) override;
    void OnEndChange(CVokControl* control) override;
    bool OnMouseLDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseLDblClk(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseLUp(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseRDown(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseRUp(CVokControl* control, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokControl* control, int x, int y, uint32_t modifiers) override;
    // Not passed on: the owner does not hear of a lost capture.
    bool OnCaptureLost(CVokControl* control) override;
    bool OnMouseWheel(CVokControl* control, int x, int y, int zero, int delta, uint32_t modifiers) override;
    bool OnDragEnter(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragLeave(CVokControl* control) override;
    bool OnDrop(CVokControl* control, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    void OnKeyFocusGained(CVokControl* control) override;
    void OnKeyFocusLost(CVokControl* control) override;
    bool OnKeyDown(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyRepeat(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyUp(CVokControl* control, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnChar(CVokControl* control, uint32_t character) override;
    bool OnListNotify(CVokControl* control, int code, int argument, void* data) override;

    // The skin bitmap of a layout record: its bitmap pointer, else its bitmap name looked up in
    // the resource manager. Null when neither gives a bitmap with pixels: editor controls
    // refuse to be created without one.
    static CVokBmp* ResolveSkinBitmap(const ControlDescriptor& record);

protected:
    // Steps every editor control's Create begins with: the widget is the control's own widget
    // base, and the binding is copied in (or the default one, without a binding).
    void BeginCreate(CVokControl* widget, const ControlBinding* binding);
    // For scaled controls' Create: the editor range from the layout record, the widget range
    // 0 .. (maximum - minimum) x scale and, when given, the widget's starting value.
    void InitScaledRange(int minimum, int maximum);
    void SetScaledStartValue(int editorValue);
    // Editor controls whose widget is their own base may point the widget's reports here
    // before Create has set the widget.
    void SetWidgetForListener(CVokControl* widget);

private:
    uint8_t m_userFlag = 0;
    bool m_highlight = false;
    CVokControlListener* m_listener = nullptr;
    CVokControl* m_widget = nullptr;
    ControlBinding m_binding;
    bool m_hasBinding = false;
    bool m_focusFrame = true;
    int m_editorMin = 0;
    int m_editorMax = 0;
};
