#pragma once

#include "native/core/EventLoop.h"
#include "native/window/WindowBackend.h"
#include "platform/VokRect.h"
#include "platform/window/VokEventTranslator.h"
#include "platform/window/VokListeners.h"
#include "platform/window/VokWindowMenu.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CVokDrawContext;
class CVokWindow;
class CVokKeyFocus;
class CVokWindowLayer;

// A queued message as the message loop's filters see it.
struct VokMessage {
    CVokWindow* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The message loop's filters: queued messages of every window pass them before the window's
// procedure, while the outermost loop runs (a nested modal loop has no filters).
class CVokMessageFilter {
public:
    virtual ~CVokMessageFilter() = default;
    // False: the message is consumed and goes no further.
    virtual bool FilterMessage(VokMessage& message) = 0;
    // After the procedure handled a message that passed.
    virtual void AfterDispatch(const VokMessage& message, intptr_t result) = 0;
};
void VokSetMessageFilter(CVokMessageFilter* filter);
CVokMessageFilter* VokGetMessageFilter();

// The window's drop target, made by the drag-and-drop service when it runs.
class CVokDropTarget {
public:
    virtual ~CVokDropTarget() = default;
};
using VokDropTargetFactory = std::unique_ptr<CVokDropTarget> (*)(CVokWindow* window, CVokDragListener* listener);
// Installed by the drag-and-drop service while it runs (null: windows register no target).
void VokSetDropTargetFactory(VokDropTargetFactory factory);

// One native top-level window whose client area is composed from stacked layers. Every
// window message reaches one virtual handler; mouse input is routed to the layers (or to the
// capture holder); the layers' images are composed into the root layer's image, which paints
// the window.
class CVokWindow : public CVokMouseListener, public CVokDragListener {
public:
    // Style flags of Create.
    static constexpr uint32_t kStyleCaption = 1;      // caption and system menu
    static constexpr uint32_t kStyleMaximize = 2;     // maximise box
    static constexpr uint32_t kStyleCaptionMax = 4;   // caption and maximise box
    static constexpr uint32_t kStyleMinimize = 8;     // caption and minimise box
    static constexpr uint32_t kStyleResizable = 0x10;

    CVokWindow();
    CVokWindow(const CVokWindow&) = delete;
    CVokWindow& operator=(const CVokWindow&) = delete;
    ~CVokWindow() override;

