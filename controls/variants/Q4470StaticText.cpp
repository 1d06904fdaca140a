/*
 * Wraps the framework's static text with optional centring and an optional line along the bottom
 * edge. Create fills the base record and remembers the line flag, which Draw reads on each pass.
 * Background, text and line are painted in that order, so each lies over the one before.
 */
#include "controls/variants/Q4470StaticText.h"

#include "controls/composite/RecordName.h"
#include "platform/graphics/VokDrawContext.h"

#include <cstring>

bool CQ4470StaticText::Create(const Q4470StaticTextDescriptor* layout, int32_t id, int32_t userValue,
                              const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    StaticTextDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    base.width = layout->width;
    base.height = layout->height;
    CopyRecordName(base.fontName, layout->fontName);
    base.glyphs = nullptr;
    base.background = layout->background;
    base.maximumLength = layout->maximumLength;
    base.initialText = layout->initialText;
    base.proportional = true;
    base.font = nullptr;
    base.textColour = layout->textColour;
    m_bottomLine = layout->bottomLine != 0;
    if (!CYmControlStaticText::Create(&base, id, userValue, binding)) return false;
    // Alignment is applied to the created control, then it is marked dirty so that the centred
    // text gets drawn.
    if (layout->centred != 0) {
        SetHorizontalAlignment(kCentre, 0);
        SetDirty(true);
    }
    return true;
}

void CQ4470StaticText::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    // The control's own left and top serve as the source position, not the record's backgroundX
    // and backgroundY. Without a background bitmap this step is skipped.
    if (CVokBmp* background = GetLayout().background) context->DrawBitmap(m_rect, background, m_rect.left, m_rect.top);
    CYmControlStaticText::Draw(context);
    if (m_bottomLine) {
        context->SetFillColor(kLineColour);
        context->FillRect(m_rect.left, m_rect.bottom - 1, m_rect.Width(), 1);
    }
}

void CQ4470StaticText::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr) return;
    if (CVokBmp* background = GetLayout().background) context->DrawBitmap(m_rect, background, m_rect.left, m_rect.top);
}
