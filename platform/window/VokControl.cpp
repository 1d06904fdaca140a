/*
 * Holds the state shared by widgets and links a layer's input to a widget's handlers. Screen
 * points pass through the layer and the rect's origin to become local points, and keys reach a
 * widget's own handler only if the listener declines them. Setters change flags, which Redraw
 * later turns into drawing or one erase of the layer's image, followed by an invalidation. Create
 * does not attach a layer or show the control, so SetOwnerLayer and Show are needed before
 * anything appears. Destroy undoes these links in a fixed order.
 */
#include "platform/window/VokControl.h"

#include "native/core/Clock.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves further apart than this are slow drags and get a factor below 1.
constexpr int32_t kQuickDragMs = 100;
// Longer gaps count as this one, so the factor never falls below 50 / 1600 = 0.03125.
constexpr int32_t kSlowestDragMs = 1600;
// The factor does not fall smoothly from 1: a gap of 100 ms gives 1, one of 101 ms gives about
// 0.495.
constexpr float kDragReferenceMs = 50.0f;
constexpr int kCornerMarkLength = 3;

CVokRect Grown(const CVokRect& rect, int n)
{
    CVokRect grown;
    return grown.Set(rect.left - n, rect.top - n, rect.right + n, rect.bottom + n);
}

}  // namespace

CVokControl::CVokControl() = default;

CVokControl::~CVokControl()
{
    // The derived part is already gone here, so a widget's own Destroy override is not reached
    // from this destructor.
    CVokControl::Destroy();
}

bool CVokControl::Create(const CVokRect& rect, int32_t id, int32_t userValue)
{
    m_rect = rect;
    UpdateOuterRect();
    m_id = id;
    m_userValue = userValue;
    m_enabled = true;
    m_created = true;
    return true;
}

void CVokControl::UpdateOuterRect()
{
    // Has to follow every change of the rect or the frame width, or redraws would invalidate a
    // stale area.
    m_outerRect = Grown(m_rect, m_frameWidth);
}

bool CVokControl::HoldsCapture() const
{
    const CVokMouse* mouse = VokGetMouse();
    return mouse != nullptr && mouse->GetCaptureHolder() == static_cast<const CVokMouseListener*>(this);
}

bool CVokControl::ScreenToControl(int screenX, int screenY, CVokPoint& local) const
{
    local = CVokPoint{screenX, screenY};
    // Without a layer the screen point is taken as a layer point. With a rect starting at x 40, a
    // layer x of 55 becomes 15. The result may be negative or past the size, as nothing is clipped
    // here.
    if (m_layer != nullptr && !m_layer->ScreenToLocal(local)) return false;
    local.x -= m_rect.left;
    local.y -= m_rect.top;
    return true;
}

bool CVokControl::OnScreenLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokPoint local;
    if (!m_enabled || !ScreenToControl(x, y, local)) return false;
    return OnLButtonDown(mouse, local.x, local.y, modifiers);
}

bool CVokControl::OnScreenLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokPoint local;
    if (!m_enabled || !ScreenToControl(x, y, local)) return false;
    return OnLButtonDblClk(mouse, local.x, local.y, modifiers);
}

bool CVokControl::OnScreenLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokPoint local;
    if (!m_enabled || !ScreenToControl(x, y, local)) return false;
    return OnLButtonUp(mouse, local.x, local.y, modifiers);
}

bool CVokControl::OnScreenMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokPoint local;
    if (!ScreenToControl(x, y, local)) return false;
    return OnMouseMove(mouse, local.x, local.y, modifiers);
}

void CVokControl::OnKeyFocusGained(CVokKeyFocus*)
{
    m_dirty = true;
    if (CVokControlListener* listener = GetListener()) listener->OnKeyFocusGained(this);
    OnKeyFocusGainedHook();
}

void CVokControl::OnKeyFocusLost(CVokKeyFocus*)
{
    // Reset before the listener is told, so a listener that asks for the focus index already reads
    // -1.
    m_focusIndex = -1;
    m_dirty = true;
    if (CVokControlListener* listener = GetListener()) listener->OnKeyFocusLost(this);
    OnKeyFocusLostHook();
}

bool CVokControl::OnKeyDown(CVokKeyFocus*, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnKeyDown(this, key, zero, modifiers)) {
        return true;
    }
    return OnKeyDown(key, zero, modifiers);
}

bool CVokControl::OnKeyRepeat(CVokKeyFocus*, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener();
        listener != nullptr && listener->OnKeyRepeat(this, key, zero, modifiers)) {
        return true;
    }
    return OnKeyRepeat(key, zero, modifiers);
}

bool CVokControl::OnKeyUp(CVokKeyFocus*, uint32_t key, uint32_t zero, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnKeyUp(this, key, zero, modifiers)) {
        return true;
    }
    return OnKeyUp(key, zero, modifiers);
}

bool CVokControl::OnChar(CVokKeyFocus*, uint32_t character)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnChar(this, character)) {
        return true;
    }
    return OnChar(character);
}

