#pragma once

#include "platform/VokRect.h"
#include "platform/window/VokLayerControl.h"
#include "platform/window/VokListeners.h"

#include <memory>
#include <vector>

class CVokWindow;
class CVokOffscreenContext;

// A rectangle of a window with an offscreen image of its own and an ordered list of controls.
// The controls draw into the image; the window composes the visible layers; the layer passes
// mouse and drag events to the control under the pointer and otherwise handles them itself.
// Destroying or deleting a layer takes it off its window's list; deleting a window detaches the
// layers it still lists.
class CVokWindowLayer : public CVokMouseListener,
                        public CVokKeyListener,
                        public CVokDragListener,
                        public CVokKeyFocusListener {
public:
    CVokWindowLayer();
    CVokWindowLayer(const CVokWindowLayer&) = delete;
    CVokWindowLayer& operator=(const CVokWindowLayer&) = delete;
    ~CVokWindowLayer() override;

    virtual bool Create(int x, int y, int width, int height, CVokWindow* window);
    virtual bool Destroy();
    virtual bool Resize(int width, int height, bool redraw);
    virtual void MoveTo(int x, int y, bool redraw);
    virtual bool Show(bool recompose);
    virtual bool Hide(bool recompose);
    virtual bool AddControl(CVokLayerControl* control, bool redraw);
    virtual bool RemoveControl(CVokLayerControl* control);
    virtual void RemoveAllControls();
    virtual void Invalidate();
    virtual void InvalidateRect(const CVokRect& localRect);
    virtual bool OnCreate() { return true; }
    virtual bool CanDestroy() { return true; }
    virtual void OnDetached(CVokWindow* window);
    virtual void ConstrainSize(int& width, int& height);
    virtual void OnResized(int width, int height);
    virtual void ConstrainPosition(int& x, int& y);
    virtual void OnMoved(int x, int y);

    // Routing of the window's mouse events, with the point in layer coordinates.
    virtual bool RouteLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteRButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteRButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteMButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteMButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteMButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers);
    virtual bool RouteMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers);

    // Screen-coordinate events (while the layer holds the capture) convert and route.
    bool OnScreenLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenRButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenRButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnScreenMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;

    bool OnScreenDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnScreenDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnScreenDragLeave(CVokDragSource* source) override;
    bool OnScreenDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    bool SetWindow(CVokWindow* window);
    void InvalidateInWindow(const CVokRect& localRect, bool recompose);
    void InvalidateRectXYWH(int x, int y, int w, int h, bool recompose);
    void InvalidateLayerInWindow(bool recompose);
    bool ScreenToLocal(CVokPoint& point) const;
    bool LocalToScreen(CVokPoint& point) const;
    void RequestKeyFocus(CVokKeyFocusListener* listener);
    void ReleaseKeyFocus(CVokKeyFocusListener* listener);
    bool HasKeyFocus(CVokKeyFocusListener* listener) const;

    bool IsCreated() const { return m_created; }
    bool IsVisible() const { return m_visible; }
    const CVokRect& GetRect() const { return m_rect; }
    CVokWindow* GetWindow() const { return m_window; }
    CVokOffscreenContext* GetImage() const { return m_image.get(); }
    float GetOpacity() const { return m_opacity; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    const std::vector<CVokLayerControl*>& GetControls() const { return m_controls; }

private:
    using MouseOperation = bool (CVokMouseListener::*)(CVokMouse*, int, int, uint32_t);
    bool Route(MouseOperation controlOperation, MouseOperation ownOperation, CVokMouse* mouse, int x, int y,
               uint32_t modifiers);
    bool RouteScreen(bool (CVokWindowLayer::*route)(CVokMouse*, int, int, uint32_t), CVokMouse* mouse, int x, int y,
                     uint32_t modifiers);
    bool IsCaptureHolder() const;
    // The layer takes itself off its window's list (a destroyed or deleted layer is never
    // reached from there) and forgets the window.
    void LeaveWindow();
    // A window deleted before the layer without listing it (a layer given its window by
    // SetWindow only) is forgotten rather than reached.
    void ForgetDeletedWindow();

    bool m_created = false;
    CVokRect m_rect;
    CVokWindow* m_window = nullptr;
    std::unique_ptr<CVokOffscreenContext> m_image;
    bool m_visible = false;
    float m_opacity = 1.0f;
    std::vector<CVokLayerControl*> m_controls;
};
