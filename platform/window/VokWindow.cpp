/*
 * Backend window events are translated to messages and take one path: the optional filter, key
 * routing to the key focus, then WindowProc and its handlers. Mouse messages go to the capture
 * holder, or else to the window, which offers them to its layers from the top down. Visible
 * layers' images are composed into the root layer's image, and painting just copies from there.
 * m_native is the working pointer, set while the backend window is being created and cleared when
 * it goes, while m_ownedNative holds the ownership. Handlers can run inside backend callbacks, so
 * creation and teardown depend on the order of their steps.
 */
#include "platform/window/VokWindow.h"

#include "native/core/NestedLoop.h"
#include "native/window/InputTranslator.h"
#include "platform/VokSnapshotWalk.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/messagebox/VokMessageBox.h"
#include "platform/window/VokFocus.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokKeyFocus.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cstring>

namespace msg = vokmsg;

namespace {

// The list is built on first use and holds plain pointers: the constructor adds a window, the
// destructor takes it out, and nothing here owns one.
std::vector<CVokWindow*>& Registry()
{
    static std::vector<CVokWindow*> windows;
    return windows;
}

// Not owned. While it is null, queued messages go straight on to the window.
CVokMessageFilter* g_filter = nullptr;
VokDropTargetFactory g_dropTargetFactory = nullptr;

// Titles that differ only after this many characters count as equal in FindChildByTitle.
constexpr size_t kTitleCompareLength = 1024;

// Shift and Ctrl come from the flags the message carries, while Alt is read from the keyboard
// state at the moment of the call.
uint32_t MouseModifiers(uintptr_t wParam)
{
    uint32_t modifiers = 0;
    if (wParam & msg::kMkShift) modifiers |= native::kModShift;
    if (wParam & msg::kMkControl) modifiers |= native::kModCtrl;
    if (native::GetKeyboardState().Modifiers() & native::kModAlt) modifiers |= native::kModAlt;
    return modifiers;
}

// Divides the keys between two messages so that a key producing both reaches OnKey once: code 13
// is passed on by OnWmKeyDown and skipped by OnWmChar, code 65 the other way round.
bool IsSpecialKey(uintptr_t key)
{
    return key == 8 || key == 13 || key == 27 || (key >= 37 && key <= 40) || key == 46;
}

// Backend windows are deleted after the message that destroyed them has returned.
void DeleteLater(std::unique_ptr<native::BackendWindow> window)
{
    if (window == nullptr) return;
    auto shared = std::make_shared<std::unique_ptr<native::BackendWindow>>(std::move(window));
    // The shared_ptr makes the lambda copyable, which a captured unique_ptr alone would not. The
    // window is deleted when the task runs, or with the last copy of the task if it never does.
    native::EventLoop::Instance().PostTask([shared] { shared->reset(); });
}

}  // namespace

// A dispatch under way keeps the old filter in a local and still calls its AfterDispatch, so a
// replaced filter must live until that dispatch has returned.
void VokSetMessageFilter(CVokMessageFilter* filter)
{
    g_filter = filter;
}

CVokMessageFilter* VokGetMessageFilter()
{
    return g_filter;
}

// The factory is read when a drop target is registered, as Create does; setting it does nothing
// for windows that already exist.
void VokSetDropTargetFactory(VokDropTargetFactory factory)
{
    g_dropTargetFactory = factory;
}

// This is the live list, not a copy. Code that may create or delete windows while walking it has
// to copy it first, as EnumChildren does.
const std::vector<CVokWindow*>& CVokWindow::AllWindows()
{
    return Registry();
}

// The window is listed before it has a backend window, so code that walks the list has to test
// m_native.
CVokWindow::CVokWindow() : m_keyFocus(std::make_unique<CVokKeyFocus>())
{
    Registry().push_back(this);
}

// Virtual calls made from here reach CVokWindow's own versions, since the derived part is already
// gone. A derived class that wants its overrides to hear the destruction must call Destroy
// earlier.
CVokWindow::~CVokWindow()
{
    m_destroying = true;
    // Done first, while layers and key focus still exist for the handlers this sets off. m_native
    // can be null with m_ownedNative still set, because OnWmNcDestroy clears only the former; the
    // reset at the end frees that object.
    if (m_native != nullptr) Destroy();
    StopTimer();
    // Layers that outlive the window no longer point at it; the root layer goes while the
    // list it sits in still exists. As on the destroy message, the focus is dropped unreported.
    if (m_keyFocus != nullptr) m_keyFocus->Abandon();
    DestroyLayers();
    m_keyFocus.reset();
    std::erase(Registry(), this);
    // Focus and mouse belong to the process and outlive this window, so they have to drop their
    // pointers to it.
    VokForgetFocusWindow(this);
    if (CVokMouse* mouse = VokGetMouse()) mouse->ForgetWindow(this);
    // A backend window still owned here goes now.
    m_ownedNative.reset();
}

// Fails when a backend window exists already, when the backend makes none, or when there is no
// root layer at the end. In the last case the backend window stays until Destroy or the destructor
// takes it down.
bool CVokWindow::Create(const char* title, int x, int y, int width, int height, uint32_t flags, CVokWindowMenu* menuBar,
                        CVokWindow* parent)
{
    if (m_native != nullptr) return false;
    m_parent = parent;
    m_menuBar = menuBar;
    native::WindowCreateParams params;
    params.title = title != nullptr ? title : "";
    // Each test only switches parts on, so flags combine freely. kStyleMaximize alone adds no
    // caption, while kStyleMinimize and kStyleCaptionMax do.
    if (flags & kStyleCaption) params.style.caption = params.style.systemMenu = true;
    if (flags & kStyleMaximize) params.style.maximizeBox = true;
    if (flags & kStyleCaptionMax) params.style.caption = params.style.maximizeBox = true;
    if (flags & kStyleMinimize) params.style.caption = params.style.minimizeBox = true;
    if (flags & kStyleResizable) params.style.resizable = true;
    // Four zeros mean that the system chooses place and size. A window wanted in the corner just
    // needs a size: 0, 0, 640, 480 takes the else branch and is placed at 0, 0.
    if (x == 0 && y == 0 && width == 0 && height == 0) {
        params.defaultPlacement = true;
    } else {
        params.x = x;
        params.y = y;
        params.clientWidth = width;
        params.clientHeight = height;
    }
    params.menuBar = menuBar != nullptr ? menuBar->GetMenu() : nullptr;
    // A parent that has no backend window is passed to the backend as none, although m_parent
    // still names it.
    params.parent = parent != nullptr ? parent->m_native : nullptr;
    // The callback can run before CreateWindow returns, and it captures this, so the object must
    // stay in place for as long as the backend window can send events.
    auto window = native::GetWindowBackend().CreateWindow(
        params, [this](const native::WindowEvent& event) { return DispatchNative(event); });
    if (window == nullptr) {
        // The kNcCreate message may have set m_native before the creation failed; left alone, it
        // would point at a deleted window.
        m_native = nullptr;
        m_parent = nullptr;
        m_menuBar = nullptr;
        return false;
    }
    m_ownedNative = std::move(window);
    m_native = m_ownedNative.get();
    RegisterDropTarget();
    // Normally OnCreate has made the root layer during the kCreate message. This covers an
    // override of OnCreate that did not.
    if (m_rootLayer == nullptr) CreateRootLayer();
    return m_native != nullptr && m_rootLayer != nullptr;
}

