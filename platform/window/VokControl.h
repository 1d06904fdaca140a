#pragma once

#include "platform/VokRect.h"
#include "platform/window/VokControlListener.h"
#include "platform/window/VokLayerControl.h"

#include <cstdint>

class CVokBmp;
class CVokDrawContext;
class CVokWindowLayer;

// The base of every skinned widget. A control lives on one window layer, draws into the layer's
// image, takes mouse, key-focus and drag input from the layer and reports to one
// CVokControlListener. It is inert until a widget's Create has run: operations on a control
// that is not created, or that need the layer while none is set, do nothing and answer false.
//
// Drawing is deferred: setters only mark the control dirty, and the layer's tick (Tick ->
// OnTick -> Redraw) draws it. Coordinates of the rect are the owner layer's.
class CVokControl : public CVokLayerControl {
public:
    static constexpr uint32_t kDefaultFocusColour = 0xFFBDFF00;

    CVokControl();
    CVokControl(const CVokControl&) = delete;
    CVokControl& operator=(const CVokControl&) = delete;
    // Runs Destroy's releases, so nothing keeps pointing at a deleted control.
    ~CVokControl() override;

    // Sets rect, id and user value, enables and creates the control (left invisible). Widgets
    // call it from their own Create after copying their parameters.
    bool Create(const CVokRect& rect, int32_t id, int32_t userValue);

    // --- Faces the layer and the window route to ------------------------------------------
    const CVokRect& GetRect() const override { return m_rect; }
    bool IsVisible() const override { return m_visible; }
    bool IsEnabled() const override { return m_enabled; }
    void SetOwnerLayer(CVokWindowLayer* layer) override { m_layer = layer; }

    // While the control holds the capture: left buttons act only when enabled, moves always;
    // each converts to local coordinates and calls the local operation.
    bool OnScreenLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;

