/*
 * Shows one frame of a vertical bitmap strip, chosen by the control's value. Create fixes the size
 * and the range from the strip, SetValue keeps the value inside that range, and DrawFrame turns it
 * into a row offset. The opacity parameter of DrawFrame lets a derived class dim the frame without
 * repeating the drawing.
 */
#include "controls/switch/VokCtrlBitmapList.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>

CVokCtrlBitmapList::~CVokCtrlBitmapList()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlBitmapList::Create(const VokBitmapListParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->bitmap == nullptr || parameters->bitmap->IsEmpty() ||
        parameters->frames < 1)
        return false;
    m_parameters = *parameters;
    VokBitmapListParameters& p = m_parameters;
    if (p.width == 0) p.width = p.bitmap->GetWidth();
    // Frames are stacked vertically: a strip 80 high with 4 frames gives a height of 20 and values
    // 0 to 3.
    if (p.height == 0) p.height = p.bitmap->GetHeight() / p.frames;
    m_min = 0;
    m_max = p.frames - 1;
    m_value = 0;
    if (!CVokControl::Create(CVokRect{p.x, p.y, p.x + p.width, p.y + p.height}, id, userValue)) return false;
    SetDirty(true);
    return true;
}

void CVokCtrlBitmapList::Destroy()
{
    // The bitmaps are not deleted, just forgotten; DrawFrame copes with the null bitmap this
    // leaves.
    m_parameters = VokBitmapListParameters{};
    CVokControl::Destroy();
}

void CVokCtrlBitmapList::SetValue(int value, bool redraw)
{
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int clamped = std::clamp(value, GetMin(), std::max(GetMin(), GetMax()));
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
}

void CVokCtrlBitmapList::DrawFrame(CVokDrawContext* context, float opacity)
{
    const VokBitmapListParameters& p = m_parameters;
    // Without a background the rect is cleared, so a frame with transparent parts leaves no ghost.
    if (p.background != nullptr) context->DrawBitmap(m_rect, p.background, p.backgroundX, p.backgroundY);
    else context->ClearRect(m_rect);
    if (p.bitmap == nullptr) return;
    // The control's height doubles as the frame pitch, so value 3 at height 20 reads from row 60.
    // An explicit height must therefore match the strip's frame height.
    const int sourceY = GetValue() * m_rect.Height();
    if (opacity >= 1.0f) context->DrawBitmap(m_rect, p.bitmap, 0, sourceY);
    else context->DrawBitmapOpacity(m_rect, p.bitmap, opacity, 0, sourceY);
}

void CVokCtrlBitmapList::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    DrawFrame(context, 1.0f);
}