// False without a backend window, and also during creation, when m_native is set but Create has
// not yet taken ownership.
bool CVokWindow::Destroy()
{
    if (m_native == nullptr || m_ownedNative == nullptr) return false;
    // Ownership leaves the member before the backend is called, so a nested Destroy from one of
    // the handlers finds m_ownedNative null and returns false instead of destroying twice.
    std::unique_ptr<native::BackendWindow> window = std::move(m_ownedNative);
    window->Destroy();
    // Kept until now so that handlers running during the destruction could still use the backend
    // window.
    m_native = nullptr;
    // This may run inside one of the backend window's own callbacks.
    DeleteLater(std::move(window));
    return true;
}

native::WindowId CVokWindow::GetWindowId() const
{
    return m_native != nullptr ? m_native->Id() : native::kNoWindow;
}

bool CVokWindow::Show()
{
    if (m_native == nullptr) return false;
    m_native->Show();
    return true;
}

bool CVokWindow::Hide()
{
    if (m_native == nullptr) return false;
    m_native->Hide();
    return true;
}

bool CVokWindow::BringToFront()
{
    if (m_native == nullptr) return false;
    m_native->BringToFront();
    return true;
}

bool CVokWindow::Minimize()
{
    if (m_native == nullptr) return false;
    m_native->Minimize();
    return true;
}

bool CVokWindow::Restore()
{
    if (m_native == nullptr) return false;
    m_native->Restore();
    return true;
}

void CVokWindow::InvalidateRect(const CVokRect* rect)
{
    if (m_native == nullptr) return;
    if (rect == nullptr) {
        m_native->Invalidate(nullptr);
        return;
    }
    const native::WindowRect area{rect->left, rect->top, rect->right, rect->bottom};
    m_native->Invalidate(&area);
}

// When there is no backend window the caller's rectangle is left as it was, here and in
// GetClientRect, so a caller that ignores the result needs an initialised one.
bool CVokWindow::GetWindowRect(CVokRect& rect) const
{
    if (m_native == nullptr) return false;
    const native::WindowRect outer = m_native->OuterRect();
    rect.Set(outer.left, outer.top, outer.right, outer.bottom);
    return true;
}

bool CVokWindow::GetClientRect(CVokRect& rect) const
{
    if (m_native == nullptr) return false;
    rect.Set(0, 0, m_native->ClientWidth(), m_native->ClientHeight());
    return true;
}

bool CVokWindow::SetClientSize(int width, int height)
{
    if (m_native == nullptr) return false;
    m_native->SetClientSize(width, height);
    return true;
}

int CVokWindow::GetClientWidth() const
{
    return m_native != nullptr ? m_native->ClientWidth() : 0;
}

int CVokWindow::GetClientHeight() const
{
    return m_native != nullptr ? m_native->ClientHeight() : 0;
}

bool CVokWindow::SetTitle(const char* text)
{
    if (m_native == nullptr) return false;
    m_native->SetTitle(text != nullptr ? text : "");
    return true;
}

std::string CVokWindow::GetTitle() const
{
    return m_native != nullptr ? m_native->Title() : std::string();
}

// With the client area's origin at screen (100, 50), the screen point (130, 70) becomes (30, 20).
// On failure the point is unchanged, so a caller ignoring the result goes on with screen
// coordinates.
bool CVokWindow::ScreenToClient(CVokPoint& point) const
{
    if (m_native == nullptr) return false;
    int32_t x = 0, y = 0;
    m_native->ClientOrigin(x, y);
    point.x -= x;
    point.y -= y;
    return true;
}

bool CVokWindow::ClientToScreen(CVokPoint& point) const
{
    if (m_native == nullptr) return false;
    int32_t x = 0, y = 0;
    m_native->ClientOrigin(x, y);
    point.x += x;
    point.y += y;
    return true;
}

void CVokWindow::SetFocusToWindow()
{
    if (m_native != nullptr) VokSetFocus(this, false);
}

// CreateRootLayer also returns false when the root layer exists. An override that makes it and
// then calls this version therefore gets false, which OnWmCreate turns into -1.
bool CVokWindow::OnCreate()
{
    return CreateRootLayer();
}

void CVokWindow::OnDestroy()
{
    DestroyLayers();
}

// Only for a window made with new; nothing of the object may be touched after the call.
void CVokWindow::DeleteSelf()
{
    delete this;
}

// The arguments are both input and output. OnWmSizing passes the proposed client size here, and
// OnWmMoving passes the top left corner to ConstrainPosition; leaving them alone accepts the
// proposal.
void CVokWindow::ConstrainClientSize(int&, int&) {}
void CVokWindow::ConstrainPosition(int&, int&) {}
void CVokWindow::OnMoved(int, int) {}

// Painting copies from the root layer's image, so an override that does not call this version
// leaves that image at the old size.
void CVokWindow::OnSize(int width, int height)
{
    if (m_rootLayer != nullptr) m_rootLayer->Resize(width, height, true);
}

bool CVokWindow::PreTranslateMessage(VokMessage&)
{
    return true;
}

// Returning false sends the message to DefaultProc, past every OnWm handler. Focus messages, and
// keys taken by RouteKeyMessage, never come this far when dispatched.
bool CVokWindow::AcceptMessage(uint32_t, uintptr_t, intptr_t)
{
    return true;
}

