/*
 * Implements a layer of a window: it owns an off-screen image and a rectangle in the window's
 * client area, and keeps a list of controls placed in its own coordinates. Input arrives in screen
 * coordinates, is turned into layer coordinates by way of the window, and is offered to the
 * controls before the layer's own handler. Changes to position, size or visibility go back to the
 * window as areas to recompose. Create has to succeed before moving, showing or invalidating has
 * an effect, and Destroy undoes it. The window pointer is not owned, so teardown first checks that
 * the window still exists.
 */
#include "platform/window/VokWindowLayer.h"

#include "platform/VokCriticalSection.h"
#include "platform/VokSnapshotWalk.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <algorithm>

CVokWindowLayer::CVokWindowLayer() = default;

CVokWindowLayer::~CVokWindowLayer()
{
    if (m_created) Destroy();
    // A layer listed without being created leaves the list too.
    LeaveWindow();
}

bool CVokWindowLayer::Create(int x, int y, int width, int height, CVokWindow* window)
{
    [[maybe_unused]] CVokUiLock lock;
    // The image is built in a local first, so a failed allocation leaves the layer as it was.
    auto image = std::make_unique<CVokOffscreenContext>(width, height);
    if (image->GetBitmap() == nullptr) return false;
    m_image = std::move(image);
    m_rect.Set(x, y, x + width, y + height);
    m_window = window;
    m_created = true;
    // The layer joins the window only once its image, rectangle and m_created are set, so the
    // window never lists a half-built one. If OnCreate then returns false, the layer stays created
    // and listed, and Destroy is still due.
    if (window != nullptr) window->AddLayer(this, false);
    return OnCreate();
}

// Returns false if the layer was not created or CanDestroy refuses. A refusal comes after keyboard
// focus and mouse capture have been given up, but leaves the image, controls and window link in
// place. Hide and RemoveAllControls take the UI lock again while it is held here, so the lock has
// to allow nesting.
bool CVokWindowLayer::Destroy()
{
    [[maybe_unused]] CVokUiLock lock;
    if (!m_created) return false;
    // Comes first because the next line already calls into the window.
    ForgetDeletedWindow();
    if (m_window != nullptr && m_window->HasKeyFocus(this)) m_window->ReleaseKeyFocus(this);
    // The key object is asked separately, because the layer can be its listener even when there is
    // no window to release the focus through.
    if (CVokKey* key = VokGetKey(); key != nullptr && key->GetListener() == this) key->ReleaseFocus();
    // IsCaptureHolder is true only when a mouse object exists, so the pointer needs no check of
    // its own.
    if (IsCaptureHolder()) VokGetMouse()->ReleaseCapture();
    if (!CanDestroy()) return false;
    // Hide does nothing unless m_created is still set, and needs m_window and m_rect to report the
    // area. These are therefore cleared only afterwards. The controls also go while the window is
    // linked, so focus calls they make through the layer still reach it.
    Hide(false);
    RemoveAllControls();
    m_image.reset();
    LeaveWindow();
    m_rect = CVokRect{};
    m_created = false;
    return true;
}

// Looks the pointer up in the list of existing windows and drops it when absent. Only addresses
// are compared, so a deleted window is never dereferenced.
void CVokWindowLayer::ForgetDeletedWindow()
{
    const std::vector<CVokWindow*>& windows = CVokWindow::AllWindows();
    if (m_window != nullptr && std::find(windows.begin(), windows.end(), m_window) == windows.end()) m_window = nullptr;
}

void CVokWindowLayer::LeaveWindow()
{
    ForgetDeletedWindow();
    if (m_window != nullptr) m_window->ForgetLayer(this);
    m_window = nullptr;
}

bool CVokWindowLayer::IsCaptureHolder() const
{
    CVokMouse* mouse = VokGetMouse();
    return mouse != nullptr && mouse->GetCaptureHolder() == static_cast<const CVokMouseListener*>(this);
}

void CVokWindowLayer::ConstrainSize(int&, int&) {}
void CVokWindowLayer::OnResized(int, int) {}
void CVokWindowLayer::ConstrainPosition(int&, int&) {}
void CVokWindowLayer::OnMoved(int, int) {}

