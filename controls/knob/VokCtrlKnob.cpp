/*
 * Shows a value as one frame of a vertical bitmap strip and turns drags into value requests. A
 * press picks the drag mode, by angle with Alt and by vertical distance otherwise, then reports a
 * begin, requests a value and takes the capture. Moves go through MoveByAngle or MoveVertically to
 * Request, which remembers the last value sent so that repeats are dropped. The mouse code leaves
 * m_value alone; it changes when SetValue is called. The gesture ends in OnMouseCaptureLost, which
 * a button release reaches by giving up the capture.
 */
#include "controls/knob/VokCtrlKnob.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kShift = 1;
constexpr uint32_t kCtrl = 2;
constexpr uint32_t kAlt = 4;
constexpr int kArrowCursor = 0;
constexpr float kDegreesPerRadian = 57.295776f;

}  // namespace

CVokCtrlKnob::~CVokCtrlKnob()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlKnob::Create(const VokKnobParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->bitmap == nullptr || parameters->bitmap->IsEmpty()) return false;
    if (parameters->frames < 1) return false;
    const VokKnobParameters& p = *parameters;
    const int width = p.width != 0 ? p.width : p.bitmap->GetWidth();
    // Without an explicit height the frames share the bitmap evenly: 1280 pixels and 32 frames
    // give 40 each. The frame check above protects this division, and a bitmap with fewer rows
    // than frames gives 0 and is refused below.
    const int height = p.height != 0 ? p.height : p.bitmap->GetHeight() / p.frames;
    if (width < 1 || height < 1) return false;
    m_parameters = p;
    m_width = width;
    m_height = height;
    m_min = p.minimum;
    m_max = p.maximum;
    m_changing = false;
    m_dragMode = DragMode::kVertical;
    CVokRect rect;
    rect.Set(p.x, p.y, p.x + width, p.y + height);
    if (!CVokControl::Create(rect, id, userValue)) return false;
    SetDirty(true);
    return true;
}

void CVokCtrlKnob::Destroy()
{
    CVokControl::Destroy();
    m_parameters = VokKnobParameters{};
    m_width = 0;
    m_height = 0;
    m_changing = false;
}

void CVokCtrlKnob::SetValue(int value, bool redraw)
{
    // std::clamp needs ordered bounds, so a maximum below the minimum counts as the minimum.
    const int clamped = std::clamp(value, m_min, std::max(m_min, m_max));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
}

void CVokCtrlKnob::SetBackgroundBitmap(CVokBmp* bitmap, bool redraw)
{
    m_parameters.background = bitmap;
    if (redraw) SetDirty(true);
}

int CVokCtrlKnob::GetFrameIndex() const
{
    const int frames = m_parameters.frames;
    // One frame would make the divisor frames - 1 zero below, and a maximum of 0 would do the same
    // to the position.
    if (frames <= 1 || m_max <= 0) return 0;
    const float position = static_cast<float>(m_value) / static_cast<float>(m_max);
    // With 32 frames and a maximum of 127, value 64 gives 16.13 - 0.03 and so frame 16; value 127
    // gives 31.97 and frame 31. Value 0 comes out slightly negative and truncates to 0.
    const float frame = position * static_cast<float>(frames) - 1.0f / static_cast<float>(frames - 1);
    return std::clamp(static_cast<int>(std::trunc(frame)), 0, frames - 1);
}

void CVokCtrlKnob::DrawKnob(CVokDrawContext* context, float opacity)
{
    context->ClearRect(m_rect);
    if (m_parameters.background != nullptr) {
        context->DrawBitmap(m_rect, m_parameters.background, m_parameters.backgroundX, m_parameters.backgroundY);
    }
    // The control's height is also the distance between frames in the strip, so an explicit height
    // must equal the frame height: frame 16 at 40 pixels starts at row 640.
    const int sourceY = GetFrameIndex() * m_height;
    if (opacity >= 1.0f) context->DrawBitmap(m_rect, m_parameters.bitmap, 0, sourceY);
    else context->DrawBitmapOpacity(m_rect, m_parameters.bitmap, opacity, 0, sourceY);
}

void CVokCtrlKnob::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_parameters.bitmap == nullptr) return;
    DrawKnob(context, 1.0f);
}

float CVokCtrlKnob::AngleFraction(int x, int y) const
{
    const int cx = m_width / 2;
    const int cy = m_height / 2;
    // Screen y grows downwards: counter-clockwise is positive, 0 points right.
    float theta = std::atan2(static_cast<float>(cy - y), static_cast<float>(x - cx)) * kDegreesPerRadian;
    if (theta < 0.0f) theta += 360.0f;
    // Turns the angle into degrees clockwise from the start of the sweep. fmod keeps the sign of
    // its first operand, hence the correction below. A pointer straight under the centre has a
    // theta of -90, already raised to 270 here.
    float alpha = std::fmod(kStartDegrees - theta, 360.0f);
    if (alpha < 0.0f) alpha += 360.0f;
    if (alpha <= kSweepDegrees) return alpha / kSweepDegrees;
    // In the gap outside the sweep, the part before the split counts as the end of the range and
    // the rest as its start.
    return alpha < kGapSplitDegrees ? 1.0f : 0.0f;
}