intptr_t VokWindowProc(CVokWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (window == nullptr) return 0;
    return window->WindowProc(message, wParam, lParam);
}

// A gain changes nothing when the focus already names this window, which keeps its keyFocus flag
// as it is. A loss clears the focus only while it still names this window, as another may have
// taken it first.
void CVokWindow::OnNativeFocus(bool gained)
{
    const VokFocus focus = VokGetFocus();
    if (gained) {
        if (focus.window != this) VokSetFocus(this, false);
    } else if (focus.window == this) {
        VokSetFocus(nullptr, false);
    }
}

// Sets routed to true when the window procedure must not see the message. It stays false for
// messages that are not keys, and for keys while the window itself has the focus without key
// focus; those go on to OnWmKeyDown, OnWmKeyUp and OnWmChar.
intptr_t CVokWindow::RouteKeyMessage(const VokNativeMessage& message, bool& routed)
{
    routed = false;
    const bool key = message.message == msg::kKeyDown || message.message == msg::kKeyUp || message.message == msg::kChar;
    if (!key) return 0;
    const VokFocus focus = VokGetFocus();
    if (focus.window != this) {
        // Nothing of this window holds the focus: the keys reach no handler.
        routed = true;
        return 0;
    }
    if (!focus.keyFocus || m_keyFocus == nullptr) return 0;
    routed = true;
    switch (message.message) {
    case msg::kKeyDown: return m_keyFocus->OnKeyDown(message.message, message.wParam, message.lParam);
    case msg::kKeyUp: return m_keyFocus->OnKeyUp(message.message, message.wParam, message.lParam);
    default: return m_keyFocus->OnChar(message.message, message.wParam, message.lParam);
    }
}

intptr_t CVokWindow::DispatchNative(const native::WindowEvent& event)
{
    return DispatchWindowMessage(VokTranslateEvent(event));
}

intptr_t CVokWindow::DispatchWindowMessage(const VokNativeMessage& message)
{
    // Create has not received the backend window yet at this point, so the message brings the
    // pointer. Without it the creation handlers would find m_native null and the root layer would
    // be made 0 by 0.
    if (message.message == msg::kNcCreate) m_native = reinterpret_cast<native::BackendWindow*>(message.lParam);
    // Focus changes end here: neither the filter nor WindowProc hears of them.
    if (message.message == msg::kSetFocus || message.message == msg::kKillFocus) {
        OnNativeFocus(message.message == msg::kSetFocus);
        return 0;
    }
    VokMessage loopMessage{this, message.message, message.wParam, message.lParam};
    // Only queued messages are filtered, and only up to loop depth 1. At depth 2, inside a nested
    // loop, the pointer is null and the message goes straight to the window.
    CVokMessageFilter* filter = message.queued && native::NestedLoop::Depth() <= 1 ? g_filter : nullptr;
    // A false from the filter consumes the message: no handler runs, AfterDispatch is not called,
    // and the sender gets 0.
    if (filter != nullptr && !filter->FilterMessage(loopMessage)) return 0;
    bool routed = false;
    intptr_t result = RouteKeyMessage(message, routed);
    if (!routed) result = VokWindowProc(this, loopMessage.message, loopMessage.wParam, loopMessage.lParam);
    // The window may be gone now: only the copy of the message is used.
    if (filter != nullptr) filter->AfterDispatch(loopMessage, result);
    return result;
}

intptr_t CVokWindow::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A refused message still gets its default treatment: a refused kClose destroys the window
    // without asking OnClose, and a refused kPaint is still validated.
    if (!AcceptMessage(message, wParam, lParam)) return DefaultProc(message, wParam, lParam);
    switch (message) {
    case msg::kCreate: return OnWmCreate(message, wParam, lParam);
    case msg::kDestroy: return OnWmDestroy(message, wParam, lParam);
    case msg::kMove: return OnWmMove(message, wParam, lParam);
    case msg::kSize: return OnWmSize(message, wParam, lParam);
    case msg::kActivate: return OnWmActivate(message, wParam, lParam);
    case msg::kSetFocus: return OnWmSetFocus(message, wParam, lParam);
    case msg::kKillFocus: return OnWmKillFocus(message, wParam, lParam);
    case msg::kEnable: return OnWmEnable(message, wParam, lParam);
    case msg::kSetRedraw: return OnWmSetRedraw(message, wParam, lParam);
    case msg::kSetText: return OnWmSetText(message, wParam, lParam);
    case msg::kGetText: return OnWmGetText(message, wParam, lParam);
    case msg::kGetTextLength: return OnWmGetTextLength(message, wParam, lParam);
    case msg::kPaint: return OnWmPaint(message, wParam, lParam);
    case msg::kClose: return OnWmClose(message, wParam, lParam);
    case msg::kQueryEndSession: return OnWmQueryEndSession(message, wParam, lParam);
    case msg::kGetMinMaxInfo: return OnWmGetMinMaxInfo(message, wParam, lParam);
    case msg::kNcCreate: return OnWmNcCreate(message, wParam, lParam);
    case msg::kNcDestroy: return OnWmNcDestroy(message, wParam, lParam);
    case msg::kKeyDown: return OnWmKeyDown(message, wParam, lParam);
    case msg::kKeyUp: return OnWmKeyUp(message, wParam, lParam);
    case msg::kChar: return OnWmChar(message, wParam, lParam);
    case msg::kCommand: return OnWmCommand(message, wParam, lParam);
    case msg::kHScroll: return OnWmHScroll(message, wParam, lParam);
    case msg::kVScroll: return OnWmVScroll(message, wParam, lParam);
    case msg::kTimer: return OnWmTimer(message, wParam, lParam);
    case msg::kMouseMove: return OnWmMouseMove(message, wParam, lParam);
    case msg::kLButtonDown: return OnWmLButtonDown(message, wParam, lParam);
    case msg::kLButtonUp: return OnWmLButtonUp(message, wParam, lParam);
    case msg::kLButtonDblClk: return OnWmLButtonDblClk(message, wParam, lParam);
    case msg::kRButtonDown: return OnWmRButtonDown(message, wParam, lParam);
    case msg::kRButtonUp: return OnWmRButtonUp(message, wParam, lParam);
    case msg::kRButtonDblClk: return OnWmRButtonDblClk(message, wParam, lParam);
    case msg::kMButtonDown: return OnWmMButtonDown(message, wParam, lParam);
    case msg::kMButtonUp: return OnWmMButtonUp(message, wParam, lParam);
    case msg::kMButtonDblClk: return OnWmMButtonDblClk(message, wParam, lParam);
    case msg::kMouseWheel: return OnWmMouseWheel(message, wParam, lParam);
    case msg::kSizing: return OnWmSizing(message, wParam, lParam);
    case msg::kCaptureChanged: return OnWmCaptureChanged(message, wParam, lParam);
    case msg::kMoving: return OnWmMoving(message, wParam, lParam);
    default: return DefaultHandler(message, wParam, lParam);
    }
}

