/*
 * Turns presses, held buttons and thumb drags into value requests for the listener, and draws
 * arrows, track and thumb. The user's input never stores a value here: StepPart and OnMouseMove
 * only call OnValueChange, and the thumb moves once SetValue is called. Each change of value or
 * range recomputes the thumb's place, which both Draw and HitTestPart read, so picture and hit
 * areas agree. A press records the part in m_pressedPart; OnTick repeats its step until the
 * release or loss of capture clears it.
 */
#include "controls/scrollbar/VokCtrlScrollBar.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>

CVokCtrlScrollBar::~CVokCtrlScrollBar()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlScrollBar::Create(const VokScrollBarParameters* parameters, int32_t id, int32_t userValue)
{
    // The strip stacks 8 arrow frames, so a height below 8 would give arrows 0 pixels high.
    if (parameters == nullptr || parameters->arrows == nullptr || parameters->arrows->IsEmpty() ||
        parameters->arrows->GetHeight() < 8)
        return false;
    m_parameters = *parameters;
    m_arrowWidth = m_parameters.arrows->GetWidth();
    m_arrowHeight = m_parameters.arrows->GetHeight() / 8;
    m_pressedPart = kNone;
    const VokScrollBarParameters& p = m_parameters;
    // The fields are set directly because the setters would compute the geometry from a rectangle
    // that the base Create has yet to set. UpdateGeometry runs after it.
    m_min = p.minimum;
    m_max = p.maximum;
    m_value = p.minimum;
    if (!CVokControl::Create(CVokRect{p.x, p.y, p.x + p.width, p.y + p.height}, id, userValue)) return false;
    SetBackgroundColour(p.backgroundColour, true);
    UpdateGeometry();
    SetDirty(true);
    return true;
}

void CVokCtrlScrollBar::Destroy()
{
    m_pressedPart = kNone;
    m_parameters = VokScrollBarParameters{};
    CVokControl::Destroy();
}

// Must run after any change to the rectangle, the range or the arrow size. It ends by placing the
// thumb, which depends on the free track found here.
void CVokCtrlScrollBar::UpdateGeometry()
{
    m_trackLength = IsVertical() ? m_rect.Height() - 2 * m_arrowHeight : m_rect.Width() - 2 * m_arrowWidth;
    const int64_t range = static_cast<int64_t>(GetMax()) - GetMin();
    // An empty range gets harmless placeholder sizes, so nothing divides by zero; Draw shows no
    // thumb in that case.
    if (range < 1) {
        m_thumbLength = 1;
        m_freeTrack = 1;
        m_thumbPosition = 0;
        return;
    }
    const int64_t span = m_parameters.visibleSpan;
    // The thumb takes the visible share of the whole: a range of 300 with a span of 100 on a
    // 200-pixel track gives 100 * 200 / 400 = 50 pixels, before the minimum length is applied. The
    // 64-bit type keeps the product from overflowing.
    const int64_t length = range + span > 0 ? span * m_trackLength / (range + span) : 0;
    m_thumbLength = static_cast<int32_t>(std::max<int64_t>(length, kMinimumThumb));
    m_freeTrack = m_trackLength - m_thumbLength;
    UpdateThumbPosition();
}

void CVokCtrlScrollBar::UpdateThumbPosition()
{
    // Measured from the minimum, so a range that does not start at 0 keeps the thumb inside.
    const int64_t range = static_cast<int64_t>(GetMax()) - GetMin();
    // The free track is zero or negative when the minimum thumb length fills or exceeds a short
    // track.
    if (range < 1 || m_freeTrack <= 0) {
        m_thumbPosition = 0;
        return;
    }
    // With a range of 300 and a free track of 150, a value 100 above the minimum puts the thumb at
    // pixel 50.
    m_thumbPosition = static_cast<int32_t>((static_cast<int64_t>(GetValue()) - GetMin()) * m_freeTrack / range);
}

// Stores the value and moves the thumb without telling the listener, so the listener can call it
// from OnValueChange without causing another request.
void CVokCtrlScrollBar::SetValue(int value, bool redraw)
{
    // std::clamp needs ordered bounds, so when the maximum is below the minimum both become the
    // minimum.
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    const bool changed = clamped != m_value;
    m_value = clamped;
    UpdateThumbPosition();
    if (changed && redraw) SetDirty(true);
}