// ConstrainSize may change the requested size before it is used. The image is resized before
// m_rect, so a failure leaves the two in agreement, and OnResized already sees the new rectangle.
bool CVokWindowLayer::Resize(int width, int height, bool redraw)
{
    [[maybe_unused]] CVokUiLock lock;
    if (m_image == nullptr) return false;
    ConstrainSize(width, height);
    const int oldWidth = m_rect.Width();
    const int oldHeight = m_rect.Height();
    if (!m_image->Resize(width, height)) return false;
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
    OnResized(width, height);
    if (redraw && m_window != nullptr) {
        CVokRect area;
        // Covers the old and new extents, so a shrinking layer also uncovers what lay behind it.
        // At (10,20), going from 100x50 to 60x80 gives an area from (10,20) to (110,100).
        area.Set(m_rect.left, m_rect.top, m_rect.left + std::max(oldWidth, width), m_rect.top + std::max(oldHeight, height));
        m_window->RecomposeRect(area, true);
    }
    return true;
}

void CVokWindowLayer::MoveTo(int x, int y, bool redraw)
{
    [[maybe_unused]] CVokUiLock lock;
    if (!m_created) return;
    ConstrainPosition(x, y);
    const CVokRect old = m_rect;
    // The size comes from the image, so a move cannot change it.
    m_rect.Set(x, y, x + m_image->GetWidth(), y + m_image->GetHeight());
    OnMoved(x, y);
    // The union takes in the place left behind as well as the new one: a 20x10 layer moved from
    // (0,0) to (5,5) recomposes (0,0) to (25,15). A hidden layer just takes its new position.
    if (m_window != nullptr && m_visible) m_window->RecomposeRect(CVokRect::Union(old, m_rect), redraw);
}

bool CVokWindowLayer::Show(bool recompose)
{
    [[maybe_unused]] CVokUiLock lock;
    if (!m_created) return false;
    m_visible = true;
    if (m_window != nullptr) m_window->RecomposeRect(m_rect, recompose);
    return true;
}

bool CVokWindowLayer::Hide(bool recompose)
{
    [[maybe_unused]] CVokUiLock lock;
    if (!m_created) return false;
    m_visible = false;
    if (m_window != nullptr) m_window->RecomposeRect(m_rect, recompose);
    return true;
}

// The layer keeps a plain pointer and does not delete the control on removal, so the caller
// remains responsible for its lifetime. The control gets its owner before any redraw, and with
// redraw false it is left marked dirty.
bool CVokWindowLayer::AddControl(CVokLayerControl* control, bool redraw)
{
    [[maybe_unused]] CVokUiLock lock;
    if (control == nullptr) return false;
    control->SetOwnerLayer(this);
    m_controls.push_back(control);
    control->SetDirty(true);
    if (redraw) control->Redraw(true, true);
    return true;
}

bool CVokWindowLayer::RemoveControl(CVokLayerControl* control)
{
    [[maybe_unused]] CVokUiLock lock;
    const auto found = std::find(m_controls.begin(), m_controls.end(), control);
    if (found == m_controls.end()) return false;
    control->ReleaseKeyFocus();
    control->OnRemovedFromLayer(this);
    control->SetOwnerLayer(nullptr);
    // Searched again because the calls above run control code that may change m_controls, which
    // would make the first iterator invalid.
    if (const auto again = std::find(m_controls.begin(), m_controls.end(), control); again != m_controls.end()) {
        m_controls.erase(again);
    }
    return true;
}

void CVokWindowLayer::RemoveAllControls()
{
    [[maybe_unused]] CVokUiLock lock;
    while (!m_controls.empty()) RemoveControl(m_controls.back());
}

void CVokWindowLayer::Invalidate()
{
    if (m_created && m_window != nullptr) m_window->InvalidateRect(&m_rect);
}

// Shifts a layer rectangle into client coordinates: with the layer at (100,50), the rectangle
// (5,5)-(15,25) becomes (105,55)-(115,75). This only invalidates the window, whereas
// InvalidateInWindow goes through RecomposeRect.
void CVokWindowLayer::InvalidateRect(const CVokRect& localRect)
{
    if (!m_created || m_window == nullptr) return;
    CVokRect area = localRect;
    area.Set(area.left + m_rect.left, area.top + m_rect.top, area.right + m_rect.left, area.bottom + m_rect.top);
    m_window->InvalidateRect(&area);
}

void CVokWindowLayer::InvalidateInWindow(const CVokRect& localRect, bool recompose)
{
    if (!m_created || m_window == nullptr) return;
    CVokRect area;
    area.Set(localRect.left + m_rect.left, localRect.top + m_rect.top, localRect.right + m_rect.left,
             localRect.bottom + m_rect.top);
    m_window->RecomposeRect(area, recompose);
}

void CVokWindowLayer::InvalidateRectXYWH(int x, int y, int w, int h, bool recompose)
{
    CVokRect area;
    area.Set(x, y, x + w, y + h);
    InvalidateInWindow(area, recompose);
}