// The common end of the handlers that add nothing, and of refused messages. As in the Win32
// convention, the 1 for kNcCreate and kQueryEndSession means consent.
intptr_t CVokWindow::DefaultProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case msg::kNcCreate: return 1;
    case msg::kClose:
        // Agreeing to close destroys the window.
        Destroy();
        return 0;
    case msg::kSetText: return SetTitle(reinterpret_cast<const char*>(lParam)) ? 1 : 0;
    case msg::kGetText: {
        char* buffer = reinterpret_cast<char*>(lParam);
        // wParam is the buffer size including the terminator. A size of 0 must stop here, because
        // subtracting 1 from it below would wrap to a huge count.
        if (buffer == nullptr || wParam == 0) return 0;
        const std::string title = GetTitle();
        // For the title "Editor" and a buffer of 4, count is min(6, 3) = 3: the buffer gets "Edi"
        // and the terminator, and 3 is returned.
        const size_t count = std::min(title.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buffer, title.data(), count);
        buffer[count] = '\0';
        return static_cast<intptr_t>(count);
    }
    case msg::kGetTextLength: return static_cast<intptr_t>(GetTitle().size());
    case msg::kPaint: {
        // Validates what nobody painted.
        native::WindowRect rect;
        native::PixelView pixels;
        if (m_native != nullptr && m_native->BeginPaint(rect, pixels)) m_native->EndPaint();
        return 0;
    }
    case msg::kQueryEndSession: return 1;
    default: return 0;
    }
}

intptr_t CVokWindow::DefaultHandler(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return DefaultProc(message, wParam, lParam);
}

// As on Win32, -1 asks for the creation to be abandoned.
intptr_t CVokWindow::OnWmCreate(uint32_t, uintptr_t, intptr_t)
{
    return OnCreate() ? 0 : -1;
}

// The timer stops first because its callback would dispatch to a window being taken down. If an
// override of OnDestroy skips the base version, the layers stay until the destructor, which calls
// DestroyLayers again; on an emptied window that does nothing.
intptr_t CVokWindow::OnWmDestroy(uint32_t, uintptr_t, intptr_t)
{
    StopTimer();
    if (m_keyFocus != nullptr) m_keyFocus->Abandon();
    OnDestroy();
    return 0;
}

intptr_t CVokWindow::OnWmMove(uint32_t, uintptr_t, intptr_t lParam)
{
    OnMoved(msg::PointX(lParam), msg::PointY(lParam));
    return 0;
}

intptr_t CVokWindow::OnWmSize(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // The other size codes, such as the one for minimizing, leave the layers at their size. The
    // low word is the width and the high word the height: 0x02580320 gives 800 by 600.
    if (wParam == msg::kSizeRestored || wParam == msg::kSizeMaximized || wParam == msg::kSizeMaxShow) {
        OnSize(static_cast<int>(msg::LowWord(static_cast<uintptr_t>(lParam))),
               static_cast<int>(msg::HighWord(static_cast<uintptr_t>(lParam))));
    }
    return DefaultProc(message, wParam, lParam);
}

intptr_t CVokWindow::OnWmActivate(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (msg::LowWord(wParam) != 0) OnActivated();
    else OnDeactivated();
    return DefaultProc(message, wParam, lParam);
}

#define VOK_DEFAULT_HANDLER(Name)                                                  \
    intptr_t CVokWindow::Name(uint32_t message, uintptr_t wParam, intptr_t lParam) \
    {                                                                              \
        return DefaultProc(message, wParam, lParam);                               \
    }
// Through DefaultProc the text handlers set, copy and measure the title, kQueryEndSession and
// kNcCreate answer 1, and the rest answer 0.
VOK_DEFAULT_HANDLER(OnWmSetFocus)
VOK_DEFAULT_HANDLER(OnWmKillFocus)
VOK_DEFAULT_HANDLER(OnWmEnable)
VOK_DEFAULT_HANDLER(OnWmSetRedraw)
VOK_DEFAULT_HANDLER(OnWmSetText)
VOK_DEFAULT_HANDLER(OnWmGetText)
VOK_DEFAULT_HANDLER(OnWmGetTextLength)
VOK_DEFAULT_HANDLER(OnWmQueryEndSession)
VOK_DEFAULT_HANDLER(OnWmGetMinMaxInfo)
VOK_DEFAULT_HANDLER(OnWmNcCreate)
VOK_DEFAULT_HANDLER(OnWmCommand)
#undef VOK_DEFAULT_HANDLER

intptr_t CVokWindow::OnWmNcDestroy(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    const intptr_t result = DefaultProc(message, wParam, lParam);
    // From here on, methods that test m_native do nothing. m_ownedNative is not reset, since this
    // runs inside a callback of the very object it owns.
    m_native = nullptr;
    return result;
}

intptr_t CVokWindow::OnWmPaint(uint32_t, uintptr_t, intptr_t)
{
    native::WindowRect area;
    native::PixelView pixels;
    if (m_native == nullptr) return 0;
    // No layer draws here: PaintRect copies the area from the root layer's image into the pixels
    // obtained. The context is local to the block, so it is gone before EndPaint.
    if (m_native->BeginPaint(area, pixels) && area.right > area.left && area.bottom > area.top) {
        CVokDrawContext context(&pixels);
        CVokRect rect;
        rect.Set(area.left, area.top, area.right, area.bottom);
        PaintRect(&context, rect);
    }
    m_native->EndPaint();
    return 0;
}

// A true from OnClose lets DefaultProc destroy the window; a false keeps it open, and the message
// counts as handled.
intptr_t CVokWindow::OnWmClose(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (OnClose()) return DefaultProc(message, wParam, lParam);
    return 0;
}