    virtual bool Create(const char* title, int x, int y, int width, int height, uint32_t flags, CVokWindowMenu* menuBar,
                        CVokWindow* parent);
    virtual bool Destroy();
    virtual bool Show();
    virtual bool Hide();
    virtual bool BringToFront();
    virtual bool Minimize();
    virtual bool Restore();
    virtual void InvalidateRect(const CVokRect* rect);
    virtual void AddDirtyRect(const CVokRect* rect);
    virtual void FlushDirtyRects();
    virtual bool GetWindowRect(CVokRect& rect) const;
    virtual bool GetClientRect(CVokRect& rect) const;
    virtual bool SetClientSize(int width, int height);
    virtual bool OnCreate();
    virtual void OnDestroy();
    virtual void DeleteSelf();
    virtual void PaintRect(CVokDrawContext* context, const CVokRect& rect);
    virtual void PaintRectTo(CVokDrawContext* context, const CVokRect& rect);
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void ConstrainClientSize(int& width, int& height);
    virtual void OnSize(int width, int height);
    virtual void ConstrainPosition(int& x, int& y);
    virtual void OnMoved(int x, int y);
    virtual bool OnClose() { return true; }
    virtual bool OnTimer() { return true; }
    virtual CVokWindow* FindChildByTitle(const char* title);
    virtual bool OnEnumChild(CVokWindow*) { return true; }
    virtual bool EnumChildren();
    // The window's own filter in the message loop: true lets the message go on.
    virtual bool PreTranslateMessage(VokMessage& message);
    virtual const char* GetWindowClassName() const { return "CVokWindow"; }
    virtual uint32_t GetStyle() const { return 0; }
    virtual uint32_t GetExStyle() const { return 0; }
    virtual bool AcceptMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t DefaultProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // One handler per message; each returns the window procedure's result.
    virtual intptr_t DefaultHandler(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmCreate(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmDestroy(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMove(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmSize(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmActivate(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmSetFocus(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmKillFocus(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmEnable(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmSetRedraw(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmSetText(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmGetText(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmGetTextLength(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmPaint(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmClose(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmQueryEndSession(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmGetMinMaxInfo(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmNcCreate(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmNcDestroy(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmKeyDown(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmKeyUp(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmChar(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmCommand(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmHScroll(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmVScroll(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmTimer(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMouseMove(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmLButtonDown(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmLButtonUp(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmLButtonDblClk(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmRButtonDown(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmRButtonUp(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmRButtonDblClk(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMButtonDown(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMButtonUp(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMButtonDblClk(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMouseWheel(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmSizing(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmCaptureChanged(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual intptr_t OnWmMoving(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Client-coordinate mouse operations: the layers from the last to the first.
    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
    // Screen-coordinate operations: record the event in the mouse, then the client operation.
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

    bool SetTitle(const char* text);
    std::string GetTitle() const;
    int GetClientWidth() const;
    int GetClientHeight() const;
    bool ScreenToClient(CVokPoint& point) const;
    bool ClientToScreen(CVokPoint& point) const;
    void RecomposeRect(const CVokRect& rect, bool recompose);
    void SetDirtyMode(int mode);
    int GetDirtyMode() const { return m_dirtyMode; }
    const CVokRect& GetDirtyUnion() const { return m_dirtyUnion; }
    const std::vector<CVokRect>& GetDirtyList() const { return m_dirtyList; }
    bool StartTimer(uint32_t milliseconds);
    void StopTimer();
    bool IsTimerRunning() const { return m_timerId != native::kNoTimer; }
    // The real milliseconds between the last two ticks.
    uint32_t GetLastTimerElapsed() const { return m_lastTimerElapsed; }
    native::TimerId GetTimerId() const { return m_timerId; }

    bool AddLayer(CVokWindowLayer* layer, bool redraw);
    bool RemoveLayer(CVokWindowLayer* layer, bool redraw);
    void RemoveAllLayers(bool redraw);
    bool ReplaceLayer(CVokWindowLayer* oldLayer, CVokWindowLayer* newLayer, bool redraw);
    // Takes a layer that is being destroyed off the list, without detaching or recomposing it
    // (the layer has hidden itself and given up its focus already).
    void ForgetLayer(const CVokWindowLayer* layer);
    bool CreateRootLayer();
    void DestroyLayers();
    CVokWindowLayer* GetRootLayer() const { return m_rootLayer.get(); }
    const std::vector<CVokWindowLayer*>& GetLayers() const { return m_layers; }

    void RequestKeyFocus(CVokKeyFocusListener* listener);
    void ReleaseKeyFocus(CVokKeyFocusListener* listener);
    bool HasKeyFocus(CVokKeyFocusListener* listener) const;
    CVokKeyFocus* GetKeyFocus() const { return m_keyFocus.get(); }

    bool RegisterDropTarget();
    void UnregisterDropTarget();
    bool HasDropTarget() const { return m_dropTarget != nullptr; }

    CVokWindow* GetParent() const { return m_parent; }
    CVokWindowMenu* GetMenuBar() const { return m_menuBar; }
    // The native window (the "handle"); null until created.
    native::BackendWindow* GetNativeWindow() const { return m_native; }
    native::WindowId GetWindowId() const;
    // Gives the keyboard focus to the window itself.
    void SetFocusToWindow();

    // Every platform window that exists, in creation order.
    static const std::vector<CVokWindow*>& AllWindows();

    // The entry of every native event: translated into its message, then the loop's filters for
    // queued messages, keys to the key focus when it holds the focus, then the procedure.
    intptr_t DispatchNative(const native::WindowEvent& event);

private:
    using ScreenOperation = bool (CVokMouseListener::*)(CVokMouse*, int, int, uint32_t);
    using ClientOperation = bool (CVokWindowLayer::*)(CVokMouse*, int, int, uint32_t);
    intptr_t HandleMouseButton(ScreenOperation operation, uintptr_t wParam, intptr_t lParam, bool silentWithoutMouse,
                               int focusRule);
    bool RouteToLayers(ClientOperation route, CVokMouse* mouse, int x, int y, uint32_t modifiers);
    bool ScreenEvent(bool (CVokWindow::*client)(CVokMouse*, int, int, uint32_t), CVokMouse* mouse, int x, int y,
                     uint32_t modifiers);
    intptr_t DispatchWindowMessage(const VokNativeMessage& message);
    intptr_t RouteKeyMessage(const VokNativeMessage& message, bool& routed);
    // Composes the whole client area again and invalidates it.
    void RecomposeClient();
    void OnNativeFocus(bool gained);

    CVokWindow* m_parent = nullptr;
    native::BackendWindow* m_native = nullptr;           // set while the window is created
    std::unique_ptr<native::BackendWindow> m_ownedNative;
    CVokWindowMenu* m_menuBar = nullptr;
    std::unique_ptr<CVokWindowLayer> m_rootLayer;
    std::vector<CVokWindowLayer*> m_layers;
    CVokRect m_dirtyUnion;
    std::vector<CVokRect> m_dirtyList;
    int m_dirtyMode = 0;
    std::unique_ptr<CVokKeyFocus> m_keyFocus;
    native::TimerId m_timerId = native::kNoTimer;
    uint32_t m_lastTimerElapsed = 0;
    std::unique_ptr<CVokDropTarget> m_dropTarget;
    bool m_destroying = false;
};

// The procedure shared by all windows: binds the native window on its first message, then
// hands every message to the window's WindowProc.
intptr_t VokWindowProc(CVokWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
