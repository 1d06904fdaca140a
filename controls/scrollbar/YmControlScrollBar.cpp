/*
 * Builds a scroll bar from a layout record and adds wheel stepping to it. Create copies the
 * record, resolves the arrow strip and passes a filled parameter block to CVokCtrlScrollBar, which
 * handles pressing. A wheel turn works out a new value but does not store it; the value goes to
 * the listener, and the owner has to set it.
 */
#include "controls/scrollbar/YmControlScrollBar.h"

#include "platform/graphics/VokBmp.h"

#include <algorithm>

namespace {

constexpr uint32_t kShift = 1;

}  // namespace

CYmControlScrollBar::~CYmControlScrollBar()
{
    if (IsCreated()) Destroy();
}

bool CYmControlScrollBar::Create(const ScrollBarDescriptor* layout, int32_t id, int32_t userValue,
                                 const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    CVokBmp* arrows = ResolveSkinBitmap(m_layout);
    if (arrows == nullptr) return false;
    VokScrollBarParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.width = m_layout.width;
    p.height = m_layout.height;
    // Only the thickness has a fallback: a horizontal bar with height 0 and a strip 128 rows high
    // becomes 16 high, one of the 8 arrow frames.
    if (m_layout.vertical != 0 && p.width == 0) p.width = arrows->GetWidth();
    if (m_layout.vertical == 0 && p.height == 0) p.height = arrows->GetHeight() / 8;
    p.arrows = arrows;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.vertical = m_layout.vertical;
    p.minimum = m_layout.minimum;
    p.maximum = m_layout.maximum;
    p.visibleSpan = m_layout.visibleSpan;
    p.lineStep = m_layout.lineStep;
    p.pageStep = m_layout.pageStep;
    p.lineColour = m_layout.lineColour;
    p.backgroundColour = 0;
    return CVokCtrlScrollBar::Create(&p, id, userValue);
}

void CYmControlScrollBar::Destroy()
{
    // The binding is reset first, while the base control still exists.
    ResetBinding();
    CVokCtrlScrollBar::Destroy();
}

bool CYmControlScrollBar::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    const bool handled = CVokCtrlScrollBar::OnLButtonDown(mouse, x, y, modifiers);
    if (GetFocusFrame()) TakeKeyFocus(0);
    return handled;
}

bool CYmControlScrollBar::OnKeyDown(uint32_t, uint32_t, uint32_t)
{
    return false;
}

bool CYmControlScrollBar::OnMouseWheel(CVokMouse*, int, int, int, int delta, uint32_t modifiers)
{
    // While a press holds the capture the wheel is refused, so it cannot compete with a drag.
    if (!IsCreated() || HoldsCapture()) return false;
    const VokScrollBarParameters& p = GetParameters();
    int64_t step = (modifiers & kShift) != 0 ? p.lineStep : p.pageStep;
    if (IsVertical()) step = -step;
    const int current = CVokCtrlScrollBar::GetValue();
    const int low = CVokCtrlScrollBar::GetMin();
    const int high = std::max(low, CVokCtrlScrollBar::GetMax());
    // Just the sign of delta counts. The sum is done in 64 bits so it cannot overflow before the
    // clamp. On a vertical bar with range 0 to 100, value 95 and page step 10, a negative delta
    // gives 95 + 10 = 105, clamped to 100; the next such turn changes nothing and returns false.
    const int next = static_cast<int>(std::clamp<int64_t>(delta < 0 ? current - step : current + step, low, high));
    if (next == current) return false;
    if (CVokControlListener* listener = GetListener()) listener->OnValueChange(this, next);
    return true;
}