intptr_t CVokWindow::OnWmKeyDown(uint32_t, uintptr_t wParam, intptr_t)
{
    if (!IsSpecialKey(wParam)) return 0;
    CVokKey* key = VokGetKey();
    if (key == nullptr) {
        VokMessageBox("Key=0", "error", 0, 0);
        return 0;
    }
    key->OnKey(static_cast<uint32_t>(wParam), 0);
    return 0;
}

intptr_t CVokWindow::OnWmKeyUp(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return DefaultProc(message, wParam, lParam);
}

intptr_t CVokWindow::OnWmChar(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!IsSpecialKey(wParam)) {
        CVokKey* key = VokGetKey();
        if (key == nullptr) {
            VokMessageBox("Key=0", "error", 0, 0);
            return 0;
        }
        key->OnKey(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
    }
    return DefaultProc(message, wParam, lParam);
}

intptr_t CVokWindow::OnWmHScroll(uint32_t, uintptr_t, intptr_t)
{
    // Scroll messages went on to native child controls, which this platform does not use.
    return 0;
}

intptr_t CVokWindow::OnWmVScroll(uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

intptr_t CVokWindow::OnWmTimer(uint32_t, uintptr_t, intptr_t)
{
    OnTimer();
    return 0;
}

// Common path of the button and move messages. focusRule 0 never focuses the window, 1 does so
// unless a capture is held, 2 always does. silentWithoutMouse drops the event quietly when no
// mouse exists, instead of showing a box. What the listener returns is ignored.
intptr_t CVokWindow::HandleMouseButton(ScreenOperation operation, uintptr_t wParam, intptr_t lParam,
                                       bool silentWithoutMouse, int focusRule)
{
    CVokMouse* mouse = VokGetMouse();
    if (mouse == nullptr) {
        if (!silentWithoutMouse) VokMessageBox("Mouse=0", "error", 0, 0);
        return 0;
    }
    CVokPoint point{msg::PointX(lParam), msg::PointY(lParam)};
    // Listeners take screen coordinates, because a capture holder need not belong to this window.
    // With the client origin at (200, 100), the point (15, 25) is sent as (215, 125), and
    // ScreenEvent turns it back.
    ClientToScreen(point);
    const uint32_t modifiers = MouseModifiers(wParam);
    CVokMouseListener* holder = mouse->GetCaptureHolder();
    // Right and middle presses focus the window unless a capture is held; a middle double
    // click always does.
    if (focusRule == 2 || (focusRule == 1 && holder == nullptr)) SetFocusToWindow();
    CVokMouseListener* target = holder != nullptr ? holder : this;
    (target->*operation)(mouse, point.x, point.y, modifiers);
    return 0;
}

intptr_t CVokWindow::OnWmMouseMove(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    // Moves come in streams, so a message box for each one without a mouse would make the program
    // unusable; hence the silent variant.
    return HandleMouseButton(&CVokMouseListener::OnScreenMouseMove, wParam, lParam, true, 0);
}
intptr_t CVokWindow::OnWmLButtonDown(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenLButtonDown, wParam, lParam, false, 0);
}
intptr_t CVokWindow::OnWmLButtonUp(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenLButtonUp, wParam, lParam, false, 0);
}
intptr_t CVokWindow::OnWmLButtonDblClk(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenLButtonDblClk, wParam, lParam, false, 0);
}
intptr_t CVokWindow::OnWmRButtonDown(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenRButtonDown, wParam, lParam, false, 1);
}
intptr_t CVokWindow::OnWmRButtonUp(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenRButtonUp, wParam, lParam, false, 0);
}
intptr_t CVokWindow::OnWmRButtonDblClk(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenRButtonDblClk, wParam, lParam, false, 0);
}
intptr_t CVokWindow::OnWmMButtonDown(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenMButtonDown, wParam, lParam, false, 1);
}
intptr_t CVokWindow::OnWmMButtonUp(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenMButtonUp, wParam, lParam, true, 0);
}
intptr_t CVokWindow::OnWmMButtonDblClk(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    return HandleMouseButton(&CVokMouseListener::OnScreenMButtonDblClk, wParam, lParam, true, 2);
}

// Unlike the button messages, the wheel never changes the focus, and without a mouse it is dropped
// with no message.
intptr_t CVokWindow::OnWmMouseWheel(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    CVokMouse* mouse = VokGetMouse();
    if (mouse == nullptr) return 0;
    // The wheel's point is already on the screen.
    const int x = msg::PointX(lParam);
    const int y = msg::PointY(lParam);
    const int delta = msg::WheelDelta(wParam);
    const uint32_t modifiers = MouseModifiers(wParam);
    if (CVokMouseListener* holder = mouse->GetCaptureHolder()) {
        holder->OnScreenMouseWheel(mouse, x, y, 0, delta, modifiers);
    } else {
        OnScreenMouseWheel(mouse, x, y, 0, delta, modifiers);
    }
    return 0;
}

// lParam points at the proposed outer rectangle, which is changed in place. The frame is taken off
// for ConstrainClientSize, which thinks in client sizes, and added again afterwards.
intptr_t CVokWindow::OnWmSizing(uint32_t, uintptr_t wParam, intptr_t lParam)
{
    auto* proposed = reinterpret_cast<native::WindowRect*>(lParam);
    if (proposed == nullptr || m_native == nullptr) return 1;
    const native::FrameExtents frame = m_native->Frame();
    const int frameWidth = frame.left + frame.right;
    const int frameHeight = frame.top + frame.bottom;
    int width = proposed->right - proposed->left - frameWidth;
    int height = proposed->bottom - proposed->top - frameHeight;
    ConstrainClientSize(width, height);
    // The edge opposite the dragged one stays put. With left 100, right 500, a frame width of 16
    // and a width constrained to 300, codes 1, 4 and 7 give left = 500 - 316 = 184, and codes 2, 5
    // and 8 give right = 100 + 316 = 416.
    switch (wParam) {
    case 1: case 4: case 7: proposed->left = proposed->right - (width + frameWidth); break;
    case 2: case 5: case 8: proposed->right = proposed->left + width + frameWidth; break;
    default: break;
    }
    // Codes 4, 5, 7 and 8 appear in both switches, so they adjust two edges. For 1 and 2 the
    // height is not written back, even if ConstrainClientSize changed it.
    switch (wParam) {
    case 6: case 7: case 8: proposed->bottom = proposed->top + height + frameHeight; break;
    case 3: case 4: case 5: proposed->top = proposed->bottom - (height + frameHeight); break;
    default: break;
    }
    return 1;
}