void CVokCtrlKnob::Request(int value)
{
    m_lastReported = value;
    if (CVokControlListener* listener = GetListener()) listener->OnValueChange(this, value);
}

bool CVokCtrlKnob::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if ((modifiers & kCtrl) != 0 && listener != nullptr) {
        // The owner's default is a request like any other: the owner decides.
        int defaultValue = 0;
        if (listener->OnGetDefaultValue(this, &defaultValue)) {
            // This goes out before the begin report, and the press then continues as usual. If the
            // listener answers with SetValue, the drag starts from the default, because m_value is
            // read only afterwards; otherwise it starts from the old value.
            listener->OnValueChange(this, std::clamp(defaultValue, m_min, std::max(m_min, m_max)));
        }
    }
    m_lastX = x;
    m_lastY = y;
    m_runningValue = m_value;
    m_lastReported = m_value;
    m_dragMode = (modifiers & kAlt) != 0 ? DragMode::kAngle : DragMode::kVertical;
    m_changing = true;
    if (m_dragMode == DragMode::kAngle) {
        m_lastFraction = AngleFraction(x, y);
        const int span = m_parameters.maximum - m_parameters.minimum;
        if (listener != nullptr) listener->OnBeginChange(this);
        Request(static_cast<int>(std::trunc(m_lastFraction * static_cast<float>(span))));
    } else {
        if (listener != nullptr) listener->OnBeginChange(this);
        Request(m_value);
    }
    // OnMouseMove ignores moves without the capture, so a press with no mouse object starts no
    // drag.
    if (mouse != nullptr && !HoldsCapture()) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    ApplyCursor();
    if (CVokKey* key = VokGetKey()) key->ReleaseFocus();
    return true;
}

bool CVokCtrlKnob::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseLDblClk(this, x, y, modifiers)) {
        return true;
    }
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CVokCtrlKnob::OnRButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener()) listener->OnMouseRDown(this, x, y, modifiers);
    return true;
}

void CVokCtrlKnob::MoveByAngle(int x, int y)
{
    const float fraction = AngleFraction(x, y);
    float used = fraction;
    // Crossing the gap pins the knob at the end it left until the pointer comes back.
    if (m_lastFraction - fraction > 0.5f) {
        used = 1.0f;
    } else if (fraction - m_lastFraction > 0.5f) {
        used = 0.0f;
    } else {
        // Only an accepted fraction becomes the new reference. From 0.95, a jump to 0.05 pins the
        // knob at 1.0 and keeps 0.95, so 0.1 is still pinned, while 0.5 is less than half the
        // sweep away and is followed again.
        m_lastFraction = fraction;
    }
    const int span = m_parameters.maximum - m_parameters.minimum;
    const int value = static_cast<int>(std::trunc(used * static_cast<float>(span)));
    if (value != m_lastReported) Request(value);
}

void CVokCtrlKnob::MoveVertically(int y, uint32_t modifiers)
{
    const bool fine = (modifiers & kShift) != 0;
    // At least 1, since the step is a divisor below. Shift is read on each move, so a drag can
    // switch between fine and coarse.
    const int64_t step = fine ? 1 : std::max(m_parameters.dragStep, 1);
    if (!fine && m_runningValue % step != 0) {
        // Snap to the step grid, rounding towards the direction of the move.
        m_runningValue = step * (m_runningValue / step);
        // After a fine drag to 13 with a step of 4, one pixel up gives 12 + 4 = 16, and one pixel
        // down gives 16 - 4 = 12. Without this addition the downward move would skip 12 and land
        // on 8.
        if (m_lastY < y) m_runningValue += step;
    }
    m_runningValue += static_cast<int64_t>(m_lastY - y) * step;
    // Only the request is clamped; the running value keeps the overshoot, so the pointer has to
    // travel back over it before the value moves again.
    const int value = static_cast<int>(std::clamp<int64_t>(m_runningValue, m_min, std::max(m_min, m_max)));
    if (value != m_lastReported) Request(value);
}

bool CVokCtrlKnob::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) {
        return true;
    }
    if (!HoldsCapture()) return false;
    if (m_dragMode == DragMode::kAngle) MoveByAngle(x, y);
    else MoveVertically(y, modifiers);
    // Updated only after the move, which measures its distance from the old point. A move the
    // listener takes leaves the point as it was, so the next one covers both distances.
    m_lastX = x;
    m_lastY = y;
    return true;
}

bool CVokCtrlKnob::OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener()) listener->OnMouseLUp(this, x, y, modifiers);
    // Whatever the owner answers, the release ends the capture (and with it the gesture): the
    // knob must not keep the mouse.
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    return true;
}

bool CVokCtrlKnob::OnMouseCaptureLost(CVokMouse*)
{
    VokSetCursor(kArrowCursor);
    if (m_changing) {
        // Cleared before the report, so a second capture loss sends no further end.
        m_changing = false;
        if (CVokControlListener* listener = GetListener()) listener->OnEndChange(this);
    }
    return true;
}