bool CVokControl::HitTest(CVokKeyFocus*, int screenX, int screenY)
{
    CVokPoint point{screenX, screenY};
    if (m_layer != nullptr && !m_layer->ScreenToLocal(point)) return false;
    // Neither the enabled nor the visible flag is looked at, so a disabled or hidden control still
    // answers by its rect.
    return m_rect.Contains(point.x, point.y);
}

void CVokControl::Destroy()
{
    // Makes GetListener return null until the end of this method, so a focus loss caused by the
    // releases below stays unreported. The stored listener itself is kept.
    m_destroying = true;
    // Released whatever the created flag: a widget may have cleared it before calling here,
    // and the window's key focus must not keep pointing at this control.
    if (m_layer != nullptr) ReleaseKeyFocusOf(this);
    m_focusIndex = -1;
    if (CVokKey* key = VokGetKey(); key != nullptr && key->GetListener() == static_cast<CVokKeyListener*>(this)) {
        key->Release();
    }
    // HoldsCapture is true only when the mouse service exists, so the pointer needs no second
    // check.
    if (HoldsCapture()) VokGetMouse()->ReleaseCapture();
    if (m_layer != nullptr) {
        // The erase needs the layer, the rects and the visible or erase flag, so it comes before
        // the removal and before the resets below.
        EraseFromLayer(false);
        m_layer->RemoveControl(this);
    }
    m_layer = nullptr;
    m_rect = CVokRect{};
    m_outerRect = CVokRect{};
    m_created = false;
    m_visible = false;
    m_needsErase = false;
    m_destroying = false;
}

bool CVokControl::MoveTo(int x, int y, bool redraw)
{
    if (!m_created) return false;
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    // The rect is stored before the layer is checked, so a control without a layer is still moved
    // although the answer is false. Resize works the same way.
    m_rect.Set(x, y, x + width, y + height);
    UpdateOuterRect();
    if (m_layer == nullptr) return false;
    if (redraw) m_dirty = true;
    return true;
}

bool CVokControl::Resize(int width, int height, bool redraw)
{
    if (!m_created) return false;
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
    UpdateOuterRect();
    if (m_layer == nullptr) return false;
    if (redraw) m_dirty = true;
    return true;
}

void CVokControl::Draw(CVokDrawContext* context)
{
    if (context != nullptr && m_visible) context->ClearRect(m_rect);
}

void CVokControl::DrawBackground(CVokDrawContext* context)
{
    if (context != nullptr) context->ClearRect(GetRedrawArea());
}

void CVokControl::DrawFocusFrame(CVokDrawContext* context)
{
    // A focus colour of 0 turns the frame off altogether.
    if (context == nullptr || !m_created || !m_visible || m_focusColour == 0) return;
    const uint32_t savedPen = context->GetPenColor();
    const float savedWidth = context->GetPenWidth();
    const uint32_t rgb = m_focusColour & 0x00FFFFFFu;
    if (m_frameWidth > 0) {
        // Rings outward from the rect, the outermost at the colour's alpha, each inner one
        // fainter by one step.
        const float alpha = static_cast<float>(m_focusColour >> 24) / 255.0f;
        const float step = 1.0f / static_cast<float>(m_frameWidth);
        context->SetPenWidth(1.0f);
        for (int i = 0; i < m_frameWidth; ++i) {
            const int grow = i + 1;
            const float scaled = static_cast<float>(grow) * alpha;
            const float fraction = scaled * step;
            // With a frame width of 4 and an opaque colour, the rings from inside to outside get
            // the alphas 63, 127, 191 and 255, fractions being cut off.
            const uint32_t ringAlpha = static_cast<uint32_t>(std::trunc(fraction * 255.0f));
            context->SetPenColor((ringAlpha << 24) | rgb);
            context->DrawRect(m_rect.left - grow, m_rect.top - grow, m_rect.Width() + 2 * grow,
                              m_rect.Height() + 2 * grow);
        }
    } else {
        // Two short strokes at each corner, inside the rect.
        const int l = m_rect.left;
        const int t = m_rect.top;
        // The rect's right and bottom lie one past its last pixel, hence the minus 1.
        const int r = m_rect.right - 1;
        const int b = m_rect.bottom - 1;
        const int n = kCornerMarkLength;
        context->SetPenColor(m_focusColour);
        const int strokes[8][4] = {
            {l, t, l + n, t}, {l, t, l, t + n}, {r, t, r - n, t}, {r, t, r, t + n},
            {l, b, l + n, b}, {l, b, l, b - n}, {r, b, r - n, b}, {r, b, r, b - n},
        };
        for (const auto& s : strokes) {
            context->MoveTo(s[0], s[1]);
            context->LineTo(s[2], s[3]);
        }
    }
    context->SetPenColor(savedPen);
    context->SetPenWidth(savedWidth);
}

