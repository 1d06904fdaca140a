/*
 * Maps a value range onto the pixels of a straight travel and turns mouse gestures into value
 * requests. The mouse handlers never write m_value: they keep an unclamped running value and send
 * its clamped form to the listener, and the thumb moves once SetValue is called. A press on the
 * travel reports a begin and starts the drag, moves add steps, and a release or a lost capture
 * reports the end through EndGesture. Drawing and hit-testing both read the stored thumb offset,
 * so it must be recomputed after a change of value or range.
 */
#include "controls/fader/VokCtrlFader.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>

namespace {

constexpr uint32_t kShift = 1;
constexpr uint32_t kCtrl = 2;

}  // namespace

CVokCtrlFader::CVokCtrlFader(bool vertical) : m_vertical(vertical) {}

CVokCtrlFader::~CVokCtrlFader()
{
    // In a destructor this call reaches this class's Destroy, not an override, so a derived class
    // with cleanup of its own has to call it from its own destructor.
    if (IsCreated()) Destroy();
}

bool CVokCtrlFader::Create(const VokFaderParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->thumb == nullptr || parameters->thumb->IsEmpty()) return false;
    VokFaderParameters p = *parameters;
    const CVokBmp& thumb = *p.thumb;
    if (p.thumbWidth == 0) p.thumbWidth = thumb.GetWidth();
    if (p.thumbHeight == 0) p.thumbHeight = thumb.GetHeight();
    const int extent = m_vertical ? p.thumbHeight : p.thumbWidth;
    // The press code divides by this free length, so 0 must be refused: a travel of 100 with a
    // thumb of 20 leaves 80. Minimum equal to maximum is accepted.
    if (p.travel - extent <= 0 || p.maximum < p.minimum) return false;
    m_parameters = p;
    CVokRect rect;
    if (m_vertical) {
        rect.Set(p.x, p.y, p.x + p.width, p.y + p.height);
    } else {
        // The horizontal fader draws its whole thumb bitmap, even beyond the thumb size used for
        // the travel, so the control grows by the difference: width 200 with a 30 pixel bitmap and
        // a thumb width of 20 gives 210.
        rect.Set(p.x, p.y, p.x + p.width + thumb.GetWidth() - p.thumbWidth,
                 p.y + p.height + thumb.GetHeight() - p.thumbHeight);
    }
    // The range is set before the control counts as created, so SetValue clamps into it.
    m_min = p.minimum;
    m_max = p.maximum;
    m_value = std::clamp(p.value, p.minimum, p.maximum);
    m_dragging = false;
    m_changing = false;
    if (!CVokControl::Create(rect, id, userValue)) return false;
    UpdateThumbOffset();
    SetDirty(true);
    return true;
}

void CVokCtrlFader::Destroy()
{
    m_parameters = VokFaderParameters{};
    m_dragging = false;
    m_changing = false;
    CVokControl::Destroy();
}

int CVokCtrlFader::FreeTravel() const
{
    return m_parameters.travel - (m_vertical ? m_parameters.thumbHeight : m_parameters.thumbWidth);
}

void CVokCtrlFader::UpdateThumbOffset()
{
    const int64_t free = FreeTravel();
    const int64_t range = Range();
    // SetMin or SetMax can leave the minimum above the maximum. The thumb then rests at the
    // minimum end, which is the largest offset on a vertical fader.
    if (range < 0) {
        m_thumbOffset = m_vertical ? static_cast<int32_t>(free) : 0;
        return;
    }
    const int64_t position = static_cast<int64_t>(GetValue()) - GetMin();
    // With 80 free pixels and a range of 0 to 100, value 50 gives 81 * 50 / 101 = 40 and value 100
    // gives 80. Adding 1 to the range also avoids a division by zero when it is 0, and the 64-bit
    // product cannot overflow.
    const int64_t along = (free + 1) * position / (range + 1);
    m_thumbOffset = static_cast<int32_t>(m_vertical ? free - along : along);
}

int CVokCtrlFader::ClampToRange(int64_t value) const
{
    return static_cast<int>(std::clamp<int64_t>(value, GetMin(), std::max(GetMin(), GetMax())));
}

void CVokCtrlFader::SetValue(int value, bool redraw)
{
    const int clamped = ClampToRange(value);
    if (clamped == m_value) return;
    m_value = clamped;
    UpdateThumbOffset();
    if (redraw) SetDirty(true);
}

void CVokCtrlFader::SetMin(int value, bool redraw)
{
    m_min = value;
    m_value = ClampToRange(m_value);
    // The same value can sit elsewhere in the new range, so the offset is recomputed even when
    // clamping changed nothing.
    UpdateThumbOffset();
    if (redraw) SetDirty(true);
}

void CVokCtrlFader::SetMax(int value, bool redraw)
{
    m_max = value;
    m_value = ClampToRange(m_value);
    UpdateThumbOffset();
    if (redraw) SetDirty(true);
}

void CVokCtrlFader::Draw(CVokDrawContext* context)
{
    DrawFader(context, 1.0f);
}