    // Key focus: keys go to the listener first, then to the control's own key operations.
    void OnKeyFocusGained(CVokKeyFocus* focus) override;
    void OnKeyFocusLost(CVokKeyFocus* focus) override;
    bool OnKeyDown(CVokKeyFocus* focus, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyRepeat(CVokKeyFocus* focus, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyUp(CVokKeyFocus* focus, uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnChar(CVokKeyFocus* focus, uint32_t character) override;
    // Whether the screen point lies in the rect.
    bool HitTest(CVokKeyFocus* focus, int screenX, int screenY) override;

    // The keyboard service's operations: a control never takes keys from it.
    using CVokKeyListener::OnKeyDown;
    using CVokKeyListener::OnKeyUp;

    // --- Operations widgets override ------------------------------------------------------
    virtual void OnParametersReset() {}
    // Releases key focus and capture, leaves the layer (wiping a shown control from the layer's
    // image and invalidating its area), zeroes the rects and clears created. Reports nothing
    // to the listener.
    virtual void Destroy();
    virtual bool MoveTo(int x, int y, bool redraw);
    virtual bool Resize(int width, int height, bool redraw);
    // The base clears the rect to transparent.
    virtual void Draw(CVokDrawContext* context);
    virtual void DrawFocusFrame(CVokDrawContext* context);
    // Paints what lies under a hidden control; the base clears the area to transparent.
    virtual void DrawBackground(CVokDrawContext* context);
    // Visible: draws when dirty or forced. Hidden: erases once after Hide. Then invalidates the
    // area in the window, recomposing it at once when compose is set.
    void Redraw(bool force, bool compose) override;
    // Paints what lies under a shown (or not yet erased) control into the layer's image and
    // invalidates the area, as a control about to leave its layer does.
    void EraseFromLayer(bool compose);
    void SetDirty(bool dirty) override { m_dirty = dirty; }
    virtual bool IsDirty() const { return m_dirty; }
    void Tick(uint32_t elapsedMs) override;
    // The base redraws a dirty control.
    virtual void OnTick(uint32_t elapsedMs);
    virtual void SetBackgroundBitmap(CVokBmp* /*bitmap*/, bool /*redraw*/) {}
    virtual void Show(bool redraw);
    virtual void Hide(bool redraw);

    virtual float GetFloatValue() const { return m_floatValue; }
    virtual void SetFloatValue(float value, bool /*redraw*/) { m_floatValue = value; }
    virtual float GetFloatMin() const { return m_floatMin; }
    virtual void SetFloatMin(float value) { m_floatMin = value; }
    virtual float GetFloatMax() const { return m_floatMax; }
    virtual void SetFloatMax(float value) { m_floatMax = value; }
    // The base stores without clamping and ignores redraw; widgets clamp.
    virtual int GetValue() const { return m_value; }
    virtual void SetValue(int value, bool /*redraw*/) { m_value = value; }
    virtual int GetMin() const { return m_min; }
    virtual void SetMin(int value, bool /*redraw*/) { m_min = value; }
    virtual int GetMax() const { return m_max; }
    virtual void SetMax(int value, bool /*redraw*/) { m_max = value; }
    virtual const char* GetText() const { return nullptr; }
    virtual void SetText(const char* /*text*/, bool /*redraw*/) {}

    // Forgets the layer.
    void OnRemovedFromLayer(CVokWindowLayer* layer) override;

    // Hooks called by Enable, Disable and the key-focus changes.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnKeyFocusGainedHook() {}
    virtual void OnKeyFocusLostHook() {}

    // The control's own key handling, after the listener declined; false in the base.
    virtual bool OnKeyDown(uint32_t /*key*/, uint32_t /*zero*/, uint32_t /*modifiers*/) { return false; }
    virtual bool OnKeyRepeat(uint32_t /*key*/, uint32_t /*zero*/, uint32_t /*modifiers*/) { return false; }
    virtual bool OnKeyUp(uint32_t /*key*/, uint32_t /*zero*/, uint32_t /*modifiers*/) { return false; }
    virtual bool OnChar(uint32_t /*character*/) { return false; }

    // The control's kind number for the editor's factories; -1 for a plain control.
    virtual int GetControlType() const { return -1; }

    // --- Non-virtual operations -------------------------------------------------------------
    void Enable(bool redraw);
    void Disable(bool redraw);
    void SetBackgroundColour(uint32_t argb, bool redraw);
    // Below 0 counts as 0; the outer rect becomes the rect grown by n on every side.
    void SetFrameWidth(int n);
    // Index -1 releases; otherwise asks the layer for key focus and keeps the index.
    void TakeKeyFocus(int index);
    void ReleaseKeyFocus() override;
    // Releases the key focus of another listener (a composite's child).
    void ReleaseKeyFocusOf(CVokKeyFocusListener* listener);
    bool HasKeyFocus() const;
    // Local point to screen point; true.
    bool LocalToScreen(CVokPoint& point) const;
    // Sets the control's cursor from the cursor table when it has one.
    void ApplyCursor() const;
    // 1.0 for moves 100 ms or less apart, else 50 / min(elapsed ms, 1600).
    float GetDragAcceleration();

    // --- Accessors --------------------------------------------------------------------------
    bool IsCreated() const { return m_created; }
    int32_t GetId() const { return m_id; }
    int32_t GetUserValue() const { return m_userValue; }
    void SetUserValue(int32_t value) { m_userValue = value; }
    // The listener reports go to; null while the control is being destroyed, so Destroy
    // reports nothing. Widgets report through it.
    CVokControlListener* GetListener() const { return m_destroying ? nullptr : m_listener; }
    void SetListener(CVokControlListener* listener) { m_listener = listener; }
    CVokWindowLayer* GetLayer() const { return m_layer; }
    const CVokRect& GetOuterRect() const { return m_outerRect; }
    // The area Redraw invalidates: the outer rect with a frame width, else the rect.
    const CVokRect& GetRedrawArea() const { return m_frameWidth != 0 ? m_outerRect : m_rect; }
    bool TakesKeyFocusOnClick() const { return m_takesKeyFocusOnClick; }
    void SetTakesKeyFocusOnClick(bool takes) { m_takesKeyFocusOnClick = takes; }
    bool NeedsErase() const { return m_needsErase; }
    uint32_t GetBackgroundColour() const { return m_backgroundColour; }
    int32_t GetCursor() const { return m_cursor; }
    void SetCursor(int32_t index) { m_cursor = index; }
    uint32_t GetFocusColour() const { return m_focusColour; }
    void SetFocusColour(uint32_t argb) { m_focusColour = argb; }
    int32_t GetFocusIndex() const { return m_focusIndex; }
    float GetDisabledOpacity() const { return m_disabledOpacity; }
    void SetDisabledOpacity(float opacity) { m_disabledOpacity = opacity; }
    uint32_t GetLastDragTime() const { return m_lastDragTime; }
    // Widgets note the press time here so the first move is timed from it.
    void SetLastDragTime(uint32_t milliseconds) { m_lastDragTime = milliseconds; }
    int32_t GetFrameWidth() const { return m_frameWidth; }

protected:
    // Whether the mouse capture is held by this control.
    bool HoldsCapture() const;
    // Screen point to the control's local coordinates; false when the layer cannot convert.
    bool ScreenToControl(int screenX, int screenY, CVokPoint& local) const;
    void UpdateOuterRect();

    CVokRect m_rect;
    CVokRect m_outerRect;
    int32_t m_id = 0;
    int32_t m_userValue = 0;
    CVokControlListener* m_listener = nullptr;
    CVokWindowLayer* m_layer = nullptr;
    float m_floatValue = 0.0f;
    float m_floatMin = 0.0f;
    float m_floatMax = 1.0f;
    int32_t m_value = 0;
    int32_t m_min = 0;
    int32_t m_max = 1;
    bool m_created = false;
    bool m_visible = false;
    bool m_enabled = false;
    bool m_takesKeyFocusOnClick = false;
    bool m_dirty = true;
    bool m_needsErase = false;
    uint32_t m_backgroundColour = 0;
    int32_t m_cursor = -1;
    uint32_t m_focusColour = kDefaultFocusColour;
    int32_t m_focusIndex = -1;
    float m_disabledOpacity = 0.5f;
    uint32_t m_lastDragTime = 0;
    int32_t m_frameWidth = 0;

private:
    bool m_destroying = false;
};