intptr_t CVokWindow::OnWmCaptureChanged(uint32_t, uintptr_t, intptr_t)
{
    // The window has lost the capture already, so only the holder is told and forgotten;
    // ReleaseCapture would release it once more.
    if (CVokMouse* mouse = VokGetMouse()) mouse->EndCapture();
    return 0;
}

// The corner is constrained in the parent's client coordinates, or in screen coordinates without a
// parent. With the parent's origin at x = 100, a proposal from 90 to 290 has corner -10;
// constrained to 0, it becomes 100 to 300.
intptr_t CVokWindow::OnWmMoving(uint32_t, uintptr_t, intptr_t lParam)
{
    auto* proposed = reinterpret_cast<native::WindowRect*>(lParam);
    if (proposed == nullptr) return 1;
    CVokPoint corner{proposed->left, proposed->top};
    if (m_parent != nullptr) m_parent->ScreenToClient(corner);
    const CVokPoint before = corner;
    ConstrainPosition(corner.x, corner.y);
    // The far edges move by the same distance as the corner, so the window keeps its size.
    proposed->right += corner.x - before.x;
    proposed->bottom += corner.y - before.y;
    if (m_parent != nullptr) m_parent->ClientToScreen(corner);
    proposed->left = corner.x;
    proposed->top = corner.y;
    return 1;
}

// The event is recorded before it is routed, so handlers can read it from the mouse. An event sent
// to another capture holder does not pass here and is not recorded by this window.
bool CVokWindow::ScreenEvent(bool (CVokWindow::*client)(CVokMouse*, int, int, uint32_t), CVokMouse* mouse, int x,
                             int y, uint32_t modifiers)
{
    CVokPoint point{x, y};
    ScreenToClient(point);
    if (mouse != nullptr) mouse->RecordEvent(this, x, y, point.x, point.y, modifiers);
    return (this->*client)(mouse, point.x, point.y, modifiers);
}

bool CVokWindow::RouteToLayers(ClientOperation route, CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    // The topmost layer first; a layer may add or remove layers while it handles the event.
    return VokWalkSnapshotBackwards(m_layers, [&](CVokWindowLayer* layer) {
        // A hidden layer, or one whose rectangle misses the point, counts as having declined.
        // Otherwise the point is made relative to the layer: for a layer at (40, 30), the client
        // point (100, 50) arrives as (60, 20).
        if (!layer->IsVisible() || !layer->GetRect().Contains(x, y)) return false;
        return (layer->*route)(mouse, x - layer->GetRect().left, y - layer->GetRect().top, modifiers);
    });
}

// Makes two methods for each event: the OnScreen one records the event and converts the point,
// then calls the On one, which offers it to the layers. An override of the On method sees client
// coordinates and decides whether the layers get the event at all.
#define VOK_WINDOW_MOUSE(Name)                                                                      \
    bool CVokWindow::On##Name(CVokMouse* mouse, int x, int y, uint32_t modifiers)                   \
    {                                                                                               \
        return RouteToLayers(&CVokWindowLayer::Route##Name, mouse, x, y, modifiers);                \
    }                                                                                               \
    bool CVokWindow::OnScreen##Name(CVokMouse* mouse, int x, int y, uint32_t modifiers)             \
    {                                                                                               \
        return ScreenEvent(&CVokWindow::On##Name, mouse, x, y, modifiers);                          \
    }
VOK_WINDOW_MOUSE(LButtonDown)
VOK_WINDOW_MOUSE(LButtonDblClk)
VOK_WINDOW_MOUSE(LButtonUp)
VOK_WINDOW_MOUSE(RButtonDown)
VOK_WINDOW_MOUSE(RButtonDblClk)
VOK_WINDOW_MOUSE(RButtonUp)
VOK_WINDOW_MOUSE(MButtonDown)
VOK_WINDOW_MOUSE(MButtonDblClk)
VOK_WINDOW_MOUSE(MButtonUp)
VOK_WINDOW_MOUSE(MouseMove)
#undef VOK_WINDOW_MOUSE

bool CVokWindow::OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers)
{
    return VokWalkSnapshotBackwards(m_layers, [&](CVokWindowLayer* layer) {
        const CVokRect& r = layer->GetRect();
        return layer->IsVisible() && r.Contains(x, y) &&
               layer->RouteMouseWheel(mouse, x - r.left, y - r.top, zero, delta, modifiers);
    });
}

// Nothing is recorded for the wheel, so the mouse keeps the position and window of the last button
// or move event.
bool CVokWindow::OnScreenMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers)
{
    CVokPoint point{x, y};
    ScreenToClient(point);
    return OnMouseWheel(mouse, point.x, point.y, zero, delta, modifiers);
}

// Layers come first and get the screen point with no rectangle test here, so each has to judge for
// itself whether it is hit. Only when all visible ones decline does the window's own handler run,
// with client coordinates.
bool CVokWindow::OnScreenDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                   int* effect)
{
    const auto toLayer = [&](CVokWindowLayer* layer) { return layer->IsVisible() && layer->OnScreenDragEnter(source, data, x, y, modifiers, effect); };
    if (VokWalkSnapshot(m_layers, toLayer)) return true;
    CVokPoint point{x, y};
    ScreenToClient(point);
    return OnDragEnter(source, data, point.x, point.y, modifiers, effect);
}

// All receivers share the same effect pointer, so whatever a declining layer writes there is seen
// by the next one.
bool CVokWindow::OnScreenDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                  int* effect)
{
    const auto toLayer = [&](CVokWindowLayer* layer) { return layer->IsVisible() && layer->OnScreenDragOver(source, data, x, y, modifiers, effect); };
    if (VokWalkSnapshot(m_layers, toLayer)) return true;
    CVokPoint point{x, y};
    ScreenToClient(point);
    return OnDragOver(source, data, point.x, point.y, modifiers, effect);
}

bool CVokWindow::OnScreenDragLeave(CVokDragSource* source)
{
    const auto toLayer = [&](CVokWindowLayer* layer) { return layer->IsVisible() && layer->OnScreenDragLeave(source); };
    if (VokWalkSnapshot(m_layers, toLayer)) return true;
    // Reached only when no visible layer claimed the leave by returning true.
    return OnDragLeave(source);
}

