/*
 * Puts a ranged, single-line edit box on top of the character-cell widget. Create copies the
 * caller's record into m_layout, resolves the glyphs from that copy and passes a parameter block
 * to the base class; Destroy drops the binding before the base teardown. Changes to the value or
 * range first end an edit in progress, while the wheel only proposes a new value to the listener.
 */
#include "controls/text/YmControlEditText.h"

#include "controls/text/TextGlyphs.h"

#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kShift = 1;
constexpr int kCornerArm = 3;

}  // namespace

CYmControlEditText::~CYmControlEditText()
{
    // Virtual dispatch in a destructor stops at this class, so an override of Destroy in a derived
    // class does not run from here.
    if (IsCreated()) Destroy();
}

bool CYmControlEditText::Create(const EditTextDescriptor* layout, int32_t id, int32_t userValue,
                                const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    VokCharEditTextParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.width = m_layout.width;
    p.height = m_layout.height;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.glyphWidth = 0;
    p.glyphHeight = 0;
    p.lines = 1;
    p.columns = m_layout.characters;
    p.minimum = m_layout.minimum;
    p.maximum = m_layout.maximum;
    p.selectionColour = m_layout.selectionColour;
    p.backgroundColour = m_layout.backgroundColour;
    p.caretColour = m_layout.caretColour;
    p.coarseStep = 1.0f;
    // With the default divisor of 10 the fine step is 0.1, so ten fine steps make one unit.
    p.fineStep = 1.0f / static_cast<float>(GetDragDivisor());
    p.proportional = m_layout.proportional;
    p.glyphs = ResolveTextGlyphs(m_layout);
    if (p.glyphs == nullptr) return false;
    if (m_layout.proportional) {
        p.font = m_layout.font;
        p.textColour = m_layout.textColour;
    }
    return CVokCtrlCharEditText::Create(&p, id, userValue);
}

void CYmControlEditText::Destroy()
{
    ResetBinding();
    CVokCtrlCharEditText::Destroy();
}

void CYmControlEditText::SetValue(int value, bool redraw)
{
    EndEdit();
    CVokCtrlCharEditText::SetValue(value, redraw);
    if (redraw) SetDirty(true);
}

void CYmControlEditText::SetMin(int value, bool redraw)
{
    EndEdit();
    CVokCtrlCharEditText::SetMin(value, redraw);
}

void CYmControlEditText::SetMax(int value, bool redraw)
{
    EndEdit();
    CVokCtrlCharEditText::SetMax(value, redraw);
}

bool CYmControlEditText::OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokCtrlCharEditText::OnMouseMove(mouse, x, y, modifiers);
    return true;
}

bool CYmControlEditText::OnMouseWheel(CVokMouse*, int, int, int, int delta, uint32_t modifiers)
{
    if (!IsCreated() || HoldsCapture() || IsEditingText()) return false;
    const int low = GetMin();
    // std::clamp below needs low <= high, so a maximum under the minimum collapses the range to
    // the minimum.
    const int high = std::max(low, GetMax());
    // Integer division: with 12 steps a range of 0 to 127 moves by 10, while 0 to 5 gives 0 and is
    // raised to 1.
    int step = (high - low) / GetWheelSteps();
    if (step == 0 || (modifiers & kShift) != 0) step = 1;
    const int current = GetValue();
    const int next = std::clamp(delta < 0 ? current - step : current + step, low, high);
    CVokControlListener* listener = CVokControl::GetListener();
    // At the end of the range the clamp returns the current value, so the wheel event is reported
    // as not handled. Otherwise the proposed value goes to the listener and is not stored here.
    if (next == current || listener == nullptr) return false;
    listener->OnValueChange(this, next);
    return true;
}

void CYmControlEditText::DrawFocusFrame(CVokDrawContext* context)
{
    if (context == nullptr || !IsCreated() || !IsVisible() || GetFocusColour() == 0 || !GetFocusFrame()) return;
    const CVokRect& outer = GetOuterRect();
    const int l = outer.left;
    const int t = outer.top;
    // Right and bottom are exclusive, so the last pixel is one less: a right edge of 50 gives r =
    // 49, and the top right arm covers pixels 47 to 49.
    const int r = outer.right - 1;
    const int b = outer.bottom - 1;
    const int n = kCornerArm;
    // Each arm is a filled run of whole pixels, so the marks are exact on every context.
    context->SetFillColor(GetFocusColour());
    const int arms[8][4] = {
        {l, t, n, 1}, {l, t, 1, n}, {r - n + 1, t, n, 1}, {r, t, 1, n},
        {l, b, n, 1}, {l, b - n + 1, 1, n}, {r - n + 1, b, n, 1}, {r, b - n + 1, 1, n},
    };
    for (const auto& arm : arms) context->FillRect(arm[0], arm[1], arm[2], arm[3]);
}

void CYmControlEditText::GetText(char* buffer, int size) const
{
    if (buffer == nullptr || size < 1) return;
    std::strncpy(buffer, GetText(), static_cast<size_t>(size));
    // strncpy writes no terminator when the text fills the buffer; with size 4, "12345" becomes
    // "123".
    buffer[size - 1] = '\0';
}
