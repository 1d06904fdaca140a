/*
 * Shows a level as a bar cut from the left of a full-scale bitmap, with a one-pixel marker for the
 * recent peak. SetFloatValue can only raise the level and the peak, while OnTick lowers the level
 * and ends the peak, so the meter needs regular ticks to fall. Both change the state and mark the
 * control dirty; DrawMeter later turns that state into pixels through BarLength and PeakColumn.
 * Mouse presses do not alter the level and only tell the listener that a change begins and ends.
 */
#include "controls/meter/VokCtrlHorizontalVuMeter.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cmath>

CVokCtrlHorizontalVuMeter::~CVokCtrlHorizontalVuMeter()
{
    // In a destructor this call binds to this class's Destroy, so a derived class has to run its
    // own Destroy from its own destructor.
    if (IsCreated()) Destroy();
}

bool CVokCtrlHorizontalVuMeter::Create(const VokVuMeterParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->bar == nullptr || parameters->bar->IsEmpty()) return false;
    // Written as a negated comparison so that a bound that is not a number is refused too.
    // BarLength and PeakColumn divide by this span.
    if (!(parameters->maximum > parameters->minimum)) return false;
    m_parameters = *parameters;
    VokVuMeterParameters& p = m_parameters;
    if (p.width == 0) p.width = p.bar->GetWidth();
    if (p.height == 0) p.height = p.bar->GetHeight();
    SetFloatMin(p.minimum);
    SetFloatMax(p.maximum);
    // Set directly, because SetFloatValue ignores a control not yet created and could not lower a
    // level left from earlier use.
    m_floatValue = p.minimum;
    m_peak = p.minimum;
    m_peakCountdown = 0;
    m_pressed = false;
    if (!CVokControl::Create(CVokRect{p.x, p.y, p.x + p.width, p.y + p.height}, id, userValue)) return false;
    SetDirty(true);
    return true;
}

void CVokCtrlHorizontalVuMeter::Destroy()
{
    m_parameters = VokVuMeterParameters{};
    m_pressed = false;
    CVokControl::Destroy();
}

void CVokCtrlHorizontalVuMeter::SetFloatValue(float level, bool redraw)
{
    if (!IsCreated() || std::isnan(level)) return;
    float x = level;
    // Squaring drops the sign: an amplitude of 0.1 or -0.1 gives -20 dB. Zero gives minus
    // infinity, which the next step replaces with the current level.
    if (m_parameters.direct == 0.0f) x = static_cast<float>(10.0 * std::log10(static_cast<double>(x) * x));
    if (std::isnan(x)) return;
    x = std::max(x, m_floatValue);
    x = std::clamp(x, GetFloatMin(), GetFloatMax());
    // Equality counts as well, so a level that stays at the peak keeps restarting the hold time.
    if (m_peak <= x) {
        m_peak = x;
        m_peakCountdown = m_parameters.peakHold;
    }
    if (x != m_floatValue) {
        m_floatValue = x;
        if (redraw) SetDirty(true);
    }
}

void CVokCtrlHorizontalVuMeter::OnTick(uint32_t elapsedMs)
{
    if (IsCreated()) {
        if (m_peakCountdown > 0) {
            // The cap keeps the cast within int32, and the subtraction cannot overflow because the
            // countdown is positive here.
            m_peakCountdown -= static_cast<int32_t>(std::min<uint32_t>(elapsedMs, 1u << 30));
            if (m_peakCountdown <= 0) {
                m_peak = GetFloatMin();
                m_peakCountdown = 0;
                SetDirty(true);
            }
        }
        // At a decay of 20 dB per second, a 50 ms tick lowers the level by 1 dB, stopping at the
        // minimum.
        const float fallen = m_floatValue - static_cast<float>(elapsedMs * 0.001) * m_parameters.decay;
        const float level = std::max(fallen, GetFloatMin());
        if (level != m_floatValue) {
            m_floatValue = level;
            SetDirty(true);
        }
    }
    CVokControl::OnTick(elapsedMs);
}

int CVokCtrlHorizontalVuMeter::BarLength() const
{
    const float span = GetFloatMax() - GetFloatMin();
    const float width = static_cast<float>(m_rect.Width());
    // From -40 to 0 dB on a 200-pixel control, a level of -10 gives 30 / 40 * 200 = 150 pixels.
    const float length = (m_floatValue - GetFloatMin()) / span * width;
    return std::clamp(static_cast<int>(std::trunc(length)), 0, m_rect.Width());
}

int CVokCtrlHorizontalVuMeter::PeakColumn() const
{
    if (m_peakCountdown < 1) return -1;
    const float span = GetFloatMax() - GetFloatMin();
    const float width = static_cast<float>(m_rect.Width());
    const int p = std::clamp(static_cast<int>(std::trunc(width * ((m_peak - GetFloatMin()) / span))), 0, m_rect.Width());
    // The marker is the last column a bar of that length would fill: length 150 gives column 149,
    // and length 0 gives no marker.
    return p > 0 ? p - 1 : -1;
}

void CVokCtrlHorizontalVuMeter::DrawMeter(CVokDrawContext* context, float opacity)
{
    const VokVuMeterParameters& p = m_parameters;
    context->ClearRect(m_rect);
    if (p.background != nullptr) context->DrawBitmap(m_rect, p.background, p.backgroundX, p.backgroundY);
    if (p.bar == nullptr) return;
    const int height = m_rect.Height();
    const auto slice = [&](int x, int width, int sourceX) {
        if (width <= 0) return;
        if (opacity >= 1.0f) context->DrawBitmap(x, m_rect.top, width, height, p.bar, sourceX, 0);
        else context->DrawBitmapOpacity(x, m_rect.top, width, height, p.bar, opacity, sourceX, 0);
    };
    slice(m_rect.left, BarLength(), 0);
    const int peak = PeakColumn();
    // The source column equals the target column, so the marker has the colours the full bar shows
    // at that position.
    if (peak >= 0) slice(m_rect.left + peak, 1, peak);
}

void CVokCtrlHorizontalVuMeter::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    DrawMeter(context, 1.0f);
}

bool CVokCtrlHorizontalVuMeter::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    if (!IsCreated()) return false;
    CVokControlListener* listener = GetListener();
    if (listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) return true;
    if (CVokKey* key = VokGetKey()) key->ReleaseFocus();
    if (mouse != nullptr) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
    m_pressed = true;
    // The listener is read again, since releasing focus and taking capture run other code in
    // between.
    if ((listener = GetListener()) != nullptr) listener->OnBeginChange(this);
    return true;
}

bool CVokCtrlHorizontalVuMeter::OnLButtonUp(CVokMouse* mouse, int, int, uint32_t)
{
    // A press that the listener claimed never set m_pressed, so its release sends no OnEndChange.
    if (!IsCreated() || !m_pressed) return false;
    m_pressed = false;
    if (CVokControlListener* listener = GetListener()) listener->OnEndChange(this);
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    return true;
}