void CVokCtrlScrollBar::SetMin(int value, bool redraw)
{
    // The range decides the thumb's length as well as its position, so the whole geometry is
    // computed again.
    m_min = value;
    UpdateGeometry();
    if (redraw) SetDirty(true);
}

void CVokCtrlScrollBar::SetMax(int value, bool redraw)
{
    m_max = value;
    UpdateGeometry();
    if (redraw) SetDirty(true);
}

void CVokCtrlScrollBar::DrawArrow(CVokDrawContext* context, int x, int y, bool second)
{
    const Part part = second ? kSecondArrow : kFirstArrow;
    // The frame number adds 1 for pressed, 2 for an empty range and 4 for the second arrow. A
    // pressed second arrow on a working bar is frame 5, which starts at y = 80 when arrows are 16
    // high.
    const int frame = (m_pressedPart == part ? 1 : 0) + (GetMin() >= GetMax() ? 2 : 0) + (second ? 4 : 0);
    context->DrawBitmap(x, y, m_arrowWidth, m_arrowHeight, m_parameters.arrows, 0, frame * m_arrowHeight);
}

void CVokCtrlScrollBar::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    const VokScrollBarParameters& p = m_parameters;
    context->ClearRect(m_rect);
    if (GetBackgroundColour() != 0) {
        context->SetFillColor(GetBackgroundColour());
        context->FillRect(m_rect);
    }
    if (p.background != nullptr) context->DrawBitmap(m_rect, p.background, p.backgroundX, p.backgroundY);
    const bool active = GetMin() < GetMax();
    const int left = m_rect.left;
    const int top = m_rect.top;
    // One-pixel lines are filled as pixel rows, so they stay crisp on the layer's image.
    context->SetFillColor(p.lineColour);
    if (m_trackLength > 0) {
        if (IsVertical()) {
            context->FillRect(left, top + m_arrowHeight, 1, m_trackLength);
            context->FillRect(left + m_arrowWidth - 1, top + m_arrowHeight, 1, m_trackLength);
            // The thumb is 2 pixels narrower than the arrows, leaving the line on either side of
            // the track visible.
            if (active) context->FillRect(left + 1, top + m_arrowHeight + m_thumbPosition, m_arrowWidth - 2, m_thumbLength);
        } else {
            context->FillRect(left + m_arrowWidth, top, m_trackLength, 1);
            context->FillRect(left + m_arrowWidth, top + m_arrowHeight - 1, m_trackLength, 1);
            if (active) context->FillRect(left + m_arrowWidth + m_thumbPosition, top + 1, m_thumbLength, m_arrowHeight - 2);
        }
    }
    DrawArrow(context, left, top, false);
    if (IsVertical()) DrawArrow(context, left, m_rect.bottom - m_arrowHeight, true);
    else DrawArrow(context, m_rect.right - m_arrowWidth, top, true);
}

// Takes a point relative to the control's top-left. Across the bar the arrow's size is the limit,
// not the control's.
CVokCtrlScrollBar::Part CVokCtrlScrollBar::HitTestPart(int x, int y) const
{
    int coordinate = 0;
    int arrow = 0;
    if (IsVertical()) {
        if (x < 0 || x >= m_arrowWidth) return kNone;
        if (y < m_arrowHeight) return kFirstArrow;
        if (y >= m_rect.Height() - m_arrowHeight && y < m_rect.Height()) return kSecondArrow;
        coordinate = y;
        arrow = m_arrowHeight;
    } else {
        if (y < 0 || y >= m_arrowHeight) return kNone;
        if (x < m_arrowWidth) return kFirstArrow;
        if (x >= m_rect.Width() - m_arrowWidth && x < m_rect.Width()) return kSecondArrow;
        coordinate = x;
        arrow = m_arrowWidth;
    }
    if (GetMin() >= GetMax()) return kNone;
    // The thumb position counts from the end of the first arrow, so the arrow size is added. With
    // arrows of 16 and a thumb of length 50 at 20, the thumb starts at 36: 30 is the track before
    // it, 60 the thumb and 90 the track after it.
    const int start = m_thumbPosition + arrow;
    if (coordinate < start) return kTrackBefore;
    if (coordinate <= start + m_thumbLength) return kThumb;
    return kTrackAfter;
}