void CVokWindowLayer::InvalidateLayerInWindow(bool recompose)
{
    InvalidateRectXYWH(0, 0, m_rect.Width(), m_rect.Height(), recompose);
}

// Sets the link only and does not put the layer on the window's list. Null is refused; the link is
// cleared through OnDetached or LeaveWindow.
bool CVokWindowLayer::SetWindow(CVokWindow* window)
{
    if (window == nullptr) return false;
    m_window = window;
    return true;
}

void CVokWindowLayer::OnDetached(CVokWindow* window)
{
    if (window != nullptr) window->ReleaseKeyFocus(nullptr);
    m_window = nullptr;
}

// Converts the point in place, screen to client and then client to layer. If the layer's corner is
// at (30,40), client point (50,60) becomes (20,20). False means there is no usable position, and
// the input handlers then drop the event.
bool CVokWindowLayer::ScreenToLocal(CVokPoint& point) const
{
    if (!m_created || m_window == nullptr || !m_window->ScreenToClient(point)) return false;
    point.x -= m_rect.left;
    point.y -= m_rect.top;
    return true;
}

bool CVokWindowLayer::LocalToScreen(CVokPoint& point) const
{
    if (!m_created || m_window == nullptr) return false;
    point.x += m_rect.left;
    point.y += m_rect.top;
    return m_window->ClientToScreen(point);
}

void CVokWindowLayer::RequestKeyFocus(CVokKeyFocusListener* listener)
{
    if (m_window != nullptr) m_window->RequestKeyFocus(listener);
}

void CVokWindowLayer::ReleaseKeyFocus(CVokKeyFocusListener* listener)
{
    if (m_window != nullptr) m_window->ReleaseKeyFocus(listener);
}

bool CVokWindowLayer::HasKeyFocus(CVokKeyFocusListener* listener) const
{
    return m_window != nullptr && m_window->HasKeyFocus(listener);
}

// Offers the event to visible, enabled controls under the point until one returns true, then falls
// back to the layer's own handler. Each control gets coordinates relative to its corner: (25,30)
// reaches a control at (20,10) as (5,20). While the layer holds the capture, controls are bypassed
// and it receives the event directly.
bool CVokWindowLayer::Route(MouseOperation controlOperation, MouseOperation ownOperation, CVokMouse* mouse, int x,
                            int y, uint32_t modifiers)
{
    // A control may add or remove controls while it handles the event.
    const auto toControl = [&](CVokLayerControl* control) {
        if (!control->IsVisible() || !control->IsEnabled()) return false;
        const CVokRect& r = control->GetRect();
        if (!r.Contains(x, y)) return false;
        return (control->*controlOperation)(mouse, x - r.left, y - r.top, modifiers);
    };
    if (!IsCaptureHolder() && VokWalkSnapshot(m_controls, toControl)) return true;
    return (this->*ownOperation)(mouse, x, y, modifiers);
}

// Defines two methods per event: Route##Name takes layer coordinates, OnScreen##Name takes screen
// coordinates and converts them first. The member pointers name the listener base class, but the
// calls through them are virtual and reach the overrides.
#define VOK_ROUTE(Name)                                                                                   \
    bool CVokWindowLayer::Route##Name(CVokMouse* mouse, int x, int y, uint32_t modifiers)                 \
    {                                                                                                     \
        return Route(&CVokMouseListener::On##Name, &CVokMouseListener::On##Name, mouse, x, y, modifiers); \
    }                                                                                                     \
    bool CVokWindowLayer::OnScreen##Name(CVokMouse* mouse, int x, int y, uint32_t modifiers)              \
    {                                                                                                     \
        return RouteScreen(&CVokWindowLayer::Route##Name, mouse, x, y, modifiers);                        \
    }

VOK_ROUTE(LButtonDown)
VOK_ROUTE(LButtonDblClk)
VOK_ROUTE(LButtonUp)
VOK_ROUTE(RButtonDown)
VOK_ROUTE(RButtonDblClk)
VOK_ROUTE(RButtonUp)
VOK_ROUTE(MButtonDown)
VOK_ROUTE(MButtonDblClk)
VOK_ROUTE(MButtonUp)
VOK_ROUTE(MouseMove)
#undef VOK_ROUTE

bool CVokWindowLayer::RouteScreen(bool (CVokWindowLayer::*route)(CVokMouse*, int, int, uint32_t), CVokMouse* mouse,
                                  int x, int y, uint32_t modifiers)
{
    CVokPoint point{x, y};
    if (!ScreenToLocal(point)) return false;
    return (this->*route)(mouse, point.x, point.y, modifiers);
}

// Follows the same rules as Route, written out because the wheel handler takes two more arguments
// than the MouseOperation signature allows.
bool CVokWindowLayer::RouteMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers)
{
    const auto toControl = [&](CVokLayerControl* control) {
        if (!control->IsVisible() || !control->IsEnabled()) return false;
        const CVokRect& r = control->GetRect();
        return r.Contains(x, y) && control->OnMouseWheel(mouse, x - r.left, y - r.top, zero, delta, modifiers);
    };
    if (!IsCaptureHolder() && VokWalkSnapshot(m_controls, toControl)) return true;
    return OnMouseWheel(mouse, x, y, zero, delta, modifiers);
}

bool CVokWindowLayer::OnScreenMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers)
{
    CVokPoint point{x, y};
    if (!ScreenToLocal(point)) return false;
    return RouteMouseWheel(mouse, point.x, point.y, zero, delta, modifiers);
}