void CVokCtrlFader::DrawFader(CVokDrawContext* context, float thumbOpacity)
{
    if (context == nullptr || !IsVisible()) return;
    const VokFaderParameters& p = m_parameters;
    if (p.background != nullptr) {
        context->DrawBitmap(m_rect, p.background, p.backgroundX, p.backgroundY);
    } else {
        context->ClearRect(m_rect);
    }
    if (p.thumb == nullptr) return;
    int x = m_rect.left + p.thumbX;
    int y = m_rect.top + p.thumbY;
    int w = p.thumbWidth;
    int h = p.thumbHeight;
    if (m_vertical) {
        y += m_thumbOffset;
    } else {
        x += m_thumbOffset;
        w = p.thumb->GetWidth();
        h = p.thumb->GetHeight();
    }
    if (thumbOpacity >= 1.0f) {
        context->DrawBitmap(x, y, w, h, p.thumb, 0, 0);
    } else {
        context->DrawBitmapOpacity(x, y, w, h, p.thumb, thumbOpacity, 0, 0);
    }
}

bool CVokCtrlFader::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (CVokKey* key = VokGetKey()) key->ReleaseFocus();
    if (mouse != nullptr) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    if (m_vertical) ApplyCursor();

    const VokFaderParameters& p = m_parameters;
    const bool acrossTravel = m_vertical ? (p.thumbX <= x && x < p.thumbX + p.thumbWidth)
                                         : (p.thumbY <= y && y < p.thumbY + p.thumbHeight);
    if (!acrossTravel) {
        // A press beside the travel keeps the capture but starts no drag and reports no begin, so
        // later moves do nothing and the release reports no end.
        m_dragging = false;
        return true;
    }
    listener = GetListener();
    m_changing = true;
    if (listener != nullptr) listener->OnBeginChange(this);

    if (!m_vertical && (modifiers & kCtrl) != 0 && listener != nullptr) {
        int defaultValue = 0;
        if (listener->OnGetDefaultValue(this, &defaultValue)) {
            // The owner decides: the default goes out as a request like any other value.
            listener->OnValueChange(this, ClampToRange(defaultValue));
            // Ending first clears m_changing, so a capture loss caused by the release below cannot
            // report a second end.
            EndGesture();
            if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
            return true;
        }
    }

    const int64_t free = FreeTravel();
    const int64_t range = Range();
    const int along = m_vertical ? y : x;
    const int thumbStart = (m_vertical ? p.thumbY : p.thumbX) + m_thumbOffset;
    const int thumbExtent = m_vertical ? p.thumbHeight : p.thumbWidth;
    if (thumbStart <= along && along < thumbStart + thumbExtent) {
        m_runningValue = GetValue();
    } else if (m_vertical) {
        // Centres the thumb on the pointer. With 80 free pixels, thumbY 0, a thumb height of 20
        // and a range of 0 to 100, y = 50 gives (80 + 10 - 50) * 100 / 80 = 50. Nearer the ends
        // the result can leave the range and is clamped only when sent.
        m_runningValue = GetMin() + (free + p.thumbY + p.thumbHeight / 2 - y) * range / free;
    } else {
        m_runningValue = GetMin() + (x - p.thumbWidth / 2 - p.thumbX) * range / free;
    }
    if ((listener = GetListener()) != nullptr) listener->OnValueChange(this, ClampToRange(m_runningValue));
    m_lastPointer = along;
    m_dragging = true;
    return true;
}

bool CVokCtrlFader::OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CVokCtrlFader::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) return true;
    if (!HoldsCapture() || !m_dragging) return true;
    const int64_t step = (modifiers & kShift) != 0 ? m_parameters.fineStep : m_parameters.coarseStep;
    const int along = m_vertical ? y : x;
    // Up is positive on a vertical fader. With the editor fader's steps of 4 and 1, ten pixels up
    // add 40, or 10 with Shift. The sum stays unclamped, so a pointer dragged past the end must
    // come back the same way before the value changes.
    m_runningValue += (m_vertical ? m_lastPointer - along : along - m_lastPointer) * step;
    m_lastPointer = along;
    if (listener != nullptr) listener->OnValueChange(this, ClampToRange(m_runningValue));
    return true;
}

bool CVokCtrlFader::OnLButtonUp(CVokMouse* mouse, int, int, uint32_t)
{
    if (!IsCreated() || !HoldsCapture()) return false;
    m_dragging = false;
    EndGesture();
    if (mouse != nullptr) mouse->ReleaseCapture();
    return true;
}

bool CVokCtrlFader::OnMouseCaptureLost(CVokMouse*)
{
    // A capture taken away ends the gesture as a release would.
    m_dragging = false;
    EndGesture();
    return true;
}

void CVokCtrlFader::EndGesture()
{
    if (!m_changing) return;
    // Cleared before the callback, so each begin gets one end even if the listener's answer leads
    // back here.
    m_changing = false;
    if (CVokControlListener* listener = GetListener()) listener->OnEndChange(this);
}