bool CVokWindow::OnScreenDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    const auto toLayer = [&](CVokWindowLayer* layer) { return layer->IsVisible() && layer->OnScreenDrop(source, data, x, y, modifiers, effect); };
    if (VokWalkSnapshot(m_layers, toLayer)) return true;
    CVokPoint point{x, y};
    ScreenToClient(point);
    return OnDrop(source, data, point.x, point.y, modifiers, effect);
}

// With recompose false the area is only noted for FlushDirtyRects. With true, the root image is
// cleared there and rebuilt from the visible layers at once.
void CVokWindow::RecomposeRect(const CVokRect& rect, bool recompose)
{
    if (m_rootLayer == nullptr) return;
    if (!recompose) {
        AddDirtyRect(&rect);
        return;
    }
    // Only the left and top are cut to the client area: x = -5 with a width of 100 becomes x = 0
    // with a width of 95.
    int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    CVokOffscreenContext* root = m_rootLayer->GetImage();
    if (root != nullptr) {
        const CVokRect& rootRect = m_rootLayer->GetRect();
        root->ClearRect(x - rootRect.left, y - rootRect.top, w, h);
        const std::vector<CVokWindowLayer*> layers = m_layers;
        // Layers are drawn in list order, so later entries cover earlier ones. Mouse routing walks
        // the same list backwards, and both must keep to this order for clicks to hit what is
        // seen.
        for (CVokWindowLayer* layer : layers) {
            if (!layer->IsVisible() || layer->GetImage() == nullptr) continue;
            // The area is shifted once into the root image and once into the layer's image: with x
            // = 50 and a layer at left 40, copying starts at column 10 of the layer.
            root->DrawBitmap(x - rootRect.left, y - rootRect.top, w, h, layer->GetImage()->GetBitmap(),
                             x - layer->GetRect().left, y - layer->GetRect().top);
        }
    }
    // Composing changed only the image in memory; this asks for the paint message that copies it
    // to the window.
    InvalidateRect(&rect);
}

// Mode 0 gathers one bounding rectangle, mode 1 a list, and other values are ignored. Flush before
// switching: areas collected under the old mode stay in their own store until that mode is set
// again.
void CVokWindow::SetDirtyMode(int mode)
{
    if (mode == 0 || mode == 1) m_dirtyMode = mode;
}

// Null marks the whole client area.
void CVokWindow::AddDirtyRect(const CVokRect* rect)
{
    CVokRect area;
    if (rect != nullptr) area = *rect;
    else GetClientRect(area);
    if (m_dirtyMode == 1) {
        // An area already inside a listed one adds nothing to redraw.
        for (const CVokRect& listed : m_dirtyList) {
            if (listed.left <= area.left && listed.top <= area.top && listed.right >= area.right &&
                listed.bottom >= area.bottom) {
                return;
            }
        }
        // Only the first entry inside the new area is replaced. With (0,0,10,10) and (20,20,30,30)
        // listed, adding (0,0,40,40) overwrites the first and leaves the second, which is then
        // merely redrawn twice.
        for (CVokRect& listed : m_dirtyList) {
            if (area.left <= listed.left && area.top <= listed.top && area.right >= listed.right &&
                area.bottom >= listed.bottom) {
                listed = area;
                return;
            }
        }
        m_dirtyList.push_back(area);
        return;
    }
    // A width of 0 marks the union as empty. Joining (0,0,10,10) and (50,50,60,60) gives
    // (0,0,60,60), so the gap between them is redrawn too.
    if (m_dirtyUnion.Width() > 0) m_dirtyUnion = CVokRect::Union(m_dirtyUnion, area);
    else m_dirtyUnion = area;
}

void CVokWindow::FlushDirtyRects()
{
    if (m_dirtyMode == 1) {
        // The list is taken over before the loop, so an area added while recomposing cannot
        // disturb the walk and waits for the next flush.
        const std::vector<CVokRect> rects = std::move(m_dirtyList);
        m_dirtyList.clear();
        for (const CVokRect& rect : rects) RecomposeRect(rect, true);
        return;
    }
    const CVokRect rect = m_dirtyUnion;
    m_dirtyUnion = CVokRect{};
    if (rect.Width() > 0 && rect.Height() > 0) RecomposeRect(rect, true);
}

namespace {

// The part of a client rectangle the root layer's image covers: where it goes in the client
// area and where it starts in the image.
struct RootPart {
    // x and y are in the client area, sx and sy in the image. w and h serve both, as nothing is
    // scaled.
    int x, y, w, h, sx, sy;
};

// With the root at left 10, a rectangle from 4 to 50 gives x = 10, w = 40, sx = 0, while one from
// 30 to 50 gives x = 30, w = 20, sx = 20. The right and bottom edges are not cut here.
RootPart PartOfRoot(const CVokRect& rect, const CVokRect& root)
{
    RootPart part{rect.left, rect.top, rect.Width(), rect.Height(), rect.left - root.left, rect.top - root.top};
    if (rect.left < root.left) {
        part.x = root.left;
        part.w = rect.right - root.left;
        part.sx = 0;
    }
    if (rect.top < root.top) {
        part.y = root.top;
        part.h = rect.bottom - root.top;
        part.sy = 0;
    }
    return part;
}

}  // namespace

void CVokWindow::PaintRect(CVokDrawContext* context, const CVokRect& rect)
{
    if (m_rootLayer == nullptr || m_rootLayer->GetImage() == nullptr || context == nullptr) return;
    const RootPart part = PartOfRoot(rect, m_rootLayer->GetRect());
    m_rootLayer->GetImage()->DrawTo(context, part.x, part.y, part.w, part.h, part.sx, part.sy);
}

// Copies the same part as PaintRect, but through the context's own DrawBitmap rather than the
// image's DrawTo.
void CVokWindow::PaintRectTo(CVokDrawContext* context, const CVokRect& rect)
{
    if (m_rootLayer == nullptr || m_rootLayer->GetImage() == nullptr || context == nullptr) return;
    const RootPart part = PartOfRoot(rect, m_rootLayer->GetRect());
    context->DrawBitmap(part.x, part.y, part.w, part.h, m_rootLayer->GetImage()->GetBitmap(), part.sx, part.sy);
}