void CVokCtrlScrollBar::StepPart(Part part)
{
    CVokControlListener* listener = GetListener();
    if (listener == nullptr) return;
    const int64_t value = GetValue();
    switch (part) {
    case kFirstArrow:
    case kTrackBefore: {
        // Marked dirty before the limit is tested, so a pressed arrow shows its pressed frame even
        // when the value can go no further.
        SetDirty(true);
        if (value <= GetMin()) return;
        const int64_t step = part == kFirstArrow ? m_parameters.lineStep : m_parameters.pageStep;
        // The step is cut off at the limit: from 3 with a page step of 10 and a minimum of 0, the
        // request is 0. The 64-bit arithmetic cannot wrap near the ends of int.
        listener->OnValueChange(this, static_cast<int>(std::max<int64_t>(value - step, GetMin())));
        return;
    }
    case kSecondArrow:
    case kTrackAfter: {
        SetDirty(true);
        if (value >= GetMax()) return;
        const int64_t step = part == kSecondArrow ? m_parameters.lineStep : m_parameters.pageStep;
        listener->OnValueChange(this, static_cast<int>(std::min<int64_t>(value + step, GetMax())));
        return;
    }
    // The thumb has no step of its own, so holding it still sends no repeated requests.
    default:
        return;
    }
}

bool CVokCtrlScrollBar::PressAt(CVokMouse* mouse, int x, int y)
{
    // Key focus is released even when the range is empty and the press is then refused.
    if (CVokKey* key = VokGetKey()) key->ReleaseFocus();
    if (GetMin() >= GetMax()) return false;
    m_pressPoint = CVokPoint{x, y};
    m_valueAtPress = GetValue();
    // Drags are measured from this position and the press point, so rounding in one move does not
    // add up over later ones.
    m_thumbPositionAtPress = m_thumbPosition;
    const Part part = HitTestPart(x, y);
    if (part == kNone) return false;
    m_pressedPart = part;
    if (mouse != nullptr) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    ApplyCursor();
    // Set before the first step; the longer first wait keeps a short click to a single step.
    m_repeatCountdown = kRepeatDelayMs;
    StepPart(part);
    return true;
}

bool CVokCtrlScrollBar::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    return PressAt(mouse, x, y);
}

bool CVokCtrlScrollBar::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDblClk(this, x, y, modifiers)) return true;
    // The second press of a double click acts as a normal press, so quick clicking on an arrow
    // steps each time.
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CVokCtrlScrollBar::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) return true;
    // Only a captured thumb drag requests values; other moves are still reported as handled.
    if (!HoldsCapture() || m_pressedPart != kThumb) return true;
    const int delta = IsVertical() ? y - m_pressPoint.y : x - m_pressPoint.x;
    const int64_t position = std::clamp<int64_t>(static_cast<int64_t>(delta) + m_thumbPositionAtPress, 0,
                                                 std::max(m_freeTrack, 0));
    const int64_t range = static_cast<int64_t>(GetMax()) - GetMin();
    // Without free track the thumb cannot move: the request is the minimum.
    const int64_t value = m_freeTrack > 0 && range > 0 ? GetMin() + position * range / m_freeTrack : GetMin();
    if (listener != nullptr)
        listener->OnValueChange(this, static_cast<int>(std::clamp<int64_t>(value, GetMin(), GetMax())));
    return true;
}

bool CVokCtrlScrollBar::OnLButtonUp(CVokMouse* mouse, int, int, uint32_t)
{
    if (!IsCreated()) return false;
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    else if (m_pressedPart != kNone) OnMouseCaptureLost(mouse);
    return true;
}

bool CVokCtrlScrollBar::OnMouseCaptureLost(CVokMouse*)
{
    if (m_pressedPart != kNone) {
        m_pressedPart = kNone;
        SetDirty(true);
    }
    return true;
}

void CVokCtrlScrollBar::OnTick(uint32_t elapsedMs)
{
    if (m_pressedPart != kNone) {
        m_repeatCountdown -= static_cast<int32_t>(std::min<uint32_t>(elapsedMs, 1u << 30));
        if (m_repeatCountdown < 0) {
            // The countdown restarts from the full interval, so a late tick causes one step and
            // not a burst to catch up.
            m_repeatCountdown = kRepeatIntervalMs;
            StepPart(m_pressedPart);
        }
    }
    CVokControl::OnTick(elapsedMs);
}