void CVokControl::Redraw(bool force, bool compose)
{
    if (m_layer == nullptr) return;
    CVokOffscreenContext* image = m_layer->GetImage();
    if (m_visible) {
        if (!m_dirty && !force) return;
        // Cleared before drawing, so a setter called from within Draw leaves the control dirty for
        // the next tick.
        m_dirty = false;
        Draw(image);
    } else {
        // Force has no effect on a hidden control, and its dirty flag stays set until it is shown
        // again.
        if (!m_needsErase) return;
        m_needsErase = false;
        DrawBackground(image);
    }
    m_layer->InvalidateInWindow(GetRedrawArea(), compose);
}

void CVokControl::EraseFromLayer(bool compose)
{
    if (m_layer == nullptr || (!m_visible && !m_needsErase)) return;
    CVokOffscreenContext* image = m_layer->GetImage();
    // Leaves before the erase flag is cleared, so an erase without an image remains pending.
    if (image == nullptr) return;
    m_needsErase = false;
    DrawBackground(image);
    m_layer->InvalidateInWindow(GetRedrawArea(), compose);
}

void CVokControl::Tick(uint32_t elapsedMs)
{
    OnTick(elapsedMs);
}

void CVokControl::OnTick(uint32_t)
{
    Redraw(false, false);
}

void CVokControl::Show(bool redraw)
{
    if (!m_created) return;
    m_visible = true;
    if (redraw) m_dirty = true;
}

void CVokControl::Hide(bool redraw)
{
    if (!m_created || !m_visible) return;
    m_visible = false;
    // Tells Redraw that old pixels remain now that the visible flag is off. It is set whatever
    // redraw says: the next Redraw wipes the area and later ones do nothing.
    m_needsErase = true;
    if (redraw) m_dirty = true;
}

void CVokControl::OnRemovedFromLayer(CVokWindowLayer*)
{
    m_layer = nullptr;
}

void CVokControl::Enable(bool redraw)
{
    // The hook runs only on a real change. Create sets the flag directly, so it does not call
    // OnEnabled.
    if (!m_created || m_enabled) return;
    m_enabled = true;
    OnEnabled();
    if (redraw) m_dirty = true;
}

void CVokControl::Disable(bool redraw)
{
    if (!m_created || !m_enabled) return;
    m_enabled = false;
    OnDisabled();
    if (redraw) m_dirty = true;
}

void CVokControl::SetBackgroundColour(uint32_t argb, bool redraw)
{
    m_backgroundColour = argb;
    if (redraw) m_dirty = true;
}

void CVokControl::SetFrameWidth(int n)
{
    m_frameWidth = std::max(n, 0);
    // Nothing is marked dirty here, so a new frame width shows only at the next redraw made for
    // another reason.
    UpdateOuterRect();
}

void CVokControl::TakeKeyFocus(int index)
{
    if (!m_created || m_layer == nullptr) return;
    if (index == -1) {
        ReleaseKeyFocus();
        return;
    }
    m_layer->RequestKeyFocus(this);
    // Stored after the request, so a focus loss reported to this control during it, which resets
    // the index to -1, cannot wipe the new value.
    m_focusIndex = index;
    m_dirty = true;
}

void CVokControl::ReleaseKeyFocus()
{
    if (!m_created || m_layer == nullptr) return;
    ReleaseKeyFocusOf(this);
}

void CVokControl::ReleaseKeyFocusOf(CVokKeyFocusListener* listener)
{
    if (m_layer == nullptr) return;
    m_layer->ReleaseKeyFocus(listener);
    // This control's own index is reset even when the listener is a child. Unlike ReleaseKeyFocus,
    // this method does not ask for the created flag, which lets Destroy use it after a widget has
    // cleared that flag.
    m_focusIndex = -1;
    m_dirty = true;
}

bool CVokControl::HasKeyFocus() const
{
    return m_layer != nullptr && m_layer->HasKeyFocus(const_cast<CVokControl*>(this));
}

bool CVokControl::LocalToScreen(CVokPoint& point) const
{
    // Reverses ScreenToControl: first the rect's origin is added, then the layer converts. Without
    // a layer the point stays in layer coordinates.
    point.x += m_rect.left;
    point.y += m_rect.top;
    if (m_layer != nullptr) m_layer->LocalToScreen(point);
    return true;
}

void CVokControl::ApplyCursor() const
{
    // A negative index leaves the current cursor as it is.
    if (m_cursor >= 0) VokSetCursor(m_cursor);
}

float CVokControl::GetDragAcceleration()
{
    const uint32_t now = native::NowMilliseconds();
    // Unsigned difference read as signed: a clock reading before the last one is not later.
    const int32_t elapsed = static_cast<int32_t>(now - m_lastDragTime);
    float factor = 1.0f;
    // A gap of 200 ms gives 50 / 200 = 0.25, and one of 2000 ms is held at 1600. A negative gap
    // keeps the factor at 1.
    if (elapsed > kQuickDragMs) factor = kDragReferenceMs / static_cast<float>(std::min(elapsed, kSlowestDragMs));
    // Each call restarts the timing, so a second call for the same move would measure almost no
    // gap and return 1.
    m_lastDragTime = now;
    return factor;
}