bool CVokWindowLayer::OnScreenDragEnter(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                        int* effect)
{
    CVokPoint point{x, y};
    if (!ScreenToLocal(point)) return false;
    const bool entered = VokWalkSnapshot(m_controls, [&](CVokLayerControl* control) {
        const CVokRect& r = control->GetRect();
        if (!control->IsVisible() || !r.Contains(point.x, point.y)) return false;
        // Marked before the call and whatever the answer, so a control that refuses still gets
        // OnDragOver next instead of a second enter, and hears the leave later.
        control->SetDragInside(true);
        return control->OnDragEnter(source, data, point.x - r.left, point.y - r.top, modifiers, effect);
    });
    if (entered) return true;
    return OnDragEnter(source, data, point.x, point.y, modifiers, effect);
}

// Derives enter, over and leave for each control from its drag-inside flag. When the pointer
// passes from one control to its neighbour, the first gets a leave and the second an enter, in
// list-walk order. Unlike mouse routing, drags do not check IsEnabled.
bool CVokWindowLayer::OnScreenDragOver(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                       int* effect)
{
    CVokPoint point{x, y};
    if (!ScreenToLocal(point)) return false;
    bool accepted = false;
    VokWalkSnapshot(m_controls, [&](CVokLayerControl* control) {
        if (!control->IsVisible()) return;
        const CVokRect& r = control->GetRect();
        if (!r.Contains(point.x, point.y)) {
            if (control->IsDragInside()) {
                control->OnDragLeave(source);
                control->SetDragInside(false);
            }
            return;
        }
        if (accepted) return;  // the walk goes on only to send leaves
        if (control->IsDragInside()) {
            accepted = control->OnDragOver(source, data, point.x - r.left, point.y - r.top, modifiers, effect);
        } else {
            control->SetDragInside(true);
            accepted = control->OnDragEnter(source, data, point.x - r.left, point.y - r.top, modifiers, effect);
        }
    });
    if (accepted) return true;
    return OnDragOver(source, data, point.x, point.y, modifiers, effect);
}

bool CVokWindowLayer::OnScreenDragLeave(CVokDragSource* source)
{
    VokWalkSnapshot(m_controls, [&](CVokLayerControl* control) {
        // A control hidden during the drag is not told, but its flag is cleared all the same, so
        // the next drag begins with an enter.
        if (control->IsVisible() && control->IsDragInside()) control->OnDragLeave(source);
        control->SetDragInside(false);
    });
    return OnDragLeave(source);
}

bool CVokWindowLayer::OnScreenDrop(CVokDragSource* source, CVokDragData* data, int x, int y, uint32_t modifiers,
                                   int* effect)
{
    CVokPoint point{x, y};
    if (!ScreenToLocal(point)) return false;
    const bool accepted = VokWalkSnapshot(m_controls, [&](CVokLayerControl* control) {
        const CVokRect& r = control->GetRect();
        if (!control->IsVisible() || !r.Contains(point.x, point.y)) return false;
        if (!control->OnDrop(source, data, point.x - r.left, point.y - r.top, modifiers, effect)) return false;
        // Clearing the flag here keeps the control that took the drop out of the leave walk below.
        control->SetDragInside(false);
        return true;
    });
    // Whoever still counts the drag inside hears it leave.
    VokWalkSnapshot(m_controls, [&](CVokLayerControl* control) {
        if (!control->IsDragInside()) return;
        control->OnDragLeave(source);
        control->SetDragInside(false);
    });
    // Checked only after the leaves have gone out, so they are sent whether or not a control took
    // the drop. The layer's own OnDrop runs only if none did.
    if (accepted) return true;
    return OnDrop(source, data, point.x, point.y, modifiers, effect);
}