// A running timer keeps its interval and the call still returns true; to change the interval, call
// StopTimer first. The timer is tied to the backend window's id, so it cannot start before that
// window exists.
bool CVokWindow::StartTimer(uint32_t milliseconds)
{
    if (m_timerId != native::kNoTimer) return true;
    if (m_native == nullptr) return false;
    m_timerId = native::EventLoop::Instance().StartTimer(m_native->Id(), milliseconds, [this](uint32_t elapsed) {
        // Stored before the dispatch, so that OnTimer, which gets no argument, can read it. The
        // true below marks the message as queued, which lets the message filter see it.
        m_lastTimerElapsed = elapsed;
        DispatchWindowMessage({msg::kTimer, 0, static_cast<intptr_t>(elapsed), true});
    });
    return m_timerId != native::kNoTimer;
}

void CVokWindow::StopTimer()
{
    if (m_timerId == native::kNoTimer) return;
    native::EventLoop::Instance().StopTimer(m_timerId);
    m_timerId = native::kNoTimer;
}

void CVokWindow::RecomposeClient()
{
    CVokRect client;
    GetClientRect(client);
    RecomposeRect(client, true);
}

// The new layer goes to the end of the list and is therefore the topmost. The window does not own
// it, so a layer must leave the list before it is deleted.
bool CVokWindow::AddLayer(CVokWindowLayer* layer, bool redraw)
{
    if (layer == nullptr || std::find(m_layers.begin(), m_layers.end(), layer) != m_layers.end()) return false;
    m_layers.push_back(layer);
    layer->SetWindow(this);
    if (redraw) RecomposeClient();
    return true;
}

bool CVokWindow::RemoveLayer(CVokWindowLayer* layer, bool redraw)
{
    const auto found = std::find(m_layers.begin(), m_layers.end(), layer);
    if (found == m_layers.end()) return false;
    // Erased before the layer is told, so that a nested RemoveLayer from OnDetached finds nothing
    // and returns false.
    m_layers.erase(found);
    layer->OnDetached(this);
    if (redraw) RecomposeClient();
    return true;
}

// The layer itself is not called or touched, and nothing is redrawn, so this also suits a layer in
// the middle of its own destruction.
void CVokWindow::ForgetLayer(const CVokWindowLayer* layer)
{
    std::erase(m_layers, layer);
}

// Takes the last entry afresh on each turn, so OnDetached may change the list. The root layer's
// entry goes as well, though m_rootLayer still owns the object. The client area is recomposed once
// at the end, not per layer.
void CVokWindow::RemoveAllLayers(bool redraw)
{
    while (!m_layers.empty()) RemoveLayer(m_layers.back(), false);
    if (redraw) RecomposeClient();
}

// The new layer takes the old one's place in the stack. It must not be in the list already, since
// that is not checked and it would be listed twice.
bool CVokWindow::ReplaceLayer(CVokWindowLayer* oldLayer, CVokWindowLayer* newLayer, bool redraw)
{
    if (newLayer == nullptr) return false;
    const auto found = std::find(m_layers.begin(), m_layers.end(), oldLayer);
    if (found == m_layers.end()) return false;
    *found = newLayer;
    // The list entry is written before either layer is called, because a callback may change the
    // list and make the iterator invalid.
    oldLayer->OnDetached(this);
    newLayer->SetWindow(this);
    if (redraw) RecomposeClient();
    return true;
}

bool CVokWindow::CreateRootLayer()
{
    if (m_rootLayer != nullptr) return false;
    auto root = std::make_unique<CVokWindowLayer>();
    // The root layer's entry in the list is made by its creation; it needs the pointer first.
    CVokWindowLayer* layer = root.get();
    if (!layer->Create(0, 0, GetClientWidth(), GetClientHeight(), this)) {
        // The layer is deleted on return, so an entry its creation left in the list would dangle.
        std::erase(m_layers, layer);
        return false;
    }
    m_rootLayer = std::move(root);
    return true;
}

// May run twice, on the destroy message and again in the destructor: the second time the list is
// empty and the pointers are null. The root layer is detached with the others before it is
// destroyed.
void CVokWindow::DestroyLayers()
{
    RemoveAllLayers(false);
    if (m_rootLayer != nullptr) {
        m_rootLayer->Destroy();
        m_rootLayer.reset();
    }
    UnregisterDropTarget();
}

void CVokWindow::RequestKeyFocus(CVokKeyFocusListener* listener)
{
    if (m_keyFocus != nullptr) m_keyFocus->SetListener(listener, this);
}

void CVokWindow::ReleaseKeyFocus(CVokKeyFocusListener* listener)
{
    if (m_keyFocus == nullptr) return;
    // Null releases the key focus whoever has it. A named listener releases only its own, so one
    // that lost it earlier cannot take it from its successor.
    if (listener == nullptr || listener == m_keyFocus->GetListener()) m_keyFocus->Release();
}

// A null listener gives false even when the key focus has no listener either, which a plain
// comparison would call a match.
bool CVokWindow::HasKeyFocus(CVokKeyFocusListener* listener) const
{
    return m_keyFocus != nullptr && m_keyFocus->HasFocus() && listener != nullptr && listener == m_keyFocus->GetListener();
}

// Works once per backend window and needs a factory. Create ignores the result, so a program
// without a factory simply has windows without a drop target.
bool CVokWindow::RegisterDropTarget()
{
    if (g_dropTargetFactory == nullptr || m_native == nullptr || m_dropTarget != nullptr) return false;
    m_dropTarget = g_dropTargetFactory(this, this);
    return m_dropTarget != nullptr;
}

void CVokWindow::UnregisterDropTarget()
{
    m_dropTarget.reset();
}

// Looks at direct children that have a backend window and compares case-sensitively. The list is
// in construction order, so among equal titles the window constructed first is found.
CVokWindow* CVokWindow::FindChildByTitle(const char* title)
{
    if (title == nullptr) return nullptr;
    for (CVokWindow* window : Registry()) {
        if (window->m_parent != this || window->m_native == nullptr) continue;
        const std::string text = window->GetTitle().substr(0, kTitleCompareLength);
        if (std::strncmp(text.c_str(), title, kTitleCompareLength) == 0) return window;
    }
    return nullptr;
}

bool CVokWindow::EnumChildren()
{
    // Walks a copy so that OnEnumChild may create windows. It must not delete one that comes later
    // in the list, since the copy would still name it.
    const std::vector<CVokWindow*> windows = Registry();
    for (CVokWindow* window : windows) {
        if (window->m_parent == this && window->m_native != nullptr) OnEnumChild(window);
    }
    return true;
}
