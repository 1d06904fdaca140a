#pragma once

#include "framework/application/YmMessageManager.h"
#include "framework/application/YmTimerManager.h"
#include "framework/core/YmObject.h"
#include "platform/window/VokControlListener.h"
#include "platform/window/VokWindowLayer.h"

#include <cstdint>
#include <vector>

class CVokBmp;
class CVokControl;
class CYmContainerLayer;
class CYmControl;
class CYmWindowBase;

// A framework layer: a rectangular panel of a framework window that keeps its editor controls
// in order (a control's index is its id), finds them by name, paints a skin bitmap as its
// background, redraws lazily on the window's frame tick, highlights the control under the
// mouse, starts drags from controls, turns button clicks into OnButtonClicked and receives
// framework messages. Pages and tool bars derive from it.
//
// The layer listens to its controls (the control-listener face). Callbacks find the editor
// control by its widget, so they stay right after a control in the middle was removed. The
// layer holds one reference on each control; DeleteAllControls (run by Close, which the
// platform layer's Destroy runs) destroys and releases them. A layer deleted while its window
// lists it leaves the window's lists.
class CYmWindowLayer : public CVokWindowLayer,
                       public CVokControlListener,
                       public CYmTimerManagerListener,
                       public CYmMessageManagerListener,
                       public CYmObject {
public:
    // The Manhattan distance a press must travel before a drag is asked for.
    static constexpr int kDragThreshold = 6;

    CYmWindowLayer();
    ~CYmWindowLayer() override;

    // Creates the offscreen image of width by height (the OnCreate hook, in which pages build
    // their controls, runs inside) and attaches the layer to the window. False when the window
    // has no platform window or the image cannot be made. The layer appears once the window or
    // a container adds it (and it is shown).
    virtual bool Create(int x, int y, int width, int height, CYmWindowBase* window);
    // The framework window and, when it has one, its platform window. Null forgets the
    // framework window only.
    virtual void Attach(CYmWindowBase* window);
    virtual CYmWindowBase* GetYmWindow() const { return m_ymWindow; }
    virtual void SetParentLayer(CYmContainerLayer* container) { m_parent = container; }
    virtual CYmContainerLayer* GetParentLayer() const { return m_parent; }

    // Appends the control and its widget. False for null or a control without a widget.
    virtual bool AddControl(CYmControl* control, bool redraw);
    // Takes the control off the lists (later controls move up by one). The platform layer's
    // answer is returned, also when the control was not listed.
    virtual bool RemoveControl(CYmControl* control, bool redraw);
    void RemoveAllControls() override;
    // A widget that leaves the platform layer by itself (its own Destroy) leaves these lists too.
    bool RemoveControl(CVokLayerControl* control) override;

    // The frame tick: a pending background repaint, then the tick of every control on the
    // platform layer (composites' children included), each once.
    virtual void Tick(uint32_t elapsedMilliseconds);
    // Told by the window when the layer is added to it or removed from it.
    virtual void OnYmAddLayer(bool /*recompose*/) {}
    virtual void OnYmRemoveLayer(bool /*recompose*/) {}
    // Copies the background bitmap, if any, into the image at (0, 0) under the skin lock.
    virtual void DrawBackground();
    // The whole layer joins the window's dirty areas; the next flush shows it.
    virtual void InvalidateLayer();
    virtual bool OnControlMouseEnter(CYmControl* /*control*/) { return false; }
    virtual bool OnControlMouseLeave(CYmControl* /*control*/) { return false; }
    virtual void OnButtonClicked(CYmControl* /*control*/) {}
    // The press on a control travelled far enough: true when a drag was run (it is over when
    // this returns). The press point is in the pressed control's coordinates.
    virtual bool OnControlDragStart(CYmControl* /*control*/, int /*x*/, int /*y*/) { return false; }
    // From the last control to the first: removed, destroyed and released.
    virtual void DeleteAllControls();

    // The first control of that name (exact case), or null.
    CYmControl* GetControlByName(const char* name) const;
    CYmControl* GetControl(int index) const;
    int GetControlCount() const { return static_cast<int>(m_ymControls.size()); }
    const std::vector<CYmControl*>& GetYmControls() const { return m_ymControls; }
    const std::vector<CVokControl*>& GetWidgets() const { return m_widgets; }
    // The index of the editor control whose widget this is; -1 when not on this layer.
    int IndexOfWidget(const CVokControl* widget) const;
    CYmControl* ControlOfWidget(const CVokControl* widget) const;

    // Now: repaints the background, invalidates the layer and ticks the widgets with the frame
    // period at once. Otherwise the repaint waits for the next tick (marked only once).
    void Invalidate(bool now);
    using CVokWindowLayer::Invalidate;
    // Every control that is editing stops (pages call it before they change the data).
    void StopEditing();
    // The same for every control but that one (null: every control).
    void StopEditingExcept(const CYmControl* keep);
    // Every control on the platform layer once, over a snapshot of the list.
    void TickControls(uint32_t elapsedMilliseconds);
    void SetClosedState();
    // The first time: no longer open, closed. Every time: the controls are deleted. True.
    bool Close();
    bool CanDestroy() override { return Close(); }

    virtual bool RegisterTimer();
    virtual bool UnregisterTimer();

    bool IsOpen() const { return m_open; }
    bool IsClosed() const { return m_closed; }
    bool IsInvalid() const { return m_invalid; }
    void SetBackground(CVokBmp* bitmap) { m_background = bitmap; }
    CVokBmp* GetBackground() const { return m_background; }
    int GetHoveredIndex() const;
    int GetPressedIndex() const;
    bool IsPressed() const { return m_pressed; }

    // --- Control-listener face ------------------------------------------------------------
    // Buttons (kind 1) become OnButtonClicked; pages override this to apply value requests of
    // the other controls and call it for buttons.
    void OnValueChange(CVokControl* widget, int value) override;
    // Records the press on the hovered control; false, so the control handles it too.
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    bool OnMouseLUp(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    // Hover highlight and drag start.
    bool OnMouseMove(CVokControl* widget, int x, int y, uint32_t modifiers) override;

    // --- The layer's own area (no control under the pointer) ------------------------------
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;

    // A key repeat is a key press.
    bool OnKeyRepeat(CVokKeyFocus* focus, uint32_t key, uint32_t zero, uint32_t modifiers) override;

    // --- Message face ---------------------------------------------------------------------
    bool OnYmMessage(CYmMessageManager*, HostMessage, CYmMessageManagerListener*) override { return false; }
    CVokWindow* GetMessageWindow() override { return GetWindow(); }

protected:
    // The page's running id counter for its factory calls; starts at 0.
    int32_t& ControlIdCounter() { return m_nextControlId; }
    void ClearPress();
    // Whether the control is still listed: walks over snapshots skip what handlers removed.
    bool HoldsControl(const CYmControl* control) const;
    // Removes the entry at that index from both lists.
    void EraseAt(size_t index);

    bool m_open = false;
    bool m_invalid = false;
    bool m_closed = false;

private:
    void SetHovered(CYmControl* control);

    std::vector<CYmControl*> m_ymControls;
    std::vector<CVokControl*> m_widgets;
    CYmWindowBase* m_ymWindow = nullptr;
    CYmContainerLayer* m_parent = nullptr;
    CVokBmp* m_background = nullptr;
    CYmControl* m_hovered = nullptr;
    CYmControl* m_pressedControl = nullptr;
    bool m_pressed = false;
    int m_pressX = 0;
    int m_pressY = 0;
    int32_t m_nextControlId = 0;
};
